// Vector art assets (SVG files rendered by librsvg) and the library that finds them by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace platform {

class SvgAsset {
public:
    // Loads and parses the file; throws FatalError naming the file when it is missing or malformed.
    static std::unique_ptr<SvgAsset> Load(const std::string& path);
    ~SvgAsset();

    const std::string& path() const { return path_; }
    // The picture's bounds in its own coordinates: the viewBox (x, y, width, height), or
    // (0, 0, width, height) when the file has none.
    Rect bounds() const { return bounds_; }
    // Renders the viewBox region into a cairo_t in its current user space: the asset's point
    // (x, y) lands on the user-space point (x, y), so the caller's matrix places the picture.
    // Called by Bitmap::DrawSvg. Vector art is always anti-aliased and librsvg takes the filter of
    // embedded raster images from the file's image-rendering property, so `smoothing` changes
    // nothing yet; it is kept for callers that state what they want.
    // Throws FatalError naming the file when librsvg cannot render it.
    // Safe to call from several threads: one handle renders once at a time.
    void Render(void* cairo_context, bool smoothing) const;

private:
    SvgAsset() = default;
    std::string path_;
    Rect bounds_;
    void* handle_ = nullptr;  // RsvgHandle
    mutable std::mutex render_lock_;
};

// Loads librsvg now, unless it is loaded already. Whoever sets several threads parsing art calls
// this first, so that the library and the twenty it brings load on one thread, never alongside
// other loading such as the GL driver's. Throws FatalError when it cannot be loaded.
void LoadSvgLibrary();

// The file librsvg is loaded from (when art is first to be parsed): the copy the game was built
// against, or when that is gone the one the dynamic linker finds, which only loading can tell.
// Empty when there is none.
std::string SvgLibraryFile();

class Bitmap;
class Workers;

// Where an asset goes in a picture of its own: a new transparent bitmap of this size, the asset
// drawn into it under this matrix, smoothed.
struct ArtPlacement {
    int width = 0;
    int height = 0;
    Matrix2D matrix;

    // The very same placement, to the bit: pictures made ahead are only handed over for it.
    bool operator==(const ArtPlacement& o) const {
        const Matrix2D& m = matrix;
        return width == o.width && height == o.height && m.a == o.matrix.a && m.b == o.matrix.b &&
               m.c == o.matrix.c && m.d == o.matrix.d && m.tx == o.matrix.tx && m.ty == o.matrix.ty;
    }
};

// A picture to make ahead of time: the asset, and its placement worked out from the asset's
// bounds once it is loaded (nullopt: none is made).
struct PictureAhead {
    std::string asset;
    std::function<std::optional<ArtPlacement>(const Rect& bounds)> place;
    bool atlas = false;  // a picture of the texture sheets: not wanted when they come ready-made
};

// Finds art by asset name ("TitleLogo" -> <dir>/TitleLogo.svg), loading each file once.
// Get may be called from any thread.
class AssetLibrary {
public:
    explicit AssetLibrary(std::string art_dir);
    ~AssetLibrary();
    AssetLibrary(AssetLibrary&&) noexcept;
    AssetLibrary& operator=(AssetLibrary&&) noexcept;

    // Starts loading every art file of the directory on the workers, the largest first, so that
    // the parsing overlaps whatever the caller does next; the `pictures` are made before anything
    // else (see TakePicture). Get then waits for the one asset it asks for. A file that fails
    // here is loaded again by Get, which reports it as usual, so a broken file nobody asks for
    // stops nothing. Workers without threads load nothing ahead: Get loads each asset when asked.
    // `files` false: only the pictures, loading no other file ahead. Files loaded ahead once are
    // not loaded ahead again. librsvg is loaded first, here on the caller's thread
    // (LoadSvgLibrary); when it cannot be, this throws FatalError.
    void Prefetch(Workers& workers, const std::vector<PictureAhead>& pictures = {}, bool files = true);
    // Throws FatalError naming the file when the asset is missing or malformed.
    const SvgAsset& Get(std::string_view name);
    // An asset's bounds, as Get(name).bounds(), from the bounds known ahead when they have the
    // name (then nothing is loaded). Every answer is remembered for AskedBounds.
    Rect Bounds(std::string_view name);
    // Bounds of these very art files known from elsewhere (a cache written by an earlier start).
    void KnowBounds(std::map<std::string, Rect> bounds);
    // Every asset's bounds Bounds has answered, by name.
    std::map<std::string, Rect> AskedBounds() const;
    // The file of an asset (for messages about it).
    std::string PathOf(std::string_view name) const;
    // The asset drawn as `at` says; the same pixels as Bitmap::DrawSvg(asset, at.matrix, true)
    // into a new transparent bitmap of that size. A picture made ahead by Prefetch with exactly
    // that placement is handed over (once); otherwise the picture is drawn now. Throws as Get
    // does, or FatalError when such a bitmap cannot be made.
    std::unique_ptr<Bitmap> TakePicture(std::string_view name, const ArtPlacement& at);
    // Frees the pictures made ahead that were not taken (start-up is over) and makes no more.
    void DropPictures();
    bool Has(std::string_view name) const;
    const std::string& dir() const { return dir_; }

private:
    struct Shelf;
    std::string dir_;
    std::shared_ptr<Shelf> shelf_;  // shared with the prefetch jobs, which may outlive a move
};

}  // namespace platform
