// The game played from its menu on the real program, headless at 800 x 480, by taps on the
// places where the buttons are drawn: a single-player game to its game over and back, the
// multiplayer button without and with a connection, the skin chooser, the settings panel and a
// joystick game, and Back answered "No".
//
// Places on an 800 x 480 stage (one pixel per design unit, origin top-left): the name bar
// centred at (400, 215); the multiplayer button's top edge at y 255, the single-player button's
// at 366, both centred; the skin button's top-left corner at (680, 380), the lower-left settings
// button's at (20, 377); in the chooser the previous and next arrows centred at (186, 240) and
// (614, 240), SELECT at (400, 390); in the settings panel the two choices above (220, 290) and
// (580, 290), CONTINUE at (400, 390).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace e2e;

namespace {

const char* const kMultiplayer = "400 285";
const char* const kSinglePlayer = "400 396";
const char* const kSkins = "730 420";
const char* const kSettings = "60 420";
const char* const kPrevious = "186 240";
const char* const kNext = "614 240";
const char* const kSelect = "400 390";
const char* const kJoystickChoice = "580 250";
const char* const kContinue = "400 390";

// Pixels in the box whose three channels are all at least `level`.
int Bright(const Picture& pic, int x0, int y0, int x1, int y1, int level = 200) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = pic.At(x, y);
            n += int((p >> 16) & 0xFF) >= level && int((p >> 8) & 0xFF) >= level && int(p & 0xFF) >= level;
        }
    return n;
}

// Pixels in the box with any channel at least `level`: coloured text or pictures on the dark arena
// or backdrop.
int Lit(const Picture& pic, int x0, int y0, int x1, int y1, int level) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = pic.At(x, y);
            n += int((p >> 16) & 0xFF) >= level || int((p >> 8) & 0xFF) >= level || int(p & 0xFF) >= level;
        }
    return n;
}

class MenuPlay : public ProgramTest {
  protected:
    MenuPlay() : ProgramTest("e2e_menu_") {}

    // Runs `script` for `frames` frames, with a connection when `online`; the trace is in trace_.
    // `step_ms` is the virtual clock's step: long frames make a long game short to run.
    int Play(const std::string& script, int frames, bool online = false, double step_ms = 16.667) {
        const int code = Headless({"--frames", std::to_string(frames), "--fixed-step-ms", std::to_string(step_ms),
                                   "--script", Script("script.txt", script)},
                                  "trace.jsonl", "", online)
                             .code;
        trace_ = Trace();
        return code;
    }

    json Stored() const { return json::parse(ReadFile(dir_ / "store" / "NoodleMarch.json")); }
    // The player's snake (id 1) in a trace line, or null.
    static const json* Player(const json& f) {
        for (const json& s : f.at("snakes"))
            if (s.at("id") == 1) return &s;
        return nullptr;
    }

    std::vector<json> trace_;
};

