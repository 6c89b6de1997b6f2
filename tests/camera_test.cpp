// The camera and the world around the snakes: zoom, view rectangles, background scroll and tiles,
// the food batches shown, hidden and freed, and the arena border.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "draw_fixture.h"

class Camera : public DrawFixture {
protected:
    // A sector batch serving cell (sx, sy), as the food update makes them.
    MyBusstems& AddBatch(int sx, int sy) {
        auto fb = std::make_unique<MyBusstems>();
        fb->batch = std::make_unique<platform::QuadBatch>();
        fb->batch->visible = false;
        fb->sx = sx;
        fb->sy = sy;
        const int size = static_cast<int>(game->sector_size);
        fb->xx = sx * size;
        fb->yy = sy * size;
        fb->xx2 = fb->xx + size;
        fb->yy2 = fb->yy + size;
        fb->batch->x = static_cast<float>(fb->xx);
        fb->batch->y = static_cast<float>(fb->yy);
        game->food_layer->AddChild(fb->batch.get());
        game->food_batches.push_back(std::move(fb));
        return *game->food_batches.back();
    }
    // A settled pellet in a batch, with its picture there.
    std::shared_ptr<Mydtem> AddSettled(MyBusstems& fb, double x, double y, double sz, int cv) {
        auto f = std::make_shared<Mydtem>();
        f->xx = f->rx = x;
        f->yy = f->ry = y;
        f->sz = sz;
        f->cv = cv;
        f->fr = 1;
        f->food_batch = &fb;
        fb.used = true;
        ++fb.count;
        game->foods_cm1 += 1;
        if (static_cast<int>(game->foods.size()) <= game->foods_cm1) game->foods.resize(game->foods_cm1 + 1);
        game->foods[game->foods_cm1] = f;
        return f;
    }
    // What eating or culling does to a pellet's batch.
    static void Leave(Mydtem& f) {
        f.food_batch->regenerating = true;
        --f.food_batch->count;
        f.food_batch = nullptr;
    }
};

TEST_F(Camera, ZoomFollowsTheSnakesLength) {
    struct Case {
        int sct;
        double target;
    };
    for (const Case c : {Case{2, 0.7}, Case{20, 0.7}, Case{21, 0.35 + 0.35 / (37.0 / 36)}, Case{56, 0.35 + 0.35 / 2},
                         Case{92, 0.35 + 0.35 / 3}}) {
        SCOPED_TRACE(c.sct);
        auto s = AddPlayer(10000, 10000);
        s->sct = c.sct;
        game->gsc = 1.01;  // a new game: the first pass snaps to the target
        game->ReCreate();
        EXPECT_DOUBLE_EQ(game->dgsc, c.target);
        EXPECT_DOUBLE_EQ(game->gsc, c.target);
        EXPECT_FLOAT_EQ(game->gameholder_layer->scaleX, static_cast<float>(c.target));
    }

    // Afterwards it eases by 0.0002 a pass, both ways, without passing the target.
    auto s = AddPlayer(10000, 10000);
    s->sct = 56;
    game->gsc = 0.7;
    game->ReCreate();
    EXPECT_DOUBLE_EQ(game->gsc, 0.7 - 0.0002);
    game->gsc = 0.52505;
    game->ReCreate();
    EXPECT_DOUBLE_EQ(game->gsc, 0.525);
    game->gsc = 0.5;
    game->ReCreate();
    EXPECT_DOUBLE_EQ(game->gsc, 0.5002);
    EXPECT_FLOAT_EQ(game->gameholder_layer->scaleX, 0.5002f);
}

