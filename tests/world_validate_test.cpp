// The whole-world check: a broken rule is found and named, the checks run in the order food,
// snakes, id map, and the line a checked run stops with names the frame and the rule.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "tests/world_fixture.h"

namespace {

using ::testing::HasSubstr;

// A small consistent world: the player, one bot and a few pellets.
class ValidateFixture : public WorldFixture {
  protected:
    ValidateFixture() {
        player = AddPlayer(21600, 21600, 0, 5);
        bot = AddSnake(10, 22600, 21600, 0, 8);
        for (int i = 0; i < 4; ++i) game.AddPellet(21000 + 50 * i, 21000, 5, false, i);
    }
    std::shared_ptr<MyBuss> player, bot;
};

TEST_F(ValidateFixture, AConsistentWorldBreaksNoRule) {
    EXPECT_EQ(game.ValidateWorld(), "");
    EXPECT_EQ(game.BrokenWorldReport(12), "");
    Frames(20);  // and stays consistent while it runs
}

TEST_F(ValidateFixture, TheReportNamesTheFrameAndTheRule) {
    game.foods_cm1 = static_cast<int>(game.foods.size());
    EXPECT_EQ(game.BrokenWorldReport(12), "frame 12 left the world broken: foods_cm1 outside the food list");
}

struct Breakage {
    const char* name;
    std::function<void(MyBussPutta&, MyBuss& player, MyBuss& bot)> apply;
    std::string rule;  // part of the answer
};

class BrokenWorld : public ValidateFixture, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenWorld, IsReportedByTheRuleItBreaks) {
    GetParam().apply(game, *player, *bot);
    EXPECT_THAT(game.ValidateWorld(), HasSubstr(GetParam().rule));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenWorld,
    ::testing::Values(
        Breakage{"PelletInTwoSlots", [](MyBussPutta& g, MyBuss&, MyBuss&) { g.foods[1] = g.foods[0]; },
                 "pellet in slot 1 is also in another slot"},
        Breakage{"PelletOffThePalette", [](MyBussPutta& g, MyBuss&, MyBuss&) { g.foods[2]->cv = 35; },
                 "pellet in slot 2 has a colour outside the palette"},
        Breakage{"PositionNotANumber", [](MyBussPutta&, MyBuss&, MyBuss& b) { b.xx = std::nan(""); },
                 "snake 10 has a position, angle, length or speed that is not a number"},
        Breakage{"DyingPointAmidLiveOnes", [](MyBussPutta&, MyBuss&, MyBuss& b) { b.pts[3]->dying = true; },
                 "snake 10 has a dying point between live ones"},
        Breakage{"LinkCountOffTheBody", [](MyBussPutta&, MyBuss&, MyBuss& b) { ++b.sct; },
                 "snake 10 counts 9 links but has 8 live points"},
        // Also missing from snakes, the player breaks a snake rule before its id entry does.
        Breakage{"LivingPlayerOutOfTheWorld",
                 [](MyBussPutta& g, MyBuss& p, MyBuss&) {
                     std::erase_if(g.snakes, [&p](const auto& s) { return s.get() == &p; });
                 },
                 "the living player's snake is not in snakes"},
        Breakage{"DeadSnakeInTheIdMap", [](MyBussPutta&, MyBuss&, MyBuss& b) { b.dead = true; },
                 "os entry s10 is a dead snake"}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

}  // namespace
