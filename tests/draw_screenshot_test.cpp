// Frames as the player would see them: the scene is drawn to pixels by the software rasteriser and
// sampled in regions (never compared byte for byte), so a black frame, a gap in a body, a shadow
// that falls the wrong way or a missing border shows as a failure.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "draw_fixture.h"
#include "tests/support/showcase.h"
#include "tests/support/soft_raster.h"

namespace {

double Luma(const soft_raster::Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

}  // namespace

class Screenshot : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        game->login_layer->visible = false;  // the menu stays over the world until a game starts
    }

    // Drawing passes until the background has caught up with the camera: a camera that jumps
    // (here from the arena's corner to the snakes) scrolls the tiles back one tile per pass.
    void Settle() {
        game->ReCreate();
        for (int i = 0; i < 200 && !(std::abs(game->bgx) <= 299 && std::abs(game->bgy) <= 259); ++i) game->ReCreate();
    }

    soft_raster::Raster Shoot(soft_raster::Rgb canvas = {}) {
        soft_raster::Raster r(800, 480);
        r.Fill(canvas);
        r.Draw(tp.Record());
        return r;
    }
    // Screen pixel of a world point under the current camera (800 x 480 is 800 x 480 design units).
    platform::Point Screen(double wx, double wy) const {
        return {400 + (wx - game->view_xx) * game->gsc, 240 + (wy - game->view_yy) * game->gsc};
    }
    static soft_raster::Rgb Pixel(const soft_raster::Raster& r, platform::Point p) {
        return r.Mean(static_cast<int>(p.x) - 1, static_cast<int>(p.y) - 1, static_cast<int>(p.x) + 2,
                      static_cast<int>(p.y) + 2);
    }
};

TEST_F(Screenshot, AStraightBodyIsUnbrokenFromHeadToTail) {
    auto s = AddPlayer(10000, 10000, 0, 12, 75);  // plain cyan
    Settle();
    const soft_raster::Raster r = Shoot();
    // Along the body's middle line every pixel shows the body, never the background between discs.
    const platform::Point tail = Screen(s->pts.front()->xx + 20, 10000);
    for (int x = static_cast<int>(tail.x); x < 396; ++x) {
        const soft_raster::Rgb c = r.Mean(x, 240, x + 1, 241);
        EXPECT_GT(c.g, 90) << x;
        EXPECT_GT(c.b, 90) << x;
        EXPECT_LT(c.r, 60) << x;
    }
    // Well above and below it the background shows: the body is about 20 pixels wide.
    for (const int y : {240 - 22, 240 + 22}) {
        const soft_raster::Rgb c = r.Mean(200, y, 300, y + 1);
        EXPECT_LT(c.g, 70) << y;
        EXPECT_GT(Luma(c), 5) << y;  // the background tiles are there
    }
}

TEST_F(Screenshot, ShadowsFallSlightlyDownward) {
    AddPlayer(10000, 10000, 0, 12, 75);
    game->ReCreate();
    game->bg_layer->visible = false;
    const soft_raster::Raster r = Shoot({1, 1, 1});  // a white floor shows the shadow
    // Bands of equal width just outside the body's top and bottom edges (radius 14.5 x 0.7 px).
    const auto darkness = [&](int y0, int y1) { return 255 - Luma(r.Mean(150, y0, 350, y1)); };
    const double above = darkness(240 - 17, 240 - 11), below = darkness(240 + 11, 240 + 17);
    EXPECT_GT(below, 8);
    EXPECT_GT(below, above + 4) << "above " << above << " below " << below;
}

TEST_F(Screenshot, TheArenaEdgeShowsAsAContinuousDarkRedBand) {
    const double grd = 21600, a = -0.9;
    const double r0 = 0.98 * grd - 150;
    AddPlayer(grd + std::cos(a) * r0, grd + std::sin(a) * r0, a + std::numbers::pi / 2, 8, 75);
    Settle();
    const soft_raster::Raster r = Shoot();
    int inside_screen = 0;
    for (int k = -6; k <= 6; ++k) {
        const double b = a + k * 0.004;
        const platform::Point band = Screen(grd + std::cos(b) * (0.98 * grd + 150), grd + std::sin(b) * (0.98 * grd + 150));
        const platform::Point floor = Screen(grd + std::cos(b) * (0.98 * grd - 60), grd + std::sin(b) * (0.98 * grd - 60));
        if (band.x < 2 || band.x > 797 || band.y < 2 || band.y > 477) continue;
        ++inside_screen;
        const soft_raster::Rgb c = Pixel(r, band);
        EXPECT_GT(c.r, 45) << k;
        EXPECT_GT(c.r, c.g + 30) << k;
        const soft_raster::Rgb f = Pixel(r, floor);
        EXPECT_LT(f.r, f.g + 15) << k;
    }
    EXPECT_GE(inside_screen, 5);
}

TEST_F(Screenshot, ABoostingSnakeGlowsAndADyingOneFades) {
    const auto halo = [&](bool boost, double dead_amt) {
        game->snakes.clear();
        auto s = AddPlayer(10000, 10000, 0, 12, 75);
        if (boost) s->tsp = s->msp;
        if (dead_amt >= 0) {
            s->dead = true;
            s->dead_amt = dead_amt;
        }
        game->ReCreate();
        const soft_raster::Raster r = Shoot();
        // Just outside the body, where only a glow reaches, and on the body itself.
        return std::pair{Luma(r.Mean(150, 240 + 11, 350, 240 + 15)), Luma(r.Mean(150, 238, 350, 243))};
    };
    const auto [calm_halo, calm_body] = halo(false, -1);
    const auto [boost_halo, boost_body] = halo(true, -1);
    const auto [dying_halo, dying_body] = halo(false, 0.6);
    EXPECT_GT(boost_halo, calm_halo + 20);
    EXPECT_GE(boost_body, calm_body - 1);
    EXPECT_LT(dying_body, calm_body - 40);
}

TEST_F(Screenshot, AGameInProgressShowsManySkins) {
    showcase::Build(*game);
    Settle();
    const soft_raster::Raster r = Shoot();
    int lit = 0;
    std::set<int> hues;
    for (int y = 0; y < 480; y += 4) {
        for (int x = 0; x < 800; x += 4) {
            const soft_raster::Rgb c = r.At(x, y);
            const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
            if (mx < 0.35) continue;
            ++lit;
            if (mx - mn < 0.25) continue;
            // Coarse hue bucket of a saturated pixel.
            const double h = std::atan2(std::sqrt(3.0) * (c.g - c.b), 2 * c.r - c.g - c.b);
            hues.insert(static_cast<int>(std::floor((h + std::numbers::pi) / (2 * std::numbers::pi) * 12)) % 12);
        }
    }
    EXPECT_GT(lit, 200 * 120 / 10);  // a tenth of the frame is snake, food or text
    EXPECT_GE(hues.size(), 7u);
    // The player's head is at the centre of the screen, its eyes on it.
    const soft_raster::Rgb head = Pixel(r, {400, 240});
    EXPECT_GT(Luma(head), 120);
}