TEST_F(Camera, TheViewRectanglesSurroundTheScreenWithTheirMargins) {
    AddPlayer(10000, 12000);
    game->ReCreate();
    ASSERT_DOUBLE_EQ(game->gsc, 0.7);
    EXPECT_DOUBLE_EQ(game->view_xx, 10000);
    EXPECT_DOUBLE_EQ(game->view_yy, 12000);
    EXPECT_FLOAT_EQ(game->game_layer->x, -10000);
    EXPECT_FLOAT_EQ(game->game_layer->y, -12000);
    // 800 x 480 pixels is 800 x 480 design units: half extents 400 / 0.7 and 240 / 0.7.
    const double hw = 400 / 0.7, hh = 240 / 0.7;
    struct Case {
        double margin, x1, y1, x2, y2;
    };
    const Case cases[] = {{84, game->bpx1, game->bpy1, game->bpx2, game->bpy2},
                          {24, game->fpx1, game->fpy1, game->fpx2, game->fpy2},
                          {210, game->apx1, game->apy1, game->apx2, game->apy2},
                          {1500, game->spx1, game->spy1, game->spx2, game->spy2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        EXPECT_DOUBLE_EQ(c.x1, 10000 - hw - c.margin);
        EXPECT_DOUBLE_EQ(c.x2, 10000 + hw + c.margin);
        EXPECT_DOUBLE_EQ(c.y1, 12000 - hh - c.margin);
        EXPECT_DOUBLE_EQ(c.y2, 12000 + hh + c.margin);
    }
    EXPECT_DOUBLE_EQ(game->view_ang, std::atan2(12000 - 21600.0, 10000 - 21600.0));
    EXPECT_DOUBLE_EQ(game->view_dist, std::hypot(11600.0, 9600.0));

    // Without a player's snake everything stays where it was.
    game->snake.reset();
    game->snakes.clear();
    game->ReCreate();
    EXPECT_DOUBLE_EQ(game->view_xx, 10000);
    EXPECT_DOUBLE_EQ(game->bpx1, 10000 - hw - 84);
    EXPECT_DOUBLE_EQ(game->gsc, 0.7);
}

TEST_F(Camera, TheSkinChooserHoldsZoomOneWithTheHeadRightOfCentre) {
    auto s = AddPlayer(8192, 8192);
    game->choosing_skin = true;
    game->gsc = 1;
    game->ReCreate();
    EXPECT_DOUBLE_EQ(game->view_xx, 8192 - 104);
    EXPECT_DOUBLE_EQ(game->gsc, 1);
    EXPECT_DOUBLE_EQ(game->dgsc, 1);
    // The layer took one step toward the snake's own zoom before the chooser forced it back.
    EXPECT_FLOAT_EQ(game->gameholder_layer->scaleX, 0.9998f);
    EXPECT_DOUBLE_EQ(game->bpx2, 8192 - 104 + 400 + 84);
}

TEST_F(Camera, TheBackgroundScrollsWithTheWorldAndWrapsOneTileAPass) {
    auto s = AddPlayer(10000, 10000);
    game->ReCreate();
    game->bgx = 0;
    game->bgy = 0;
    s->xx += 100;
    s->yy -= 200;
    game->ReCreate();
    EXPECT_DOUBLE_EQ(game->bgx, -100);
    EXPECT_DOUBLE_EQ(game->bgy, 200);
    EXPECT_FLOAT_EQ(game->bg_layer->x, -100);
    EXPECT_FLOAT_EQ(game->bg_layer->y, 200);

    // More than half a tile: wrapped by one tile now ...
    s->xx += 250;  // bgx -350: below -299
    s->yy -= 100;  // bgy 300: above 259
    game->ReCreate();
    EXPECT_DOUBLE_EQ(game->bgx, -350 + 599);
    EXPECT_DOUBLE_EQ(game->bgy, 300 - 519);
    // ... and a jump of several tiles only one tile a pass.
    s->xx += 2000;
    game->ReCreate();
    EXPECT_DOUBLE_EQ(game->bgx, 249 - 2000 + 599);
    game->ReCreate();
    EXPECT_DOUBLE_EQ(game->bgx, 249 - 2000 + 2 * 599);
}

TEST_F(Camera, BackgroundTilesCoverTheScreenDownToAThirdOfTheZoom) {
    // Laid out by the start-up layout: 800 x 480 needs ceil(800 / 0.3 / 599) = 5 columns and
    // ceil(480 / 0.3 / 519) = 4 rows.
    ASSERT_EQ(game->bgs.size(), 20u);
    EXPECT_EQ(game->bg_layer->numChildren(), 20u);
    EXPECT_TRUE(game->bg_layer->flatten);
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 4; ++r) {
            const platform::Image& tile = *game->bgs[c * 4 + r];
            EXPECT_FLOAT_EQ(tile.x, c * 599 - 5 * 599 / 2.0f);
            EXPECT_FLOAT_EQ(tile.y, r * 519 - 4 * 519 / 2.0f);
            EXPECT_TRUE(tile.texture.source == game->bgp_t->texture.source);
        }
    }
    // A narrower stage keeps exactly the tiles it needs; the surplus leaves the layer.
    tp.stage.stageWidth = 400;
    game->ReAlign();
    EXPECT_EQ(game->bgs.size(), 3u * 4u);
    EXPECT_EQ(game->bg_layer->numChildren(), 12u);
    tp.stage.stageWidth = 800;
    game->ReAlign();
    EXPECT_EQ(game->bg_layer->numChildren(), 20u);
}

TEST_F(Camera, FoodBatchesShowOnlyNearTheView) {
    AddPlayer(10000, 10000);
    MyBusstems& near = AddBatch(10000 / 450, 10000 / 450);
    MyBusstems& far = AddBatch(40, 40);
    MyBusstems& spare = AddBatch(22, 23);  // free: left alone
    spare.batch->visible = true;
    AddSettled(near, near.xx + 10, near.yy + 10, 8, 3);
    AddSettled(far, far.xx + 10, far.yy + 10, 8, 3);
    far.shown = true;
    far.batch->visible = true;
    game->ReCreate();
    EXPECT_TRUE(near.shown);
    EXPECT_TRUE(near.batch->visible);
    EXPECT_FALSE(far.shown);
    EXPECT_FALSE(far.batch->visible);
    EXPECT_FALSE(spare.shown);
    EXPECT_TRUE(spare.batch->visible);

    // A cell touching the food view box at one corner overlaps it.
    game->snake->xx = near.xx2 + (400 / 0.7 + 24) - 0.001;
    game->snake->yy = near.yy2 + (240 / 0.7 + 24) - 0.001;
    game->ReCreate();
    EXPECT_TRUE(near.shown);
    game->snake->xx += 0.002;
    game->ReCreate();
    EXPECT_FALSE(near.shown);
}

