// Snake motion: the step that turns, moves and lays the body of one snake per frame, and the
// visual offsets that hide every discrete jump of it.
//
// Index:
//   angles             ReduceAngle, NormaliseAngle
//   StepSnake          the motion step, in its order: EaseShownSpeedAndLength,
//                      TurnTowardWantedHeading, TurnHeadDrawing, MoveHead, AgeBody, TurnPupils,
//                      the chain phase, CombineOutlineBox, Fade
//   point step         LayPoint: growth or shedding, the new point, contraction
//   body ageing        AgeBody: dying points, displacement entries, the outline's chunk boxes
//   outline box        UpdateOutlineBox, SizeOutlineChunks, CombineOutlineBox
#include <algorithm>
#include <cmath>
#include <limits>

#include "MainData/MyBussPutta.h"

namespace {

// Moves v toward target by at most step, without passing it.
double Approach(double v, double target, double step) {
    if (v < target) return std::min(target, v + step);
    if (v > target) return std::max(target, v - step);
    return v;
}

// How many points ahead a walk over a body asks for the memory of the points it will read.
constexpr int kPointsAhead = 32;

}  // namespace

// =============================================================================================
// [SECTION] angles

double MyBussPutta::ReduceAngle(double a) {
    a = std::fmod(a, 2 * M_PI);
    if (a < 0) a += 2 * M_PI;
    if (a > M_PI) a -= 2 * M_PI;
    return a;
}

double MyBussPutta::NormaliseAngle(double a) {
    if (a < 0 || a >= 2 * M_PI) a = std::fmod(a, 2 * M_PI);
    if (a < 0) a += 2 * M_PI;
    return a;
}

// =============================================================================================
// [SECTION] StepSnake

void MyBussPutta::StepSnake(int index) {
    MyBuss& s = *snakes[index];
    // What this frame allows: the turn budget and the distance.
    const double turn = mamu * vfr * s.scang * s.spang;
    const double distance = std::min(s.sp * vfr / 4, static_cast<double>(s.msl));

    EaseShownSpeedAndLength(s);
    TurnTowardWantedHeading(s, turn);
    TurnHeadDrawing(s);
    if (!s.dead) MoveHead(s, distance);
    AgeBody(s);
    TurnPupils(s);
    EaseAdvance(s.fchls, s.fpos, s.ftg, s.fchl, vfrb);  // the chain phase toward its target
    CombineOutlineBox(s);  // AgeBody made the chunk boxes
    Fade(index);
}

void MyBussPutta::EaseShownSpeedAndLength(MyBuss& s) {
    // A snake out of view skips the easing.
    if (s.dead) return;
    if (s.iiv) {
        s.tsp = Approach(s.tsp, s.sp, 0.3 * vfr);
        if (s.tsp > s.fsp) s.sfr += (s.tsp - s.fsp) * 0.021 * vfr;
        EaseAdvance(s.fls, s.flpos, s.fltg, s.fl, vfrb);
        s.cfl = s.tl + s.fl;
    } else {
        s.cfl = s.tl;
    }
}

void MyBussPutta::TurnTowardWantedHeading(MyBuss& s, double turn) {
    // Dead snakes turn too. An overshoot snaps onto the wanted heading.
    if (s.dir == 1) {
        s.ang = NormaliseAngle(s.ang - turn);
        if (ReduceAngle(s.wang - s.ang) > 0) {
            s.ang = s.wang;
            s.dir = 0;
        }
    } else if (s.dir == 2) {
        s.ang = NormaliseAngle(s.ang + turn);
        if (ReduceAngle(s.wang - s.ang) < 0) {
            s.ang = s.wang;
            s.dir = 0;
        }
    } else {
        s.ang = s.wang;
    }
}

void MyBussPutta::TurnHeadDrawing(MyBuss& s) {
    // From the newest point to the head, blending in the newest link's entry direction right
    // after a point was laid so the head does not snap.
    if (s.ehl < 1) s.ehl = std::min(1.0, s.ehl + 0.03 * vfr);
    if (!s.pts.empty()) {
        const MybussDari& n = *s.pts.back();
        s.wehang = std::atan2(s.yy - (n.yy + n.fy) + n.eby * (1 - s.ehl),
                              s.xx - (n.xx + n.fx) + n.ebx * (1 - s.ehl));
    }
    if (!s.dead && s.ehang != s.wehang) {
        const double d = ReduceAngle(s.wehang - s.ehang);
        if (d < 0) s.edir = 1;
        else if (d > 0) s.edir = 2;
    }
    if (s.edir == 1) {
        s.ehang = NormaliseAngle(s.ehang - 0.1 * vfr);
        if (ReduceAngle(s.wehang - s.ehang) > 0) {
            s.ehang = s.wehang;
            s.edir = 0;
        }
    } else if (s.edir == 2) {
        s.ehang = NormaliseAngle(s.ehang + 0.1 * vfr);
        if (ReduceAngle(s.wehang - s.ehang) < 0) {
            s.ehang = s.wehang;
            s.edir = 0;
        }
    }
}

