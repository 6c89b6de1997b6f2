// Mip levels made on the CPU, for drivers whose own mipmap generation is slow (Mesa's software
// rasteriser pays a long first call). Pixels are RGBA8, premultiplied, which a box filter
// averages correctly.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Workers;

// Builds the dw x dh level below an sw x sh one (dw = max(1, sw / 2), dh = max(1, sh / 2)): each
// pixel is the rounded mean of a 2 x 2 block; an odd last row or column repeats itself.
void DownsampleRgba(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh);

// One level of a chain: width x height pixels in the byte order of the level above.
struct MipLevel {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint32_t[]> pixels;
    const uint32_t* view = nullptr;  // pixels kept elsewhere (a file mapping) in place of `pixels`

    const uint32_t* data() const { return view ? view : pixels.get(); }
};

// Every level below a w x h picture down to 1 x 1, each made by DownsampleRgba from the one
// above; a level's rows are shared out among the workers (none, or none with threads: all made
// here). The result does not depend on how the rows were shared.
std::vector<MipLevel> MakeMipChain(const uint32_t* level0, int w, int h, Workers* workers);

}  // namespace platform
