// Touch steering: the three control modes, boost and flip, the joystick and the finger arrows.
//
// Index:
//   settings           ReadSteeringSettings
//   touches            DesignPoint, TouchBegin, TouchMove, TouchEnd
//   controls           SetControls, SetSpeeds, ShowGameControls
//   main loop          FadeBoostButton, MarkCurrentFingerBoost, UpdateFingers
//   arrows             DrawFingerArrows
//   keys and pad       KeyDown, KeyUp, PadInput, StartFromMenu, ApplyKeysAndPad
//
// The handlers never turn the snake: they leave the pointer (xm, ym), the arrow angle (twang)
// and the boost wish, which the arena rules turn into a heading once per frame. Touches the
// steering does not take go on to the menu's buttons.
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

namespace {

// The multiple of 3 nearest to v, a half going up.
double Snap3(double v) {
    return 3 * std::floor(v / 3 + 0.5);
}

constexpr double kBoostReach = 140;  // design units from the boost centre
constexpr double kFlipReach = 40;    // from the point 32 below the top centre
constexpr double kStickDeadZone = 0.25;  // a controller's stick at rest wanders a little

}  // namespace

// =============================================================================================
// [SECTION] settings

void MyBussPutta::ReadSteeringSettings() {
    // Only the whole numbers 1 to 3 are modes; anything else keeps arrow steering.
    const std::optional<double> mode = ReadStoredNumber(LoadSharedObj("control_mode"));
    if (mode && *mode >= 1 && *mode <= 3 && *mode == std::floor(*mode))
        control_mode = static_cast<int>(*mode);
    flipped_controls = LoadSharedObj("flipped_controls") == "yes";
}

// =============================================================================================
// [SECTION] touches

platform::Point MyBussPutta::DesignPoint(const platform::TouchEvent& e) const {
    // A desktop test host reports points at half their pixel size.
    const double k = (is_mac ? 2 : 1) * force_game_scale;
    return {e.stageX * k, e.stageY * k};
}

void MyBussPutta::TouchBegin(const platform::TouchEvent& e) {
    // The first frames after start-up take no touches.
    if (ccfr < 8) return;
    const platform::Point p = DesignPoint(e);
    const double px = p.x - mww2, py = p.y - mhh2;  // relative to the screen centre

    const bool steering = !choosing_skin && snake && !snake->dead;
    // Boost and flip, before anything else, in the modes that show them.
    if (steering && (control_mode == 2 || control_mode == 3)) {
        if (std::hypot(px - bsx, py - bsy) < kBoostReach) {
            boosting = true;
            SetSpeeds(true);
            boost_touch_id = e.id;
            return;
        }
        if (std::hypot(p.x - mww2, p.y - 32) < kFlipReach) {
            flipped_controls = !flipped_controls;
            SaveSharedObj("flipped_controls", flipped_controls ? "yes" : "no");
            SetControls();
            return;
        }
    }

    // Pointer mode: a new touch releases every arrow. Otherwise one steering finger at a time.
    if (control_mode == 1) {
        for (int i = 0; i < finger_count; ++i) {
            MyBussVelu& f = *fingers[i];
            if (f.dead) continue;
            f.dead = true;
            f.avx = std::cos(twang);
            f.avy = std::sin(twang);
        }
    } else {
        for (int i = 0; i < finger_count; ++i)
            if (!fingers[i]->dead) return;
    }

    // Steering.
    if (steering) {
        if (control_mode == 2) {
            if (finger_count == static_cast<int>(fingers.size()))
                fingers.push_back(std::make_unique<MyBussVelu>());
            MyBussVelu& f = *fingers[finger_count];
            f = MyBussVelu{};
            ++finger_count;
            f.touch_id = e.id;
            f.avx = std::cos(twang);
            f.avy = std::sin(twang);
            // The arrow starts just outside the head, where the snake is heading.
            const double reach = snake->sc * gsc * 39;
            f.xx = f.rx = f.ofx = f.avx * reach;
            f.yy = f.ry = f.ofy = f.avy * reach;
            f.sx = px;
            f.sy = py;
            f.a = 0;
            cur_finger = &f;
            had_fingers = true;
            xm = Snap3(f.xx);
            ym = Snap3(f.yy);
            twang = std::atan2(ym, xm);
        } else if (!control_touch_down || control_mode == 1) {
            // The joystick steers from wherever the touch lands, relative to its centre.
            xm = Snap3(p.x) - mww2;
            ym = Snap3(p.y) - mhh2;
            control_touch_down = true;
            control_touch_id = e.id;
        }
    }

    // The buttons.
    RefreshTouchAreas();
    TouchRegionsBegin(e.id, p.x, p.y);
}