TEST_F(MenuPlay, SinglePlayerGameToItsGameOverAndBackToTheMenuWithTheScore) {
    const std::string before = Shot("before.png"), after = Shot("after.png");
    // A best score this game cannot beat, so both score lines show.
    std::ofstream(dir_ / "store" / "NoodleMarch.json") << R"({"best_score":"9999"})";
    // 40 ms frames: the game runs at its largest step, 6.5 ticks a frame.
    const std::string script =
        "10 shot " + before + "\n" + "20 tap " + kSinglePlayer + "\n" + "1499 shot " + after + "\n";
    ASSERT_EQ(Play(script, 1500, /*online=*/false, 40), 0) << Err();
    ASSERT_EQ(trace_.size(), 1500u);
    EXPECT_FALSE(trace_[20].at("playing"));
    EXPECT_TRUE(trace_[22].at("playing"));
    EXPECT_TRUE(trace_[22].at("single"));
    EXPECT_FALSE(trace_[22].at("multiplayer"));

    // The player dies somewhere in the arena; the menu returns and the world is emptied.
    size_t over = 0;
    for (size_t i = 22; i < trace_.size() && !over; ++i)
        if (trace_[i].at("dead_mtm") != -1) over = i;
    ASSERT_GT(over, 0u) << "no game over in 1500 frames";
    ASSERT_LT(over + 120, trace_.size()) << "the return needs about 90 frames";
    EXPECT_TRUE(trace_[over + 30].at("playing")) << "the world runs on for 1600 ms";
    const json& last = trace_.back();
    EXPECT_FALSE(last.at("playing"));
    EXPECT_EQ(last.at("jcfr"), 0);
    EXPECT_EQ(last.at("dead_mtm"), -1);
    EXPECT_TRUE(last.at("snakes").empty());
    EXPECT_LT(trace_[over].at("score").get<double>(), 9999);
    EXPECT_EQ(Stored().at("best_score"), "9999") << "an unbeaten best stays";
    EXPECT_EQ(Stored().at("stgalertdone"), "2") << "the store was written around it";

    // The score lines sit between the raised logo and the name bar: the score in white, the best
    // at half opacity under it.
    const Picture menu = ReadPng(before), back = ReadPng(after);
    ASSERT_EQ(back.width, 800);
    EXPECT_EQ(Bright(menu, 280, 118, 520, 150), 0) << "no score line before a game";
    EXPECT_GT(Bright(back, 280, 118, 520, 150), 200) << "\"Your Score: ...!\" in white";
    EXPECT_EQ(Bright(menu, 270, 153, 530, 178, 120), 0);
    EXPECT_GT(Bright(back, 270, 153, 530, 178, 120), 150) << "\"Your All Time Best Score: 9999\"";
    EXPECT_EQ(Bright(back, 270, 153, 530, 178, 230), 0) << "dimmer than the white score";
}

TEST_F(MenuPlay, MultiplayerWithoutAConnectionSaysSoAndWithOneShowsNamesAndTheLeaderboard) {
    const std::string script = std::string("20 tap ") + kMultiplayer + "\n40 answer 1\n";
    ASSERT_EQ(Play(script, 60), 0) << Err();
    EXPECT_TRUE(trace_[19].at("dialog").is_null());
    EXPECT_EQ(trace_[21].at("dialog"), "No Internet!");
    EXPECT_TRUE(trace_[41].at("dialog").is_null());
    EXPECT_FALSE(trace_.back().at("playing")) << "the menu stays usable";
    EXPECT_NE(Err().find("No Internet!"), std::string::npos);

    // The same game from either button, a name typed into the bar first (it is centred 25 above
    // the screen's middle).
    const auto game = [&](const char* button, const std::string& early, const std::string& late) {
        return Play(std::string("12 tap 400 215\n14 text Tester\n20 tap ") + button + "\n100 shot " + early +
                        "\n400 shot " + late + "\n",
                    402, /*online=*/true);
    };
    const std::string online = Shot("online.png"), offline = Shot("offline.png");
    const std::string online_name = Shot("online_name.png"), offline_name = Shot("offline_name.png");
    ASSERT_EQ(game(kMultiplayer, online_name, online), 0) << Err();
    EXPECT_TRUE(trace_[22].at("playing"));
    EXPECT_TRUE(trace_[22].at("multiplayer"));
    EXPECT_EQ(Stored().value("Name", ""), "Tester") << "the multiplayer button stores the name";
    ASSERT_EQ(game(kSinglePlayer, offline_name, offline), 0) << Err();
    EXPECT_FALSE(trace_[22].at("multiplayer"));
    // The top-right corner holds "TOP PLAYERS" and ten rows only in the multiplayer game.
    const Picture with = ReadPng(online), without = ReadPng(offline);
    EXPECT_GT(Bright(with, 610, 0, 800, 200, 150), Bright(without, 610, 0, 800, 200, 150) + 300);
    // The player's name in its snake's colour, under the head at the screen's middle.
    const Picture named = ReadPng(online_name), unnamed = ReadPng(offline_name);
    EXPECT_GT(Lit(named, 360, 262, 440, 292, 100), 60) << "\"Tester\" under the player's head";
    EXPECT_LT(Lit(unnamed, 360, 262, 440, 292, 100), 10) << "no names in a single-player game";
}

