// Snake motion: turning, moving, laying points with growth or shedding, the body tightening,
// dying points, displacements and the fades.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/world_fixture.h"

// Outside a game a frame of 40 ms is exactly 5 ticks and no one dies.
class MotionTest : public WorldFixture {
protected:
    MotionTest() { game.single_player = false; }
};

TEST_F(MotionTest, AHeadingReachedExactlySnapsOnTheNextFrame) {
    auto s = AddSnake(10, 1000, 1000, 1, 2);
    const double mang = game.mamu * 5.0 * s->scang * s->spang;
    s->wang = 1 + mang;
    s->dir = 2;
    Frame();
    EXPECT_EQ(s->ang, 1 + mang);
    EXPECT_EQ(s->dir, 2) << "no overshoot yet";
    Frame();
    EXPECT_EQ(s->ang, s->wang);
    EXPECT_EQ(s->dir, 0);

    // Not turning, the heading is the wanted one at once.
    s->wang = 4;
    Frame();
    EXPECT_EQ(s->ang, 4);
}

TEST_F(MotionTest, TurningIsLimitedBySize) {
    for (const int links : {2, 600}) {
        auto s = AddSnake(10 + links, 1000, 1000 + links, 0.5, links);
        s->sp = 0;
        Steer(*s, 3);
        Frame();
        const double expected = 0.5 + game.mamu * 5 * (links == 2 ? 1 : 0.13 + 0.87 / 36);
        EXPECT_NEAR(s->ang, expected, 1e-12) << links << " links";
    }
}

TEST_F(MotionTest, HeadTravelsItsSpeedAndLaysAPointEveryLink) {
    auto s = AddSnake(10, 1000, 1000, 0, 2);
    const double x0 = s->xx;
    Frame();
    EXPECT_NEAR(s->xx, x0 + 5.39 * 5 / 4, 1e-9);
    EXPECT_NEAR(s->chl, 5.39 * 5 / 4 / 42, 1e-12);
    EXPECT_EQ(s->pts.size(), 2u);
    // 42 units take 6.23 frames: the 7th lays the point.
    Frames(5);
    EXPECT_EQ(s->pts.size(), 2u);
    Frame();
    ASSERT_EQ(s->pts.size(), 3u);
    EXPECT_EQ(s->pts.back()->xx, s->xx);
    EXPECT_EQ(s->pts.back()->yy, s->yy);
    EXPECT_NEAR(s->pts.back()->ebx, 5.39 * 5 / 4 * 7, 1e-9);
    EXPECT_EQ(s->chl, 0);
    EXPECT_EQ(s->ehl, 0);
}

TEST_F(MotionTest, ALaidPointGrowsOrShedsTheTail) {
    struct Case {
        double fam;
        int sct;
        double fam_after;
        bool tail_dying;
    };
    for (const Case c : {Case{1.3, 3, 0.3, false}, Case{0.9, 2, 0.9, true}, Case{1.0, 3, 0.0, false}}) {
        auto s = AddSnake(10, 1000, 1000, 0, 2);
        s->fam = c.fam;
        Frames(7);
        ASSERT_EQ(s->pts.size(), 3u) << "fam " << c.fam;
        EXPECT_EQ(s->sct, c.sct) << "fam " << c.fam;
        EXPECT_NEAR(s->fam, c.fam_after, 1e-12) << "fam " << c.fam;
        EXPECT_EQ(s->pts[0]->dying, c.tail_dying) << "fam " << c.fam;
        EXPECT_FALSE(s->pts[1]->dying);
        game.RestartBussGame();
        StartArena();
        game.single_player = false;
    }
}

