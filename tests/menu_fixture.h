// A started game on an 800 x 480 stage (one stage pixel is one design unit), past the frames in
// which touches are ignored, with helpers that touch the stage the way the host does.
#pragma once

#include "game_fixture.h"

class MenuFixture : public GameFixture {
  protected:
    void SetUp() override {
        Start();
        Frames(8);
    }

    void Down(int id, double x, double y) { tp.stage.DispatchTouchBegin({id, float(x), float(y)}); }
    void Move(int id, double x, double y) { tp.stage.DispatchTouchMove({id, float(x), float(y)}); }
    void Up(int id, double x, double y) { tp.stage.DispatchTouchEnd({id, float(x), float(y)}); }
    void Tap(double x, double y, int id = 99) {
        Down(id, x, y);
        Up(id, x, y);
    }
    void Tap(const platform::Point& p, int id = 99) { Tap(p.x, p.y, id); }

    // Where a button's visual lies on the stage, in stage pixels.
    platform::Rect StageBounds(const MyBussButton* b) const {
        const platform::Rect r = b->ii->BoundsIn(game->starfield);
        const double k = 1 / game->force_game_scale;
        return {r.x * k, r.y * k, r.width * k, r.height * k};
    }
    platform::Point Centre(const MyBussButton* b) const {
        const platform::Rect r = StageBounds(b);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // The regions as (button, left, top, right, bottom), for readable failures.
    const MyBussTouchRegion* RegionOf(const MyBussButton* b) const {
        for (const auto& r : game->touch_regions)
            if (r->tgo == b) return r.get();
        return nullptr;
    }
};