void MyBussPutta::TouchMove(const platform::TouchEvent& e) {
    // The boost finger does not steer.
    if (boosting && e.id == boost_touch_id) return;
    const platform::Point p = DesignPoint(e);
    const double px = p.x - mww2, py = p.y - mhh2;

    if (control_mode == 2) {
        // The arrow follows the finger's displacement since it went down.
        for (int i = 0; i < finger_count; ++i) {
            MyBussVelu& f = *fingers[i];
            if (f.dead || f.touch_id != e.id) continue;
            f.xx = f.ofx + px - f.sx;
            f.yy = f.ofy + py - f.sy;
            xm = Snap3(f.xx);
            ym = Snap3(f.yy);
            if (&f == cur_finger) twang = std::atan2(ym, xm);
        }
    } else if (control_touch_down && e.id == control_touch_id) {
        // Pointer and joystick: the knob leans toward the finger.
        xm = Snap3(p.x) - mww2;
        ym = Snap3(p.y) - mhh2;
        if (control_mode == 3 && joystick_ii) {
            const double a = std::atan2(ym - jsy, xm - jsx);
            joystick_ii->x = static_cast<float>(jsx + 24 * std::cos(a));
            joystick_ii->y = static_cast<float>(jsy + 24 * std::sin(a));
        }
    }

    TouchRegionsMove(e.id, p.x, p.y);
}

void MyBussPutta::TouchEnd(const platform::TouchEvent& e) {
    // Lifting the boost finger ends the boost.
    if (boosting && e.id == boost_touch_id) {
        boosting = false;
        SetSpeeds(false);
        return;
    }
    // The pointer and the knob stay where they were: the snake keeps its heading.
    if (control_touch_down && e.id == control_touch_id) {
        control_touch_down = false;
        return;
    }
    // Released arrows fly off along the heading they left.
    for (int i = 0; i < finger_count; ++i) {
        MyBussVelu& f = *fingers[i];
        if (f.dead || f.touch_id != e.id) continue;
        f.dead = true;
        f.avx = std::cos(twang);
        f.avy = std::sin(twang);
    }
    const platform::Point p = DesignPoint(e);
    TouchRegionsEnd(e.id, p.x, p.y);
}

// =============================================================================================
// [SECTION] controls

void MyBussPutta::SetControls() {
    // Boost 100 units in from the bottom-right corner, joystick 90 in from the bottom-left;
    // mirrored, they swap sides.
    bsx = mww2 - 100;
    bsy = mhh2 - 100;
    jsx = -mww2 + 90;
    jsy = mhh2 - 90;
    if (flipped_controls) {
        bsx = -bsx;
        jsx = -jsx;
    }
    if (boost_ii) {
        boost_ii->x = static_cast<float>(bsx);
        boost_ii->y = static_cast<float>(bsy);
    }
    for (platform::Image* ii : {joystick_bg_ii, joystick_ii}) {
        if (!ii) continue;
        ii->x = static_cast<float>(jsx);
        ii->y = static_cast<float>(jsy);
    }
}

void MyBussPutta::SetSpeeds(bool on) {
    // The preview snake never boosts.
    if (choosing_skin) return;
    if (playing && snake) snake->accelerating = on;
}

