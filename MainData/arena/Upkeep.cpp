// Arena upkeep: the order of the rules of a running game, the turn command, the player's input,
// random food, culling of far snakes and pellets, and the speed ramp.
//
// Index:
//   rules              RunArenaRules, the frame's order
//   turn command       TurnTo
//   player input       ApplyPlayerInput
//   random food        ScatterFood, AddPellet, InPlayableDisc
//   snake culling      CullSnakes, RemoveSnake
//   food culling       CullFood
//   speed ramp         RampSpeeds
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

namespace {

constexpr double kTwoPi = 2 * M_PI;

// An angle in [0, 2 pi). A tiny negative angle would round up to 2 pi itself; it is taken as 0.
double Heading(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0) a += kTwoPi;
    return a >= kTwoPi ? 0 : a;
}

}  // namespace

// =============================================================================================
// [SECTION] rules

void MyBussPutta::RunArenaRules() {
    // Every rule measures from the player's snake, alive or dead; there is none only between
    // games.
    if (!snake) return;
    ApplyPlayerInput();
    ScatterFood();
    // Timed steps need strictly more than their interval and run at most once a frame.
    if (ctm - lcfsbtm > 1000) CullSnakes();
    if (ctm - lfhsutm > 1500) TickLeaderboard();
    if (ctm - lspfmtm > 100) {
        lspfmtm = ctm;
        CullFood();
        EatAndPayBoost();
        SpawnBot();
        SteerBots();
    }
    // The motion step follows in the main loop.
    RampSpeeds();
}

// =============================================================================================
// [SECTION] turn command

bool MyBussPutta::TurnTo(MyBuss& s, double theta) {
    if (!std::isfinite(theta)) return false;
    theta = Heading(theta);
    // The difference in (-pi, pi]: exactly opposite turns toward larger angles.
    double d = Heading(theta - s.ang);
    if (d > M_PI) d -= kTwoPi;
    if (d == 0) return false;
    s.dir = d < 0 ? 1 : 2;
    s.wang = theta;
    return true;
}

// =============================================================================================
// [SECTION] player input

void MyBussPutta::ApplyPlayerInput() {
    if (ApplyKeysAndPad()) return;
    if (xm == lsxm && ym == lsym) return;
    lsxm = xm;
    lsym = ym;
    MyBuss& s = *snake;
    double theta = s.wang;
    if (control_mode == 3) {
        // Joystick: from its centre to the touch, wherever the touch went down.
        theta = std::atan2(ym - jsy, xm - jsx);
        s.eang = theta;
        if (joystick_ii) {
            joystick_ii->x = static_cast<float>(jsx + 24 * std::cos(theta));
            joystick_ii->y = static_cast<float>(jsy + 24 * std::sin(theta));
        }
    } else if (control_mode == 2) {
        theta = twang;
        s.eang = twang;
    } else if (xm * xm + ym * ym > 256) {
        // Pointer: a touch within 16 units of the screen centre keeps the wanted heading.
        theta = std::atan2(ym, xm);
        s.eang = theta;
    }
    TurnTo(s, theta);
}

// =============================================================================================
// [SECTION] random food

void MyBussPutta::ScatterFood() {
    // Sparse food fills up faster; past 150 pellets none is added.
    const double r = random();
    if (!(foods_cm1 < 150 && ((foods_cm1 < 25 && r < 0.3) || r < 0.1))) return;
    const int colour = static_cast<int>(std::floor(random() * 9));
    const double a = random() * kTwoPi;
    // Most land near the far end, just beyond the view.
    const double dist = 300 + std::pow(random(), 0.3) * 950;
    const double x = std::trunc(snake->xx + std::cos(a) * dist);
    const double y = std::trunc(snake->yy + std::sin(a) * dist);
    if (!InPlayableDisc(x, y)) return;
    AddPellet(x, y, 2 + std::pow(random(), 2.5) * 14.5, false, colour);
}

std::shared_ptr<Mydtem> MyBussPutta::AddPellet(double x, double y, double size, bool fast, int colour) {
    std::shared_ptr<Mydtem> f = BussMeals(x, y, size, fast, colour);
    f->sx = static_cast<int>(x / sector_size);
    f->sy = static_cast<int>(y / sector_size);
    return f;
}

bool MyBussPutta::InPlayableDisc(double x, double y) const {
    return std::hypot(x - grd, y - grd) < grd98;
}

// =============================================================================================
// [SECTION] snake culling

void MyBussPutta::CullSnakes() {
    lcfsbtm = ctm;
    // Only body points count, not the head; fading dead snakes go the same way.
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        const MyBuss& s = *snakes[i];
        if (snakes[i] == snake) continue;
        bool kept = false;
        for (const auto& p : s.pts) {
            if (!p->dying && p->xx >= spx1 && p->xx <= spx2 && p->yy >= spy1 && p->yy <= spy2) {
                kept = true;
                break;
            }
        }
        if (!kept) RemoveSnake(i);
    }
}

void MyBussPutta::RemoveSnake(int index) {
    std::shared_ptr<MyBuss> s = std::move(snakes[index]);
    snakes.erase(snakes.begin() + index);
    // A dead snake's entry is already gone, and its id may since belong to another snake.
    const auto it = os.find("s" + std::to_string(s->id));
    if (it != os.end() && it->second == s.get()) ForgetName(it);
    // The target pellet may be held by this snake as its eater: let go so both can be freed.
    // Pellets still flying into it keep it until they land.
    s->target_food.reset();
    ReleasePoints(s->pts);
    RetireSnake(std::move(s));
}

// =============================================================================================
// [SECTION] food culling

void MyBussPutta::CullFood() {
    // Pellets being eaten are culled the same way; a bot heading for a culled pellet keeps its
    // record and so its last position.
    const double hx = snake->xx, hy = snake->yy;
    for (int i = foods_cm1; i >= 0; --i) {
        const Mydtem& f = *foods[i];
        if (std::abs(f.xx - hx) >= 1600 || std::abs(f.yy - hy) >= 1600) RemoveFood(i);
    }
}

// =============================================================================================
// [SECTION] speed ramp

void MyBussPutta::RampSpeeds() {
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        MyBuss& s = *snakes[i];
        // Bigger snakes ramp more slowly.
        const double k = 1 + 0.305 * (s.sc - 1);
        if (s.accelerating && s.acceleration_amount < 0.9999) {
            s.acceleration_amount = std::min(1.0, s.acceleration_amount + 0.015 * vfr / k);
        } else if (!s.accelerating && s.acceleration_amount > 0) {
            s.acceleration_amount = std::max(0.0, s.acceleration_amount - 0.02 * vfr / k);
        } else {
            // Outside a ramp the speed stays as it is, even when the normal speed has changed.
            continue;
        }
        s.sp = s.normal_speed + (nsp3 - s.normal_speed) * s.acceleration_amount;
        s.spang = std::min(1.0, s.sp / spangdv);
    }
}
