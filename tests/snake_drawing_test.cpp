// What one drawing pass makes of a snake: which snakes are drawn, the discs along the body, their
// shading and shadows, the boost glow and the dying pulse, nicknames, antenna, eyes, accessory.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "draw_fixture.h"

namespace {

constexpr double kPi = std::numbers::pi;

int Fold(int j) {
    const int k = j % 12;
    return k >= 6 ? 11 - k : k;
}

}  // namespace

class SnakeDrawing : public DrawFixture {
protected:
    // The segments the last drawn snake placed (the snake at index 0 is drawn last).
    int N() const { return game->sgp; }
    const MyBussIllu& Seg(int j) const { return game->segs[j]; }

    // Sum of the opacities of the shadow quads centred on a point.
    double ShadowAt(double x, double y) const {
        double sum = 0;
        for (const platform::Quad& q : QuadsOf(game->snake_batch, game->ksmc_t)) {
            const platform::Point c = Centre(q);
            if (Near(c.x, x, 1e-2) && Near(c.y, y, 1e-2)) sum += Alpha(q);
        }
        return sum;
    }
};

TEST_F(SnakeDrawing, TableLookupsFollowTheExactAnglesAndLengths) {
    // Sweeps vectors across every tier and its borders; a swapped row and column or a wrong tier
    // factor shows as a large error.
    const double edges[] = {-200, -127, -126.9, -60, -16, -15, -14.99, -8, -7.9, -4, -3.9, -2.5, 2.5, 3.99, 4,
                            7.99, 8, 14.99, 15, 16, 33.3, 126.99, 127, 200};
    for (double dx : edges) {
        for (double dy : edges) {
            const double len = std::hypot(dx, dy);
            const double exact = std::atan2(dy, dx);
            // Quantisation: 1/8 unit in the body's finer tier, 1 unit beyond 15.
            const double body_q = (std::abs(dx) < 15 && std::abs(dy) < 15) ? 1.0 / 8 : 1.0;
            const double body_err = std::remainder(game->BodyAngle(dx, dy) - exact, 2 * kPi);
            EXPECT_LE(std::abs(body_err), std::atan(1.5 * body_q / len)) << dx << "," << dy;
            const double ant_err = std::remainder(game->AntennaAngle(dx, dy) - exact, 2 * kPi);
            EXPECT_LE(std::abs(ant_err), std::atan(1.5 * body_q / len)) << dx << "," << dy;
            EXPECT_NEAR(game->ShortLength(dx, dy), len, 0.1) << dx << "," << dy;
        }
    }
    // The antenna's finest tier reads 1/32 unit.
    EXPECT_NEAR(game->AntennaAngle(0.5, 0.25), std::atan2(0.25, 0.5), 0.07);
    // The table cell centre of a null vector.
    EXPECT_DOUBLE_EQ(game->ShortLength(0, 0), std::sqrt(0.5) / 16);
}

TEST_F(SnakeDrawing, ASnakeOutOfViewDrawsNothingButItsNickname) {
    AddPlayer(10000, 10000);
    game->ReCreate();
    const size_t alone = game->snake_batch->numQuads();
    const size_t alone_add = game->snake_add_batch->numQuads();
    const size_t alone_acc = game->accessories_batch->numQuads();

    // Just right of the body view box, heading right, body trailing to the right: every point is
    // out, the label anchor (at the head) lies within 100 units of the box.
    Buss::DummyMultiplayer = true;
    auto far = AddSnake(game->bpx2 + 50, 10000, kPi, 12, 76);
    far->nick = "Far";
    far->tsp = far->msp;  // boosting and
    far->dead = true;     // dying: still nothing
    far->dead_amt = 0.5;
    game->ReCreate();

    EXPECT_FALSE(far->iiv);
    EXPECT_EQ(game->snake_add_batch->numQuads(), alone_add);
    EXPECT_EQ(game->accessories_batch->numQuads(), alone_acc);
    // Two quads per glyph of "Far".
    ASSERT_EQ(game->snake_batch->numQuads(), alone + 6);
    EXPECT_EQ(QuadsOf(game->snake_batch, game->chars['F'].et).size(), 2u);

    // A snake with any point in the box is drawn, from that point on.
    far->pts.front()->xx = 10000;
    game->ReCreate();
    EXPECT_TRUE(far->iiv);
}

