// Whole-state checks of the world, run after every frame by tests and by builds made with the
// NOODLE_VALIDATE_WORLD setting. Each check names the rule it guards.
//
// Index:
//   ValidateWorld      the checks below, in order; the first broken rule is the answer
//   food               ValidateFood: slots, pellets, batches and their counts
//   snakes             ValidateSnakes: lengths, bodies, numbers
//   id map             ValidateIdMap: os against the living snakes
//   report             BrokenWorldReport: the line a checked run stops with
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "MainData/MyBussPutta.h"

namespace {

bool AllFinite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

std::string Snake(const MyBuss& s) { return "snake " + std::to_string(s.id); }

// A snake's body points: present, numbers, whole displacement lists, the dying ones only at the
// tail end. `live` counts the points that are not dying.
std::string CheckBody(const MyBuss& s, int& live) {
    bool tail_run = true;  // dying points run from index 0 up
    for (const auto& pp : s.pts) {
        if (!pp) return Snake(s) + " has an empty body slot";
        const MybussDari& p = *pp;
        if (!AllFinite({p.xx, p.yy, p.fx, p.fy, p.da}))
            return Snake(s) + " has a body point that is not a number";
        if (p.eiu < 0 || p.eiu > static_cast<int>(p.exs.size()) || p.exs.size() != p.eys.size() ||
            p.exs.size() != p.efs.size())
            return Snake(s) + " has a body point with broken displacement lists";
        if (p.dying) {
            if (!tail_run) return Snake(s) + " has a dying point between live ones";
        } else {
            tail_run = false;
            ++live;
        }
    }
    return "";
}

}  // namespace

std::string MyBussPutta::ValidateWorld() const {
    std::string broken = ValidateFood();
    if (broken.empty()) broken = ValidateSnakes();
    if (broken.empty()) broken = ValidateIdMap();
    return broken;
}

// =============================================================================================
// [SECTION] food

std::string MyBussPutta::ValidateFood() const {
    if (foods_cm1 < -1 || foods_cm1 >= static_cast<int>(foods.size()))
        return "foods_cm1 outside the food list";
    for (int i = 0; i < static_cast<int>(foods.size()); ++i) {
        if (i <= foods_cm1 && !foods[i]) return "empty slot " + std::to_string(i) + " below foods_cm1";
        if (i > foods_cm1 && foods[i]) return "pellet in slot " + std::to_string(i) + " above foods_cm1";
    }

    std::set<const MyBusstems*> batches;
    for (const auto& b : food_batches) batches.insert(b.get());
    std::set<const Mydtem*> seen;
    std::map<const MyBusstems*, int> held;
    for (int i = 0; i <= foods_cm1; ++i) {
        const Mydtem& p = *foods[i];
        const std::string where = "pellet in slot " + std::to_string(i);
        if (!seen.insert(&p).second) return where + " is also in another slot";
        if (!AllFinite({p.xx, p.yy, p.rx, p.ry, p.sz, p.fr, p.rad, p.lrrad, p.eaten_fr}))
            return where + " has a position, size or progress that is not a number";
        if (p.cv < 0 || p.cv >= kPaletteSize) return where + " has a colour outside the palette";
        if (!p.food_batch) continue;
        if (!batches.count(p.food_batch)) return where + " is held by a batch that is not in food_batches";
        if (p.eaten) return where + " is eaten but still held by a batch";
        if (p.fr != 1) return where + " is held by a batch before it has grown in";
        if (!p.food_batch->used) return where + " is held by a free batch";
        if (p.food_batch->sx != p.sx || p.food_batch->sy != p.sy)
            return where + " is held by the batch of another cell";
        ++held[p.food_batch];
    }
    for (const auto& b : food_batches) {
        const auto it = held.find(b.get());
        const int n = it == held.end() ? 0 : it->second;
        if (b->count != n)
            return "food batch of cell (" + std::to_string(b->sx) + ", " + std::to_string(b->sy) +
                   ") counts " + std::to_string(b->count) + " pellets but holds " + std::to_string(n);
    }
    return "";
}

// =============================================================================================
// [SECTION] snakes

std::string MyBussPutta::ValidateSnakes() const {
    std::set<const MyBuss*> in_world;
    for (const auto& sp : snakes) {
        if (!sp) return "an empty entry in snakes";
        const MyBuss& s = *sp;
        if (!in_world.insert(&s).second) return Snake(s) + " is in snakes twice";
        if (!AllFinite({s.xx, s.yy, s.ang, s.wang, s.eang, s.ehang, s.wehang, s.sp, s.tsp, s.sc, s.sc13,
                        s.lsz, s.scang, s.spang, s.fam, s.tl, s.fl, s.cfl, s.chl, s.fchl, s.rex, s.rey,
                        s.ltipx, s.ltipy, s.sfr, s.wsep, s.sep, s.dead_amt, s.alive_amt}))
            return Snake(s) + " has a position, angle, length or speed that is not a number";
        int live = 0;
        if (std::string broken = CheckBody(s, live); !broken.empty()) return broken;
        if (live != s.sct)
            return Snake(s) + " counts " + std::to_string(s.sct) + " links but has " + std::to_string(live) +
                   " live points";
        if (!s.dead && s.sct < 2) return Snake(s) + " is alive with fewer than 2 links";
        // In a game the head-against-body test trusts the outline box: nothing may lie outside it.
        if (single_player && !s.dead) {
            auto outside = [&](double x, double y) {
                return x < s.obx1 || x > s.obx2 || y < s.oby1 || y > s.oby2;
            };
            bool out = outside(s.xx, s.yy) || outside(s.ltipx, s.ltipy);
            for (const auto& p : s.pts) out = out || (!p->dying && outside(p->xx, p->yy));
            if (out) return Snake(s) + " has a tip, head or live point outside its outline box";
        }
    }
    if (snake && !snake->dead && !in_world.count(snake.get()))
        return "the living player's snake is not in snakes";
    return "";
}

// =============================================================================================
// [SECTION] id map

// Runs after ValidateSnakes has found every entry of snakes present and listed once.
std::string MyBussPutta::ValidateIdMap() const {
    std::set<const MyBuss*> in_world;
    for (const auto& sp : snakes) in_world.insert(sp.get());
    for (const auto& [key, s] : os) {
        if (!s || !in_world.count(s)) return "os entry " + key + " is not a snake in the world";
        if (s->dead) return "os entry " + key + " is a dead snake";
        if (key != "s" + std::to_string(s->id)) return "os entry " + key + " names " + Snake(*s);
    }
    for (const auto& sp : snakes) {
        if (sp->dead) continue;
        const auto it = os.find("s" + std::to_string(sp->id));
        if (it == os.end() || it->second != sp.get()) return Snake(*sp) + " is alive but not in os";
    }
    return "";
}

// =============================================================================================
// [SECTION] report

std::string MyBussPutta::BrokenWorldReport(long frame) const {
    const std::string broken = ValidateWorld();
    if (broken.empty()) return "";
    return "frame " + std::to_string(frame) + " left the world broken: " + broken;
}
