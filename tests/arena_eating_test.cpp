// Eating at the mouth and the cost of boosting, on the 100 ms tick.
#include <cmath>

#include "tests/arena_fixture.h"

namespace {

// Places a player and pellets by hand in an otherwise empty arena, runs EatAndPayBoost once or
// twice and checks who ate what and what boosting cost. Time is the game's `ctm`, which SetUp
// takes from the test clock and the boost tests move by hand, so no frames pass between the set-up
// and the rule. Pellets are placed relative to MouthX, which holds only for a snake at angle 0.
class Eating : public ArenaFixture {
protected:
    void SetUp() override {
        StartGame();
        player = PlacePlayer(21600, 21600, 0);
        game->ctm = tp.clock.Now();
    }
    // The mouth of a snake heading along +x.
    static double MouthX(const MyBuss& s) { return s.xx + (0.36 * s.lsz + 31) * s.sp / 4.8; }
    // What a pellet adds to `fam` at whole length k. Size 16 gives 256 * 25 / 7845 = 0.816, which
    // fmlts[2] lowers to about 0.81.
    double Gain(int k, double size) const { return game->fmlts[k] * size * size * 25 / 7845; }

    std::shared_ptr<MyBuss> player;
};

TEST_F(Eating, TheReachIsJustUnder40FromTheMouthAtSizeOne) {
    const double mx = MouthX(*player);
    // The limit is strict, so a rounding error here could bring the pellet at 40 inside the reach.
    ASSERT_EQ((mx + 40) - mx, 40) << "the offset must be exact for this test to mean anything";
    auto at40 = AddFood(mx + 40, player->yy, 16);
    auto inside = AddFood(mx - 39.99, player->yy, 16);
    // The distance is the square root of 28 * 28 * 2 = 1568, about 39.6.
    auto diagonal = AddFood(mx + 28, player->yy + 28, 16);  // 39.6 away, inside the square too
    game->EatAndPayBoost();
    EXPECT_FALSE(at40->eaten);
    EXPECT_TRUE(inside->eaten);
    EXPECT_TRUE(diagonal->eaten);
    EXPECT_EQ(inside->eaten_by, player);
    EXPECT_EQ(inside->eaten_fr, 0);
    EXPECT_NEAR(player->fam, 2 * Gain(2, 16), 1e-6) << "k stays 2 for both: fam is still below 1";
    EXPECT_NEAR(Gain(2, 16), 0.81, 0.01) << "a size-16 pellet is worth a little over 0.8 of a link";
    EXPECT_TRUE(game->wumsts);
}

TEST_F(Eating, AMouthReachingFivePelletsEatsThemAllAndEachLeavesItsBatch) {
    const double mx = MouthX(*player);
    std::vector<std::shared_ptr<Mydtem>> five;
    // The offsets run from -20 to 20 along x, with 5 across, so the farthest pellet is about 20.6
    // from the mouth.
    for (int i = 0; i < 5; ++i) five.push_back(AddFood(mx - 20 + 10 * i, player->yy + 5, 3));
    // Let them grow in and settle into their batch first.
    game->vfr = 5;
    for (int i = 0; i < 40; ++i) game->UpdateFood();
    ASSERT_NE(five[0]->food_batch, nullptr);
    // Fetched before eating, which clears the pellet's own pointer to its batch.
    MyBusstems* batch = five[0]->food_batch;
    const int count = batch->count;
    game->EatAndPayBoost();
    for (const auto& f : five) {
        EXPECT_TRUE(f->eaten);
        EXPECT_EQ(f->food_batch, nullptr);
    }
    EXPECT_EQ(batch->count, count - 5);
    EXPECT_TRUE(batch->regenerating);
}

TEST_F(Eating, OfTwoSnakesOnOnePelletTheOlderEatsIt) {
    auto younger = AddSnake(50, 21600, 21600, 0, 2);  // in front of the list: visited later
    // Checks the order the test relies on: new snakes go to the front of the list, so the older
    // player is at the back.
    ASSERT_EQ(game->snakes.back(), player);
    auto pellet = AddFood(MouthX(*player), player->yy);
    game->EatAndPayBoost();
    EXPECT_EQ(pellet->eaten_by, player);
    EXPECT_EQ(younger->fam, 0);
}

TEST_F(Eating, DeadAndCollidedSnakesEatNothing) {
    auto dead = AddSnake(60, 21000, 21000, 0, 2);
    dead->dead = true;
    auto collided = AddSnake(61, 22000, 22000, 0, 2);
    collided->collided = true;
    // The pellets lie exactly on the mouths, so nothing but the dead and collided flags can keep
    // them from being eaten.
    auto p1 = AddFood(MouthX(*dead), dead->yy);
    auto p2 = AddFood(MouthX(*collided), collided->yy);
    dead->accelerating = collided->accelerating = true;
    game->EatAndPayBoost();
    EXPECT_FALSE(p1->eaten);
    EXPECT_FALSE(p2->eaten);
    EXPECT_EQ(dead->last_poop_tm, 0) << "nor pay for boosting";
    EXPECT_EQ(collided->last_poop_tm, 0);
}

struct BoostCase {
    int links;
    double fam;
    bool sheds;
    int links_after;
    // Ignored as a number when NaN; otherwise the exact value, here 0 where the boost ends.
    double fam_after;  // NaN: the plain cost; computed in the test
    bool still_boosting;
};

TEST_F(Eating, BoostingCostsLengthAndShedsASmallPelletAtTheTail) {
    const double nan = std::nan("");
    const BoostCase cases[] = {
        {2, 0.1, false, 2, 0, false},  // a two-link snake cannot boost
        {2, 0.2, true, 2, nan, true},  // sheds before paying: fam 0.14 or more at two links
        {2, 0.14, true, 2, 0, false},   {10, 0.05, true, 9, nan, true},  // a link given up
        {10, 0.5, true, 10, nan, true},
    };
    for (const BoostCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.links << " links, fam " << c.fam);
        // Placing the player anew also removes the pellet shed in the case before, so the count
        // below starts from none.
        auto s = PlacePlayer(21600, 21600, 0, c.links);
        s->fam = c.fam;
        s->accelerating = true;
        // Well past the 150 ms that must lie between two payments.
        game->ctm += 1000;
        const int k = std::min(static_cast<int>(c.links + c.fam), 410);
        double expected = c.fam - 0.16 * game->fmlts[k];
        // A longer snake pays by giving up a link: 10 links and fam 0.05 less about 0.15 is
        // negative, so it becomes 9 links and roughly 0.9. The borrowed amount stays just under 1.
        // At two links there is nothing to give and fam ends at 0.
        if (expected <= 0 && c.links > 2) expected += 0.999999999;
        if (std::isnan(c.fam_after)) {
            // Guards the table: a case marked NaN must leave a positive fam, or the plain cost
            // would not be the right expectation.
            ASSERT_GT(expected, 0);
        }

        game->EatAndPayBoost();
        EXPECT_EQ(s->last_poop_tm, game->ctm);
        EXPECT_EQ(Pellets(), c.sheds ? 1 : 0);
        EXPECT_EQ(s->sct, c.links_after);
        EXPECT_NEAR(s->fam, std::isnan(c.fam_after) ? expected : c.fam_after, 1e-12);
        EXPECT_EQ(s->accelerating, c.still_boosting);
        EXPECT_EQ(s->pts[0]->dying, c.links_after < c.links) << "the tail-most live point starts dying";
        if (c.links_after < c.links) {
            EXPECT_EQ(s->sc, 1 + (c.links_after - 2) / 106.0) << "the size follows";
        }
        if (c.sheds) {
            const Mydtem& f = *game->foods[0];
            // Point 0 is the tail end, and the pellet takes its coordinates cut to whole numbers.
            EXPECT_EQ(f.xx, std::trunc(s->pts[0]->xx));
            EXPECT_EQ(f.yy, std::trunc(s->pts[0]->yy));
            EXPECT_GE(f.sz, 3);
            EXPECT_LT(f.sz, 4);
            EXPECT_EQ(f.rsp, 2) << "fast";
            EXPECT_LE(f.cv, 8);
        }
        EXPECT_EQ(game->ValidateWorld(), "");
    }
}

