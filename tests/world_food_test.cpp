// Food: pellets growing in, settling into the batch of their cell, flying into an eater's mouth
// and leaving the world without leaving anything behind.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/world_fixture.h"

// Outside a game: 40 ms frames are exactly 5 ticks.
class FoodTest : public WorldFixture {
protected:
    // The base fixture has already installed the arena, so this only switches off the game rules.
    // The view box is opened wide because the tests count quads of pellets that are still growing
    // or flying.
    FoodTest() {
        game.single_player = false;
        ViewEverything();
    }

    // BussMeals takes no cell, so the cell is set here by truncating division before the pellet
    // can settle. With the arena's 450-wide cells, x 1000 gives column 2.
    std::shared_ptr<Mydtem> Pellet(double x, double y, double size = 10, bool fast = false, int colour = 3) {
        auto p = game.BussMeals(x, y, size, fast, colour);
        p->sx = static_cast<int>(x / game.sector_size);
        p->sy = static_cast<int>(y / game.sector_size);
        return p;
    }

    // What eating does to a pellet.
    void Eat(Mydtem& p, const std::shared_ptr<MyBuss>& eater) {
        p.eaten = true;
        game.LeaveBatch(p);
        // From here the pellet shares ownership of its eater, which keeps the snake's record alive
        // during the flight.
        p.eaten_by = eater;
        p.eaten_fr = 0;
    }

    // What the drawing does with batches a pellet left: rebuilt, and freed once empty.
    void FreeEmptyBatches() {
        for (auto& b : game.food_batches) {
            b->regenerating = false;
            // Only a batch with no pellets left gives up its cell. One that merely lost some keeps
            // its claim.
            if (b->used && b->count == 0) b->used = false;
        }
    }
};

TEST_F(FoodTest, APelletStartsAsNothingInTheNextSlot) {
    auto a = Pellet(1000, 1000, 16, true, 37);
    auto b = Pellet(1100, 1000);
    EXPECT_EQ(game.foods_cm1, 1);
    EXPECT_EQ(game.foods[0], a);
    EXPECT_EQ(game.foods[1], b);
    EXPECT_EQ(a->rsp, 2);
    EXPECT_EQ(b->rsp, 1);
    // 37 modulo the 35 palette entries is 2.
    EXPECT_EQ(a->cv, 2) << "colours wrap at the palette size";
    EXPECT_EQ(a->cv2, 0);
    EXPECT_EQ(a->rad, 0.000001);
    EXPECT_EQ(a->fr, 0);
    EXPECT_EQ(a->rx, 1000);
    EXPECT_EQ(a->food_batch, nullptr);
}

TEST_F(FoodTest, PelletsSettleAfterTheirGrowInTime) {
    struct Case {
        bool fast;
        int frames;  // of 5 ticks
    };
    // At 5 ticks a frame, a fast pellet needs 75 ticks and a normal one 150, in line with rsp 2
    // against 1.
    for (const Case c : {Case{true, 15}, Case{false, 30}}) {
        auto p = Pellet(1000, 1000, 10, c.fast);
        Frames(c.frames - 1);
        EXPECT_LT(p->fr, 1) << (c.fast ? "fast" : "normal");
        EXPECT_GT(p->rad, 0.9);
        EXPECT_EQ(p->food_batch, nullptr);
        Frame();
        EXPECT_EQ(p->fr, 1) << (c.fast ? "fast" : "normal");
        EXPECT_EQ(p->rad, 1);
        ASSERT_NE(p->food_batch, nullptr);
        EXPECT_EQ(p->food_batch->count, 1);
        // Both cases use the same cell, so a pellet left behind would make the next count 2.
        game.RemoveFood(0);
    }
}

TEST_F(FoodTest, AGrowingPelletIsDrawnInTheMovingBatchOnlyInView) {
    auto p = Pellet(1000, 1000);
    Frame();
    ASSERT_EQ(game.moving_food_batch->numQuads(), 1u);
    EXPECT_TRUE(game.has_moving_food);
    EXPECT_FLOAT_EQ(game.moving_food_batch->quads()[0].a, static_cast<float>(p->fr));
    // The view box of the last drawing excludes it.
    game.fpx1 = 1001;
    Frame();
    EXPECT_EQ(game.moving_food_batch->numQuads(), 0u);
    EXPECT_FALSE(game.has_moving_food);
}