TEST_F(MotionTest, ContractionLeavesThreeNewestPointsAndPullsTheRest) {
    // A body folded at right angles, so every pull is visible.
    auto s = AddSnake(10, 1000, 1000, 0, 7);
    for (int i = 0; i < 4; ++i) s->pts[i]->yy += 60 * (4 - i);
    s->fam = 5;
    std::vector<std::pair<double, double>> before;
    for (const auto& p : s->pts) before.emplace_back(p->xx, p->yy);
    while (s->pts.size() == 7) Frame();
    ASSERT_EQ(s->pts.size(), 8u);
    const double cst = game.cst;
    for (int j = 5; j <= 6; ++j) {
        EXPECT_EQ(s->pts[j]->xx, before[j].first);
        EXPECT_EQ(s->pts[j]->yy, before[j].second);
    }
    // pts[4] moves cst/4 of the way toward pts[5]; pts[0], five behind, the full cst toward the
    // already moved pts[1].
    EXPECT_NEAR(s->pts[4]->xx, before[4].first + (before[5].first - before[4].first) * cst / 4, 1e-9);
    EXPECT_NEAR(s->pts[4]->yy, before[4].second + (before[5].second - before[4].second) * cst / 4, 1e-9);
    EXPECT_NEAR(s->pts[0]->xx, before[0].first + (s->pts[1]->xx - before[0].first) * cst, 1e-9);
    EXPECT_NEAR(s->pts[0]->yy, before[0].second + (s->pts[1]->yy - before[0].second) * cst, 1e-9);
}

TEST_F(MotionTest, SmallBodiesContractOnlyFromTheFourthPoint) {
    struct Case {
        int links;  // before the new point
        bool oldest_moves;
    };
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        auto s = AddSnake(10, 1000, 1000, 0, c.links);
        s->pts[0]->yy += 30;
        s->fam = 1;
        const double x0 = s->pts[0]->xx, y0 = s->pts[0]->yy;
        const double rx = s->pts[1]->xx, ry = s->pts[1]->yy;
        Frames(7);
        ASSERT_EQ(static_cast<int>(s->pts.size()), c.links + 1);
        if (c.oldest_moves) {
            EXPECT_NEAR(s->pts[0]->xx, x0 + (rx - x0) * game.cst / 4, 1e-9);
            EXPECT_NEAR(s->pts[0]->yy, y0 + (ry - y0) * game.cst / 4, 1e-9);
        } else {
            EXPECT_EQ(s->pts[0]->xx, x0);
            EXPECT_EQ(s->pts[0]->yy, y0);
        }
        game.RestartBussGame();
        StartArena();
        game.single_player = false;
    }
}

TEST_F(MotionTest, AContractedPointOfASnakeInViewGlidesToItsPlace) {
    auto s = AddSnake(10, 1000, 1000, 0, 5);
    s->iiv = true;
    s->pts[0]->yy += 80;
    s->pts[1]->yy += 40;
    const double old_y = s->pts[0]->yy;
    while (s->pts.size() == 5) Frame();
    s->sp = 0;  // no further points, no further pulls
    MybussDari& p = *s->pts[0];
    ASSERT_EQ(p.eiu, 1);
    EXPECT_LT(p.yy, old_y);
    // Drawn near where it was, not where it went.
    EXPECT_GT(p.yy + p.fy, p.yy + (old_y - p.yy) * 0.9);
    // 92 double-rate ticks later the displacement is gone.
    Frames(10);
    EXPECT_EQ(p.eiu, 0);
    EXPECT_EQ(p.fx, 0);
    EXPECT_EQ(p.fy, 0);
}