TEST_F(SnakeDrawing, DiscsAlongAStraightBodyAreSepApart) {
    struct Case {
        double sep, ang;
    };
    // 30 is more than a curve edge (a quarter link, about 10.5 units): the distance carries over.
    for (const Case c : {Case{8.5, 0}, Case{30, 0}, Case{4.5, 1.1}, Case{8.5, 4.0}}) {
        SCOPED_TRACE(testing::Message() << "sep " << c.sep << " ang " << c.ang);
        game->snakes.clear();
        auto s = AddPlayer(10000, 10000, c.ang, 10);
        s->sep = s->wsep = c.sep;
        game->ReCreate();

        const int n = N();
        ASSERT_GE(n, 2);
        EXPECT_EQ(game->sgc, static_cast<int>(game->segs.size()));
        EXPECT_GE(game->sgc, n);
        EXPECT_DOUBLE_EQ(Seg(0).x, s->xx);
        EXPECT_DOUBLE_EQ(Seg(0).ang, s->ang);
        // Distances along the curve are read from the short-length table, which is a little
        // generous (up to 1/22 unit per quarter link): the gaps come out a hair short of sep.
        const double tol = 0.1 + 0.01 * c.sep;
        for (int j = 0; j + 2 < n; ++j) {
            EXPECT_NEAR(std::hypot(Seg(j + 1).x - Seg(j).x, Seg(j + 1).y - Seg(j).y), c.sep, tol) << j;
            // Each disc faces from the head toward the tail.
            EXPECT_NEAR(std::remainder(Seg(j + 1).ang - (c.ang + kPi), 2 * kPi), 0, 0.1) << j;
        }
        // The tail tip closes the body no further than one spacing on.
        EXPECT_LE(std::hypot(Seg(n - 1).x - Seg(n - 2).x, Seg(n - 1).y - Seg(n - 2).y), c.sep + tol);
        // Every disc is in view: one body quad each.
        EXPECT_EQ(BodyQuads().size(), static_cast<size_t>(n));
    }
}

TEST_F(SnakeDrawing, ColoursRepeatEveryRblDiscsAndShadesRunUpAndDownEveryTwelve) {
    for (const int skin : {15, 21, 3}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        game->snakes.clear();
        auto s = AddPlayer(10000, 10000, 0, 12, skin);
        game->ReCreate();
        const std::vector<platform::Quad> bodies = BodyQuads();
        const int n = N();
        ASSERT_EQ(bodies.size(), static_cast<size_t>(n));
        ASSERT_GT(n, 24);
        // Bodies are drawn from the tail to the head.
        for (int k = 0; k < n; ++k) {
            const int j = n - 1 - k;
            const auto [colour, shade] = BodyShade(bodies[k]);
            EXPECT_EQ(colour, s->rbcs[j % s->rbl]) << j;
            EXPECT_EQ(shade, Fold(j)) << j;
            EXPECT_NEAR(Alpha(bodies[k]), 1, 1e-6);
        }
    }
    // The wave itself.
    std::vector<int> wave;
    for (int j = 0; j < 12; ++j) wave.push_back(Fold(j));
    EXPECT_EQ(wave, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0}));
}

