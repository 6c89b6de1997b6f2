// Deaths: a head sweeping across a body, heads meeting, leaving the disc, spilling a body; then
// game over with the best score, the return to the menu and the reset of the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "Buss.h"
#include "MobileData/AdService.h"
#include "tests/world_fixture.h"

// In a game: 40 ms frames are 6.5 ticks.
using DeathTest = WorldFixture;

namespace {
constexpr double kUp = 3 * M_PI / 2;  // y grows downward
}

TEST_F(DeathTest, AHeadCrossingABodyDiesWhicheverMovesFirst) {
    for (const bool crosser_moves_first : {true, false}) {
        std::shared_ptr<MyBuss> crosser, body;
        // Snakes are moved from the last index, and a new snake goes to the front.
        if (crosser_moves_first) {
            crosser = AddSnake(10, 21700, 21060, kUp, 3);
            body = AddSnake(11, 22000, 21000, 0, 12);
        } else {
            body = AddSnake(11, 22000, 21000, 0, 12);
            crosser = AddSnake(10, 21700, 21060, kUp, 3);
        }
        for (int i = 0; i < 10 && !crosser->dead; ++i) Frame();
        ASSERT_TRUE(crosser->dead) << (crosser_moves_first ? "moving first" : "moving second");
        EXPECT_FALSE(body->dead);
        EXPECT_EQ(crosser->id, -1234);
        EXPECT_FALSE(crosser->collided) << "cleared in the same step";
        EXPECT_EQ(game.os.count("s10"), 0u);
        EXPECT_EQ(game.os.count("s11"), 1u);
        // It died where its tip met the body, and spilled it.
        EXPECT_LT(std::abs(crosser->yy - 21000), 40);
        EXPECT_EQ(LivePellets(), 2 * crosser->sct);
        for (int i = 0; i <= game.foods_cm1; ++i) {
            const Mydtem& p = *game.foods[i];
            EXPECT_EQ(p.sz, 16);
            EXPECT_EQ(p.rsp, 2);
            EXPECT_LT(p.cv, 8);
            EXPECT_EQ(p.sx, static_cast<int>(p.xx / 450));
        }
        game.RestartBussGame();
        StartArena();
    }
}

TEST_F(DeathTest, TwoBodiesCrossedInOneFrameSpillTheBodyTwice) {
    // Two bodies side by side, 3 apart: one frame's sweep of the tip reaches across both.
    auto lower = AddSnake(11, 22000, 21003, 0, 12);
    auto upper = AddSnake(12, 22000, 21000, 0, 12);
    auto crosser = AddSnake(10, 21700, 21060, kUp, 3);
    for (int i = 0; i < 10 && !crosser->dead; ++i) Frame();
    ASSERT_TRUE(crosser->dead);
    EXPECT_FALSE(lower->dead);
    EXPECT_FALSE(upper->dead);
    EXPECT_EQ(LivePellets(), 2 * 2 * crosser->sct);
}

TEST_F(DeathTest, HeadsMeetingHeadOnKillOnlyOne) {
    for (const bool a_created_last : {true, false}) {
        // Both heads reach (21300, 21000) at the same time, at an angle of 0.2.
        std::shared_ptr<MyBuss> a, b;
        const double bx = 21300 + 300 * std::cos(0.2), by = 21000 + 300 * std::sin(0.2);
        if (a_created_last) {
            b = AddSnake(11, bx, by, M_PI + 0.2, 5);
            a = AddSnake(10, 21000, 21000, 0, 5);
        } else {
            a = AddSnake(10, 21000, 21000, 0, 5);
            b = AddSnake(11, bx, by, M_PI + 0.2, 5);
        }
        for (int i = 0; i < 40 && !a->dead && !b->dead; ++i) Frame();
        EXPECT_NE(a->dead, b->dead) << "exactly one dies";
        Frames(20);
        EXPECT_NE(a->dead, b->dead) << "the dead one is no obstacle";
        game.RestartBussGame();
        StartArena();
    }
}

