// A long run near the edge of the arena: several snakes steered at random into each other and
// out of the disc, growing, shedding, eating and spilling, games ending and restarting, with
// frames of every length. The world must stay consistent after every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "tests/world_fixture.h"

namespace {

class SoakTest : public WorldFixture {
protected:
    SoakTest() : rng(20261222) {}

    double U() { return std::uniform_real_distribution<double>(0, 1)(rng); }

    // The busy spot: 600 units inside the edge of the playable disc.
    double ex() const { return game.grd + game.grd98 - 600; }
    double ey() const { return game.grd; }

    void NewGame() {
        StartArena();
        ViewEverything();
        game.fpx1 = ex() - 400;  // only part of the spot is in view
        const double x = ex() - 300 + 200 * U(), y = ey() - 200 + 400 * U(), ang = U() * 2 * M_PI;
        AddPlayer(x, y, ang, 2 + static_cast<int>(U() * 10));
        ++games;
    }

    void SpawnBots() {
        int alive = 0;
        for (const auto& s : game.snakes) alive += !s->dead;
        while (alive < 6) {
            const int links = 2 + static_cast<int>(U() * U() * 60);
            const double x = ex() - 500 + 800 * U(), y = ey() - 500 + 1000 * U(), ang = U() * 2 * M_PI;
            AddSnake(next_id, x, y, ang, links);
            next_id = next_id >= 65000 ? 10 : next_id + 1;
            ++alive;
        }
    }

    void SteerAtRandom(MyBuss& s) {
        if (U() > 0.05) return;
        const double r = U();
        if (r < 0.5) {
            Steer(s, U() * 2 * M_PI);
        } else if (r < 0.8) {
            const MyBuss& o = *game.snakes[static_cast<size_t>(U() * game.snakes.size())];
            Steer(s, std::atan2(o.yy - s.yy, o.xx - s.xx));
        } else {
            Steer(s, std::atan2(s.yy - game.grd, s.xx - game.grd));  // outward
        }
        s.eang = s.wang;
    }

    // What eating, boosting, culling and the drawing would do to the world, in miniature.
    void ArenaInMiniature() {
        for (auto& sp : game.snakes) {
            MyBuss& s = *sp;
            if (s.dead) continue;
            SteerAtRandom(s);
            if (U() < 0.05) s.iiv = !s.iiv;
            if (U() < 0.01) s.sp = game.nsp1 + U() * (game.nsp3 - game.nsp1);
            if (U() < 0.02) {
                s.fam += U() * 1.5;
                game.BussPlace(s);
            }
            if (U() < 0.01 && s.sct > 2) {
                for (auto& p : s.pts) {
                    if (!p->dying) {
                        p->dying = true;
                        break;
                    }
                }
                --s.sct;
                game.SizeUpdate(s);
                game.BussPlace(s);
            }
            for (int i = game.foods_cm1; i >= 0; --i) {
                Mydtem& p = *game.foods[i];
                if (p.eaten || std::hypot(p.xx - s.xx, p.yy - s.yy) > 40 * std::sqrt(s.sc13)) continue;
                p.eaten = true;
                game.LeaveBatch(p);
                p.eaten_by = sp;
                p.eaten_fr = 0;
                if (U() < 0.3) s.target_food = game.foods[i];
            }
        }
        if (game.foods_cm1 < 150 && U() < 0.1) {
            const double x = ex() - 600 + 1200 * U(), y = ey() - 600 + 1200 * U();
            const double size = 2 + std::pow(U(), 2.5) * 14.5;
            const bool fast = U() < 0.3;
            auto p = game.BussMeals(x, y, size, fast, static_cast<int>(U() * 9));
            p->sx = static_cast<int>(x / game.sector_size);
            p->sy = static_cast<int>(y / game.sector_size);
        }
        for (int i = game.foods_cm1; i >= 0; --i) {
            const Mydtem& p = *game.foods[i];
            if (std::hypot(p.xx - ex(), p.yy - ey()) > 1500 || U() < 0.002) game.RemoveFood(i);
        }
        for (auto& b : game.food_batches) {
            b->regenerating = false;
            if (b->used && b->count == 0) b->used = false;
        }
    }

    double FrameLength() {
        const double r = U();
        if (r < 0.01) return 200;  // a hitch
        if (r < 0.05) return -5;   // a clock that steps back
        return 2 + U() * 40;
    }

    std::mt19937_64 rng;
    int next_id = 10;
    int games = 0;
};

TEST_F(SoakTest, TheWorldStaysConsistentThroughThousandsOfFrames) {
    NewGame();
    int deaths = 0, spills = 0;
    std::vector<std::weak_ptr<MyBuss>> seen_snakes;
    std::vector<std::weak_ptr<Mydtem>> seen_pellets;
    for (int f = 0; f < 20000 && !HasFatalFailure(); ++f) {
        if (!game.playing) NewGame();
        if (game.single_player) {
            SpawnBots();
            ArenaInMiniature();
        }
        int alive_before = 0;
        for (const auto& s : game.snakes) alive_before += !s->dead;
        const int pellets_before = LivePellets();
        Frame(FrameLength());
        if (f % 50 == 0) {
            for (const auto& s : game.snakes) seen_snakes.push_back(s);
            for (int i = 0; i <= game.foods_cm1; ++i) seen_pellets.push_back(game.foods[i]);
        }
        int alive_after = 0;
        for (const auto& s : game.snakes) alive_after += !s->dead;
        if (game.single_player && alive_after < alive_before) {
            deaths += alive_before - alive_after;
            if (LivePellets() > pellets_before + 1) ++spills;
        }
    }
    // The run really went through what it is meant to.
    EXPECT_GT(deaths, 200);
    EXPECT_GT(spills, 50);
    EXPECT_GT(games, 5);
    EXPECT_GT(game.points_dp.len, 0);

    // Eaters, targets and the player's snake all let go: after a reset a record is freed or
    // waits, held by nothing else, in the spare list for a new snake.
    game.RestartBussGame();
    for (const auto& s : seen_snakes) {
        const auto& spares = game.spare_snakes;
        EXPECT_TRUE(s.expired() ||
                    (s.use_count() == 1 && std::find(spares.begin(), spares.end(), s.lock()) != spares.end()));
    }
    for (const auto& p : seen_pellets) EXPECT_TRUE(p.expired());
}

}  // namespace
