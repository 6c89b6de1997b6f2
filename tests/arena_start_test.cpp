// Starting a game with either play button: the arena, the player's nickname, skin and spawn, the
// first food, what is stored and what is not.
#include <cmath>

#include "MobileData/AdService.h"
#include "tests/arena_fixture.h"

namespace {

class GameStart : public ArenaFixture {
protected:
    int InterstitialLoads() const {
        int n = 0;
        for (const auto& c : tp.ads.calls) n += c == "loadInterstitial";
        return n;
    }
    std::optional<std::string> Stored(const std::string& key) const { return game->sso->GetString(key); }
};

TEST_F(GameStart, TheSinglePlayerButtonStartsTheArenaAndStoresNothing) {
    Start();
    game->nick_tf->SetText("Noodler");
    tp.stage.SetFocus(game->nick_tf.get());
    const int loads = InterstitialLoads();
    game->OfflineButtonClicked();

    EXPECT_FALSE(Buss::DummyMultiplayer);
    EXPECT_EQ(InterstitialLoads(), loads + 1);
    EXPECT_EQ(tp.stage.focus(), nullptr) << "the name field stops taking input";
    EXPECT_FALSE(Stored("Name")) << "the single-player button never stores the name";

    // The arena's settings and the game's flags.
    EXPECT_TRUE(game->playing);
    EXPECT_TRUE(game->single_player);
    EXPECT_EQ(game->grd, 21600);
    EXPECT_DOUBLE_EQ(game->grd98, 0.98 * 21600);
    EXPECT_EQ(game->sector_size, 450);
    EXPECT_EQ(game->nsp1, 5.39);
    EXPECT_EQ(game->nsp2, 0.4);
    EXPECT_EQ(game->nsp3, 14);
    EXPECT_EQ(game->mscps, 411);
    EXPECT_EQ(game->rank, 500);
    EXPECT_GE(game->snake_count, 484);
    EXPECT_LE(game->snake_count, 515);
    EXPECT_EQ(game->jcfr, 0) << "the menu starts fading out";

    // The player: two links, the older one 42 ahead of the head, the newer under it.
    ASSERT_TRUE(game->snake);
    const MyBuss& s = *game->snake;
    ASSERT_EQ(game->snakes.size(), 1u);
    EXPECT_EQ(game->snakes[0], game->snake);
    EXPECT_EQ(s.id, 1);
    EXPECT_EQ(s.nick, "Noodler");
    EXPECT_EQ(game->my_nick, "Noodler");
    ASSERT_EQ(s.pts.size(), 2u);
    EXPECT_EQ(s.sct, 2);
    const double ux = std::cos(s.ang), uy = std::sin(s.ang);
    EXPECT_NEAR(s.xx, game->grd - 84 * ux, 1e-9);
    EXPECT_NEAR(s.yy, game->grd - 84 * uy, 1e-9);
    EXPECT_NEAR(s.pts[0]->xx, s.xx + 42 * ux, 1e-9);
    EXPECT_NEAR(s.pts[0]->yy, s.yy + 42 * uy, 1e-9);
    EXPECT_EQ(s.pts[1]->xx, s.xx);
    EXPECT_EQ(s.pts[1]->yy, s.yy);
    EXPECT_NEAR(s.pts[0]->ebx, -42 * ux, 1e-9);
    EXPECT_EQ(s.pts[0]->pid, 0);
    EXPECT_EQ(s.pts[1]->pid, 1);
    EXPECT_EQ(game->pid, 2);
    EXPECT_EQ(s.cpid, 2);
    EXPECT_EQ(s.wang, s.ang);
    EXPECT_EQ(s.eang, s.ang);
    EXPECT_EQ(game->twang, s.ang);
    EXPECT_EQ(s.sp, 5.39);
    EXPECT_EQ(s.spang, 1);
    EXPECT_EQ(s.fam, 0);
    EXPECT_EQ(s.sc, 1);
    EXPECT_DOUBLE_EQ(s.normal_speed, 5.79);
    EXPECT_EQ(game->view_xx, s.xx);
    EXPECT_EQ(game->lvy, s.yy);
    EXPECT_TRUE(game->wumsts) << "the score line is asked for";

    // At the centre every attempt lands inside the disc: exactly 100 pellets around the head.
    ASSERT_EQ(Pellets(), 100);
    for (int i = 0; i < 100; ++i) {
        const Mydtem& f = *game->foods[i];
        EXPECT_LE(std::abs(f.xx - s.xx), 800);
        EXPECT_LE(std::abs(f.yy - s.yy), 800);
        EXPECT_EQ(f.xx, std::trunc(f.xx));
        EXPECT_GE(f.sz, 2);
        EXPECT_LE(f.sz, 16.5);
        EXPECT_LE(f.cv, 8);
        EXPECT_EQ(f.rsp, 1) << "not fast";
        EXPECT_EQ(f.sx, static_cast<int>(f.xx / 450));
        EXPECT_EQ(f.sy, static_cast<int>(f.yy / 450));
    }
    EXPECT_EQ(game->fake_me->n, "Noodler");

    // The game runs: the menu fades and the world stays consistent.
    Frames(120);
    EXPECT_GT(game->jcfr, 0);
}

struct NameCase {
    const char* typed;
    const char* stored;
    const char* nick;
};

TEST_F(GameStart, TheMultiplayerButtonStoresTheWholeNameAndPlaysWithTwentyFourCharacters) {
    const NameCase cases[] = {
        {"Enter Your Name", "", ""},  // the placeholder is the empty name, and is stored
        {"", "", ""},
        {"Short", "Short", "Short"},
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwx"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9zz",
         nullptr,
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
    };
    Start();
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.typed);
        game->RestartBussGame();
        game->ShowMenuAfterGameOver();  // the menu's buttons are enabled again, as after a game
        game->nick_tf->SetText(c.typed);
        game->PlayButtonClicked();
        ASSERT_TRUE(game->playing);
        EXPECT_TRUE(Buss::DummyMultiplayer);
        EXPECT_EQ(Stored("Name"), c.stored ? c.stored : c.typed);
        EXPECT_EQ(game->my_nick, c.nick) << "whole characters, never half of one";
        EXPECT_EQ(game->snake->nick, c.nick);
        EXPECT_EQ(game->fake_me->n, c.nick);
    }
}

