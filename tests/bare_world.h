// A world without the rest of the game: the controller with its layer tree and one pellet image
// per palette colour, on the test platform. Tests and benchmarks build situations on it by setting
// fields and creating snakes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "MainData/MyBussPutta.h"
#include "platform/test_platform.h"

// The arena a play button installs, with a single-player game running in it.
inline void InstallGameArena(MyBussPutta& game) {
    game.InstallArenaSettings();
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

// The controller with only what the world's frames need: its layer tree and a pellet image per colour.
struct BareWorld {
    explicit BareWorld(uint64_t seed)
        : tp(800, 480, 1.7e12, seed), game(tp.platform(), tp.stage, nullptr, false, false, false, true) {
        game.starfield = &root;
        game.BuildLayerTree();
        food_source =
            std::make_unique<platform::TextureSource>(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF), false);
        for (int c = 0; c < MyBussPutta::kPaletteSize; ++c) {
            MyBussRangudi set;
            set.imgs.push_back(game.NewImage(platform::Texture{food_source.get(), 0, 0, 2, 2}));
            game.per_color_imgs.push_back(set);
        }
    }

    platform::TestPlatform tp;
    MyBussPuttaMc root;
    std::unique_ptr<platform::TextureSource> food_source;
    MyBussPutta game;
};