TEST_F(SnakeDrawing, ShadowsNearTheHeadAddUpToTheFullShadow) {
    auto s = AddPlayer(10000, 10000, 0.3, 10);
    s->alive_amt = 0.8;  // a = m = 0.64
    game->ReCreate();
    const double m = 0.64;
    const int n = N();
    ASSERT_GT(n, 12);
    for (int j = 0; j < n; ++j) {
        const double want = j <= n - 3 || j <= 8 ? m * 0.4 : 0;
        EXPECT_NEAR(ShadowAt(Seg(j).x, Seg(j).y), want, 1e-5) << "segment " << j << " of " << n;
    }
    // The head's shadows fade toward the tail: 0.4 m at the head, (1 - 8/9) of it at the ninth.
    int unrotated = 0;
    for (const platform::Quad& q : QuadsOf(game->snake_batch, game->ksmc_t)) {
        unrotated += Near(Rotation(q), 0, 1e-6);
        EXPECT_NEAR(Width(q), 110 * 29.0 / 64, 1e-3);
    }
    EXPECT_EQ(unrotated, static_cast<int>(QuadsOf(game->snake_batch, game->ksmc_t).size()));
    EXPECT_EQ(QuadsOf(game->snake_batch, game->ksmc_t).size(), static_cast<size_t>(9 + n - 2));
}

TEST_F(SnakeDrawing, EachShadowLiesOverTheDiscsBehindItAndUnderTheNearerOnes) {
    AddPlayer(10000, 10000, 0.3, 10);
    game->ReCreate();
    const int n = N();
    ASSERT_GT(n, 12);
    // What the batch should hold, in order: the head's shadows from the ninth disc to the first,
    // then from the tail on, the shadow of the disc two places nearer the head before each disc.
    struct Expected {
        bool shadow;
        int seg;
    };
    std::vector<Expected> want;
    for (int j = 8; j >= 0; --j) want.push_back({true, j});
    for (int j = n - 1; j >= 0; --j) {
        if (j >= 2) want.push_back({true, j - 2});
        want.push_back({false, j});
    }
    std::vector<Expected> got;
    for (const platform::Quad& q : game->snake_batch->quads()) {
        const bool shadow = Shows(q, game->ksmc_t);
        if (!shadow && BodyShade(q).first < 0) continue;  // eyes
        const platform::Point c = Centre(q);
        int seg = -1;
        for (int j = 0; j < n && seg < 0; ++j)
            if (Near(c.x, Seg(j).x, 1e-2) && Near(c.y, Seg(j).y, 1e-2)) seg = j;
        got.push_back({shadow, seg});
    }
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].shadow, want[k].shadow) << k;
        EXPECT_EQ(got[k].seg, want[k].seg) << k;
    }
}