TEST_F(MotionTest, ADyingPointFadesAndIsHandedOutAgain) {
    auto s = AddSnake(10, 1000, 1000, 0, 2);
    MybussDari* tail = s->pts[0].get();
    Frames(7);
    ASSERT_TRUE(tail->dying);
    // 0.0015 a tick: gone once its age passes 1, after 667 ticks.
    int frames_dying = 0;
    while (!s->pts.empty() && s->pts[0].get() == tail) {
        Frame();
        ++frames_dying;
        ASSERT_LT(frames_dying, 200);
    }
    EXPECT_EQ(frames_dying, 133) << "one frame of ageing came with the marking";
    EXPECT_EQ(game.points_dp.end_pos, 1);
    EXPECT_FALSE(tail->dying);
    // The next point laid is the last one pooled, fresh.
    for (int i = 0; i < 20; ++i) {
        MybussDari* newest = s->pts.back().get();
        ASSERT_GE(game.points_dp.end_pos, 1);
        MybussDari* top = game.points_dp.os[game.points_dp.end_pos - 1].get();
        Frame();
        if (s->pts.back().get() != newest) {
            EXPECT_EQ(s->pts.back().get(), top);
            EXPECT_FALSE(top->dying);
            EXPECT_EQ(top->da, 0);
            EXPECT_EQ(top->xx, s->xx);
            return;
        }
    }
    FAIL() << "no point was laid";
}

TEST_F(MotionTest, ADeadSnakeStopsAndLeavesAfterItsFade) {
    auto s = AddSnake(10, 1000, 1000, 0, 3);
    game.KillSnake(*s);
    EXPECT_EQ(game.os.count("s10"), 0u);
    const double x = s->xx;
    Frames(3);
    EXPECT_EQ(s->xx, x);
    EXPECT_EQ(s->pts.size(), 3u);
    // 0.02 a tick for 50 ticks.
    Frames(6);
    EXPECT_EQ(game.snakes.size(), 1u);
    Frame();
    EXPECT_TRUE(game.snakes.empty());
    EXPECT_NEAR(s->dead_amt, 1, 1e-9);
}

TEST_F(MotionTest, ANewSnakeFadesIn) {
    auto s = AddSnake(10, 1000, 1000, 0, 2);
    Frame();
    EXPECT_DOUBLE_EQ(s->alive_amt, 0.075);
    Frames(13);
    EXPECT_EQ(s->alive_amt, 1);
}

TEST_F(MotionTest, PupilsTurnTowardTheLookAngle) {
    auto s = AddSnake(10, 1000, 1000, 0, 2);
    s->pma = 2.3;
    s->eang = M_PI / 2;
    Frame();
    EXPECT_NEAR(s->rey, 5.0 / 6, 1e-12);
    EXPECT_NEAR(s->rex, 0, 1e-12);
    Frames(3);
    EXPECT_EQ(s->rey, 2.3) << "no overshoot";
}

TEST_F(MotionTest, TheShownSpeedAndTheShimmerFollowOnlyInView) {
    auto seen = AddSnake(10, 1000, 1000, 0, 2);
    auto unseen = AddSnake(11, 1000, 3000, 0, 2);
    seen->iiv = true;
    for (MyBuss* s : {seen.get(), unseen.get()}) s->sp = game.nsp3;  // boosting
    const double fsp = seen->fsp;
    Frame();
    EXPECT_DOUBLE_EQ(seen->tsp, 1.5) << "0.3 a tick";
    Frames(3);
    EXPECT_DOUBLE_EQ(seen->tsp, 6);
    EXPECT_NEAR(seen->sfr, (6 - fsp) * 0.021 * 5, 1e-12) << "the shimmer grows once past the boost threshold";
    Frames(6);
    EXPECT_EQ(seen->tsp, game.nsp3) << "no overshoot";
    EXPECT_EQ(unseen->tsp, 0);
    EXPECT_EQ(unseen->sfr, 0);
}

TEST_F(MotionTest, TheHeadTurnsTowardItsNewestLinkAtItsOwnRate) {
    auto s = AddSnake(10, 1000, 1000, 0, 2);
    s->wang = M_PI / 2;  // not turning: the heading changes at once, the drawn head follows
    Frame();             // the head leaves its newest point, which lay under it
    EXPECT_EQ(s->ehang, 0);
    for (const double expected : {0.5, 1.0, 1.5}) {
        Frame();
        EXPECT_NEAR(s->wehang, M_PI / 2, 1e-12);
        EXPECT_NEAR(s->ehang, expected, 1e-12) << "0.1 rad a tick";
        EXPECT_EQ(s->edir, 2);
    }
    Frame();
    EXPECT_EQ(s->ehang, s->wehang) << "an overshoot snaps";
    EXPECT_EQ(s->edir, 0);

    // Right after a point is laid the newest link's entry direction blends in, fading at 0.03 a tick.
    while (s->pts.size() == 2) Frame();
    EXPECT_EQ(s->ehl, 0);
    s->sp = 0;  // no further points
    Frame();
    EXPECT_DOUBLE_EQ(s->ehl, 0.15);
    Frames(6);
    EXPECT_EQ(s->ehl, 1);
}

