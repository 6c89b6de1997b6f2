// Snakes: creation, the size that follows the length, growth tables, length easing and the score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/world_fixture.h"

using SnakesTest = WorldFixture;

TEST_F(SnakesTest, ScoresFollowTheGrowthTables) {
    struct Case {
        int sct;
        double fam;
        int score;
    };
    // 10, 25 and 133 at 2, 3 and 10 links; carried growth counts as food eaten.
    for (const Case c : {Case{2, 0, 10}, Case{3, 0, 25}, Case{10, 0, 133}, Case{2, 0.5, 17}}) {
        // Carried growth is scored in proportion: 2 links give 10 and 3 give 25, so fam 0.5 adds
        // about half of those 15 points, and the fraction is dropped, leaving 17.
        EXPECT_EQ(game.Score(c.sct, c.fam), c.score) << c.sct << " links, fam " << c.fam;
    }
}

TEST_F(SnakesTest, GrowthTablesAreBuiltOncePerSize) {
    // Index 0 to 411, then 2048 entries more. The entries past 410 that are read below repeat the
    // value at 410, so a link count beyond the table's size still finds a usable value.
    ASSERT_EQ(game.fmlts.size(), 411u + 1 + 2048);
    ASSERT_EQ(game.fpsls.size(), 411u + 1 + 2048);
    EXPECT_EQ(game.fmlts[411], game.fmlts[410]);
    EXPECT_EQ(game.fmlts.back(), game.fmlts[410]);
    EXPECT_LT(game.fmlts[2], 0.99);
    EXPECT_GT(game.fmlts[2], 0.98);
    game.fmlts[0] = 42;  // a rebuild would restore it
    game.SetMotionSpeed(411);
    EXPECT_EQ(game.fmlts[0], 42);
    // Another size does rebuild: the planted 42 is gone and entry 0 is back at 1.
    game.SetMotionSpeed(300);
    EXPECT_EQ(game.fmlts.size(), 300u + 1 + 2048);
    EXPECT_EQ(game.fmlts[0], 1);
}

TEST_F(SnakesTest, ANewSnakeStartsAtTheFrontOfTheWorld) {
    auto older = AddSnake(10, 1000, 1000, 0, 3);
    std::vector<std::unique_ptr<MybussDari>> pts;
    for (int i = 0; i < 3; ++i) pts.push_back(std::make_unique<MybussDari>());
    // pts runs from tail to head, so index 0 is the tail. One of the three points is dying, which
    // leaves the 2 links that sct, tl and cfl start from.
    pts[0]->dying = true;
    auto s = game.CreateBuss(11, 500, 600, 3, M_PI / 2, std::move(pts));

    ASSERT_EQ(game.snakes.size(), 2u);
    EXPECT_EQ(game.snakes[0], s);
    EXPECT_EQ(game.os.at("s11"), s.get());
    EXPECT_EQ(s->sct, 2) << "a dying tail point is not a link";
    EXPECT_EQ(s->tl, 2);
    EXPECT_EQ(s->cfl, 2);
    EXPECT_EQ(s->sp, 2);
    EXPECT_EQ(s->ang, M_PI / 2);
    EXPECT_EQ(s->wang, M_PI / 2);
    EXPECT_EQ(s->ehang, M_PI / 2);
    EXPECT_EQ(s->accessory, -1);
    EXPECT_EQ(s->fls.size(), 128u);
    EXPECT_EQ(s->fchls.size(), 42u);
    EXPECT_TRUE(s->hlt);
    // Heading pi/2 points along +y, so the tip lies straight ahead of the head by 14.5, half of
    // the 29 that lsz is at 2 links. The cosine of pi/2 is not exactly 0 in floating point, hence
    // the tolerance.
    EXPECT_NEAR(s->ltipx, 500, 1e-9);
    EXPECT_NEAR(s->ltipy, 600 + 14.5, 1e-9);
}

