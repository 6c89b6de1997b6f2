// The CPU mip chain: each level a 2 x 2 box filter of the one above.
#include "platform/mip_chain.h"

#include <algorithm>

#include "platform/workers.h"

namespace platform {

// Rounded mean of four RGBA8 pixels, two channels at a time in 16-bit lanes (a sum of four bytes
// needs 10 bits), so the channels never carry into each other.
static inline uint32_t Mean4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    constexpr uint32_t kLanes = 0x00FF00FFu, kHalf = 0x00020002u;
    const uint32_t even = ((a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kHalf) >> 2;
    const uint32_t odd =
        (((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) + kHalf) >> 2;
    return (even & kLanes) | ((odd & kLanes) << 8);
}

void DownsampleRgba(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh) {
    for (int y = 0; y < dh; ++y) {
        const int y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
        const uint32_t* r0 = src + static_cast<size_t>(y0) * static_cast<size_t>(sw);
        const uint32_t* r1 = src + static_cast<size_t>(y1) * static_cast<size_t>(sw);
        uint32_t* out = dst + static_cast<size_t>(y) * static_cast<size_t>(dw);
        // Inner columns have both neighbours; only an odd last column repeats itself.
        const int full = std::min(dw, sw / 2);
        for (int x = 0; x < full; ++x) out[x] = Mean4(r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]);
        for (int x = full; x < dw; ++x) {
            const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
            out[x] = Mean4(r0[x0], r0[x1], r1[x0], r1[x1]);
        }
    }
}

std::vector<MipLevel> MakeMipChain(const uint32_t* level0, int w, int h, Workers* workers) {
    std::vector<MipLevel> chain;
    const uint32_t* prev = level0;
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        MipLevel level{nw, nh, std::unique_ptr<uint32_t[]>(new uint32_t[static_cast<size_t>(nw) * nh])};
        // A band of rows of the level below reads rows 2 y0 on of this one; the last row's
        // repetition is kept by handing the band the rows that are left.
        constexpr int kBandRows = 64;
        JobBatch bands(nh > kBandRows ? workers : nullptr);
        for (int y0 = 0; y0 < nh; y0 += kBandRows) {
            const int rows = std::min(kBandRows, nh - y0);
            bands.Add([=, out = level.pixels.get()] {
                DownsampleRgba(prev + static_cast<size_t>(2 * y0) * w, w, h - 2 * y0, out + static_cast<size_t>(y0) * nw, nw,
                               rows);
            });
        }
        bands.Wait();
        chain.push_back(std::move(level));
        prev = chain.back().pixels.get();
        w = nw, h = nh;
    }
    return chain;
}

}  // namespace platform
