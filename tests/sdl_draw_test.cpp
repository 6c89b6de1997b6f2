// A game drawn by the real host and GL renderer, headless: the player's snake sits at the centre of
// a lit frame, and the software rasteriser that the other frame checks use paints the same picture
// as GL does.
#include "temp_dir.h"
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/sdl_app.h"
#include "tests/support/headless.h"
#include "tests/support/soft_raster.h"

namespace {

TEST(SdlDraw, AGameOnGlLooksAsTheSoftwareRasteriserDrawsIt) {
    platform::Options o = test_support::HeadlessOptions(TestTempPath("sdl_draw_store"), 800, 480, 3, /*online=*/true);
    o.screenshotPath = TestTempPath("sdl_draw.png").string();
    auto host = std::make_unique<platform::SdlHost>(o);
    Buss entry(host->platform());
    for (int i = 0; i < 30; ++i) host->RunFrame();
    MyBussPutta& g = *entry.MainBuss;
    g.PlayButtonClicked();
    ASSERT_TRUE(g.snake);
    // Two seconds of play: the menu is gone, bots have come, the player has fed.
    for (int f = 0; f < 120; ++f) {
        g.snake->fam += 0.2;
        g.BussPlace(*g.snake);
        host->RunFrame();
    }
    ASSERT_TRUE(g.playing);
    ASSERT_EQ(g.jcfr, 1);

    platform::RenderList list;
    list.Build(*host->renderer().root(), platform::Matrix2D{}, {0, 0, 800, 480});
    soft_raster::Raster soft(800, 480);
    soft.Draw(list);
    host->Finish();
    const platform::Bitmap gl = platform::Bitmap::ReadPng(o.screenshotPath);
    ASSERT_EQ(gl.width(), 800);
    ASSERT_EQ(gl.height(), 480);

    // Block by block the two pictures agree (edges differ a little: GL multisamples).
    double worst = 0, lit = 0;
    for (int by = 0; by < 480; by += 40) {
        for (int bx = 0; bx < 800; bx += 40) {
            double gr = 0, gg = 0, gb = 0;
            for (int y = by; y < by + 40; ++y)
                for (int x = bx; x < bx + 40; ++x) {
                    const uint32_t p = gl.GetPixel32(x, y);
                    gr += (p >> 16) & 0xFF, gg += (p >> 8) & 0xFF, gb += p & 0xFF;
                }
            gr /= 1600, gg /= 1600, gb /= 1600;
            const soft_raster::Rgb s = soft.Mean(bx, by, bx + 40, by + 40);
            worst = std::max({worst, std::abs(gr - s.r), std::abs(gg - s.g), std::abs(gb - s.b)});
            lit += (gr + gg + gb) / 3;
        }
    }
    EXPECT_LT(worst, 2) << "block means of GL and the software rasteriser differ";
    EXPECT_GT(lit / (20 * 12), 15) << "the frame is nearly black";

    // The player's head is at the centre, in its own colour.
    const int c = g.snake->cv;
    const uint32_t centre = gl.GetPixel32(400, 240);
    const int r = (centre >> 16) & 0xFF, gr = (centre >> 8) & 0xFF, b = centre & 0xFF;
    const auto channel_order = [](int x, int y, int z) { return (x >= y) + 2 * (y >= z) + 4 * (x >= z); };
    EXPECT_EQ(channel_order(r, gr, b), channel_order(g.rrs[c], g.ggs[c], g.bbs[c]))
        << "centre pixel " << r << "," << gr << "," << b << " against palette colour " << c;
}

}  // namespace

// 16-bit indices reach 16384 quads, so a longer frame is drawn in windows of that many: each
// quad must still land where it belongs, in its own texture, also in a run of one texture that
// crosses a window's end.
TEST(SdlDraw, EveryQuadOfAFrameLongerThanSixteenBitIndicesLandsInPlace) {
    platform::Options o;
    o.headless = true;
    o.width = 800;
    o.height = 480;
    o.seed = 1;
    o.online = false;
    o.storeDir = TestTempPath("sdl_many_quads_store").string();
    std::filesystem::create_directories(o.storeDir);
    platform::SdlHost host(o);
    const auto solid = [](uint32_t rgba) {
        return std::make_unique<platform::TextureSource>(4, 4, std::vector<uint32_t>(16, rgba), false);
    };
    const auto red = solid(0xFF0000FFu), blue = solid(0xFFFF0000u);  // R, G, B, A bytes
    // 200 x 120 squares of 4 pixels, in runs of 5000 of one texture: the fourth run, quads
    // 15000 to 19999, crosses the end of the first window.
    constexpr int kColumns = 200, kRows = 120, kRun = 5000;
    const auto texture_of = [&](int q) { return (q / kRun) % 2 ? blue.get() : red.get(); };
    platform::QuadBatch batch;
    for (int q = 0; q < kColumns * kRows; ++q) {
        platform::Image square(platform::Texture{texture_of(q), 0, 0, 4, 4});
        square.x = static_cast<float>(q % kColumns * 4), square.y = static_cast<float>(q / kColumns * 4);
        batch.AddImage(square);
    }
    platform::Layer root;
    root.AddChild(&batch);
    platform::RenderList list, none;
    list.Build(root, platform::Matrix2D{});
    host.gl().Draw(list, none, 800, 480, 800, 480);
    EXPECT_EQ(host.gl().stats().quads, kColumns * kRows);
    std::vector<uint32_t> px;
    host.gl().ReadPixels(800, 480, &px);
    int wrong = 0, first_wrong = -1;
    for (int q = 0; q < kColumns * kRows; ++q) {
        const uint32_t want = texture_of(q) == red.get() ? 0xFF0000FFu : 0xFFFF0000u;
        const uint32_t got = px[static_cast<size_t>(q / kColumns * 4 + 2) * 800 + static_cast<size_t>(q % kColumns * 4 + 2)];
        if (got != want && wrong++ == 0) first_wrong = q;
    }
    EXPECT_EQ(wrong, 0) << "first misplaced quad: " << first_wrong;
}