TEST_F(SnakesTest, SkinNumbersPastTheLastFoldOntoTheFirstEight) {
    struct Case {
        int skin, worn;
    };
    int id = 10;
    // 120 and 127 wear their remainders by 8, 0 and 7. 116 would become 4 and 115 would become 3
    // if they were folded too, so these two show that the folding has not begun yet.
    for (const Case c : {Case{120, 0}, Case{127, 7}, Case{116, 116}, Case{115, 115}, Case{0, 0}}) {
        std::vector<std::unique_ptr<MybussDari>> pts;
        for (int i = 0; i < 2; ++i) pts.push_back(std::make_unique<MybussDari>());
        auto s = game.CreateBuss(id++, 1000, 1000, c.skin, 0, std::move(pts));
        EXPECT_EQ(s->rcv, c.worn) << "skin " << c.skin;
        // The name is the snake's colour brightened by 0..19 a channel, at most 255.
        const int channels[3] = {game.rrs[s->cv], game.ggs[s->cv], game.bbs[s->cv]};
        for (int k = 0; k < 3; ++k) {
            // cs packs red, green and blue from the high byte down: k = 0, 1, 2 shifts by 16, 8,
            // 0.
            const int v = (s->cs >> (16 - 8 * k)) & 255;
            EXPECT_GE(v, channels[k]) << "skin " << c.skin << ", channel " << k;
            EXPECT_LE(v, std::min(255, channels[k] + 19)) << "skin " << c.skin << ", channel " << k;
        }
    }
}

TEST_F(SnakesTest, SizeFollowsTheLength) {
    struct Case {
        int sct;
        double sc, lsz, scang, normal_speed;
    };
    const double big_scang = 0.13 + 0.87 / 36;
    // The expected values fit sc = 1 + (sct - 2) / 106: 108 links give 2 and 532 give 6, where it
    // stops, so 533 changes nothing. lsz is 29 * sc, and scang falls with the square of (7 - sc) /
    // 6, as in (5 / 6)^2 = 25 / 36 for sc 2.
    for (const Case c : {Case{2, 1, 29, 1, 5.79}, Case{108, 2, 58, 0.13 + 0.87 * 25 / 36, 6.19},
                         Case{532, 6, 174, big_scang, 7.79}, Case{533, 6, 174, big_scang, 7.79}}) {
        MyBuss s;
        s.sct = c.sct;
        game.SizeUpdate(s);
        EXPECT_DOUBLE_EQ(s.sc, c.sc) << c.sct;
        EXPECT_DOUBLE_EQ(s.sc13, std::pow(c.sc, 1.3)) << c.sct;
        EXPECT_DOUBLE_EQ(s.lsz, c.lsz) << c.sct;
        EXPECT_DOUBLE_EQ(s.scang, c.scang) << c.sct;
        EXPECT_DOUBLE_EQ(s.normal_speed, c.normal_speed) << c.sct;
        EXPECT_DOUBLE_EQ(s.fsp, c.normal_speed + 0.1) << c.sct;
        EXPECT_DOUBLE_EQ(s.wsep, game.bsep * c.sc) << c.sct;
    }
    // Close up the drawn discs would crowd: the spacing holds at 4.5 screen units.
    game.gsc = 0.35;
    MyBuss s;
    s.sct = 2;
    game.SizeUpdate(s);
    // Dividing by gsc turns screen units into world units: 4.5 / 0.35 is about 12.86, which
    // replaces the smaller bsep * sc.
    EXPECT_DOUBLE_EQ(s.wsep, 4.5 / 0.35);
}

TEST_F(SnakesTest, ASnakeOutOfViewTakesItsNewLengthAtOnce) {
    auto s = AddSnake(10, 1000, 1000, 0, 2);
    // A standing snake lays no points, so sct and fam stay as set and tl is simply 2 + 0.6.
    s->sp = 0;
    s->fam = 0.6;
    game.BussPlace(*s);
    EXPECT_DOUBLE_EQ(s->tl, 2.6);
    EXPECT_EQ(s->fltg, 0);
    EXPECT_EQ(s->fl, 0);
    // BussPlace sets tl at once, but the drawn length cfl is only brought up to it by the next
    // frame.
    Frame();
    EXPECT_DOUBLE_EQ(s->cfl, 2.6);
}

TEST_F(SnakesTest, OverlappingGrowthsEaseToExactlyTheFinalLength) {
    game.single_player = false;  // 5 ticks a frame
    auto s = AddSnake(10, 1000, 1000, 0, 2);
    s->sp = 0;
    s->iiv = true;
    s->fam = 0.5;
    game.BussPlace(*s);
    // fl is the offset from the real length to the drawn one: 2.5 - 0.5 still shows 2.
    EXPECT_DOUBLE_EQ(s->fl, -0.5) << "right after a growth the old length still shows";
    Frame();
    EXPECT_GT(s->cfl, 2.0);
    EXPECT_LT(s->cfl, 2.5);
    Frames(10);  // 55 ticks in: the second growth overlaps the first
    s->fam = 0.9;
    game.BussPlace(*s);
    double last = s->cfl;
    for (int i = 0; i < 26; ++i) {  // 130 ticks: the second growth has been fully read
        Frame();
        EXPECT_GE(s->cfl, last) << "the drawn length only grows";
        last = s->cfl;
    }
    // Compared exactly, not nearly: rounding left over from the many small easing steps must not
    // stay in the drawn length.
    EXPECT_EQ(s->fl, 0);
    EXPECT_EQ(s->cfl, s->tl);
    EXPECT_DOUBLE_EQ(s->tl, 2.9);
    Frame();
    EXPECT_EQ(s->fltg, -1);
}

