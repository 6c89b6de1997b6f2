// The bare world in the arena of a game, with a fixed clock and a seeded random source. Tests build
// situations by setting fields and creating snakes, then step whole frames through the main loop
// and check the world's invariants after each.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/bare_world.h"

class WorldFixture : public ::testing::Test, protected BareWorld {
  protected:
    static constexpr double kStart = 1.7e12;

    WorldFixture() : BareWorld(7) { StartArena(); }

    // The player's snake comes from AddPlayer. There is no camera here, so the whole arena counts as
    // near the view: the arena rules never cull a snake of these situations as far away.
    void StartArena() {
        InstallGameArena(game);
        game.spx1 = game.spy1 = -1e9;
        game.spx2 = game.spy2 = 1e9;
    }

    // Pellets growing in or flying are drawn wherever they are.
    void ViewEverything() {
        game.fpx1 = game.fpy1 = -1e9;
        game.fpx2 = game.fpy2 = 1e9;
    }

    std::shared_ptr<MyBuss> AddSnake(int id, double x, double y, double ang, int links) {
        return AddStraightSnake(game, id, x, y, ang, links);
    }

    std::shared_ptr<MyBuss> AddPlayer(double x, double y, double ang, int links = 2) {
        auto s = AddSnake(1, x, y, ang, links);
        game.snake = s;
        return s;
    }

    // The turn command of steering: heads the snake toward theta at its turn rate.
    static void Steer(MyBuss& s, double theta) {
        theta = MyBussPutta::NormaliseAngle(theta);
        const double d = MyBussPutta::ReduceAngle(theta - s.ang);
        if (d == 0) return;
        s.dir = d < 0 ? 1 : 2;
        s.wang = theta;
    }

    // One frame of the main loop `ms` after the last one; the world must stay consistent.
    void Frame(double ms = 40) {
        tp.clock.Advance(ms);
        game.OnUpdate();
        const std::string problem = game.ValidateWorld();
        ASSERT_EQ(problem, "") << "at frame " << frames;
        ++frames;
    }
    void Frames(int n, double ms = 40) {
        for (int i = 0; i < n && !::testing::Test::HasFatalFailure(); ++i) Frame(ms);
    }

    int LivePellets() const { return game.foods_cm1 + 1; }

    int frames = 0;
};