TEST_F(MenuPlay, SkinChooserStepsSelectsAndTheNextGameWearsTheSkin) {
    const std::string shot = Shot("chooser.png");
    const std::string script = std::string("20 tap ") + kSkins + "\n" +  // skin 0
                               "150 tap " + kNext + "\n160 tap " + kNext + "\n170 tap " + kNext + "\n" +
                               "180 tap " + kPrevious + "\n" +  // 2
                               "200 shot " + shot + "\n" + "210 tap " + kSelect + "\n" + "400 tap " +
                               kSinglePlayer + "\n";
    ASSERT_EQ(Play(script, 420), 0) << Err();
    EXPECT_TRUE(trace_[22].at("choosing_skin"));
    ASSERT_NE(Player(trace_[22]), nullptr);
    EXPECT_EQ(Player(trace_[22])->at("skin"), 0);
    EXPECT_EQ(Player(trace_[175])->at("skin"), 3);
    EXPECT_EQ(Player(trace_[200])->at("skin"), 2);
    EXPECT_EQ(Stored().at("snakercv123"), "2");
    EXPECT_FALSE(trace_[399].at("choosing_skin")) << "the chooser has closed";
    EXPECT_FALSE(trace_[399].at("playing"));
    ASSERT_TRUE(trace_[402].at("single"));
    EXPECT_EQ(Player(trace_[402])->at("skin"), 2);
    // The chooser: SELECT's white pill under the preview.
    const Picture p = ReadPng(shot);
    EXPECT_GT(Bright(p, 350, 375, 450, 405, 240), 1500);
}

TEST_F(MenuPlay, SettingsPanelToJoystickModeAndAGameSteeredWithIt) {
    const std::string shot = Shot("joystick.png"), panel = Shot("panel.png");
    // The finger goes down at the upper right and stays: the snake heads from the joystick's
    // centre (bottom left) toward it.
    const std::string script = std::string("20 tap ") + kSettings + "\n" + "60 tap " + kJoystickChoice +
                               "\n" + "70 shot " + panel + "\n" + "80 tap " + kContinue + "\n" + "120 tap " +
                               kSinglePlayer + "\n" + "250 down 1 700 100\n" + "300 move 1 703 100\n" +
                               "420 shot " + shot + "\n";
    ASSERT_EQ(Play(script, 430), 0) << Err();
    EXPECT_TRUE(trace_[22].at("settings"));
    EXPECT_EQ(trace_[62].at("control_mode"), 3);
    EXPECT_FALSE(trace_[110].at("settings")) << "closed by CONTINUE";
    EXPECT_EQ(Stored().at("control_mode"), "3");
    ASSERT_TRUE(trace_[122].at("single"));
    EXPECT_EQ(trace_[122].at("control_mode"), 3);
    // xm = 702 - 400, ym = 99 - 240 against the joystick centre (-310, 150).
    const double want = std::fmod(std::atan2(99 - 240 - 150.0, 702 - 400 + 310.0) + 2 * M_PI, 2 * M_PI);
    const json* me = Player(trace_[429]);
    ASSERT_NE(me, nullptr);
    EXPECT_NEAR(me->at("ang").get<double>(), want, 0.02);
    const Picture p = ReadPng(shot);
    EXPECT_GT(Bright(p, 45, 345, 135, 435, 80), 200) << "the joystick at the bottom left";
    // The panel covers the menu with its dark violet; the chosen picture and its caption show
    // fully, the other choice is dimmed to 0.3.
    const Picture s = ReadPng(panel);
    const uint32_t corner = s.At(5, 5);
    EXPECT_LT(int((corner >> 8) & 0xFF), int(corner & 0xFF)) << "violet, not the menu's grey-blue";
    EXPECT_EQ(Bright(s, 0, 0, 800, 120, 200), 0) << "no logo over the panel";
    EXPECT_GT(Bright(s, 495, 125, 645, 290, 200), 300) << "the joystick picture, chosen";
    EXPECT_GT(Bright(s, 500, 265, 660, 290, 120), 100) << "its caption \"Joystick Control\"";
    EXPECT_EQ(Bright(s, 130, 120, 300, 290, 100), 0) << "the arrow picture and caption dimmed";
}