TEST_F(Eating, TheBoostCostFallsAtMostOnceIn150ms) {
    auto s = PlacePlayer(21600, 21600, 0, 10);
    s->fam = 0.5;
    s->accelerating = true;
    // Exactly 150 ms is still too soon. The 0.01 added below is enough, and a double of this size
    // still resolves it.
    s->last_poop_tm = game->ctm - 150;
    game->EatAndPayBoost();
    EXPECT_EQ(s->fam, 0.5);
    game->ctm += 0.01;
    game->EatAndPayBoost();
    EXPECT_LT(s->fam, 0.5);
}

TEST_F(Eating, AShedPelletOutsideThePlayableDiscIsNotMadeButTheCostIsPaid) {
    auto s = PlacePlayer(21600, 21600, 0, 10);
    // One unit beyond the edge, so that the point stays outside even after its coordinate is cut
    // to a whole number.
    s->pts[0]->xx = 21600 + game->grd98 + 1;
    s->fam = 0.5;
    s->accelerating = true;
    game->ctm += 1000;
    game->EatAndPayBoost();
    EXPECT_EQ(Pellets(), 0);
    // Length 10.5 has the whole part 10, hence fmlts[10].
    EXPECT_NEAR(s->fam, 0.5 - 0.16 * game->fmlts[10], 1e-12);
}

}  // namespace
