// Eating and the cost of boosting, on the 100 ms tick: food entering a snake at its mouth, and
// length leaving it as small pellets while it boosts.
//
// Index:
//   tick               EatAndPayBoost
//   mouth test         EatFood
//   boost cost         PayBoost
//   growth index       GrowthIndex
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

namespace {

// The tail-most body point that is not dying, or null.
MybussDari* TailMostLivePoint(MyBuss& s) {
    for (auto& p : s.pts)
        if (!p->dying) return p.get();
    return nullptr;
}

}  // namespace

// =============================================================================================
// [SECTION] tick

void MyBussPutta::EatAndPayBoost() {
    // Older snakes (later in the list) come first and so win a pellet two snakes reach.
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        MyBuss& s = *snakes[i];
        if (s.dead || s.collided) continue;
        EatFood(snakes[i]);
        if (s.accelerating && ctm - s.last_poop_tm > 150) PayBoost(s);
    }
}

// =============================================================================================
// [SECTION] mouth test

void MyBussPutta::EatFood(const std::shared_ptr<MyBuss>& eater) {
    MyBuss& s = *eater;
    // The mouth runs ahead of the head, further at speed and for bigger snakes.
    const double ahead = (0.36 * s.lsz + 31) * s.sp / 4.8;
    const double mx = s.xx + Cos(s.ang) * ahead;
    const double my = s.yy + Sin(s.ang) * ahead;
    const double square = 70 * s.sc13;
    const double reach2 = 1600 * s.sc13;  // radius 40 x sqrt(sc13)
    for (int j = foods_cm1; j >= 0; --j) {
        Mydtem& f = *foods[j];
        if (f.eaten) continue;
        const double dx = f.xx - mx, dy = f.yy - my;
        if (std::abs(dx) > square || std::abs(dy) > square || dx * dx + dy * dy >= reach2) continue;
        f.eaten = true;
        LeaveBatch(f);
        f.eaten_by = eater;
        f.eaten_fr = 0;
        s.fam += fmlts[GrowthIndex(s)] * f.sz * f.sz * 25 / 7845;
        BussPlace(s);
    }
}

// =============================================================================================
// [SECTION] boost cost

void MyBussPutta::PayBoost(MyBuss& s) {
    // When food was last shed while boosting.
    s.last_poop_tm = ctm;
    // The shed pellet is decided before the cost is paid.
    if (s.sct > 2 || s.fam >= 0.14) {
        if (const MybussDari* tail = TailMostLivePoint(s)) {
            const double x = std::trunc(tail->xx), y = std::trunc(tail->yy);
            if (InPlayableDisc(x, y)) {
                const double size = 3 + std::pow(random(), 2.5);
                AddPellet(x, y, size, true, static_cast<int>(std::floor(random() * 9)));
            }
        }
    }
    // The cost, scaled by the growth multiplier of the snake's length.
    s.fam -= 0.16 * fmlts[GrowthIndex(s)];
    // A link is given up; a two-link snake cannot boost.
    if (s.fam <= 0) {
        if (s.sct <= 2) {
            s.fam = 0;
            s.accelerating = false;
        } else {
            s.fam += 0.999999999;
            if (MybussDari* tail = TailMostLivePoint(s)) tail->dying = true;
            --s.sct;
            SizeUpdate(s);
        }
    }
    // The new length, eased into the drawn length.
    BussPlace(s);
}

// =============================================================================================
// [SECTION] growth index

int MyBussPutta::GrowthIndex(const MyBuss& s) const {
    // Lengths are at least 0; past the table's size the last entries stand.
    const double length = std::max(0.0, s.sct + s.fam);
    return std::min(static_cast<int>(length), static_cast<int>(mscps) - 1);
}
