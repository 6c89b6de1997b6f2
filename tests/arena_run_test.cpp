// Three minutes of real games on the test platform, each started by a tap on the single-player
// button and played with the joystick and the boost button, read back from the frame trace: bots
// come up to the ceiling, die, are culled and come again; the player grows by eating and shrinks
// by boosting; the same seed plays the same games.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/test_platform.h"

namespace {

constexpr double kStep = 1000.0 / 60.0;
constexpr double kStart = 1797940800000.0;
constexpr int kFrames = static_cast<int>(180000 / kStep);  // three minutes of the clock

// Where the single-player button is drawn on an 800 x 480 stage (one pixel per design unit).
constexpr float kSinglePlayerX = 400, kSinglePlayerY = 396;
constexpr int kSteer = 1, kBoost = 2, kTapId = 99;

// The player's hand on the stage, as the host delivers touches: a tap on the single-player
// button whenever the menu is back, then the joystick (the stored control mode) held toward the
// nearest pellet, and the boost button held for a second in every five once long enough.
struct Hand {
    platform::Stage& stage;
    MyBussPutta& game;
    bool tap_down = false, steering = false, boosting = false;
    float sx = 0, sy = 0;              // where the steering finger is
    std::set<int> released_on_button;  // frames whose tap ended on the button

    void Touch(void (platform::Stage::*what)(const platform::TouchEvent&), int id, float x, float y) {
        (stage.*what)({id, x, y});
    }
    void Let(bool& down, int id, float x, float y) {
        if (down) Touch(&platform::Stage::DispatchTouchEnd, id, x, y);
        down = false;
    }

    void Play(int frame) {
        if (tap_down) {
            Touch(&platform::Stage::DispatchTouchEnd, kTapId, kSinglePlayerX, kSinglePlayerY);
            tap_down = false;
            released_on_button.insert(frame);
            return;
        }
        const bool alive = game.single_player && game.snake && !game.snake->dead;
        if (!alive) {
            Let(steering, kSteer, sx, sy);
            Let(boosting, kBoost, static_cast<float>(game.mww2 + game.bsx),
                static_cast<float>(game.mhh2 + game.bsy));
            // Touches count only from the eighth frame on.
            if (!game.playing && game.dead_mtm == -1 && frame >= 8) {
                Touch(&platform::Stage::DispatchTouchBegin, kTapId, kSinglePlayerX, kSinglePlayerY);
                tap_down = true;
            }
            return;
        }
        const MyBuss& s = *game.snake;
        const Mydtem* nearest = nullptr;
        double best = 1e300;
        for (int i = 0; i <= game.foods_cm1; ++i) {
            const Mydtem& f = *game.foods[i];
            const double d = std::hypot(f.xx - s.xx, f.yy - s.yy);
            if (!f.eaten && d < best) best = d, nearest = &f;
        }
        if (nearest) {
            // 60 units from the joystick's centre toward the pellet.
            const double a = std::atan2(nearest->yy - s.yy, nearest->xx - s.xx);
            const float x = static_cast<float>(game.mww2 + game.jsx + 60 * std::cos(a));
            const float y = static_cast<float>(game.mhh2 + game.jsy + 60 * std::sin(a));
            if (!steering) {
                Touch(&platform::Stage::DispatchTouchBegin, kSteer, x, y);
                steering = true;
            } else if (x != sx || y != sy) {
                Touch(&platform::Stage::DispatchTouchMove, kSteer, x, y);
            }
            sx = x, sy = y;
        }
        const bool boost = frame % 300 < 60 && s.sct > 4;
        const float bx = static_cast<float>(game.mww2 + game.bsx),
                    by = static_cast<float>(game.mhh2 + game.bsy);
        if (boost && !boosting) Touch(&platform::Stage::DispatchTouchBegin, kBoost, bx, by);
        if (!boost && boosting) Touch(&platform::Stage::DispatchTouchEnd, kBoost, bx, by);
        boosting = boost;
    }
};

struct Played {
    std::vector<std::string> trace;
    std::set<int> taps;  // frames whose tap on the single-player button was released
};

Played PlayThreeMinutes(uint64_t seed) {
    platform::TestPlatform tp(800, 480, kStart, seed);
    tp.stores.files["NoodleMarch"] = R"({"control_mode":"3"})";
    Buss entry(tp.platform());
    tp.Frame(kStep);
    MyBussPutta& game = *entry.MainBuss;
    Hand hand{tp.stage, game, false, false, false, 0, 0, {}};
    Played run;
    run.trace.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        hand.Play(f);
        tp.Frame(kStep);
        const std::string problem = game.ValidateWorld();
        EXPECT_EQ(problem, "") << "frame " << f;
        if (!problem.empty()) break;
        run.trace.push_back(game.TraceLine(f, tp.clock.Now() - kStart, tp.dialogs.OpenTitle()));
    }
    run.taps = std::move(hand.released_on_button);
    return run;
}