void MyBussPutta::ShowGameControls() {
    // The joystick only in joystick mode, its knob at rest; boost and flip in arrow and joystick
    // modes; pointer mode shows nothing.
    if (!boost_ii) return;  // a controller without its scene (the world's own tests)
    const bool joystick = control_mode == 3, buttons = control_mode >= 2;
    joystick_bg_ii->visible = joystick;
    joystick_ii->visible = joystick;
    joystick_ii->x = static_cast<float>(jsx);
    joystick_ii->y = static_cast<float>(jsy);
    boost_ii->visible = buttons;
    flippa_ii->visible = buttons;
}

// =============================================================================================
// [SECTION] main loop

void MyBussPutta::FadeBoostButton() {
    if (boosting) {
        boost_a = std::min(0.6, boost_a + 0.05 * vfr);
    } else if (boost_a != 0.3) {
        // Also lifts the 0 a reset leaves to the resting 0.3 at the next frame.
        boost_a -= 0.05 * vfr;
        if (boost_a <= 0.3) boost_a = 0.3;
    }
    if (boost_ii) boost_ii->alpha = static_cast<float>(boost_a);
}

void MyBussPutta::MarkCurrentFingerBoost() {
    if (snake && cur_finger) cur_finger->accel = snake->tsp > snake->fsp;
}

void MyBussPutta::UpdateFingers() {
    for (int i = finger_count - 1; i >= 0; --i) {
        MyBussVelu& f = *fingers[i];
        // The boost highlight pulses while the snake is fast and fades after.
        if (f.accel) {
            f.accel_a = std::min(1.0, f.accel_a + 0.02 * vfr);
            f.accel_fr += 0.22 * vfr;
        } else if (f.accel_a > 0) {
            f.accel_a = std::max(0.0, f.accel_a - 0.03 * vfr);
            f.accel_fr += 0.22 * vfr;
        }
        if (f.dead) {
            f.dead_fr += 0.01 * vfr;
            f.a -= (&f == cur_finger ? 0.01 : 0.06) * vfr;
            if (f.a <= 0) {
                // The last finger in use takes the freed slot.
                std::swap(fingers[i], fingers[finger_count - 1]);
                --finger_count;
            }
        } else {
            f.dead_fr = std::max(0.0, f.dead_fr - 0.02 * vfr);
            f.a = std::min(0.85, f.a + 0.03 * vfr);
        }
    }
}

// =============================================================================================
// [SECTION] arrows

void MyBussPutta::DrawFingerArrows() {
    if (finger_count == 0) {
        if (had_fingers) {
            arrow_batch->Reset();
            arrow_add_batch->Reset();
            had_fingers = false;
        }
        return;
    }
    // Without a living snake the arrows vanish; the batches are emptied at the next pass.
    if (!snake || snake->dead || !arrow_ii) {
        finger_count = 0;
        return;
    }
    arrow_batch->Reset();
    arrow_add_batch->Reset();
    for (int i = finger_count - 1; i >= 0; --i) {
        MyBussVelu& f = *fingers[i];
        // Near its target the arrow eases gently; far off it catches up quickly.
        const double k = std::abs(f.xx - f.rx) + std::abs(f.yy - f.ry) < 40 ? 0.2 : 0.6;
        f.rx += (f.xx - f.rx) * k;
        f.ry += (f.yy - f.ry) * k;
        double x = f.rx, y = f.ry, rot = 0;
        if (f.dead) {
            const double fly = std::pow(f.dead_fr, 2.5) * 260;
            x += f.avx * fly;
            y += f.avy * fly;
            rot = twang;
        } else {
            rot = std::atan2(f.ry, f.rx);  // pointing away from the screen centre
        }
        for (platform::Image* ii : {arrow_ii, arrow_add_ii}) {
            ii->x = static_cast<float>(x);
            ii->y = static_cast<float>(y);
            ii->rotation = static_cast<float>(rot);
            ii->SetScale(static_cast<float>(0.5 + 0.25 * f.accel_a));
            ii->color = static_cast<uint32_t>(snake->arrow_color);
        }
        arrow_ii->alpha = static_cast<float>(f.a);
        arrow_batch->AddImage(*arrow_ii);
        if (f.accel_a > 0) {
            arrow_add_ii->alpha = static_cast<float>(f.a * f.accel_a * (0.5 + 0.5 * std::cos(f.accel_fr)));
            arrow_add_batch->AddImage(*arrow_add_ii);
        }
    }
}

