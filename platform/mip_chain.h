// Mip levels made on the CPU, for drivers whose own mipmap generation is slow (Mesa's software
// rasteriser pays a long first call). Pixels are RGBA8, premultiplied, which a box filter
// averages correctly.
#pragma once

#include <cstdint>

namespace platform {

// Builds the dw x dh level below an sw x sh one (dw = max(1, sw / 2), dh = max(1, sh / 2)): each
// pixel is the rounded mean of a 2 x 2 block; an odd last row or column repeats itself.
void DownsampleRgba(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh);

}  // namespace platform