struct Seen {
    int most_snakes = 0;
    std::set<int> bots;        // every bot id that appeared
    int deaths = 0;            // bots seen dying
    int culled = 0;            // living bots that left the world during a game
    int comebacks = 0;         // new bots after the world had been full
    bool player_ate = false;   // grew while not boosting
    bool player_paid = false;  // lost a link while boosting
    std::vector<int> starts;   // frames on which a game began
    bool joystick = false;     // every frame in the joystick mode
};

// A dying snake trades its id for -1234, so deaths are counted as new dead entries, and a living
// bot that vanished without one is a culled bot.
Seen Read(const std::vector<std::string>& trace) {
    Seen seen;
    std::set<int> alive_before;
    int dead_before = 0;
    bool was_full = false, single_before = false;
    double length_before = -1;
    seen.joystick = !trace.empty();
    for (const std::string& line : trace) {
        const auto j = nlohmann::json::parse(line);
        const bool single = j["single"];
        if (single && !single_before) seen.starts.push_back(j["f"]);
        seen.joystick = seen.joystick && j["control_mode"] == 3;
        std::set<int> alive;
        int dead = 0;
        double length = -1;
        bool boosting = false;
        for (const auto& s : j["snakes"]) {
            const int id = s["id"];
            if (id == 1) {
                length = s["sct"].get<double>() + s["fam"].get<double>();
                boosting = s["acc"];
            } else if (s["dead"]) {
                ++dead;
            } else {
                alive.insert(id);
            }
        }
        const int snakes = static_cast<int>(j["snakes"].size());
        seen.most_snakes = std::max(seen.most_snakes, snakes);
        for (int id : alive) {
            if (alive_before.count(id)) continue;
            seen.bots.insert(id);
            if (was_full) ++seen.comebacks;
        }
        if (snakes == 15) was_full = true;
        // Within one game: between a reset and the next start the world is simply emptied.
        if (single && single_before) {
            // The player's own death shows as a new dead entry too.
            const bool player_died = length < 0 && length_before >= 0;
            const int died = std::max(0, dead - dead_before - (player_died ? 1 : 0));
            int vanished = 0;
            for (int id : alive_before) vanished += !alive.count(id);
            seen.deaths += died;
            seen.culled += std::max(0, vanished - died);
            if (length >= 0 && length_before >= 0) {
                if (length > length_before && !boosting) seen.player_ate = true;
                if (length < length_before && boosting) seen.player_paid = true;
            }
        }
        alive_before = std::move(alive);
        dead_before = dead;
        length_before = length;
        single_before = single;
    }
    return seen;
}

TEST(ArenaRun, ThreeMinutesOfPlayFromTheMenuShowEveryRuleAndRepeatWithTheSeed) {
    const Played first = PlayThreeMinutes(20261222);
    ASSERT_EQ(first.trace.size(), static_cast<size_t>(kFrames));

    const Seen seen = Read(first.trace);
    EXPECT_TRUE(seen.joystick);
    // Every game began on the frame whose tap on the button's place was released, and only then.
    ASSERT_FALSE(seen.starts.empty());
    for (int f : seen.starts)
        EXPECT_TRUE(first.taps.count(f)) << "a game began on frame " << f << " without a tap";
    EXPECT_EQ(seen.starts.size(), first.taps.size()) << "every tap on the button started a game";
    EXPECT_EQ(seen.most_snakes, 15) << "bots come up to the ceiling and never past it";
    EXPECT_GT(seen.deaths, 0) << "bots die";
    EXPECT_GT(seen.culled, 0) << "far bots are culled";
    EXPECT_GT(seen.comebacks, 0) << "new bots come after the arena was full";
    EXPECT_GT(seen.bots.size(), 14u);
    EXPECT_TRUE(seen.player_ate) << "the player grows by eating";
    EXPECT_TRUE(seen.player_paid) << "the player pays for boosting";
    RecordProperty("bots", static_cast<int>(seen.bots.size()));
    RecordProperty("games", static_cast<int>(seen.starts.size()));
    RecordProperty("deaths", seen.deaths);
    RecordProperty("culled", seen.culled);

    const Played second = PlayThreeMinutes(20261222);
    ASSERT_EQ(second.trace.size(), first.trace.size());
    for (size_t i = 0; i < first.trace.size(); ++i)
        ASSERT_EQ(second.trace[i], first.trace[i]) << "frame " << i;
}

}  // namespace
