// The CPU mip filter: every channel is the rounded mean of its own 2 x 2 block, never disturbed
// by its neighbours, and odd sizes repeat their last row or column.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/mip_chain.h"

namespace {

// One byte at a time: slow and obviously right.
std::vector<uint32_t> Reference(const std::vector<uint32_t>& src, int sw, int sh) {
    const int dw = std::max(1, sw / 2), dh = std::max(1, sh / 2);
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh);
    auto byte = [&](int x, int y, int c) {
        x = std::min(x, sw - 1), y = std::min(y, sh - 1);
        return (src[static_cast<size_t>(y) * sw + x] >> (8 * c)) & 0xFF;
    };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            uint32_t p = 0;
            for (int c = 0; c < 4; ++c) {
                const uint32_t sum = byte(2 * x, 2 * y, c) + byte(2 * x + 1, 2 * y, c) + byte(2 * x, 2 * y + 1, c) +
                                     byte(2 * x + 1, 2 * y + 1, c);
                p |= ((sum + 2) / 4) << (8 * c);
            }
            out[static_cast<size_t>(y) * dw + x] = p;
        }
    return out;
}

std::vector<uint32_t> Filter(const std::vector<uint32_t>& src, int sw, int sh) {
    const int dw = std::max(1, sw / 2), dh = std::max(1, sh / 2);
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh, 0xDEADBEEF);
    platform::DownsampleRgba(src.data(), sw, sh, out.data(), dw, dh);
    return out;
}

}  // namespace

TEST(MipChain, ChannelsAverageOnTheirOwn) {
    // Extremes side by side would carry between channels in a careless packed sum.
    EXPECT_EQ(Filter({0xFFFFFFFF, 0, 0xFFFFFFFF, 0}, 2, 2), std::vector<uint32_t>{0x80808080});
    EXPECT_EQ(Filter({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, 2, 2), std::vector<uint32_t>{0xFFFFFFFF});
    // Halves round up, quarters down.
    EXPECT_EQ(Filter({0x01010101, 0x01010101, 0, 0}, 2, 2), std::vector<uint32_t>{0x01010101});
    EXPECT_EQ(Filter({0x01010101, 0, 0, 0}, 2, 2), std::vector<uint32_t>{0});
}

TEST(MipChain, MatchesTheByteByByteFilterAtEverySize) {
    platform::SeededRandom random(5);
    const std::pair<int, int> sizes[] = {{2, 2}, {8, 4}, {3, 5}, {7, 1}, {1, 7}, {1, 1}, {5, 3}, {64, 33}, {2048, 2}};
    for (auto [w, h] : sizes) {
        std::vector<uint32_t> src(static_cast<size_t>(w) * h);
        for (auto& p : src) p = static_cast<uint32_t>(random.NextBits());
        EXPECT_EQ(Filter(src, w, h), Reference(src, w, h)) << w << "x" << h;
    }
}
