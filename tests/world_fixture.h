// A world without the rest of the game: the controller with its layer tree and one pellet image
// per palette colour, the arena of a game, a fixed clock and a seeded random source. Tests build
// situations by setting fields and creating snakes, then step whole frames through the main loop
// and check the world's invariants after each.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "MainData/MyBussPutta.h"
#include "platform/test_platform.h"

// The arena a play button installs.
inline void InstallGameArena(MyBussPutta& game) {
    game.grd = 21600;
    game.grd98 = 0.98 * game.grd;
    game.sector_size = 450;
    game.spangdv = 4.8;
    game.nsp1 = 5.39;
    game.nsp2 = 0.4;
    game.nsp3 = 14;
    game.mamu = 0.033;
    game.cst = 0.43;
    game.SetMotionSpeed(411);
    game.playing = true;
    game.single_player = true;
    game.jcfr = 1;
}

// A snake of `links` points in a straight line behind its head, the newest under the head,
// finished the way the spawner finishes a new snake.
inline std::shared_ptr<MyBuss> AddStraightSnake(MyBussPutta& game, int id, double x, double y, double ang,
                                                int links) {
    std::vector<std::unique_ptr<MybussDari>> pts;
    const double ux = std::cos(ang), uy = std::sin(ang);
    for (int j = links - 1; j >= 0; --j) {
        auto p = std::make_unique<MybussDari>();
        p->xx = x - ux * 42 * j;
        p->yy = y - uy * 42 * j;
        p->ebx = ux * 42;
        p->eby = uy * 42;
        pts.push_back(std::move(p));
    }
    auto s = game.CreateBuss(id, x, y, 0, ang, std::move(pts));
    s->cpid = links;
    s->sp = game.nsp1;
    s->spang = std::min(1.0, s->sp / game.spangdv);
    s->fam = 0;
    game.SizeUpdate(*s);
    s->sep = s->wsep;
    game.BussPlace(*s);
    return s;
}

class WorldFixture : public ::testing::Test {
protected:
    static constexpr double kStart = 1.7e12;

    WorldFixture()
        : tp(800, 480, kStart, 7), game(tp.platform(), tp.stage, nullptr, false, false, false, true) {
        game.starfield = &root;
        game.BuildLayerTree();
        food_source =
            std::make_unique<platform::TextureSource>(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF), false);
        for (int c = 0; c < MyBussPutta::kPaletteSize; ++c) {
            MyBussRangudi set;
            set.imgs.push_back(game.NewImage(platform::Texture{food_source.get(), 0, 0, 2, 2}));
            game.per_color_imgs.push_back(set);
        }
        StartArena();
    }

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

    platform::TestPlatform tp;
    MyBussPuttaMc root;
    std::unique_ptr<platform::TextureSource> food_source;
    MyBussPutta game;
    int frames = 0;
};
