// Textures: a TextureSource is one GPU texture's pixels (an atlas sheet or a stand-alone picture);
// a Texture is a rectangular region of a source. Both are plain data: the GL renderer uploads a
// source when it first draws it, again when its version changes, and again after a lost context,
// which is why a source keeps its pixels for the life of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mip_chain.h"

namespace platform {

class Bitmap;

// Byte order of a source's pixels in memory.
enum class PixelOrder : uint8_t { Rgba, Bgra };

// Pixels kept outside a source, in memory that can be given back once the GPU holds them and
// that reads the same when it is read again (a read-only file mapping: the pages come back from
// the file).
class PixelPages {
public:
    virtual ~PixelPages() = default;
    // The whole pages inside [data, data + bytes) leave memory for now.
    virtual void Release(const void* data, size_t bytes) const = 0;
};

class TextureSource {
public:
    // Takes the pixels of a bitmap (premultiplied) once; the bitmap may then be released.
    TextureSource(const Bitmap& bitmap, bool mipmaps);
    TextureSource(int width, int height, std::vector<uint32_t> rgba, bool mipmaps);
    // Uses the bitmap's own pixels where they are, with no copy (B, G, R, A bytes, as Cairo keeps
    // them on little-endian machines; elsewhere the pixels are copied as the constructor does).
    // For atlas sheets, which stay in memory unchanged for the whole run: the bitmap must
    // outlive the source and not change after it is made.
    static std::unique_ptr<TextureSource> Borrow(const Bitmap& bitmap, bool mipmaps);
    // Reads width x height pixels in `order`, and their mip levels (views into the same pages),
    // where `pages` keeps them; the renderer gives the pages back as it uploads them.
    static std::unique_ptr<TextureSource> Mapped(int width, int height, PixelOrder order, const uint32_t* pixels,
                                                 std::vector<MipLevel> chain, std::shared_ptr<const PixelPages> pages);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows the GPU texture holds: the top ones, a power of two of them, when every row below is
    // transparent (a sheet only partly filled); texture coordinates stay those of the whole
    // source, and what is drawn is the same.
    int gpuRows() const { return gpu_rows_ ? gpu_rows_ : height_; }
    // `rows`: a power of two up to the height, with only transparent rows below it. Mip levels
    // made ahead become those of the shorter texture (the top rows of each, the last few made
    // again).
    void SetGpuRows(int rows);
    bool mipmaps() const { return mipmaps_; }
    int id() const { return id_; }
    // Bumped by Update(); the renderer re-uploads a source whose version it has not seen.
    uint32_t version() const { return version_; }
    // Premultiplied RGBA8, row-major, top row first (bytes R, G, B, A in memory). A borrowed
    // source makes this copy the first time it is asked for (tests and tools; the renderer
    // reads data()).
    const std::vector<uint32_t>& pixels() const;
    // The width x height pixels, row-major, top row first, premultiplied, in order().
    const uint32_t* data() const { return borrowed_ ? borrowed_ : pixels_.data(); }
    PixelOrder order() const { return order_; }
    // Mip levels made ahead (levels 1 and on, in order()); empty: the renderer makes them.
    void SetMipChain(std::vector<MipLevel> chain) { mip_chain_ = std::move(chain); }
    const std::vector<MipLevel>& mipChain() const { return mip_chain_; }
    // Frees the levels made ahead once the GPU holds them (a third of the pixels again): an
    // upload after a lost context makes its own. Mapped levels stay (their pages were given back
    // as they went up) for the next upload.
    void ReleaseMipChain() const;
    // The same pixels found elsewhere (a file written from them): the source reads them there
    // from now on, as Mapped, and no longer needs what it read before. Nothing is uploaded again.
    void MoveTo(PixelOrder order, const uint32_t* pixels, std::vector<MipLevel> chain,
                std::shared_ptr<const PixelPages> pages);
    // Pixels kept in pages that can be given back (Mapped), and giving back those of a span of
    // them once the GPU holds it; a later read brings them back.
    bool mapped() const { return pages_ != nullptr; }
    void ReleasePages(const void* data, size_t bytes) const {
        if (pages_) pages_->Release(data, bytes);
    }
    bool hasPixels() const { return borrowed_ || pixels_.size() >= static_cast<size_t>(width_) * height_; }

    // Replaces the pixels (same or new size); used by overlay items that redraw themselves.
    void Update(const Bitmap& bitmap);

private:
    int id_;
    int width_ = 0;
    int height_ = 0;
    int gpu_rows_ = 0;  // 0: all of them
    bool mipmaps_ = false;
    uint32_t version_ = 1;
    mutable std::vector<uint32_t> pixels_;  // for a borrowed source, the R, G, B, A copy once made
    const uint32_t* borrowed_ = nullptr;    // the lent bitmap's rows, or null: pixels_
    PixelOrder order_ = PixelOrder::Rgba;
    mutable std::vector<MipLevel> mip_chain_;  // released by the renderer once uploaded
    std::shared_ptr<const PixelPages> pages_;  // where mapped pixels are kept, or null
};

// A region of a source in source pixels.
struct Texture {
    const TextureSource* source = nullptr;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool valid() const { return source != nullptr; }
};

}  // namespace platform
