// Buttons and touch regions.
//
// Index:
//   records            NewButton, CreateNewBtn
//   text buttons       CreateTextBtn
//   regions            TouchArea, RemoveTouchArea, RefreshTouchAreas
//   touches            TouchRegionsBegin, TouchRegionsMove, TouchRegionsEnd
//   pressed look       PressTint, AnimatePressedButtons
#include <algorithm>
#include <cmath>
#include <numbers>

#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"

namespace {

constexpr double kPressedLook = 0.4;

void Erase(std::vector<MyBussButton*>& list, const MyBussButton* b) {
    list.erase(std::remove(list.begin(), list.end(), b), list.end());
}

// A rectangle with all four corners rounded, each quarter arc traced as 33 points, as one closed
// outline starting at the top edge.
void RoundedRectPath(platform::Shape& s, double x, double y, double w, double h, double radius) {
    constexpr int kArcPoints = 33;
    constexpr double kPi = std::numbers::pi;
    const struct {
        double cx, cy, from;
    } corners[4] = {{x + w - radius, y + radius, -kPi / 2},
                    {x + w - radius, y + h - radius, 0},
                    {x + radius, y + h - radius, kPi / 2},
                    {x + radius, y + radius, kPi}};
    s.MoveTo(x + radius, y);
    for (const auto& c : corners) {
        for (int i = 0; i < kArcPoints; ++i) {
            const double a = c.from + kPi / 2 * i / (kArcPoints - 1);
            s.LineTo(c.cx + radius * std::cos(a), c.cy + radius * std::sin(a));
        }
    }
    s.LineTo(x + radius, y);
}

}  // namespace

// =============================================================================================
// [SECTION] records

MyBussButton* MyBussPutta::NewButton() {
    button_records.push_back(std::make_unique<MyBussButton>());
    return button_records.back().get();
}

void MyBussPutta::CreateNewBtn(MyBussButton& b) {
    btns.push_back(&b);
    b.uv = 1;
    b.wuv = 1;
    if (!b.clicked) b.clicked = [](MyBussButton&) {};
    if (!b.killed) b.killed = [](MyBussButton&) {};

    MyBussButton* self = &b;
    b.touchDown = [this, self](MyBussTouchRegion&) {
        if (self->disabled || self->down) return;
        self->down = true;
        self->wuv = kPressedLook;
        // A button pressed again before its look settled is already in the list.
        if (std::find(down_btns.begin(), down_btns.end(), self) == down_btns.end()) down_btns.push_back(self);
    };
    b.touchMove = [self](MyBussTouchRegion& region) {
        // Sliding off restores the normal look; sliding back presses it again.
        if (self->down) self->wuv = region.inside ? kPressedLook : 1;
    };
    b.touchUp = [self](MyBussTouchRegion& region) {
        if (!self->down) return;
        self->down = false;
        if (region.inside) {
            self->uv = kPressedLook;
            self->clicked(*self);
        }
        self->wuv = 1;
    };
    // The region comes back with the next touch begin.
    b.enable = [self] { self->disabled = false; };
    b.disable = [this, self] {
        if (self->disabled) return;
        self->disabled = true;
        RemoveTouchArea(*self);
        // A press in progress ends without a click: with the region gone its end could never
        // come, and the button would come back looking pressed.
        self->down = false;
        self->wuv = 1;
    };
    b.kill = [this, self] {
        RemoveTouchArea(*self);
        Erase(btns, self);
        Erase(down_btns, self);
        self->killed(*self);
    };
}

// =============================================================================================
// [SECTION] text buttons

void MyBussPutta::CreateTextBtn(MyBussButton& b, platform::Layer* layer, const std::string& caption,
                                int text_colour, double text_size, int top_colour, int bottom_colour,
                                double height, double margin, double caption_offset) {
    // The caption, centred on x = 0.
    b.text_qb = std::make_unique<platform::QuadBatch>();
    const DisplayTextsResult size =
        DisplayTexts(caption, b.text_qb.get(), 0, 0, text_size, text_colour, 1, 1, kNoWidthLimit, /*edged=*/false);

    // The pill at twice its displayed size, 20 transparent pixels around it. The gradient
    // spans the whole bitmap, so the bottom colour is only reached below the pill.
    const int w = static_cast<int>(std::ceil(size.w + margin));
    const int bw = 2 * w + 40, bh = static_cast<int>(2 * height + 40);
    b.bm = std::make_unique<platform::Bitmap>(bw, bh);
    platform::Gradient g;
    g.type = platform::GradientType::Linear;
    g.colors = {static_cast<uint32_t>(top_colour), static_cast<uint32_t>(bottom_colour)};
    g.alphas = {1, 1};
    g.ratios = {0, 255};
    g.box = {0, 0, static_cast<double>(bw), static_cast<double>(bh), std::numbers::pi / 2};
    platform::Shape s;
    s.BeginGradientFill(g);
    RoundedRectPath(s, 20, 20, 2.0 * w, 2 * height, static_cast<int>(height) - 2);
    s.EndFill();
    b.bm->DrawShape(s);

    // Shown at half size from its own texture.
    b.txr = std::make_unique<platform::TextureSource>(*b.bm, true);
    b.up1 = std::make_unique<platform::Image>(
        platform::Texture{b.txr.get(), 0, 0, static_cast<float>(bw), static_cast<float>(bh)});
    b.up1->AlignPivotCentre();
    b.up1->SetScale(0.5f);
    b.box = std::make_unique<platform::Layer>();
    b.box->AddChild(b.up1.get());
    b.ii = b.box.get();
    b.colorable = {b.up1.get()};

    // The pill under its caption, the caption centred on the pill's middle.
    b.holder = std::make_unique<platform::Layer>();
    b.holder->AddChild(b.box.get());
    b.holder->AddChild(b.text_qb.get());
    b.text_qb->y = static_cast<float>(-size.h / 2 + caption_offset);
    b.layer = layer;
    layer->AddChild(b.holder.get());

    // Touchable, and what its destruction frees.
    CreateNewBtn(b);
    b.killed = [](MyBussButton& self) {
        if (!self.layer) return;
        self.colorable.clear();
        self.ii = nullptr;
        self.up1.reset();  // destroying an object detaches it from its parent
        self.text_qb.reset();
        self.box.reset();
        self.holder.reset();
        self.txr.reset();
        self.bm.reset();
        self.layer = nullptr;
    };
}