TEST_F(SnakeDrawing, BoostGlowOnlyAboveTheBoostThreshold) {
    struct Case {
        const char* name;
        double tsp;  // shown speed; ssp 5.79, fsp 5.89, msp 14
        bool glows;
        double strength;  // g for a fully faded-in live snake
        double msp = 14;
    };
    const Case cases[] = {
        {"normal speed", 5.79, false, 0},
        {"at the threshold", 5.89, false, 0},
        {"just above the threshold", 5.89 + 1e-9, true, 0.1 / 8.21},
        {"half way", 5.79 + 8.21 / 2, true, 0.5},
        {"top speed", 14, true, 1},
        {"top speed equal to the normal one", 6, true, 1, 5.79},
        {"top speed below the normal one", 6, true, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->snakes.clear();
        auto s = AddPlayer(10000, 10000, 0, 10, 15);
        s->tsp = c.tsp;
        s->msp = c.msp;
        s->sfr = 0;
        game->ReCreate();
        const int n = N();
        if (!c.glows) {
            EXPECT_EQ(game->snake_add_batch->numQuads(), 0u);
            continue;
        }
        ASSERT_EQ(game->snake_add_batch->numQuads(), static_cast<size_t>((n - 1) / 3 + 1));
        // From the tail to the head, every third disc, in the disc's own colour.
        const platform::Quad& head = game->snake_add_batch->quads().back();
        EXPECT_TRUE(Shows(head, game->kmc_add_ts[s->rbcs[0]]));
        EXPECT_NEAR(Alpha(head), c.strength, 1e-4);  // cos(0 - sfr) = 1
        EXPECT_NEAR(Width(head), 96 * 29.0 / 64 * 1.5, 1e-3);
        for (size_t k = 0; k < game->snake_add_batch->numQuads(); ++k) {
            const int j = (n - 1) / 3 * 3 - 3 * static_cast<int>(k);
            const platform::Quad& q = game->snake_add_batch->quads()[k];
            EXPECT_TRUE(Shows(q, game->kmc_add_ts[s->rbcs[j % s->rbl]])) << j;
            EXPECT_NEAR(Alpha(q), c.strength * (0.5 + 0.5 * std::cos(j / 4.0)), 2e-4) << j;
        }
        // The glow takes the shadow's place: at top speed no shadow shows.
        double shadow = 0;
        for (const platform::Quad& q : QuadsOf(game->snake_batch, game->ksmc_t)) shadow += Alpha(q);
        if (c.strength == 1) {
            EXPECT_EQ(shadow, 0);
        } else {
            EXPECT_GT(shadow, 0);
        }
    }
}

TEST_F(SnakeDrawing, TheDyingPulseRisesAndFallsOverTheFade) {
    const auto pulse = [](double d) { return (0.3 + 0.3 * std::abs(std::sin(5 * kPi * d))) * std::sin(kPi * d); };
    double peak = 0;
    for (const double d : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}) {
        SCOPED_TRACE(testing::Message() << "dead_amt " << d);
        game->snakes.clear();
        auto s = AddPlayer(10000, 10000, 0.5, 10, 22);
        s->dead = true;
        s->dead_amt = d;
        game->ReCreate();
        const int n = N();
        if (d == 1.0) {
            // Fully faded: the body is invisible and the pulse is over.
            for (const platform::Quad& q : game->snake_add_batch->quads()) EXPECT_NEAR(Alpha(q), 0, 1e-6);
            continue;
        }
        ASSERT_EQ(game->snake_add_batch->numQuads(), static_cast<size_t>((n - 1) / 3 + 1));
        const platform::Quad& head = game->snake_add_batch->quads().back();
        EXPECT_TRUE(Shows(head, game->kmc_add_ts[s->cv]));
        EXPECT_NEAR(Alpha(head), pulse(d) * (0.6 + 0.4 * std::cos(-15 * d)), 1e-5);
        // Turned with its disc.
        EXPECT_NEAR(Rotation(head), 0.5, 1e-4);
        EXPECT_NEAR(Width(head), 96 * 29.0 / 64, 1e-3);
        peak = std::max(peak, pulse(d));
    }
    EXPECT_EQ(pulse(0), 0);
    EXPECT_GT(peak, 0.5);

    // A live snake has no pulse.
    game->snakes.clear();
    AddPlayer(10000, 10000);
    game->ReCreate();
    EXPECT_EQ(game->snake_add_batch->numQuads(), 0u);
}

