#include "platform/texture.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "platform/bitmap.h"

namespace platform {

static int NextSourceId() {
    static std::atomic<int> next{1};
    return next++;
}

TextureSource::TextureSource(const Bitmap& bitmap, bool mipmaps)
    : id_(NextSourceId()), width_(bitmap.width()), height_(bitmap.height()), mipmaps_(mipmaps),
      pixels_(bitmap.ToPremultipliedRGBA()) {}

TextureSource::TextureSource(int width, int height, std::vector<uint32_t> rgba, bool mipmaps)
    : id_(NextSourceId()), width_(width), height_(height), mipmaps_(mipmaps), pixels_(std::move(rgba)) {}

std::unique_ptr<TextureSource> TextureSource::Borrow(const Bitmap& bitmap, bool mipmaps) {
    // Cairo's rows are contiguous for 32-bit pixels; a picture without rows has nothing to lend.
    const bool lendable = std::endian::native == std::endian::little && bitmap.height() > 1 &&
                          bitmap.Row(1) - bitmap.Row(0) == bitmap.width();
    if (!lendable) return std::make_unique<TextureSource>(bitmap, mipmaps);
    auto source = std::make_unique<TextureSource>(bitmap.width(), bitmap.height(), std::vector<uint32_t>{}, mipmaps);
    source->borrowed_ = bitmap.Row(0);
    source->order_ = PixelOrder::Bgra;
    return source;
}

std::unique_ptr<TextureSource> TextureSource::Mapped(int width, int height, PixelOrder order, const uint32_t* pixels,
                                                     std::vector<MipLevel> chain,
                                                     std::shared_ptr<const PixelPages> pages) {
    auto source = std::make_unique<TextureSource>(width, height, std::vector<uint32_t>{}, !chain.empty());
    source->borrowed_ = pixels;
    source->order_ = order;
    source->mip_chain_ = std::move(chain);
    source->pages_ = std::move(pages);
    return source;
}

void TextureSource::MoveTo(PixelOrder order, const uint32_t* pixels, std::vector<MipLevel> chain,
                           std::shared_ptr<const PixelPages> pages) {
    borrowed_ = pixels;
    order_ = order;
    std::vector<uint32_t>().swap(pixels_);
    mip_chain_ = std::move(chain);
    pages_ = std::move(pages);
    if (gpu_rows_) SetGpuRows(gpu_rows_);
}

void TextureSource::SetGpuRows(int rows) {
    if (rows <= 0 || rows > height_ || (rows & (rows - 1)) != 0) return;
    gpu_rows_ = rows;
    // Level k of the shorter texture is the top rows of level k of the whole one while it still
    // averages only rows inside it; once it is one row high, the levels below are made from it.
    int w = width_, h = rows;
    const uint32_t* above = data();
    for (size_t k = 0; k < mip_chain_.size(); ++k) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        MipLevel& level = mip_chain_[k];
        if (level.width != nw) {  // not a chain of this source: the renderer makes its own
            mip_chain_.clear();
            return;
        }
        if ((rows >> (k + 1)) < 1 || level.height < nh) {
            std::unique_ptr<uint32_t[]> made(new uint32_t[static_cast<size_t>(nw) * static_cast<size_t>(nh)]);
            DownsampleRgba(above, w, h, made.get(), nw, nh);
            level.pixels = std::move(made);
            level.view = nullptr;
        }
        level.height = nh;
        above = level.data();
        w = nw, h = nh;
        if (w == 1 && h == 1) {
            mip_chain_.resize(k + 1);
            break;
        }
    }
}

void TextureSource::ReleaseMipChain() const {
    if (pages_) return;  // the renderer gave the pages back as it uploaded them; the views stay
    std::vector<MipLevel>().swap(mip_chain_);
}

const std::vector<uint32_t>& TextureSource::pixels() const {
    if (borrowed_ && pixels_.empty() && order_ == PixelOrder::Rgba) {
        pixels_.assign(borrowed_, borrowed_ + static_cast<size_t>(width_) * static_cast<size_t>(height_));
    } else if (borrowed_ && pixels_.empty()) {
        pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        for (size_t i = 0; i < pixels_.size(); ++i) {
            const uint32_t p = borrowed_[i];  // bytes B, G, R, A: 0xAARRGGBB read natively
            pixels_[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    return pixels_;
}

void TextureSource::Update(const Bitmap& bitmap) {
    width_ = bitmap.width();
    height_ = bitmap.height();
    pixels_ = bitmap.ToPremultipliedRGBA();
    borrowed_ = nullptr;
    order_ = PixelOrder::Rgba;
    mip_chain_.clear();
    pages_.reset();
    ++version_;
}

}  // namespace platform
