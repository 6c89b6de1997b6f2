// A tappable control of the menus, and the touch region through which touches reach it.
// The owner fills the first group, then CreateNewBtn (or CreateTextBtn) makes it work.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/scene.h"
#include "platform/texture.h"

struct MyBussTouchRegion;

struct MyBussButton {
    // [SECTION] filled by the owner -------------------------------------------------------------
    platform::DisplayObject* ii = nullptr;  // the visual; its bounds are the touch region
    std::vector<platform::Image*> iis;      // used when ii is absent: bounds of the first, tint on all
    platform::Layer* layer = nullptr;       // where the visual was added; cleared by kill
    double touch_padding = 0;               // design units added on every side of the region
    // Actions; the record itself is handed in, so an action can read its own flags.
    std::function<void(MyBussButton&)> clicked;  // a press that ends inside
    std::function<void(MyBussButton&)> killed;   // releases the display objects
    std::vector<platform::Image*> colorable;     // when not empty, these take the pressed tint

    // [SECTION] press state -----------------------------------------------------------------------
    double uv = 1;          // current press value: 1 normal look, 0.4 pressed
    double wuv = 1;         // the value uv moves toward
    bool down = false;      // a touch went down on it and has not ended
    bool disabled = false;  // no region, touches pass through

    // [SECTION] installed by CreateNewBtn ---------------------------------------------------------
    std::function<void(MyBussTouchRegion&)> touchDown, touchMove, touchUp;
    std::function<void()> enable, disable, kill;

    // [SECTION] text buttons (CreateTextBtn) ------------------------------------------------------
    std::unique_ptr<platform::Layer> holder;       // ii and the caption, added to layer
    std::unique_ptr<platform::Layer> box;          // the layer ii points to, holding up1
    std::unique_ptr<platform::QuadBatch> text_qb;  // the caption
    std::unique_ptr<platform::Image> up1;          // the pill, drawn at twice its size
    std::unique_ptr<platform::Bitmap> bm;          // what the pill was drawn into
    std::unique_ptr<platform::TextureSource> txr;  // its own texture, outside the atlas
};

// Where touches reach one button, in design units of the screen (origin top-left, edges inside).
struct MyBussTouchRegion {
    static constexpr int kNoTouch = -2147483647 - 1;  // no touch has gone down in it yet

    MyBussButton* tgo = nullptr;  // the button it serves
    struct Bounds {
        double left = 0, top = 0, right = 0, bottom = 0;
        bool Contains(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    } r;
    int id = kNoTouch;      // the touch that last went down in it; kept after that touch ends
    double xx = 0, yy = 0;  // that touch's latest position
    bool inside = false;    // whether that position lies in r
};