TEST_F(FoodTest, ASettledPelletIsStampedIntoItsCellAtFullScale) {
    struct Case {
        double size;
        double scale;
    };
    // The scale is 1.35 * (size / 16 + 0.2): size 16 gives 1.35 * 1.2 = 1.62, and size 2 gives
    // 1.35 * 0.325 = 0.43875. A quad is twice that wide.
    for (const Case c : {Case{16, 1.62}, Case{2, 1.35 * (2.0 / 16 + 0.2)}}) {
        auto p = Pellet(1000 + c.size, 1000, c.size, true);
        Frames(15);
        ASSERT_NE(p->food_batch, nullptr);
        const auto& quads = p->food_batch->batch->quads();
        ASSERT_FALSE(quads.empty());
        // Both cases stamp into one cell, and the newest pellet's quad is the last.
        const platform::Quad& q = quads.back();
        EXPECT_NEAR(q.x[1] - q.x[0], 2 * c.scale, 1e-5) << "size " << c.size;
        EXPECT_NEAR(q.x[0], p->xx - p->food_batch->xx, 1e-4) << "relative to the cell's corner";
        EXPECT_NEAR(q.y[0], p->yy - p->food_batch->yy, 1e-4);
        EXPECT_EQ(q.a, 1);
    }
}

TEST_F(FoodTest, CellsShareBatchesAndReuseFreedOnes) {
    auto a = Pellet(1000, 1000);
    // 1300 / 450 is 2.9 and truncates to 2, so this cell spans 900 to 1350 both ways.
    auto b = Pellet(1200, 1300);  // the same cell (2, 2)
    Frames(30);
    ASSERT_EQ(game.food_batches.size(), 1u);
    MyBusstems* batch = game.food_batches[0].get();
    EXPECT_EQ(a->food_batch, batch);
    EXPECT_EQ(b->food_batch, batch);
    EXPECT_EQ(batch->count, 2);
    EXPECT_EQ(batch->xx, 900);
    EXPECT_EQ(batch->yy2, 1350);
    EXPECT_EQ(batch->batch->parent(), game.food_layer);
    EXPECT_FALSE(batch->batch->visible) << "the drawing shows batches";

    // Both pellets leave; the drawing frees the batch; a pellet in another cell takes it over.
    game.RemoveFood(1);
    game.RemoveFood(0);
    EXPECT_EQ(batch->count, 0);
    EXPECT_TRUE(batch->regenerating);
    FreeEmptyBatches();
    auto c = Pellet(5000, 7000);
    Frames(30);
    ASSERT_EQ(game.food_batches.size(), 1u);
    EXPECT_EQ(c->food_batch, batch);
    // 5000 / 450 truncates to 11 and 7000 / 450 to 15, which puts the corner at 11 * 450 = 4950
    // and 15 * 450 = 6750.
    EXPECT_EQ(batch->sx, 11);
    EXPECT_EQ(batch->sy, 15);
    EXPECT_EQ(batch->xx, 4950);
    EXPECT_EQ(batch->batch->x, 4950);
    EXPECT_EQ(batch->batch->y, 6750);
    EXPECT_TRUE(batch->used);
}

TEST_F(FoodTest, AnEatenPelletFliesIntoTheMouthAndIsRemoved) {
    auto eater = AddSnake(10, 1100, 1000, 0, 2);
    // A resting eater keeps the target still, so the distance must shrink on every frame.
    eater->sp = 0;
    auto p = Pellet(1000, 1000, 16, true);
    Frames(15);
    // Kept aside because the pellet leaves its batch when eaten. The world owns the batch, so the
    // pointer outlives that.
    MyBusstems* batch = p->food_batch;
    ASSERT_NE(batch, nullptr);
    Eat(*p, eater);
    EXPECT_EQ(batch->count, 0) << "the only pellet of its cell left it";
    EXPECT_TRUE(batch->regenerating);

    double last_dist = 1e9;
    for (int i = 0; i < 8; ++i) {  // 40 ticks of 41
        Frame();
        ASSERT_EQ(game.foods_cm1, 0);
        // rx and ry are the flying position, while xx and yy stay at the place where the pellet
        // lay.
        const double dist = std::hypot(p->rx - eater->xx, p->ry - eater->yy);
        EXPECT_LT(dist, last_dist) << "it closes in";
        last_dist = dist;
        EXPECT_EQ(p->xx, 1000) << "its rest position stays";
        EXPECT_EQ(game.moving_food_batch->numQuads(), 1u);
    }
    EXPECT_LT(p->rad, 0.1) << "it shrinks to nothing";
    // The ninth frame brings the flight to 45 ticks, past its 41, so the pellet is removed.
    Frame();
    EXPECT_EQ(game.foods_cm1, -1);
    EXPECT_EQ(game.foods[0], nullptr);
    EXPECT_EQ(p->eaten_by, nullptr) << "a removed pellet holds no snake";
}