TEST_F(Camera, ABatchAPelletLeftIsRebuiltAndAnEmptyOneIsFreed) {
    AddPlayer(10000, 10000);
    const int cell = 10000 / 450;
    MyBusstems& fb = AddBatch(cell, cell);
    MyBusstems& other = AddBatch(cell + 1, cell);
    auto a = AddSettled(fb, fb.xx + 40, fb.yy + 60, 16, 5);
    auto b = AddSettled(fb, fb.xx + 100, fb.yy + 200, 2, 7);
    auto c = AddSettled(other, other.xx + 5, other.yy + 5, 4, 1);
    // Whatever a batch holds stays until a pellet leaves it.
    const platform::Image& marker = *game->per_color_imgs[1].imgs[0];
    fb.batch->AddImage(marker);
    fb.batch->AddImage(marker);
    other.batch->AddImage(marker);
    game->ReCreate();
    EXPECT_EQ(fb.batch->numQuads(), 2u);

    // b is eaten: the next pass redraws the batch from a alone.
    b->eaten = true;
    Leave(*b);
    game->ReCreate();
    ASSERT_EQ(fb.batch->numQuads(), 1u);
    EXPECT_FALSE(fb.regenerating);
    EXPECT_TRUE(fb.used);
    EXPECT_EQ(other.batch->numQuads(), 1u);  // untouched
    const platform::Quad& q = fb.batch->quads()[0];
    EXPECT_TRUE(Shows(q, game->per_color_imgs[5].textures[0]));
    const platform::Point centre = Centre(q);
    EXPECT_NEAR(centre.x, 40, 1e-4);
    EXPECT_NEAR(centre.y, 60, 1e-4);
    EXPECT_NEAR(Width(q), 70 * 1.35 * (16 / 16.0 + 0.2), 1e-4);
    EXPECT_NEAR(Alpha(q), 1, 1e-6);

    // A pellet still growing in is not part of the batch even if it points at it.
    auto growing = AddSettled(fb, fb.xx + 1, fb.yy + 1, 3, 2);
    growing->fr = 0.5;
    fb.regenerating = true;
    game->ReCreate();
    EXPECT_EQ(fb.batch->numQuads(), 1u);

    // The last pellets leave: in that same pass the batch is emptied and made free and hidden.
    Leave(*growing);
    Leave(*a);
    a->eaten = true;
    game->ReCreate();
    EXPECT_EQ(fb.batch->numQuads(), 0u);
    EXPECT_FALSE(fb.regenerating);
    EXPECT_FALSE(fb.used);
    EXPECT_FALSE(fb.shown);
    EXPECT_FALSE(fb.batch->visible);
    EXPECT_TRUE(other.used);
    (void)c;
}

TEST_F(Camera, TheBorderIsDrawnWithin4000UnitsOfTheEdge) {
    const double grd = 21600;
    struct Case {
        double dist;  // camera distance from the arena centre
        double ang;   // and its direction (0 keeps the distance exact)
        bool drawn;
    };
    for (const Case c : {Case{grd - 3999, 2.0, true}, Case{grd + 3999, 2.0, true}, Case{grd, 5.5, true},
                         Case{grd - 4000, 0, false}, Case{grd + 4000, 0, false}, Case{grd - 8000, 2.0, false}}) {
        SCOPED_TRACE(c.dist);
        const double ang = c.ang;
        game->snakes.clear();
        AddPlayer(grd + std::cos(ang) * c.dist, grd + std::sin(ang) * c.dist, 0, 4);
        game->ReCreate();
        const auto border = QuadsOf(game->snake_batch, game->border_t);
        if (!c.drawn) {
            EXPECT_TRUE(border.empty());
            continue;
        }
        ASSERT_EQ(border.size(), 41u);
        // Drawn over the snakes, the first at angle view_ang - 2000 / grd.
        EXPECT_TRUE(Shows(game->snake_batch->quads().back(), game->border_t));
        for (int k = 0; k < 41; ++k) {
            const double a = ang + (-2000 + 100 * k) / grd;
            const platform::Point start = At(border[k], game->border_t->texture, 0, game->border_t->texture.height / 2);
            EXPECT_NEAR(start.x, grd + std::cos(a) * 0.98 * grd, 0.02) << k;
            EXPECT_NEAR(start.y, grd + std::sin(a) * 0.98 * grd, 0.02) << k;
            EXPECT_NEAR(Width(border[k]), 1200, 1e-2);
            EXPECT_NEAR(Height(border[k]), 240, 1e-2);
        }
    }
}
