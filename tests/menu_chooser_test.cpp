// The skin chooser opened from the menu: its states, the preview snake and its wave, stepping
// with wrap-around, SELECT stored and worn by the next game.
#include <gtest/gtest.h>

#include <cmath>

#include "menu_fixture.h"

namespace {

class Chooser : public MenuFixture {
  protected:
    void Open() {
        Tap(Centre(game->skinbtn));
        ASSERT_TRUE(game->choosing_skin);
        ASSERT_TRUE(game->snake);
    }
    int Skin() const { return game->snake->rcv; }
    void Next() { Tap(Centre(game->nextskinbtn)); }
    void Prev() { Tap(Centre(game->prevskinbtn)); }
};

TEST_F(Chooser, OpensOnAPreviewSnakeFadesInAndOutThroughItsStates) {
    Open();
    // Closed -> fading in: the world holds only the preview, lying along +x.
    const MyBuss& s = *game->snake;
    ASSERT_EQ(game->snakes.size(), 1u);
    EXPECT_EQ(s.id, 1);
    EXPECT_EQ(s.nick, "");
    ASSERT_EQ(s.pts.size(), 22u);
    const double c = game->grd / 2;
    EXPECT_DOUBLE_EQ(s.pts.front()->xx, c - 220) << "the tail end first";
    EXPECT_DOUBLE_EQ(s.pts.back()->xx, c - 10);
    EXPECT_DOUBLE_EQ(s.xx, c);
    EXPECT_EQ(s.ang, 0);
    EXPECT_DOUBLE_EQ(s.alive_amt, 1);
    EXPECT_DOUBLE_EQ(s.rex, 1.66);
    EXPECT_TRUE(game->playing);
    EXPECT_FALSE(game->single_player) << "no arena rules for the preview";
    EXPECT_FALSE(game->stats_layer->visible);
    EXPECT_FALSE(game->boost_ii->visible);
    EXPECT_TRUE(game->nextskinbtn->disabled) << "enabled with the first frame of the fade";
    EXPECT_EQ(Skin(), 0) << "nothing stored: skin 0";

    Frames(1);
    EXPECT_TRUE(game->skin_layer->visible);
    EXPECT_FALSE(game->nextskinbtn->disabled);
    EXPECT_FALSE(game->skinokbtn->disabled);
    EXPECT_NEAR(game->skin_layer->alpha, game->cska, 1e-6);
    EXPECT_GT(game->cska, 0);

    // The body waves: the tail swings, the points by the head hardly move, the head stays.
    const double tail = game->snake->pts[0]->yy;
    EXPECT_NEAR(tail, c + std::cos(game->fr / 19) * 15, 1e-9);
    EXPECT_NEAR(game->snake->pts[21]->yy, c + std::cos(21 / 4.0 + game->fr / 19) * 15 / 22, 1e-9);
    const double head_x = game->snake->xx;
    Frames(60);
    EXPECT_DOUBLE_EQ(game->snake->xx, head_x) << "the preview does not move";
    EXPECT_NE(game->snake->pts[0]->yy, tail);
    EXPECT_EQ(game->jcfr, 1) << "the menu faded out at the chooser's faster rate";
    EXPECT_FALSE(game->login_layer->visible);
    Frames(60);
    EXPECT_EQ(game->cska, 1) << "open";

    // Open -> fading out -> closed.
    Tap(Centre(game->skinokbtn));
    EXPECT_TRUE(game->ending_skin);
    EXPECT_FALSE(game->playing);
    EXPECT_TRUE(game->login_layer->visible) << "the menu comes back at opacity 0";
    EXPECT_TRUE(tp.stage.overlay().Contains(game->nick_holder.get()));
    Frames(1);
    EXPECT_LT(game->cska, 1);
    EXPECT_FALSE(game->nextskinbtn->disabled) << "enabled until the fade ends";
    Next();
    EXPECT_EQ(Skin(), 0) << "stepping needs the preview to be playing";
    Frames(120);
    EXPECT_FALSE(game->choosing_skin);
    EXPECT_FALSE(game->ending_skin);
    EXPECT_FALSE(game->skin_layer->visible);
    EXPECT_TRUE(game->nextskinbtn->disabled);
    EXPECT_TRUE(game->skinokbtn->disabled);
    EXPECT_TRUE(game->stats_layer->visible);
    EXPECT_EQ(game->snake, nullptr) << "the world is reset";
    EXPECT_TRUE(game->snakes.empty());
    EXPECT_EQ(game->jcfr, 0);
    EXPECT_EQ(game->dead_mtm, -1);
    EXPECT_FLOAT_EQ(game->login_layer->alpha, 1);
    EXPECT_FALSE(game->skinbtn->disabled);
}

TEST_F(Chooser, StepsWrapAroundAndSelectIsStoredOnceAndWornByTheNextGame) {
    Open();
    Frames(2);
    Prev();
    EXPECT_EQ(Skin(), 115);
    Next();
    EXPECT_EQ(Skin(), 0);
    Prev();
    Prev();
    EXPECT_EQ(Skin(), 114);
    for (int i = 0; i < 44; ++i) game->StepPreviewSkin(+1);  // to 42, wrapping past 115
    EXPECT_EQ(Skin(), 42);

    Tap(Centre(game->skinokbtn));
    EXPECT_EQ(game->LoadSharedObj("snakercv123"), "42");
    game->SaveSharedObj("snakercv123", "7");
    Tap(Centre(game->skinokbtn));  // a second SELECT stores nothing and starts no second fade
    EXPECT_EQ(game->LoadSharedObj("snakercv123"), "7");
    game->SaveSharedObj("snakercv123", "42");
    Frames(130);
    ASSERT_FALSE(game->choosing_skin);

    Tap(Centre(game->offlinebtn));
    ASSERT_TRUE(game->single_player);
    EXPECT_EQ(game->snake->rcv, 42);
}

TEST_F(Chooser, SteppingThroughDecoratedSkinsLeavesNothingOnAPlainOne) {
    Open();
    Frames(2);
    game->CreateBussColor(*game->snake, 74);  // an antenna
    ASSERT_TRUE(game->snake->antenna);
    Next();  // 75: plain
    EXPECT_FALSE(game->snake->antenna);
    EXPECT_EQ(game->snake->accessory, -1);
    Next();  // 76: an accessory
    EXPECT_EQ(game->snake->accessory, 0);
    Prev();
    EXPECT_EQ(Skin(), 75);
    EXPECT_EQ(game->snake->accessory, -1);
    EXPECT_FALSE(game->snake->antenna);
}

// After SELECT the menu's return ends a little before the chooser's fade-out: until the chooser
// has closed, neither the skin button nor a play button starts anything (the fade's end empties
// the world, which would take a new game or preview with it).
TEST_F(Chooser, NothingStartsUntilTheChooserHasFadedOut) {
    Open();
    Frames(130);
    Tap(Centre(game->skinokbtn));
    for (int i = 0; i < 200 && game->dead_mtm != -1; ++i) Frames(1);
    ASSERT_EQ(game->dead_mtm, -1) << "the menu is back";
    ASSERT_TRUE(game->choosing_skin) << "while the chooser still fades out";
    ASSERT_FALSE(game->playing);

    // The lower part of the single-player button, below SELECT's pill.
    const platform::Rect offline = StageBounds(game->offlinebtn);
    Tap(offline.x + offline.width / 2, offline.bottom() - 4);
    EXPECT_FALSE(game->playing);
    EXPECT_FALSE(game->offlinebtn->disabled);
    Tap(Centre(game->skinbtn));
    EXPECT_FALSE(game->playing);
    EXPECT_EQ(game->snake, nullptr);

    for (int i = 0; i < 100 && game->choosing_skin; ++i) Frames(1);
    ASSERT_FALSE(game->choosing_skin);
    Tap(offline.x + offline.width / 2, offline.bottom() - 4);
    EXPECT_TRUE(game->single_player) << "the closed chooser lets the next game start";
    Frames(5);
    EXPECT_TRUE(game->playing);
    EXPECT_FALSE(game->snake->dead);
}

TEST_F(Chooser, NothingOpensWhileTheSettingsPanelIsShown) {
    Tap(Centre(game->restorepurchasesbtn));
    ASSERT_TRUE(game->settings_shown);
    game->OpenSkinChooser();
    EXPECT_FALSE(game->choosing_skin);
    EXPECT_EQ(game->snake, nullptr);
}

struct StoredSkinCase {
    const char* stored;
    int first, next, prev;  // shown at opening, after next, after previous from the opening
};

class StoredSkin : public MenuFixture, public ::testing::WithParamInterface<StoredSkinCase> {};

TEST_P(StoredSkin, OpensOnTheStoredChoiceWhenItIsAWholeNumber) {
    const StoredSkinCase c = GetParam();
    game->SaveSharedObj("snakercv123", c.stored);
    game->OpenSkinChooser();
    ASSERT_TRUE(game->snake);
    EXPECT_EQ(game->snake->rcv, c.first);
    game->StepPreviewSkin(+1);
    EXPECT_EQ(game->snake->rcv, c.next);
    game->CreateBussColor(*game->snake, c.first);
    game->StepPreviewSkin(-1);
    EXPECT_EQ(game->snake->rcv, c.prev);
}

INSTANTIATE_TEST_SUITE_P(Chooser, StoredSkin,
                         ::testing::Values(StoredSkinCase{"116", 116, 0, 115},
                                           StoredSkinCase{"42", 42, 43, 41}, StoredSkinCase{"07", 0, 1, 115},
                                           StoredSkinCase{"-3", 0, 1, 115}, StoredSkinCase{"7.5", 0, 1, 115},
                                           StoredSkinCase{"130", 2, 3, 1}, StoredSkinCase{"115", 115, 0, 114},
                                           StoredSkinCase{"1e+300", 0, 1, 115}),
                         [](const auto& info) { return "Stored" + std::to_string(info.index); });

}  // namespace
