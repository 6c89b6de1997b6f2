// Three minutes of a real game on the test platform, read back from the frame trace: bots come
// up to the ceiling, die, are culled and come again; the player grows by eating and shrinks by
// boosting; the same seed plays the same game.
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

// The player's hand: head for the nearest pellet with the arrow, boost now and then once long
// enough, and start a new game with the single-player button whenever the menu is back.
void Play(MyBussPutta& game, int frame) {
    if (!game.playing && game.dead_mtm == -1) {
        game.OfflineButtonClicked();
        return;
    }
    if (!game.snake || game.snake->dead || !game.single_player) return;
    MyBuss& s = *game.snake;
    const Mydtem* nearest = nullptr;
    double best = 1e300;
    for (int i = 0; i <= game.foods_cm1; ++i) {
        const Mydtem& f = *game.foods[i];
        const double d = std::hypot(f.xx - s.xx, f.yy - s.yy);
        if (!f.eaten && d < best) best = d, nearest = &f;
    }
    if (nearest) {
        game.control_mode = 2;
        game.twang = std::atan2(nearest->yy - s.yy, nearest->xx - s.xx);
        game.xm = 3 * std::floor(100 * std::cos(game.twang) / 3 + 0.5);
        game.ym = 3 * std::floor(100 * std::sin(game.twang) / 3 + 0.5);
    }
    // A second of boost every five, as a held boost button would ask.
    s.accelerating = frame % 300 < 60 && s.sct > 4;
}

std::vector<std::string> PlayThreeMinutes(uint64_t seed, bool* camera) {
    platform::TestPlatform tp(800, 480, kStart, seed);
    Buss entry(tp.platform());
    tp.Frame(kStep);
    MyBussPutta& game = *entry.MainBuss;
    std::vector<std::string> trace;
    trace.reserve(kFrames);
    for (int f = 0; f < kFrames; ++f) {
        Play(game, f);
        tp.Frame(kStep);
        const std::string problem = game.ValidateWorld();
        EXPECT_EQ(problem, "") << "frame " << f;
        if (!problem.empty()) break;
        trace.push_back(game.TraceLine(f, tp.clock.Now() - kStart, tp.dialogs.OpenTitle()));
        if (f == 2) *camera = game.spx2 > game.spx1;
    }
    return trace;
}

struct Seen {
    int most_snakes = 0;
    std::set<int> bots;                // every bot id that appeared
    int deaths = 0;                    // bots seen dying
    int culled = 0;                    // living bots that left the world during a game
    int comebacks = 0;                 // new bots after the world had been full
    bool player_ate = false;           // grew while not boosting
    bool player_paid = false;          // lost a link while boosting
    int games = 0;
};

// A dying snake trades its id for -1234, so deaths are counted as new dead entries, and a living
// bot that vanished without one is a culled bot.
Seen Read(const std::vector<std::string>& trace) {
    Seen seen;
    std::set<int> alive_before;
    int dead_before = 0;
    bool was_full = false, single_before = false;
    double length_before = -1;
    for (const std::string& line : trace) {
        const auto j = nlohmann::json::parse(line);
        const bool single = j["single"];
        if (single && !single_before) ++seen.games;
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

TEST(ArenaRun, ThreeMinutesOfPlayShowEveryRuleAndRepeatWithTheSeed) {
    bool camera = false;
    const std::vector<std::string> first = PlayThreeMinutes(20261222, &camera);
    if (!camera) GTEST_SKIP() << "no keep rectangle yet: the camera's drawing pass computes it";
    ASSERT_EQ(first.size(), static_cast<size_t>(kFrames));

    const Seen seen = Read(first);
    EXPECT_EQ(seen.most_snakes, 15) << "bots come up to the ceiling and never past it";
    EXPECT_GT(seen.deaths, 0) << "bots die";
    EXPECT_GT(seen.culled, 0) << "far bots are culled";
    EXPECT_GT(seen.comebacks, 0) << "new bots come after the arena was full";
    EXPECT_GT(seen.bots.size(), 14u);
    EXPECT_TRUE(seen.player_ate) << "the player grows by eating";
    EXPECT_TRUE(seen.player_paid) << "the player pays for boosting";
    RecordProperty("bots", static_cast<int>(seen.bots.size()));
    RecordProperty("games", seen.games);
    RecordProperty("deaths", seen.deaths);
    RecordProperty("culled", seen.culled);

    bool again_camera = false;
    const std::vector<std::string> second = PlayThreeMinutes(20261222, &again_camera);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(second[i], first[i]) << "frame " << i;
}

}  // namespace