TEST_F(SnakesTest, ThePlayersLengthAsksForTheScoreLine) {
    auto bot = AddSnake(10, 1000, 1000, 0, 2);
    game.wumsts = false;
    game.BussPlace(*bot);
    EXPECT_FALSE(game.wumsts);
    auto me = AddPlayer(2000, 2000, 0);
    // Cleared again after the player is added, so only the BussPlace below can account for the
    // flag.
    game.wumsts = false;
    game.BussPlace(*me);
    EXPECT_TRUE(game.wumsts);
}

TEST_F(SnakesTest, PointsOfSnakesThatLeftTheWorldAreMadeAgainWithoutThePool) {
    auto bot = AddSnake(10, 21600, 21600, 0, 6);
    std::vector<const MybussDari*> memory;
    // Kept as bare addresses to compare with later; they are not followed once the snake is gone.
    for (const auto& p : bot->pts) memory.push_back(p.get());
    bot->pts.back()->dying = true;
    game.RemoveSnake(0);  // culled: its points are not the pool's
    EXPECT_EQ(game.points_dp.end_pos, 0);
    ASSERT_EQ(game.spare_points.size(), memory.size());

    // A new point is made in that memory, as a new point: nothing of the old one shows.
    std::unique_ptr<MybussDari> p = game.TakePoint();
    EXPECT_NE(std::find(memory.begin(), memory.end(), p.get()), memory.end());
    EXPECT_FALSE(p->dying);
    EXPECT_EQ(p->eiu, 0);
    EXPECT_EQ(p->exs.size(), 0u);
    EXPECT_EQ(p->xx, 0);
    EXPECT_EQ(game.points_dp.end_pos, 0);
}

TEST_F(SnakesTest, ARecordOfASnakeThatLeftIsTakenAgainAsGoodAsNewOnceNothingHoldsIt) {
    // A skin with an antenna and a colour sequence, a long name: every list of the record is used.
    auto fresh = AddSnake(11, 21600, 21600, 0, 5);
    // Added last, so it stands at index 0, the one RemoveSnake(0) takes below.
    auto bot = AddSnake(10, 21000, 21000, 0, 9);
    // Too long for the buffer inside a typical std::string, so the text gets heap storage whose
    // capacity can be recognised after reuse.
    bot->nick = "a name far longer than fifteen letters";
    bot->atx.assign(9, 1.0);
    bot->tsp = 7;
    bot->dead_amt = 0.5;
    const MyBuss* record = bot.get();
    const size_t kept_name = bot->nick.capacity();
    auto pellet = game.AddPellet(21000, 21000, 8, false, 0);
    pellet->eaten_by = bot;
    // The test's own handle counts as a holder too. With it gone, the pellet's eaten_by is what
    // keeps the record from being reused.
    bot.reset();
    game.RemoveSnake(0);  // culled; the pellet flying into it still holds it
    auto other = AddSnake(12, 20000, 20000, 1, 4);
    EXPECT_NE(other.get(), record);
    pellet->eaten_by.reset();

    // Same angle and link count as other, which got a different record, so the two can be compared
    // field by field.
    auto again = AddSnake(13, 20500, 20500, 1, 4);
    EXPECT_EQ(again.get(), record);
    EXPECT_EQ(game.os.at("s13"), record);
    EXPECT_EQ(again->nick.capacity(), kept_name);
    // Everything else as a new snake of the same making has it.
    EXPECT_EQ(again->nick, other->nick);
    EXPECT_EQ(again->tsp, other->tsp);
    EXPECT_EQ(again->dead_amt, other->dead_amt);
    EXPECT_EQ(again->atx.size(), other->atx.size());
    EXPECT_EQ(again->pts.size(), 4u);
    EXPECT_EQ(again->fchls.size(), other->fchls.size());
    EXPECT_EQ(again->fls.size(), other->fls.size());
    EXPECT_EQ(again->rbcs, other->rbcs);
    EXPECT_EQ(again->sc, other->sc);
    // The reused record must also fit the rest of the world, including the id map, where it now
    // stands under s13.
    EXPECT_EQ(game.ValidateWorld(), "");
}