TEST_F(MotionTest, TheDrawnChainPhaseRunsOnThroughALaidPoint) {
    auto seen = AddSnake(10, 1000, 1000, 0, 2);
    auto unseen = AddSnake(11, 1000, 3000, 0, 2);
    seen->iiv = true;
    double before = 0;  // the drawn phase before the frame that lays the point
    while (seen->pts.size() == 2) {
        before = seen->chl + seen->fchl;
        Frame();
    }
    // chl went back to 0; the drawn phase stands one link on from where it was heading.
    const double per_frame = 5.39 * 5 / 4 / 42;
    EXPECT_EQ(seen->chl, 0);
    EXPECT_NEAR(seen->chl + seen->fchl, before + per_frame - 1, 0.01);
    EXPECT_EQ(unseen->chl, 0);
    EXPECT_EQ(unseen->fchl, 0) << "out of view nothing is eased";
    // 42 ticks later the offset is spent.
    seen->sp = 0;  // no further points
    Frames(9);
    EXPECT_EQ(seen->fchl, 0);
    EXPECT_EQ(seen->ftg, -1);
}

TEST_F(MotionTest, TheOutlineBoxMadeAlongTheStepIsTheOneMadeFromThePoints) {
    // Bodies of one point short of, at and one past a chunk, turning as hard as they can, each
    // shedding its tail for a while; after every step the boxes made on the way must be those
    // worked out afresh from the points, dying ones left out.
    for (const int links : {15, 16, 33}) {
        auto s = AddSnake(10 + links, 1000 + 20 * links, 1000, 0.3, links);
        s->wang = 0.3 + M_PI;
        s->dir = 2;
        bool saw_dying = false;
        for (int f = 0; f < 60; ++f) {
            if (f == 10) s->tl = links / 2.0;  // shorter: the tail starts dying
            Frame();
            ASSERT_FALSE(s->pts.empty());
            saw_dying = saw_dying || s->pts[0]->dying;
            MyBuss fresh_box;
            fresh_box.xx = s->xx, fresh_box.yy = s->yy, fresh_box.ltipx = s->ltipx, fresh_box.ltipy = s->ltipy;
            for (const auto& p : s->pts) fresh_box.pts.push_back(std::make_unique<MybussDari>(*p));
            MyBussPutta::UpdateOutlineBox(fresh_box);
            ASSERT_EQ(s->obcn, fresh_box.obcn) << links << " links, frame " << f;
            EXPECT_EQ(s->obx1, fresh_box.obx1);
            EXPECT_EQ(s->oby1, fresh_box.oby1);
            EXPECT_EQ(s->obx2, fresh_box.obx2);
            EXPECT_EQ(s->oby2, fresh_box.oby2);
            for (int c = 0; c * MyBuss::kOutlineChunk < fresh_box.obcn; ++c) {
                EXPECT_EQ(s->obcs[c].x1, fresh_box.obcs[c].x1) << links << " links, frame " << f << ", chunk " << c;
                EXPECT_EQ(s->obcs[c].y1, fresh_box.obcs[c].y1);
                EXPECT_EQ(s->obcs[c].x2, fresh_box.obcs[c].x2);
                EXPECT_EQ(s->obcs[c].y2, fresh_box.obcs[c].y2);
            }
        }
        EXPECT_TRUE(saw_dying) << links << " links";
    }
}