void MyBussPutta::MoveHead(MyBuss& s, double distance) {
    // Movement, the deaths of a game, then the point step. A dead snake stays where it died and
    // lays no points.
    s.xx += Cos(s.ang) * distance;
    s.yy += Sin(s.ang) * distance;
    s.chl += distance / s.msl;
    const bool died = single_player && HeadHitsAndEdge(s);
    if (!died) LayPoint(s);
}

void MyBussPutta::TurnPupils(MyBuss& s) {
    // Toward the look angle.
    const double tx = s.pma * Cos(s.eang), ty = s.pma * Sin(s.eang);
    s.rex = Approach(s.rex, tx, vfr / 6);
    s.rey = Approach(s.rey, ty, vfr / 6);
}

void MyBussPutta::Fade(int index) {
    // A dead snake leaves the world once faded; pellets still flying to it keep its record.
    MyBuss& s = *snakes[index];
    if (s.dead) {
        s.dead_amt += 0.02 * vfr;
        // Summed tick fractions may land a rounding error short of 1 on the last tick.
        if (s.dead_amt >= 1 - 1e-9) {
            s.target_food.reset();
            ReleasePoints(s.pts);
            RetireSnake(std::move(snakes[index]));
            snakes.erase(snakes.begin() + index);
        }
    } else if (s.alive_amt < 1) {
        s.alive_amt = std::min(1.0, s.alive_amt + 0.015 * vfr);
    }
}

// =============================================================================================
// [SECTION] point step

void MyBussPutta::LayPoint(MyBuss& s) {
    if (s.pts.empty()) return;
    const MybussDari& newest = *s.pts.back();
    const double dx = s.xx - newest.xx, dy = s.yy - newest.yy;
    if (std::sqrt(dx * dx + dy * dy) < msl) return;

    // Growth, or the tail gives up a point so the length stays.
    const bool grew = s.fam >= 1;
    if (grew) {
        s.fam -= 1;
        s.sct += 1;
    } else {
        for (auto& p : s.pts) {
            if (!p->dying) {
                p->dying = true;
                break;
            }
        }
    }

    // The new point, under the head.
    std::unique_ptr<MybussDari> p = TakePoint();
    p->eiu = 0;
    p->xx = s.xx;
    p->yy = s.yy;
    p->fx = p->fy = 0;
    p->da = 0;
    p->dying = false;
    p->ebx = dx;
    p->eby = dy;
    p->pid = s.cpid++;
    s.pts.push_back(std::move(p));

    // Contraction: each older point moves part of the way toward its already-moved neighbour on
    // the head side, so the body tightens behind bends. Seen snakes keep the move as a
    // displacement that fades, so the point glides instead of jumping.
    const int k = static_cast<int>(s.pts.size()) - 3;
    if (k >= 1) {
        const MybussDari* r = s.pts[k].get();
        int n = 1;
        for (int j = k - 1; j >= 0; --j, ++n) {
            MybussDari& q = *s.pts[j];
            const double w = n <= 4 ? cst * n / 4 : cst;
            const double ox = q.xx, oy = q.yy;
            q.xx += (r->xx - q.xx) * w;
            q.yy += (r->yy - q.yy) * w;
            if (s.iiv) {
                const double mx = ox - q.xx, my = oy - q.yy;
                q.fx += mx;
                q.fy += my;
                if (q.eiu == static_cast<int>(q.exs.size())) {
                    q.exs.push_back(mx);
                    q.eys.push_back(my);
                    q.efs.push_back(0);
                } else {
                    q.exs[q.eiu] = mx;
                    q.eys[q.eiu] = my;
                    q.efs[q.eiu] = 0;
                }
                ++q.eiu;
            }
            r = &q;
        }
    }

    // The new length's size and spacing; growth eases into the drawn length.
    SizeUpdate(s);
    if (grew) BussPlace(s);

    // The drawn chain phase carries on one link further instead of jumping back to 0.
    const double c = s.chl;
    s.chl = 0;
    if (s.iiv) EaseInject(s.fchls, rfas, s.fpos, s.ftg, s.fchl, 1 - c);

    // The head blends in the new link's entry direction from nothing.
    s.ehl = 0;
}

// =============================================================================================
// [SECTION] body ageing

