// The drawing pass: camera, food batches, snakes, arena border, score text; and the layout of the
// scrolling background.
//
// Index:
//   ReCreate           the drawing pass, in its order
//   camera             CameraStep: zoom, centre, background scroll, view rectangles
//   food batches       ShowFoodBatchesInView, RegenerateFoodBatches
//   arena border       DrawArenaBorder
//   background tiles   LayOutBackgroundTiles
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

// =============================================================================================
// [SECTION] ReCreate

void MyBussPutta::ReCreate() {
    // Until the scene is built there are no pictures to draw with (a world run without it, as in
    // simulation tests, only simulates).
    if (!built_game) return;
    // Between games the camera, zoom and rectangles keep their last values.
    if (snake) CameraStep();
    DrawFingerArrows();
    RegenerateFoodBatches();
    DrawSnakes();
    DrawArenaBorder();
    // Only when something asked for it, and only while a game has a rank to show.
    if (wumsts && rank > 0 && snake_count > 0) DrawScoreText();
}

// =============================================================================================
// [SECTION] camera

void MyBussPutta::CameraStep() {
    // Zoom out as the snake grows: 0.7 up to 20 points, tending to 0.35. The zoom eases by a
    // fixed step per pass; a zoom above 1 (a new game) snaps to the target at once.
    dgsc = 0.35 + 0.35 / std::max(1.0, (snake->sct + 16) / 36.0);
    if (gsc != dgsc) {
        if (gsc > 1) gsc = dgsc;
        else if (gsc < dgsc) gsc = std::min(dgsc, gsc + 0.0002);
        else gsc = std::max(dgsc, gsc - 0.0002);
        GameScaling();
    }

    // The skin chooser has moved view_xx before the pass; that difference is what makes its
    // background drift while the preview stays put.
    lvx = view_xx;
    lvy = view_yy;
    view_xx = snake->xx;
    view_yy = snake->yy;
    if (choosing_skin) {
        view_xx -= 104;
        gsc = dgsc = 1;
    }

    // The world moves under the camera.
    game_layer->x = static_cast<float>(-view_xx);
    game_layer->y = static_cast<float>(-view_yy);

    // The tiles move with the world; one wrap per axis and pass keeps the offset within half a
    // tile once the camera moves steadily.
    bgx -= view_xx - lvx;
    bgy -= view_yy - lvy;
    if (bgx > bgw2) bgx -= bgw;
    else if (bgx < -bgw2) bgx += bgw;
    if (bgy > bgh2) bgy -= bgh;
    else if (bgy < -bgh2) bgy += bgh;
    bg_layer->x = static_cast<float>(bgx);
    bg_layer->y = static_cast<float>(bgy);

    // Where the camera is seen from the arena's centre (the border drawing uses it).
    view_ang = std::atan2(view_yy - grd, view_xx - grd);
    view_dist = std::hypot(view_xx - grd, view_yy - grd);

    // The screen's half extents in world units, grown by each rectangle's margin.
    const double hw = mww2 / gsc, hh2 = mhh2 / gsc;
    const auto around = [&](double margin, double& x1, double& y1, double& x2, double& y2) {
        x1 = view_xx - hw - margin;
        y1 = view_yy - hh2 - margin;
        x2 = view_xx + hw + margin;
        y2 = view_yy + hh2 + margin;
    };
    around(84, bpx1, bpy1, bpx2, bpy2);
    around(24, fpx1, fpy1, fpx2, fpy2);
    around(210, apx1, apy1, apx2, apy2);
    around(1500, spx1, spy1, spx2, spy2);

    ShowFoodBatchesInView();
}

// =============================================================================================
// [SECTION] food batches