TEST_F(SnakeDrawing, NicknamesShowBesideTheViewButNotAboveOrBelowIt) {
    AddPlayer(10000, 10000);
    game->ReCreate();
    const double x1 = game->bpx1, x2 = game->bpx2, y1 = game->bpy1, y2 = game->bpy2, cy = (y1 + y2) / 2;
    struct Case {
        const char* name;
        double ax, ay;  // label anchor
        bool multiplayer;
        double na, dead_amt;
        bool drawn;
    };
    const Case cases[] = {
        {"in view", 10000, cy, true, 1, 0, true},
        {"100 left of the box", x1 - 100, cy, true, 1, 0, true},
        {"101 left of the box", x1 - 101, cy, true, 1, 0, false},
        {"100 right of the box", x2 + 100, cy, true, 1, 0, true},
        {"just above the box", 10000, y1 - 0.5, true, 1, 0, false},
        {"just below the box", 10000, y2 + 0.5, true, 1, 0, false},
        {"single player", 10000, cy, false, 1, 0, false},
        {"name faded out", 10000, cy, true, 0, 0, false},
        {"dying, half faded", 10000, cy, true, 0.5, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->snakes.erase(game->snakes.begin(), game->snakes.end() - 1);  // the player only
        Buss::DummyMultiplayer = c.multiplayer;
        // The body lies far away, so only the label can show.
        auto s = AddSnake(c.ax, c.ay - 30 - 13 * 1.0, 0, 3);
        for (auto& p : s->pts) p->yy += 5000;
        s->nick = "ab";
        s->cs = 0x336699;
        s->na = c.na;
        s->dead_amt = c.dead_amt;
        game->ReCreate();
        const auto a = QuadsOf(game->snake_batch, game->chars['a'].et);
        ASSERT_EQ(a.size(), c.drawn ? 2u : 0u);
        if (!c.drawn) continue;
        EXPECT_NEAR(Alpha(a[0]), 0.8 * c.na * (1 - c.dead_amt), 1e-5);
        // Centred on the anchor: "a" starts left of it, "b" ends right of it.
        const auto b = QuadsOf(game->snake_batch, game->chars['b'].et);
        ASSERT_EQ(b.size(), 2u);
        EXPECT_LT(a[0].x[0], c.ax);
        EXPECT_GT(b[0].x[1], c.ax);
    }
}

TEST_F(SnakeDrawing, SpacingEasesOnlyWhileTheSnakeIsDrawn) {
    auto s = AddPlayer(10000, 10000);
    auto away = AddSnake(30000, 30000, 0, 5);
    s->sep = 8;
    s->wsep = 8.5;
    away->sep = 8;
    away->wsep = 8.5;
    game->ReCreate();
    EXPECT_DOUBLE_EQ(s->sep, 8.003);
    EXPECT_DOUBLE_EQ(away->sep, 8);
    s->sep = 8.499;
    game->ReCreate();
    EXPECT_DOUBLE_EQ(s->sep, 8.5);
    s->sep = 9;
    game->ReCreate();
    EXPECT_DOUBLE_EQ(s->sep, 8.997);
}

TEST_F(SnakeDrawing, AnAntennaStreamsBehindTheHeadWhileItsBaseIsNearTheView) {
    auto s = AddPlayer(10000, 10000, 0, 10, 0);  // skin 0: antenna, green links, bulb Icon1
    ASSERT_TRUE(s->antenna);
    game->ReCreate();
    EXPECT_TRUE(s->antenna_shown);
    // The base 8 units behind the head; every link at most 4 long, trailing behind.
    EXPECT_NEAR(s->atx[0], s->xx - 8, 1e-9);
    EXPECT_NEAR(s->aty[0], s->yy, 1e-9);
    for (int j = 1; j < 9; ++j) {
        EXPECT_LE(std::hypot(s->atx[j] - s->atx[j - 1], s->aty[j] - s->aty[j - 1]), 4.1) << j;
        EXPECT_LT(s->atx[j], s->atx[j - 1] + 1.5) << j;
    }
    const auto links = QuadsOf(game->snake_batch, game->antenna_segment_t);
    ASSERT_GE(links.size(), 1u);
    ASSERT_LE(links.size(), 8u);
    // Tinted with the skin's link colour (premultiplied by the snake's full opacity).
    EXPECT_NEAR(links[0].g, 0x84 / 255.0, 1e-4);
    EXPECT_NEAR(Height(links[0]), 18 * 0.3, 2e-3);
    const auto bulb = QuadsOf(game->snake_batch, game->playbulb_ts[1]);
    ASSERT_EQ(bulb.size(), 1u);
    // The bulb hangs at the tip by its pivot (20, 50), at 0.36 x size.
    const platform::Point tip = At(bulb[0], game->playbulb_ts[1]->texture, 20, 50);
    EXPECT_NEAR(tip.x, s->atx[8], 1e-2);
    EXPECT_NEAR(tip.y, s->aty[8], 1e-2);
    EXPECT_NEAR(Width(bulb[0]), 100 * 0.36, 1e-3);

    // The bulb turns 15% of the way toward the direction of the last link each pass.
    const double before = s->atba;
    game->ReCreate();
    const double target = game->AntennaAngle(s->atx[8] - s->atx[7], s->aty[8] - s->aty[7]);
    EXPECT_NEAR(std::remainder(s->atba - (before + 0.15 * std::remainder(target - before, 2 * kPi)), 2 * kPi), 0,
                1e-9);
    EXPECT_NEAR(Rotation(QuadsOf(game->snake_batch, game->playbulb_ts[1])[0]), std::remainder(s->atba, 2 * kPi),
                1e-4);

    // A base outside its view box: no antenna, and it is laid out afresh on return.
    auto other = AddSnake(game->apx2 + 8 + 20, 10000, 0, 10, 5);
    other->antenna_shown = true;
    for (size_t k = 0; k < other->pts.size(); ++k) other->pts[k]->xx = 10000 + 42.0 * k;  // body in view
    game->ReCreate();
    EXPECT_TRUE(other->iiv);
    EXPECT_FALSE(other->antenna_shown);
    EXPECT_EQ(QuadsOf(game->snake_batch, game->playbulb_ts[6]).size(), 0u);
}

TEST_F(SnakeDrawing, AntennasTakeTheirJitterInTheOrderTheSnakesAreDrawn) {
    // Two numbers a node, all of the first snake drawn before any of the next: springing the
    // chains side by side must leave each chain the numbers it would take drawn on its own.
    auto first = AddPlayer(10000, 10000, 0, 10, 0);
    auto later = AddSnake(10000, 10060, 0.5, 10, 0);  // in front of the list: drawn last
    game->ReCreate();
    game->ReCreate();  // both chains laid out and moving
    struct Chain {
        std::vector<double> x, y, vx, vy;
        bool shown;
        double bulb;
    };
    const auto keep = [](const MyBuss& s) { return Chain{s.atx, s.aty, s.atvx, s.atvy, s.antenna_shown, s.atba}; };
    const auto put = [](MyBuss& s, const Chain& c) {
        s.atx = c.x, s.aty = c.y, s.atvx = c.vx, s.atvy = c.vy, s.antenna_shown = c.shown, s.atba = c.bulb;
    };
    const Chain first_before = keep(*first), later_before = keep(*later);

    tp.random.Seed(99);
    game->ReCreate();
    const Chain first_together = keep(*first), later_together = keep(*later);

    // The first alone takes the first numbers.
    put(*first, first_before);
    later->antenna = false;
    tp.random.Seed(99);
    game->ReCreate();
    EXPECT_EQ(first->atx, first_together.x);
    EXPECT_EQ(first->aty, first_together.y);

    // The later one alone, after the first one's 16, takes the next.
    put(*later, later_before);
    later->antenna = true;
    first->antenna = false;
    tp.random.Seed(99);
    for (int k = 0; k < 16; ++k) tp.random.Next();
    game->ReCreate();
    EXPECT_EQ(later->atx, later_together.x);
    EXPECT_EQ(later->aty, later_together.y);
    EXPECT_NE(later->atx, first_together.x);
}

TEST_F(SnakeDrawing, EyesLookAlongTheHeadAngleAndTheAccessorySitsAheadOfTheHead) {
    auto s = AddPlayer(10000, 10000, 0, 10, 76);  // accessory 0: DesignItem27, pivot x 50, 0.205
    s->sc = 2;
    s->ehang = kPi / 2;  // head turned down the screen
    s->rex = 1;
    s->rey = -0.5;
    game->ReCreate();

    const auto eyes = QuadsOf(game->snake_batch, game->eye_t);
    ASSERT_EQ(eyes.size(), 4u);
    // Forward is +y; left of it is +x.
    const double sc = 2, ahead = 6 * sc, side = 6 * sc;
    const platform::Point want[4] = {{10000 + side + 0.5, 10000 + ahead},
                                     {10000 - side - 0.5, 10000 + ahead},
                                     {10000 + side + 1 * sc, 10000 + ahead + 0.5 - 0.5 * sc},
                                     {10000 - side + 1 * sc, 10000 + ahead + 0.5 - 0.5 * sc}};
    for (int k = 0; k < 4; ++k) {
        const platform::Point c = Centre(eyes[k]);
        EXPECT_NEAR(c.x, want[k].x, 1e-3) << k;
        EXPECT_NEAR(c.y, want[k].y, 1e-3) << k;
        EXPECT_NEAR(Width(eyes[k]), (k < 2 ? 12 : 7) * sc, 1e-4) << k;
    }
    EXPECT_NEAR(eyes[0].r, 0.75, 1e-5);  // white at 0.75
    EXPECT_NEAR(eyes[2].r, 0, 1e-6);     // black pupils at full opacity
    EXPECT_NEAR(eyes[2].a, 1, 1e-6);

    ASSERT_EQ(game->accessories_batch->numQuads(), 1u);
    const platform::Quad& acc = game->accessories_batch->quads()[0];
    const TextureRecord* art = game->DesignItem_ts[27];
    ASSERT_TRUE(Shows(acc, art));
    const platform::Point pivot = At(acc, art->texture, 50, art->texture.height / 2);
    EXPECT_NEAR(pivot.x, 10000, 1e-2);
    EXPECT_NEAR(pivot.y, 10000 + ahead, 1e-2);
    EXPECT_NEAR(Width(acc), art->texture.width * 0.205 * sc, 1e-3);
    EXPECT_NEAR(Rotation(acc), kPi / 2, 1e-4);

    // An accessory number without a picture draws nothing.
    s->accessory = 32;
    game->ReCreate();
    EXPECT_EQ(game->accessories_batch->numQuads(), 0u);

    // Skin 3 tints the whites orange; the pupils stay black.
    game->CreateBussColor(*s, 3);
    game->ReCreate();
    const auto tinted = QuadsOf(game->snake_batch, game->eye_t);
    ASSERT_EQ(tinted.size(), 4u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(tinted[k].r, 0.75, 1e-5) << k;
        EXPECT_NEAR(tinted[k].g, 0.75 * 0x56 / 255.0, 1e-5) << k;
        EXPECT_NEAR(tinted[k].b, 0.75 * 0x09 / 255.0, 1e-5) << k;
    }
    EXPECT_NEAR(tinted[3].r + tinted[3].g + tinted[3].b, 0, 1e-6);
}

TEST_F(SnakeDrawing, DiscsGlideWithTheHeadWhilePointsAreLaid) {
    // A real moving snake, turning gently: from one frame to the next every disc between the head
    // and the tail moves about as far as the head does, also in the frames where a body point is
    // laid and the chain's phase starts over.
    std::vector<std::unique_ptr<MybussDari>> pts;
    for (int k = 29; k >= 0; --k) {
        auto p = std::make_unique<MybussDari>();
        p->xx = 10000 - 42.0 * (k + 1);
        p->yy = 10000;
        pts.push_back(std::move(p));
    }
    auto s = game->CreateBuss(1, 10000, 10000, 3, 0, std::move(pts));
    s->sp = 5;
    game->SizeUpdate(*s);
    s->sep = s->wsep;
    game->BussPlace(*s);
    s->alive_amt = 1;
    game->snake = s;
    Frames(2);

    std::vector<MyBussIllu> before(game->segs.begin(), game->segs.begin() + game->sgp);
    double head_x = s->xx, head_y = s->yy;
    int laid = 0, size_before = static_cast<int>(s->pts.size());
    double worst = 0;
    for (int f = 0; f < 300; ++f) {
        s->wang = std::fmod(s->ang + 0.012, 2 * kPi);  // round and round
        s->dir = 2;
        Frames(1);
        laid += static_cast<int>(s->pts.size()) != size_before;
        size_before = static_cast<int>(s->pts.size());
        const double step = std::hypot(s->xx - head_x, s->yy - head_y);
        head_x = s->xx, head_y = s->yy;
        const int n = std::min<int>(game->sgp, static_cast<int>(before.size()));
        for (int j = 1; j + 3 < n; ++j) {
            const double moved = std::hypot(game->segs[j].x - before[j].x, game->segs[j].y - before[j].y);
            worst = std::max(worst, std::abs(moved - step));
        }
        before.assign(game->segs.begin(), game->segs.begin() + game->sgp);
    }
    EXPECT_GT(laid, 10);
    EXPECT_LT(worst, 1.5);
}