void MyBussPutta::AgeBody(MyBuss& s) {
    // Dying points fade for about 667 ticks, then go back to the pool. They are the run from
    // the tail (index 0) up: a point is only ever retired after those nearer the tail.
    int dying = 0;
    while (dying < static_cast<int>(s.pts.size()) && s.pts[dying]->dying) ++dying;
    for (int i = dying - 1; i >= 0; --i) {
        MybussDari& p = *s.pts[i];
        p.da += 0.0015 * vfr;
        if (p.da > 1) {
            std::unique_ptr<MybussDari> gone = std::move(s.pts[i]);
            s.pts.erase(s.pts.begin() + i);
            gone->dying = false;
            points_dp.add(std::move(gone));
        }
    }

    // Displacements fade from full to nothing over hfc double-rate ticks. The points and their
    // entry lists lie all over the heap: the loop asks for them some points ahead of their turn.
    // As it reads every point, it also makes the box of each chunk of live points for the outline
    // box (see UpdateOutlineBox), from the last chunk down.
    const int step = vfrb2;
    const double* weights = hfas.data();
    const int count = static_cast<int>(s.pts.size());
    constexpr int kChunk = MyBuss::kOutlineChunk;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    SizeOutlineChunks(s);
    MyBuss::OutlineChunk box{kInf, kInf, -kInf, -kInf};
    for (int i = count - 1; i >= 0; --i) {
        if (i >= kPointsAhead) {
            const MybussDari* ahead = s.pts[i - kPointsAhead].get();
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 64);
        }
        if (i >= kPointsAhead / 2) {
            const MybussDari& near = *s.pts[i - kPointsAhead / 2];
            if (near.eiu > 0) {
                __builtin_prefetch(near.exs.data());
                __builtin_prefetch(near.eys.data());
                __builtin_prefetch(near.efs.data());
            }
        }
        MybussDari& p = *s.pts[i];
        if (!p.dying) {
            box.x1 = std::min(box.x1, p.xx);
            box.x2 = std::max(box.x2, p.xx);
            box.y1 = std::min(box.y1, p.yy);
            box.y2 = std::max(box.y2, p.yy);
        }
        if (i % kChunk == 0) {
            s.obcs[i / kChunk] = box;
            box = {kInf, kInf, -kInf, -kInf};
        }
        if (p.eiu == 0) continue;
        double* exs = p.exs.data();
        double* eys = p.eys.data();
        int* efs = p.efs.data();
        int live = p.eiu;
        double sx = 0, sy = 0;
        for (int e = live - 1; e >= 0; --e) {
            efs[e] += step;
            if (efs[e] >= hfc) {
                const int last = live - 1;
                exs[e] = exs[last];
                eys[e] = eys[last];
                efs[e] = efs[last];
                --live;
            } else {
                sx += exs[e] * weights[efs[e]];
                sy += eys[e] * weights[efs[e]];
            }
        }
        p.eiu = live;
        p.fx = sx;
        p.fy = sy;
    }
}

// =============================================================================================
// [SECTION] outline box

void MyBussPutta::UpdateOutlineBox(MyBuss& s) {
    // The box of each chunk of live points first, then the whole outline's from those.
    constexpr int kChunk = MyBuss::kOutlineChunk;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const int n = static_cast<int>(s.pts.size());
    const int chunks = SizeOutlineChunks(s);
    for (int c = 0; c < chunks; ++c) {
        MyBuss::OutlineChunk b{kInf, kInf, -kInf, -kInf};
        const int end = std::min(n, (c + 1) * kChunk);
        for (int k = c * kChunk; k < end; ++k) {
            const MybussDari& p = *s.pts[k];
            if (p.dying) continue;
            b.x1 = std::min(b.x1, p.xx);
            b.x2 = std::max(b.x2, p.xx);
            b.y1 = std::min(b.y1, p.yy);
            b.y2 = std::max(b.y2, p.yy);
        }
        s.obcs[c] = b;
    }
    CombineOutlineBox(s);
}

namespace {

int OutlineChunkCount(const MyBuss& s) {
    return (static_cast<int>(s.pts.size()) + MyBuss::kOutlineChunk - 1) / MyBuss::kOutlineChunk;
}

}  // namespace

int MyBussPutta::SizeOutlineChunks(MyBuss& s) {
    const int chunks = OutlineChunkCount(s);
    if (static_cast<int>(s.obcs.size()) < chunks) s.obcs.resize(chunks);  // only as the snake grows
    return chunks;
}

void MyBussPutta::CombineOutlineBox(MyBuss& s) {
    // The tip, the head and the boxes of the chunks of live points (made before, for as many).
    const int n = static_cast<int>(s.pts.size());
    const int chunks = OutlineChunkCount(s);
    double x1 = std::min(s.xx, s.ltipx), x2 = std::max(s.xx, s.ltipx);
    double y1 = std::min(s.yy, s.ltipy), y2 = std::max(s.yy, s.ltipy);
    for (int c = 0; c < chunks; ++c) {
        const MyBuss::OutlineChunk& b = s.obcs[c];
        x1 = std::min(x1, b.x1);
        x2 = std::max(x2, b.x2);
        y1 = std::min(y1, b.y1);
        y2 = std::max(y2, b.y2);
    }
    s.obcn = n;
    s.obx1 = x1;
    s.oby1 = y1;
    s.obx2 = x2;
    s.oby2 = y2;
}