void MyBussPutta::ShowFoodBatchesInView() {
    for (int i = static_cast<int>(food_batches.size()) - 1; i >= 0; --i) {
        MyBusstems& fb = *food_batches[i];
        if (!fb.used) continue;
        const bool in_view = fb.xx2 >= fpx1 && fb.yy2 >= fpy1 && fb.xx <= fpx2 && fb.yy <= fpy2;
        if (in_view && !fb.shown) {
            fb.shown = true;
            fb.batch->visible = true;
        } else if (!in_view && fb.shown) {
            fb.shown = false;
            fb.batch->visible = false;
        }
    }
}

void MyBussPutta::RegenerateFoodBatches() {
    // Empty the batches marked for regeneration.
    bool any = false;
    for (const auto& fb : food_batches) {
        if (!fb->regenerating) continue;
        fb->batch->Reset();
        any = true;
    }

    // Refill them from the settled pellets that still belong to them.
    if (any) {
        const int last = std::min(foods_cm1, static_cast<int>(foods.size()) - 1);
        for (int i = last; i >= 0; --i) {
            const Mydtem* f = foods[i].get();
            if (!f || f->fr != 1 || f->eaten || !f->food_batch || !f->food_batch->regenerating) continue;
            if (f->cv < 0 || f->cv >= static_cast<int>(per_color_imgs.size())) continue;
            const std::vector<platform::Image*>& imgs = per_color_imgs[f->cv].imgs;
            if (f->cv2 < 0 || f->cv2 >= static_cast<int>(imgs.size())) continue;
            platform::Image& ii = *imgs[f->cv2];
            ii.x = static_cast<float>(f->rx - f->food_batch->xx);
            ii.y = static_cast<float>(f->ry - f->food_batch->yy);
            ii.alpha = 1;
            ii.SetScale(static_cast<float>(1.35 * (f->sz / 16 + 0.2)));
            f->food_batch->batch->AddImage(ii);
        }
    }

    // A batch left with no pellets is free for any other cell.
    for (const auto& fb : food_batches) {
        fb->regenerating = false;
        if (fb->used && fb->count == 0) {
            fb->used = false;
            fb->shown = false;
            fb->batch->visible = false;
        }
    }
}

// =============================================================================================
// [SECTION] arena border

void MyBussPutta::DrawArenaBorder() {
    if (!(std::abs(grd - view_dist) < 4000)) return;
    // 41 quads, each from the playable circle 1200 units outward and 240 wide, about 98 units
    // apart along the circle: one dark band along the part of the edge nearest the camera.
    platform::Image& ii = *border_ii;
    ii.SetScale(20);
    ii.alpha = 1;
    for (int j = -2000; j <= 2000; j += 100) {
        const double a = view_ang + j / grd;
        ii.x = static_cast<float>(grd + std::cos(a) * grd98);
        ii.y = static_cast<float>(grd + std::sin(a) * grd98);
        ii.rotation = static_cast<float>(a);
        snake_batch->AddImage(ii);
    }
}

// =============================================================================================
// [SECTION] background tiles

void MyBussPutta::LayOutBackgroundTiles() {
    // Enough tiles to cover the screen down to zoom 0.3.
    const int wx = static_cast<int>(std::ceil(mww / 0.3 / bgw));
    const int wy = static_cast<int>(std::ceil(mhh / 0.3 / bgh));
    const size_t n = static_cast<size_t>(std::max(0, wx) * std::max(0, wy));

    // Surplus tiles go from the end; destroying an image takes it out of bg_layer.
    while (bgs.size() > n) bgs.pop_back();
    while (bgs.size() < n) {
        bgs.push_back(std::make_unique<platform::Image>(bgp_t->texture));
        bg_layer->AddChild(bgs.back().get());
    }

    // One static batch; it is taken when the layer is next drawn, with these positions.
    bg_layer->flatten = true;
    for (int c = 0; c < wx; ++c) {
        for (int r = 0; r < wy; ++r) {
            platform::Image& tile = *bgs[static_cast<size_t>(c * wy + r)];
            tile.x = static_cast<float>(c * bgw - wx * bgw / 2.0);
            tile.y = static_cast<float>(r * bgh - wy * bgh / 2.0);
        }
    }
}