TEST_F(DeathTest, ASnakeNeverHitsItselfNorADeadSnake) {
    // A long snake circling tightly crosses its own body again and again.
    auto coil = AddSnake(10, 24000, 24000, 0, 40);
    for (int i = 0; i < 200; ++i) {
        Steer(*coil, coil->ang + 1);
        Frame();
    }
    EXPECT_FALSE(coil->dead);

    auto body = AddSnake(11, 22000, 21000, 0, 12);
    game.KillSnake(*body);
    auto crosser = AddSnake(12, 21700, 21060, kUp, 3);
    Frames(10);
    EXPECT_FALSE(crosser->dead);
    EXPECT_LT(crosser->yy, 21000) << "it went through";
    EXPECT_EQ(LivePellets(), 0);
}

namespace {

// The head test as a plain walk over every point of the other snake, without the chunk boxes:
// whether the sweep of s's tip from (t1x, t1y) crosses o's outline.
bool PlainWalkHits(const MyBussPutta& g, const MyBuss& s, const MyBuss& o, double t1x, double t1y) {
    const auto between = [](double v, double a, double b) {
        return v >= std::min(a, b) - 1e-6 && v <= std::max(a, b) + 1e-6;
    };
    const auto crosses = [&](double ax, double ay, double bx, double by, double lx, double ly, double vx,
                             double vy) {
        const double a1 = ay - by, b1 = bx - ax, c1 = a1 * bx + b1 * by;
        const double a2 = vy - ly, b2 = lx - vx, c2 = a2 * lx + b2 * ly;
        const double det = a1 * b2 - a2 * b1;
        if (det == 0) return false;
        const double x = (b2 * c1 - b1 * c2) / det, y = (a1 * c2 - a2 * c1) / det;
        return between(x, ax, bx) && between(y, ay, by) && between(x, lx, vx) && between(y, ly, vy);
    };
    const double ux = g.Cos(s.ang), uy = g.Sin(s.ang);
    const double t2x = s.xx + ux * s.sc * 29 / 2, t2y = s.yy + uy * s.sc * 29 / 2;
    const double reach = 4.444 * (s.sc + o.sc) * 29 / 2;
    const double t3x = t2x + ux * o.sc * 29 / 2, t3y = t2y + uy * o.sc * 29 / 2;
    double lx = o.ltipx, ly = o.ltipy;
    const auto hits = [&](double vx, double vy) {
        const bool near = std::max(std::abs(vx - t2x), std::abs(vy - t2y)) < reach;
        const bool hit = near && crosses(t1x, t1y, t3x, t3y, lx, ly, vx, vy);
        lx = vx;
        ly = vy;
        return hit;
    };
    if (hits(o.xx, o.yy)) return true;
    for (int j = static_cast<int>(o.pts.size()) - 1; j >= 0; --j) {
        if (o.pts[j]->dying) break;
        if (hits(o.pts[j]->xx, o.pts[j]->yy)) return true;
    }
    return false;
}

}  // namespace

