// Vector art assets (SVG files rendered by librsvg) and the library that finds them by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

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
    void Render(void* cairo_context, bool smoothing) const;

private:
    SvgAsset() = default;
    std::string path_;
    Rect bounds_;
    void* handle_ = nullptr;  // RsvgHandle
};

// Finds art by asset name ("TitleLogo" -> <dir>/TitleLogo.svg), loading each file once.
class AssetLibrary {
public:
    explicit AssetLibrary(std::string art_dir);
    // Throws FatalError naming the file when the asset is missing or malformed.
    const SvgAsset& Get(std::string_view name);
    bool Has(std::string_view name) const;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::map<std::string, std::unique_ptr<SvgAsset>, std::less<>> cache_;
};

}  // namespace platform