// =============================================================================================
// [SECTION] keys and pad

void MyBussPutta::KeyDown(platform::KeyEvent& e) {
    using platform::KeyCode;
    // A held key is one press; the name input takes every key while it has the focus.
    if (e.repeat || stg.focus()) return;
    switch (e.code) {
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::A:
        case KeyCode::D:
        case KeyCode::Up:
        case KeyCode::W:
        case KeyCode::Space: held_keys |= 1u << static_cast<int>(e.code); break;
        case KeyCode::Enter: StartFromMenu(); break;
        default: break;
    }
}

void MyBussPutta::KeyUp(const platform::KeyEvent& e) {
    held_keys &= ~(1u << static_cast<int>(e.code));
}

void MyBussPutta::PadInput(const platform::PadEvent& e) {
    using platform::PadButton;
    using Kind = platform::PadEvent::Kind;
    if (e.kind == Kind::Stick) {
        pad_x = e.stickX;
        pad_y = e.stickY;
        return;
    }
    const bool down = e.kind == Kind::ButtonDown;
    if (e.button == PadButton::RightTrigger) pad_boost_trigger = down;
    if (e.button == PadButton::A) {
        // A starts a game from the menu; in a game it boosts (the press that started it does not).
        if (down && !playing && dead_mtm == -1) StartFromMenu();
        else pad_boost_a = down;
    }
    if (e.button == PadButton::Start && down) StartFromMenu();
}

void MyBussPutta::StartFromMenu() {
    // Only from the menu at rest, as a touch on Single Player would: not while a panel, the
    // chooser or a game (or its return to the menu) is on.
    if (!offlinebtn || offlinebtn->disabled || jcfr != 0 || playing || dead_mtm != -1 || settings_shown ||
        choosing_skin || ccfr < 8)
        return;
    OfflineButtonClicked();
}

bool MyBussPutta::ApplyKeysAndPad() {
    using platform::KeyCode;
    MyBuss& s = *snake;
    // Boost while a boost key or button is held; a touch on the boost button works beside it.
    const bool wish = KeyHeld(KeyCode::Up) || KeyHeld(KeyCode::W) || KeyHeld(KeyCode::Space) || pad_boost_a ||
                      pad_boost_trigger;
    if (wish) {
        device_boost = true;
        if (!boosting) {
            boosting = true;
            boost_touch_id = -1;  // no touch holds it: lifting the mouse must not end it
            SetSpeeds(true);
        }
    } else if (device_boost) {
        device_boost = false;
        boosting = false;
        SetSpeeds(false);
    }

    // Left and right ask for exactly this frame's turn, so the snake turns at its own rate for
    // as long as the key is held, and keeps its heading when it is let go.
    const int turn = (KeyHeld(KeyCode::Right) || KeyHeld(KeyCode::D) ? 1 : 0) -
                     (KeyHeld(KeyCode::Left) || KeyHeld(KeyCode::A) ? 1 : 0);
    if (turn != 0) {
        const double theta = s.ang + turn * mamu * vfr * s.scang * s.spang;
        s.eang = theta;
        TurnTo(s, theta);
        return true;
    }
    // The stick points the way, as the joystick does, and its knob leans with it.
    if (std::hypot(pad_x, pad_y) > kStickDeadZone) {
        const double theta = std::atan2(pad_y, pad_x);
        s.eang = theta;
        TurnTo(s, theta);
        if (control_mode == 3 && joystick_ii) {
            joystick_ii->x = static_cast<float>(jsx + 24 * std::cos(theta));
            joystick_ii->y = static_cast<float>(jsy + 24 * std::sin(theta));
        }
        return true;
    }
    return false;
}