// =============================================================================================
// [SECTION] regions

bool MyBussPutta::TouchArea(MyBussButton& b, const MyBussTouchRegion::Bounds& r) {
    for (const auto& region : touch_regions) {
        if (region->tgo == &b) {
            region->r = r;
            return true;
        }
    }
    auto region = std::make_shared<MyBussTouchRegion>();
    region->tgo = &b;
    region->r = r;
    touch_regions.push_back(std::move(region));
    return true;
}

void MyBussPutta::RemoveTouchArea(MyBussButton& b) {
    std::erase_if(touch_regions, [&b](const std::shared_ptr<MyBussTouchRegion>& r) { return r->tgo == &b; });
}

void MyBussPutta::RefreshTouchAreas() {
    // Hidden buttons keep their place: only disabling takes a button's region away.
    for (int i = static_cast<int>(btns.size()) - 1; i >= 0; --i) {
        MyBussButton& b = *btns[i];
        if (b.disabled) continue;
        const platform::DisplayObject* visual = b.ii ? b.ii : (b.iis.empty() ? nullptr : b.iis.front());
        if (!visual) continue;
        platform::Rect r = visual->BoundsIn(starfield);
        if (b.touch_padding != 0) {
            r.x -= b.touch_padding;
            r.y -= b.touch_padding;
            r.width += 2 * b.touch_padding;
            r.height += 2 * b.touch_padding;
        }
        TouchArea(b, {r.left(), r.top(), r.right(), r.bottom()});
    }
}

// =============================================================================================
// [SECTION] touches
//
// A button's action may add or remove regions (a play button disables the whole menu), so the
// walks hold the region they are serving and re-check their index after every action.

bool MyBussPutta::TouchRegionsBegin(int id, double x, double y) {
    for (int i = static_cast<int>(touch_regions.size()) - 1; i >= 0; --i) {
        const std::shared_ptr<MyBussTouchRegion> region = touch_regions[i];
        if (!region->r.Contains(x, y)) continue;
        region->id = id;
        region->xx = x;
        region->yy = y;
        region->inside = true;
        region->tgo->touchDown(*region);
        return true;
    }
    return false;
}

void MyBussPutta::TouchRegionsMove(int id, double x, double y) {
    for (size_t i = 0; i < touch_regions.size(); ++i) {
        const std::shared_ptr<MyBussTouchRegion> region = touch_regions[i];
        if (region->id != id) continue;
        region->xx = x;
        region->yy = y;
        region->inside = region->r.Contains(x, y);
        region->tgo->touchMove(*region);
    }
}

void MyBussPutta::TouchRegionsEnd(int id, double x, double y) {
    for (int i = static_cast<int>(touch_regions.size()) - 1; i >= 0; --i) {
        i = std::min(i, static_cast<int>(touch_regions.size()) - 1);  // an action shortened the list
        if (i < 0) break;
        const std::shared_ptr<MyBussTouchRegion> region = touch_regions[i];
        if (region->id != id) continue;
        if (region->r.Contains(x, y)) {
            // Ids come back with every press (the mouse, a phone's first finger): a region an
            // earlier press of this id left behind ignores the end and must not stop the walk
            // before the region of the press that is ending.
            const bool pressed = region->tgo->down;
            region->inside = true;
            region->tgo->touchUp(*region);
            region->inside = false;
            if (pressed) return;
            continue;
        }
        region->inside = false;
        region->tgo->touchUp(*region);
    }
}

// =============================================================================================
// [SECTION] pressed look

uint32_t MyBussPutta::PressTint(double uv) {
    const int level = std::clamp(static_cast<int>(std::lround(uv * 256)), 0, 255);
    return static_cast<uint32_t>(level) * 0x010101u;
}

void MyBussPutta::AnimatePressedButtons() {
    for (int i = static_cast<int>(down_btns.size()) - 1; i >= 0; --i) {
        MyBussButton& b = *down_btns[i];
        const double step = vfr / 40;
        b.uv = b.uv < b.wuv ? std::min(b.wuv, b.uv + step) : std::max(b.wuv, b.uv - step);
        const uint32_t tint = PressTint(b.uv);
        if (!b.colorable.empty()) {
            for (platform::Image* img : b.colorable) img->color = tint;
        } else if (b.ii && b.ii->kind() == platform::DisplayObject::Kind::Image) {
            static_cast<platform::Image*>(b.ii)->color = tint;
        } else {
            for (platform::Image* img : b.iis) img->color = tint;
        }
        if (!b.down && b.uv == 1) down_btns.erase(down_btns.begin() + i);
    }
}