TEST_F(DeathTest, TheHeadTestSkipsOnlyChunksOfTheBodyOutOfReach) {
    // A zigzag body of 40 points (chunks of 16: 0-15, 16-31, 32-39) heading +x, and a head that
    // spills nothing, swept across it from many places: around the joints of the chunks and with
    // its tip just inside and just outside reach of each chunk's box.
    auto body = AddSnake(11, 22000, 21000, 0, 40);
    auto head = AddSnake(10, 21000, 22000, 0, 2);
    for (auto& p : head->pts) p->dying = true;
    ASSERT_EQ(game.snakes.size(), 2u);
    const double bx = 22000 - 42 * 40;
    int hits = 0, misses = 0;
    for (const int dying : {0, 3, 20}) {
        for (int k = 0; k < 40; ++k) {
            body->pts[k]->xx = bx + 42 * k;
            body->pts[k]->yy = 21000 + (k % 2 ? 25 : -25);
            body->pts[k]->dying = k < dying;
        }
        MyBussPutta::UpdateOutlineBox(*body);
        const double reach = 4.444 * (head->sc + body->sc) * 29 / 2;
        std::vector<double> xs, ys = {20975, 21025, 21000 - 25 - reach, 21000 + 25 + reach};
        for (int k : {15, 16, 31, 32}) xs.push_back(bx + 42 * k - 21);  // between a chunk's end and the next
        for (const MyBuss::OutlineChunk& c : body->obcs)
            if (c.x1 <= c.x2) xs.insert(xs.end(), {c.x1 - reach, c.x2 + reach});  // not the empty ones
        for (double& y : std::vector<double>(ys)) ys.insert(ys.end(), {y - 1, y + 1});
        for (const double x : std::vector<double>(xs))
            xs.insert(xs.end(), {std::nextafter(x, 0.0), std::nextafter(x, 1e9), x - 30, x + 30});
        for (const double ang : {M_PI / 2, 3 * M_PI / 2, 0.4, 2.8}) {
            for (const double x : xs) {
                for (const double y : ys) {
                    // Short sweeps, and long ones through the middles of the links that join
                    // two chunks.
                    std::vector<std::pair<double, double>> from = {{x, y - 90}, {x, y + 90}, {x + 70, y - 60}};
                    for (const int k : {16, 32}) {
                        const MybussDari &a = *body->pts[k], &b = *body->pts[k - 1];
                        from.emplace_back(a.xx + b.xx - x, a.yy + b.yy - y);
                    }
                    for (const auto& [t1x, t1y] : from) {
                        head->ang = ang;
                        head->xx = x - game.Cos(ang) * head->sc * 29 / 2;
                        head->yy = y - game.Sin(ang) * head->sc * 29 / 2;
                        const bool expected = PlainWalkHits(game, *head, *body, t1x, t1y);
                        head->ltipx = t1x;
                        head->ltipy = t1y;
                        head->hlt = true;
                        ASSERT_EQ(game.HeadHitsAndEdge(*head), expected)
                            << "tip at " << x << "," << y << " from " << t1x << "," << t1y << " heading " << ang
                            << ", " << dying << " dying";
                        (expected ? hits : misses) += 1;
                        head->dead = head->collided = false;
                        head->id = 10;
                    }
                }
            }
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 100);
}

TEST_F(DeathTest, LeavingThePlayableDiscKillsWithoutSpilling) {
    auto s = AddSnake(10, game.grd + game.grd98 - 5, game.grd, 0, 6);
    Frame();
    EXPECT_TRUE(s->dead);
    EXPECT_EQ(game.os.count("s10"), 0u);
    EXPECT_EQ(LivePellets(), 0);
    // Inside it nothing happens; outside a game the edge does not count.
    auto inside = AddSnake(11, game.grd - game.grd98 + 20, game.grd, M_PI, 2);
    Frame();
    EXPECT_FALSE(inside->dead);
    game.single_player = false;
    Frames(3);
    EXPECT_FALSE(inside->dead);
}

TEST_F(DeathTest, ASpilledBodyGivesTwoPelletsPerLiveLink) {
    auto crosser = AddSnake(10, 21700, 21230, kUp, 8);
    crosser->pts[0]->dying = true;
    crosser->pts[1]->dying = true;
    crosser->sct = 6;
    crosser->sp = 0;
    game.SpillBody(*crosser);
    EXPECT_EQ(LivePellets(), 12);
    // Scattered across the body's width along its live links: from the head down to pts[2].
    for (int i = 0; i <= game.foods_cm1; ++i) {
        const Mydtem& p = *game.foods[i];
        EXPECT_LE(std::abs(p.xx - 21700), crosser->lsz / 2);
        EXPECT_GE(p.yy, 21230 - crosser->lsz / 2);
        EXPECT_LE(p.yy, crosser->pts[2]->yy + crosser->lsz / 2);
    }
}

// =============================================================================================
// game over

class GameOverTest : public WorldFixture {
protected:
    GameOverTest() : ads(tp.ads) {
        tp.ads.interstitial_ready = true;
        Buss::adService = &ads;
    }
    ~GameOverTest() override { Buss::adService = nullptr; }

    // The player at 2 links heads out of the disc and dies on the next frame.
    std::shared_ptr<MyBuss> PlayerAtTheEdge() { return AddPlayer(game.grd + game.grd98 - 2, game.grd, 0); }

    AdService ads;
};

TEST_F(GameOverTest, TheBestScoreIsKeptWhenValid) {
    struct Case {
        std::optional<std::string> stored;
        std::string after;
    };
    // The player's score is 10.
    for (const Case& c : {Case{std::nullopt, "10"}, Case{"07", "10"}, Case{"abc", "10"}, Case{"7.0", "10"},
                          Case{"9", "10"}, Case{"-5", "10"}, Case{"10", "10"}, Case{"11", "11"},
                          Case{"1e+21", "1e+21"}}) {
        game.sso = tp.stores.Open("NoodleMarch");
        if (c.stored) game.SaveSharedObj("best_score", *c.stored);
        auto me = PlayerAtTheEdge();
        game.final_score = -1;
        Frame();
        ASSERT_TRUE(me->dead);
        EXPECT_EQ(game.final_score, 10);
        EXPECT_EQ(game.LoadSharedObj("best_score"), c.after) << "stored " << c.stored.value_or("nothing");
        EXPECT_EQ(game.dead_mtm, game.ctm);
        game.RestartBussGame();
        game.dead_mtm = -1;
        StartArena();
    }
}

TEST_F(GameOverTest, GameOverAsksForAnAdAndBringsTheMenuBackInvisible) {
    game.login_layer->visible = false;
    game.nick_holder->RemoveFromParent();
    auto me = PlayerAtTheEdge();
    auto bot = AddSnake(10, 24000, 24000, 0, 3);
    Frame();
    ASSERT_TRUE(me->dead);
    EXPECT_NE(std::find(tp.ads.calls.begin(), tp.ads.calls.end(), "showInterstitial"), tp.ads.calls.end());
    EXPECT_TRUE(game.login_layer->visible);
    EXPECT_EQ(game.login_layer->alpha, 0);
    EXPECT_EQ(game.nick_holder->parent(), &tp.stage.overlay());
    EXPECT_EQ(game.nick_holder->alpha, 0);
    EXPECT_EQ(game.snake, me) << "the player's snake stays until the reset";
    // The world runs on while the return waits.
    const double bx = bot->xx;
    Frame();
    EXPECT_GT(bot->xx, bx);
}

TEST_F(GameOverTest, WithoutAStoreOnlyTheScoreCounts) {
    game.sso.reset();
    auto me = PlayerAtTheEdge();
    Frame();
    ASSERT_TRUE(me->dead);
    EXPECT_EQ(game.final_score, 10);
    EXPECT_EQ(game.LoadSharedObj("best_score"), "");
}

TEST_F(GameOverTest, TheMenuReturnsAfterAPauseOver280WholeTicks) {
    struct Case {
        double jcfr;  // at the death
        double ms;    // frame length: 6.5 ticks, or the shortest game frame of 2.028
    };
    for (const Case c : {Case{1, 40}, Case{0.4, 40}, Case{1, 12}}) {
        game.jcfr = c.jcfr;
        auto me = PlayerAtTheEdge();
        Frame(c.ms);
        ASSERT_TRUE(me->dead);
        const double died = game.dead_mtm;
        const double from = game.jcfr;  // the transition may have run this frame
        // 1600 ms of waiting: nothing moves the menu.
        while (game.ctm + c.ms - died <= 1600) {
            Frame(c.ms);
            ASSERT_EQ(game.jcfr, from);
        }
        int ticks = 0;
        while (game.playing) {
            ASSERT_LT(ticks, 300);
            const int before = static_cast<int>(game.fr);
            Frame(c.ms);
            ticks += static_cast<int>(game.fr) - before;
            if (game.playing) {
                EXPECT_LT(ticks, from * 280) << "jcfr " << c.jcfr << ", frames of " << c.ms << " ms";
                EXPECT_NEAR(game.login_layer->alpha, 1 - game.jcfr, 1e-6);
                EXPECT_NEAR(game.login_layer->scaleX, 1 + 0.5 * std::pow(game.jcfr, 1.5), 1e-6);
            }
        }
        EXPECT_GE(ticks, from * 280 - 1e-6) << "jcfr " << c.jcfr << ", frames of " << c.ms << " ms";
        EXPECT_EQ(game.jcfr, 0);
        EXPECT_EQ(game.dead_mtm, -1);
        EXPECT_EQ(game.login_layer->alpha, 1);
        EXPECT_EQ(game.snake, nullptr) << "the world was reset";
        EXPECT_TRUE(game.snakes.empty());
        StartArena();
    }
}

TEST_F(GameOverTest, TheResetEmptiesTheWorldAndLetsGoOfEveryRecord) {
    ViewEverything();
    auto me = AddPlayer(20000, 20000, 0, 5);
    auto bot = AddSnake(10, 20500, 20000, 0, 30);
    std::vector<std::shared_ptr<Mydtem>> pellets;
    for (int i = 0; i < 20; ++i) {
        auto p = game.BussMeals(20000 + 30 * i, 20200, 10, true, i);
        p->sx = static_cast<int>(p->xx / 450);
        p->sy = static_cast<int>(p->yy / 450);
        pellets.push_back(p);
    }
    Frames(12);  // settled into batches
    ASSERT_FALSE(game.food_batches.empty());
    // A pellet flying into the bot, which also aims at it: the two refer to each other.
    Mydtem& flying = *pellets[3];
    flying.eaten = true;
    game.LeaveBatch(flying);
    flying.eaten_by = bot;
    bot->target_food = pellets[3];
    game.boosting = true;
    game.boost_a = 0.6;
    game.control_touch_down = true;
    if (game.fingers.empty()) game.fingers.push_back(std::make_unique<MyBussVelu>());
    game.finger_count = 1;
    game.cur_finger = game.fingers[0].get();
    const size_t finger_records = game.fingers.size();
    // Last frame's drawing: snakes, the leaderboard and the score line.
    if (!game.highscore_batch) game.highscore_batch = game.NewQuadBatch();
    if (!game.length_batch) game.length_batch = game.NewQuadBatch();
    const std::vector<platform::QuadBatch*> drawn = {game.snake_batch, game.snake_add_batch,
                                                     game.accessories_batch, game.highscore_batch,
                                                     game.length_batch};
    for (platform::QuadBatch* q : drawn) q->AddImage(*game.per_color_imgs[0].imgs[0]);
    game.rank = 17;
    game.snake_count = 500;
    game.gsc = 0.5;
    game.dead_mtm = 123;
    game.jcfr = 0.5;

    std::vector<std::weak_ptr<Mydtem>> gone_pellets(pellets.begin(), pellets.end());
    std::weak_ptr<MyBuss> gone_me = me, gone_bot = bot;
    pellets.clear();
    me.reset();
    bot.reset();
    game.RestartBussGame();

    EXPECT_EQ(game.snake, nullptr);
    EXPECT_TRUE(game.snakes.empty());
    EXPECT_TRUE(game.os.empty());
    EXPECT_EQ(game.foods_cm1, -1);
    EXPECT_TRUE(game.foods.empty());
    // The snake records wait, held by nothing else, in the spare list for the next game's snakes.
    const auto only_spare = [&](const std::weak_ptr<MyBuss>& r) {
        const auto& spares = game.spare_snakes;
        return r.use_count() == 1 && std::find(spares.begin(), spares.end(), r.lock()) != spares.end();
    };
    EXPECT_TRUE(only_spare(gone_me));
    EXPECT_TRUE(only_spare(gone_bot));
    for (const auto& p : gone_pellets) EXPECT_TRUE(p.expired());
    for (const auto& b : game.food_batches) {
        EXPECT_EQ(b->count, 0);
        EXPECT_FALSE(b->used);
        EXPECT_FALSE(b->shown);
        EXPECT_FALSE(b->batch->visible);
        EXPECT_EQ(b->batch->numQuads(), 0u);
    }
    EXPECT_EQ(game.moving_food_batch->numQuads(), 0u);
    for (const platform::QuadBatch* q : drawn) EXPECT_EQ(q->numQuads(), 0u);
    EXPECT_FALSE(game.has_moving_food);
    EXPECT_FALSE(game.boosting);
    EXPECT_EQ(game.boost_a, 0);
    EXPECT_FALSE(game.control_touch_down);
    EXPECT_EQ(game.finger_count, 0);
    EXPECT_EQ(game.fingers.size(), finger_records) << "records are kept for the next game";
    EXPECT_EQ(game.cur_finger, nullptr);
    EXPECT_FALSE(game.playing);
    EXPECT_FALSE(game.single_player);
    EXPECT_EQ(game.rank, 0);
    EXPECT_EQ(game.snake_count, 0);
    EXPECT_EQ(game.gsc, 1.01);
    // Not part of a reset.
    EXPECT_EQ(game.dead_mtm, 123);
    EXPECT_EQ(game.jcfr, 0.5);
    EXPECT_EQ(game.mscps, 411);
    EXPECT_EQ(game.ValidateWorld(), "");
}
