#include "platform/texture.h"

#include <atomic>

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

void TextureSource::Update(const Bitmap& bitmap) {
    width_ = bitmap.width();
    height_ = bitmap.height();
    pixels_ = bitmap.ToPremultipliedRGBA();
    ++version_;
}

}  // namespace platform