TEST_F(GameStart, WithoutAConnectionTheMultiplayerButtonOnlySaysSo) {
    Start();
    tp.connectivity.connected = false;
    Buss::DummyMultiplayer = false;
    const int loads = InterstitialLoads();
    for (int click = 1; click <= 2; ++click) {
        game->PlayButtonClicked();
        ASSERT_EQ(tp.dialogs.open().size(), static_cast<size_t>(click)) << "one alert per click";
        const platform::Dialog& d = tp.dialogs.open().back();
        EXPECT_EQ(d.title, "No Internet!");
        EXPECT_EQ(d.message, "Check your connection and Try Again!");
        ASSERT_EQ(d.buttons.size(), 1u);
        EXPECT_EQ(d.buttons[0].label, "OK");
    }
    EXPECT_TRUE(Buss::DummyMultiplayer) << "the flag is set before the connection is asked";
    EXPECT_FALSE(game->playing);
    EXPECT_EQ(game->snake, nullptr);
    EXPECT_EQ(InterstitialLoads(), loads);
    EXPECT_FALSE(Stored("Name"));
    EXPECT_TRUE(tp.dialogs.Answer(1));
    EXPECT_TRUE(tp.dialogs.Answer(1));
    Frames(3);

    // The menu is still usable: with a connection the same button starts.
    tp.connectivity.connected = true;
    game->PlayButtonClicked();
    EXPECT_TRUE(game->playing);
    EXPECT_TRUE(tp.dialogs.open().empty());
}

TEST_F(GameStart, ClicksDuringAGameStartNothing) {
    StartGame();
    Frames(30);
    const MyBuss* player = game->snake.get();
    const int loads = InterstitialLoads();

    // The single-player button still asks for an ad and clears the flag.
    Buss::DummyMultiplayer = true;
    game->OfflineButtonClicked();
    EXPECT_EQ(InterstitialLoads(), loads + 1);
    EXPECT_FALSE(Buss::DummyMultiplayer);
    game->PlayButtonClicked();
    EXPECT_FALSE(Buss::DummyMultiplayer) << "the multiplayer button does nothing at all during a game";
    EXPECT_EQ(game->snake.get(), player);

    // Nor while the return to the menu is pending after a death.
    game->playing = false;
    game->dead_mtm = game->ctm;
    game->OfflineButtonClicked();
    game->PlayButtonClicked();
    EXPECT_EQ(game->snake.get(), player);
    EXPECT_FALSE(game->playing);
}

TEST_F(GameStart, TheSettingsPanelAndTheSkinChooserHoldTheButtonsBack) {
    Start();
    game->settings_shown = true;
    game->OfflineButtonClicked();
    game->PlayButtonClicked();
    EXPECT_FALSE(game->playing);
    game->settings_shown = false;
    game->choosing_skin = true;
    game->PlayButtonClicked();
    EXPECT_FALSE(game->playing);
    EXPECT_TRUE(tp.dialogs.open().empty());
}

struct SkinCase {
    const char* stored;
    int skin;
    int colour;  // of the leaderboard row
};

TEST_F(GameStart, OnlyAStoredWholeNumberIsASkin) {
    // The random skin is dictated as 8 (a draw of 0.95), so a stored value that is not taken
    // shows up as 8.
    const SkinCase cases[] = {
        {"7", 7, 7},         {"0", 0, 0},   {"115", 115, 115 % 9}, {"116", 116, 116 % 9},
        {"120", 0, 120 % 9},  // past the last skin: folded onto the first eight
        {"1e+21", 0, 1},      // 10^21 is a multiple of 8 and leaves 1 by 9
        {"07", 8, 8},        {"7.0", 8, 8}, {" 7", 8, 8},          {"", 8, 8},
        {"-3", 8, 8},        {"7.5", 8, 8}, {"seven", 8, 8},       {"NaN", 8, 8},
    };
    Start();
    for (const SkinCase& c : cases) {
        SCOPED_TRACE(c.stored);
        game->SaveSharedObj("snakercv123", c.stored);
        rnd.Queue({0.95});
        const auto [skin, colour] = game->ChooseSkin();
        EXPECT_EQ(skin, c.skin);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST_F(GameStart, TheStoredSkinColoursThePlayersLeaderboardRow) {
    tp.stores.files["NoodleMarch"] = R"({"snakercv123":"31"})";
    Start();
    game->OfflineButtonClicked();
    EXPECT_EQ(game->fake_me->cv, 31 % 9);
}

}  // namespace