TEST_F(MenuPlay, BackDuringAGameThenNoLeavesTheGameRunning) {
    const std::string script =
        std::string("20 tap ") + kSinglePlayer + "\n" + "100 key back\n" + "110 answer 2\n";
    ASSERT_EQ(Play(script, 130), 0) << Err();
    EXPECT_TRUE(trace_[99].at("dialog").is_null());
    EXPECT_EQ(trace_[100].at("dialog"), "Exit!");
    EXPECT_TRUE(trace_[110].at("dialog").is_null());
    EXPECT_TRUE(trace_.back().at("playing"));
    ASSERT_NE(Player(trace_.back()), nullptr);
    EXPECT_FALSE(Player(trace_.back())->at("dead"));
    EXPECT_EQ(trace_.size(), 130u) << "the program went on to its last frame";
}

// The desktop's keys through the script's key events, as SDL's keyboard would deliver them:
// Enter starts a single-player game, Right and Left turn the snake at its own turn rate, Space
// boosts, and while the name bar has the focus the keys steer nothing.
TEST_F(MenuPlay, KeyboardStartsTurnsAndBoostsThePlayer) {
    const std::string script =
        "20 keydown Return\n21 keyup Return\n"
        "60 keydown Right\n90 keyup Right\n"
        "100 keydown A\n115 keyup A\n"
        "130 keydown Space\n150 keyup Space\n";
    ASSERT_EQ(Play(script, 200), 0) << Err();
    ASSERT_FALSE(trace_[19].at("playing"));
    ASSERT_TRUE(trace_[20].at("single")) << "Enter is Single Player";
    const auto ang = [&](int f) {
        const json* me = Player(trace_[f]);
        EXPECT_NE(me, nullptr) << f;
        return me ? me->at("ang").get<double>() : 0.0;
    };
    // The heading's step in frame f, in (-pi, pi].
    const auto step = [&](int f) { return std::remainder(ang(f) - ang(f - 1), 2 * M_PI); };
    // Every frame with the key down turns by the same step: the turn budget of a frame, 0.033 per
    // tick at 1.3 x 16.667 / 8 ticks a frame.
    const double budget = 0.033 * 1.3 * 16.667 / 8;
    for (int f = 62; f < 90; ++f) EXPECT_NEAR(step(f), budget, 0.01) << "turning right, frame " << f;
    for (int f = 92; f < 100; ++f) EXPECT_NEAR(step(f), 0, 1e-9) << "straight on after Right, frame " << f;
    for (int f = 102; f < 115; ++f) EXPECT_NEAR(step(f), -budget, 0.01) << "turning left with A, frame " << f;
    for (int f = 117; f < 130; ++f) EXPECT_NEAR(step(f), 0, 1e-9) << "straight on after A, frame " << f;
    const json* before = Player(trace_[125]);
    const json* boosting = Player(trace_[140]);
    const json* after = Player(trace_[199]);
    ASSERT_TRUE(before && boosting && after);
    EXPECT_FALSE(before->at("acc"));
    EXPECT_TRUE(boosting->at("acc")) << "Space boosts";
    EXPECT_GT(boosting->at("sp").get<double>(), before->at("sp").get<double>());
    EXPECT_FALSE(after->at("acc")) << "and stops when let go";
    EXPECT_EQ(trace_[199].at("player"), 1);
}

TEST_F(MenuPlay, KeysTypeIntoTheFocusedNameAndSteerNothing) {
    // The name bar takes the focus; Right and D go down there and stay down while a touch
    // starts the game (which takes the focus away).
    const std::string script = std::string("15 tap 400 215\n20 keydown Right\n21 keydown D\n22 keydown Space\n") +
                               "30 tap " + kSinglePlayer + "\n100 keyup Right\n100 keyup D\n100 keyup Space\n";
    ASSERT_EQ(Play(script, 100), 0) << Err();
    ASSERT_TRUE(trace_[31].at("single"));
    const json* start = Player(trace_[35]);
    const json* later = Player(trace_[99]);
    ASSERT_TRUE(start && later);
    EXPECT_DOUBLE_EQ(later->at("ang").get<double>(), start->at("ang").get<double>());
    EXPECT_FALSE(later->at("acc"));
}

TEST_F(MenuPlay, AnUnknownKeyNameStopsTheRunBeforeItStarts) {
    EXPECT_EQ(Play("5 keydown Lefty\n", 10), 2);
    EXPECT_NE(Err().find("'Lefty' is not a key name"), std::string::npos) << Err();
    EXPECT_NE(Err().find("line 1"), std::string::npos) << Err();
}

}  // namespace
