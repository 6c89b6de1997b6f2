// The frame clock and the main loop's order.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "game_fixture.h"
#include "test_names.h"

// vfr is the expected length of the frame in ticks, where one tick is 8 ms.
struct ClockCase {
    const char* what;
    double elapsed_ms;  // wall-clock time since the previous frame
    bool in_game;
    double vfr;
};

class FrameClock : public GameFixture, public ::testing::WithParamInterface<ClockCase> {};

// The limits apply before the in-game factor of 1.3. 100 ms is 12.5 ticks, cut to 5, and in a game
// 5 * 1.3 = 6.5, which is above the plain limit. 2 ms is 0.25 ticks, raised to 1.56.
TEST_P(FrameClock, FramesCoverBetweenOneAndAHalfAndFiveTicks) {
    const ClockCase c = GetParam();
    Start();
    game->single_player = c.in_game;
    // Setting the previous frame's time to now makes the elapsed time exactly the case's value.
    game->ltm = tp.clock.Now();
    tp.clock.Advance(c.elapsed_ms);
    game->StepClock();
    EXPECT_NEAR(game->vfr, c.vfr, 1e-12) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    MainLoop, FrameClock,
    ::testing::Values(ClockCase{"2 ms apart", 2, false, 1.56}, ClockCase{"2 ms apart in a game", 2, true, 1.56 * 1.3},
                      ClockCase{"a 60 Hz frame", 16, false, 2}, ClockCase{"100 ms apart", 100, false, 5},
                      ClockCase{"100 ms apart in a game", 100, true, 6.5},
                      ClockCase{"back from the background", 60000, false, 5},
                      ClockCase{"the wall clock stepped back", -500, false, 1.56}),
    [](const auto& info) { return TestName(info.param.what); });

// When the wall clock falls behind the last frame, the frame takes the last frame's time, so ltm
// keeps its value too.
TEST_F(GameFixture, TheClockNeverRunsBackward) {
    Start();
    const double before = game->ltm;
    tp.clock.Advance(-10000);
    game->StepClock();
    EXPECT_EQ(game->ctm, before);
    EXPECT_EQ(game->ltm, before);
}

TEST_F(GameFixture, WholeTicksAreCountedAcrossFrames) {
    Start();
    game->fr = 0.9;
    game->fr2 = 1.8;
    game->ltm = tp.clock.Now();
    tp.clock.Advance(16);  // 2 ticks
    game->StepClock();
    EXPECT_DOUBLE_EQ(game->fr, 2.9);
    EXPECT_EQ(game->vfrb, 2);
    EXPECT_EQ(game->vfrb2, 4);  // 1.8 -> 5.8
    EXPECT_DOUBLE_EQ(game->lfr, 0.9);
}

TEST_F(GameFixture, WholeTicksAreCountedPastThirtyTwoBits) {
    // Weeks of running: the clocks have passed what a 32-bit tick count holds.
    Start();
    // The first two values cross the signed and the unsigned 32-bit limit during the step; the
    // third lies far beyond both.
    for (const double from : {2147483647.5, 4294967295.25, 1e12 + 0.75}) {
        game->fr = from;
        game->fr2 = 2 * from;
        game->ltm = tp.clock.Now();
        tp.clock.Advance(16);  // 2 ticks
        game->StepClock();
        EXPECT_EQ(game->vfrb, 2) << std::setprecision(17) << from;
        EXPECT_EQ(game->vfrb2, 4) << std::setprecision(17) << from;
    }
}

TEST_F(GameFixture, FramesAreCountedUpToEight) {
    Start();
    Frames(20);
    EXPECT_EQ(game->ccfr, 8);
}

// The clock has advanced, yet both counts read 0 after the frame, so code that needs the frame's
// length must run before they are cleared.
TEST_F(GameFixture, TheDrawingSeesAFrameOfZeroTicks) {
    Start();
    Frames(2);
    EXPECT_EQ(game->vfr, 0);
    EXPECT_EQ(game->vfrb, 0);
    EXPECT_GT(game->fr, 0);
}

TEST_F(GameFixture, APausedFrameFlushesTheStoreButMovesNothing) {
    Start();
    Frames(2);
    game->SaveSharedObj("Name", "Zed");
    // Counted after the save, so the one extra write below is the delayed flush, and it must not
    // repeat in later frames.
    const int writes = tp.stores.writes;
    game->rendering_paused = true;  // as if a deactivate had arrived, without its own flush
    const double jcfr = game->jcfr;
    const double fr = game->fr;
    Frames(70);  // more than a second
    EXPECT_EQ(tp.stores.writes, writes + 1);
    EXPECT_EQ(game->sso_lsmtm, -1);
    EXPECT_GT(game->fr, fr) << "the clock still runs";
    EXPECT_EQ(game->jcfr, jcfr);
}

TEST_F(GameFixture, ThePlayersNameShowsFor500TicksThenFades) {
    Start();
    game->snake = std::make_shared<MyBuss>();
    game->snake->na = 1;
    // Starting from a whole number makes every 16 ms step count exactly 2 ticks.
    game->fr = 0;
    for (int i = 0; i < 249; ++i) {
        game->ltm = tp.clock.Now();
        tp.clock.Advance(16);  // 2 whole ticks per frame
        game->StepClock();
        game->FadePlayerName();
    }
    EXPECT_EQ(game->snake->fnfr, 498);
    EXPECT_EQ(game->snake->na, 1);
    // These two frames take the count from 498 to 500 and then 502; by then 0.002 of the opacity
    // must be gone.
    for (int i = 0; i < 2; ++i) {
        game->ltm = tp.clock.Now();
        tp.clock.Advance(16);
        game->StepClock();
        game->FadePlayerName();
    }
    EXPECT_NEAR(game->snake->na, 1 - 0.002, 1e-12);
}
