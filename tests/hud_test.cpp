// The heads-up layer: what it holds in which order, where the layout anchors it, and what shows.
#include <gtest/gtest.h>

#include "MainData/MyBussPutta.h"
#include "game_fixture.h"

namespace {

using HudTest = GameFixture;

// The batches and images are looked up by index, so a child inserted ahead of any of these six
// fails the test, while further children after index 5 are accepted.
TEST_F(HudTest, HoldsTheTextBatchesAndTheSteeringImagesInDrawingOrder) {
    Start();
    const platform::Layer* hud = game->stats_layer;
    // This has to stop the test, since the loop below reads children 0 to 5.
    ASSERT_GE(hud->numChildren(), 6u);
    const platform::DisplayObject* order[] = {game->highscore_batch, game->length_batch, game->boost_ii,
                                              game->joystick_bg_ii, game->joystick_ii, game->flippa_ii};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(hud->ChildAt(i), order[i]) << "child " << i;
    EXPECT_TRUE(hud->visible) << "visible from start-up";
    EXPECT_EQ(game->highscore_batch->numQuads(), 0u);
    EXPECT_EQ(game->length_batch->numQuads(), 0u);

    const struct {
        const platform::Image* ii;
        const TextureRecord* t;
        float scale, alpha;
    } controls[] = {
        {game->boost_ii, game->boost_t, 0.4f, 0.3f},
        {game->joystick_bg_ii, game->joystick_bg_t, 0.7f, 0.35f},
        {game->joystick_ii, game->joystick_t, 0.375f, 0.35f},
        {game->flippa_ii, game->flippa_t, 0.65f, 1},
    };
    // The pivot at half the texture size puts an image's position at its centre, so scaling keeps
    // that centre in place.
    for (const auto& c : controls) {
        EXPECT_EQ(c.ii->texture.source, c.t->texture.source) << c.t->name;
        EXPECT_EQ(c.ii->texture.x, c.t->texture.x) << c.t->name;
        EXPECT_EQ(c.ii->pivotX, c.t->texture.width / 2) << c.t->name;
        EXPECT_EQ(c.ii->pivotY, c.t->texture.height / 2) << c.t->name;
        EXPECT_FLOAT_EQ(c.ii->scaleX, c.scale) << c.t->name;
        EXPECT_FLOAT_EQ(c.ii->alpha, c.alpha) << c.t->name;
        EXPECT_FALSE(c.ii->visible) << c.t->name << ": shown by a game start";
    }
}

// Anchors in design units from the screen centre; a stage of another pixel size but the same
// shape gives the same layout.
class HudAnchorTest : public ::testing::TestWithParam<std::tuple<int, int, int, int>> {};

// The expected positions derive from the half extents: at 427 by 240 the highscore batch belongs
// at (244, -240) and the flip button at (0, -208).
TEST_P(HudAnchorTest, TextBatchesAndFlipButtonSitAtTheirEdges) {
    const auto [w, h, mww2, mhh2] = GetParam();
    platform::TestPlatform tp(w, h);
    auto entry = std::make_unique<Buss>(tp.platform());
    tp.Frame();
    const MyBussPutta& g = *entry->MainBuss;
    // The half extents are asserted first, because every position below is computed from them.
    ASSERT_EQ(g.mww2, mww2);
    ASSERT_EQ(g.mhh2, mhh2);
    EXPECT_EQ(g.highscore_batch->x, mww2 - 183);
    EXPECT_EQ(g.highscore_batch->y, -mhh2);
    EXPECT_EQ(g.length_batch->x, -mww2);
    EXPECT_EQ(g.length_batch->y, mhh2);
    EXPECT_EQ(g.flippa_ii->x, 0);
    EXPECT_EQ(g.flippa_ii->y, -mhh2 + 32);
    // g was reached through entry, so no check on it may follow this reset.
    entry.reset();
}

// The height fixes the scale: for 1920 x 1080, 1920 * 480 / 1080 = 853.3 units, and half of that,
// 426.7, is expected as 427. 1280 x 720 has the same shape and so the same numbers.
INSTANTIATE_TEST_SUITE_P(Stages, HudAnchorTest,
                         ::testing::Values(std::tuple{800, 480, 400, 240}, std::tuple{1600, 960, 400, 240},
                                           std::tuple{1920, 1080, 427, 240}, std::tuple{1280, 720, 427, 240}));

}  // namespace