TEST_F(FoodTest, APelletKeepsFlyingToAnEaterThatLeftTheWorld) {
    auto eater = AddSnake(10, 1100, 1000, M_PI / 2, 2);
    auto p = Pellet(1000, 1000, 16, true);
    Frames(15);
    Eat(*p, eater);
    Frame();
    // The eater dies and is culled, as the arena does with far snakes.
    game.KillSnake(*eater);
    // Copied now, since the test gives up its own reference to the snake below.
    const double hx = eater->xx, hy = eater->yy, ha = eater->ang;
    game.snakes.clear();
    std::weak_ptr<MyBuss> gone = eater;
    eater.reset();
    ASSERT_FALSE(gone.expired()) << "the flying pellet holds it";
    Frames(7);
    ASSERT_EQ(game.foods_cm1, 0);
    // Toward a point just ahead of the last head.
    const double u = p->eaten_fr * p->eaten_fr, reach = (43 - 24 * u) * (1 - u);
    EXPECT_NEAR(p->rx, 1000 + (hx + game.Cos(ha) * reach - 1000) * u, 1e-6);
    EXPECT_NEAR(p->ry, 1000 + (hy + game.Sin(ha) * reach - 1000) * u, 1e-6);
    Frame();
    EXPECT_EQ(game.foods_cm1, -1);
    EXPECT_TRUE(gone.expired()) << "the snake's record goes with the pellet";
}

TEST_F(FoodTest, AnEatenPelletWithoutEaterGoesAtOnce) {
    auto p = Pellet(1000, 1000);
    // Without eaten_by there is no mouth to fly to, so one frame is enough to remove it.
    p->eaten = true;
    Frame();
    EXPECT_EQ(game.foods_cm1, -1);
}

TEST_F(FoodTest, ATargetThatLeftTheWorldIsFreedWithTheBot) {
    auto bot = AddSnake(10, 3000, 3000, 0, 2);
    auto p = Pellet(1000, 1000);
    bot->target_food = p;
    std::weak_ptr<Mydtem> pellet = p;
    // With this reference and the world's slot both gone, the bot's target_food is what keeps the
    // pellet alive.
    p.reset();
    game.RemoveFood(0);  // culled
    ASSERT_FALSE(pellet.expired()) << "the bot still aims at its last place";
    EXPECT_EQ(pellet.lock()->food_batch, nullptr);
    game.KillSnake(*bot);
    // The dead bot stays in the snake list for a while, and these frames let it run out.
    Frames(10);
    ASSERT_TRUE(game.snakes.empty());
    EXPECT_TRUE(pellet.expired());
}

TEST_F(FoodTest, RemovalMovesTheLastPelletIntoTheSlot) {
    auto a = Pellet(1000, 1000);
    auto b = Pellet(1100, 1000);
    auto c = Pellet(1200, 1000);
    game.RemoveFood(0);
    EXPECT_EQ(game.foods_cm1, 1);
    // Removal does not keep the order: the last pellet fills the gap and its old slot is nulled.
    // Code that removes while walking the list must allow for a pellet changing its index.
    EXPECT_EQ(game.foods[0], c);
    EXPECT_EQ(game.foods[1], b);
    EXPECT_EQ(game.foods[2], nullptr);
    // This one is already in the last slot, so no other pellet has to move.
    game.RemoveFood(1);
    game.RemoveFood(0);
    EXPECT_EQ(game.foods_cm1, -1);
    EXPECT_EQ(game.foods[0], nullptr);
}

TEST_F(FoodTest, PelletRecordsAreRecycled) {
    auto a = Pellet(1000, 1000);
    // A raw pointer allows the comparison later without holding a share of the record.
    const Mydtem* first = a.get();
    a.reset();
    game.RemoveFood(0);
    auto b = Pellet(2000, 2000);
    EXPECT_EQ(b.get(), first);
    EXPECT_EQ(b->xx, 2000);
    // A reused record must carry nothing over from its former life, or the new pellet could start
    // out as eaten.
    EXPECT_FALSE(b->eaten);
    EXPECT_EQ(b->eaten_by, nullptr);
}
