// Snake drawing: every snake near the screen becomes images in the three snake batches of the
// game layer. The body points are smoothed into a curve, discs are placed along it at an even
// spacing, and each disc gets a soft shadow and a shaded body picture; then come the antenna and
// its bulb, the boost glow, the dying pulse, the eyes and the head accessory. Nicknames are drawn
// first, under every body.
//
// Index:
//   table lookups      BodyAngle, AntennaAngle, ShortLength
//   snakes             DrawSnakes: visibility and nicknames, then every snake in view
//   one snake          DrawSnake: spacing and opacities, then DrawBodyAndShadows, DrawAntenna,
//                      DrawBoostGlow, DrawDyingPulse, DrawEyes, DrawAccessory
//   body curve         PlaceBodySegments, PlaceSegment
//   antenna            StepAntennas: the springy chains; DrawAntenna: their links and bulbs
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "MainData/skins/AccessoryTable.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A spacing below this would place a flood of discs; only a record that was never sized has one.
constexpr double kMinSep = 1;

// The remainder of x / m in [0, m).
double PositiveRemainder(double x, double m) {
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

// The floor of a table coordinate. Every one is zero or more (each lookup first checks the range
// it reads), and there the floor is the truncation, which costs no rounding steps.
inline int Floor(double v) { return static_cast<int>(v); }

// How many points ahead a walk over a body asks for the memory of the points it will read.
constexpr int kPointsAhead = 16;

}  // namespace

// =============================================================================================
// [SECTION] table lookups

double MyBussPutta::BodyAngle(double dx, double dy) const {
    // Short vectors are read at 1/8 unit, longer ones at whole units; only long ones cost an atan2.
    if (dx >= -15 && dx < 15 && dy >= -15 && dy < 15)
        return at2lt[(Floor(dy * 8 + 128) << 8) | Floor(dx * 8 + 128)];
    if (dx >= -127 && dx < 127 && dy >= -127 && dy < 127)
        return at2lt[(Floor(dy + 128) << 8) | Floor(dx + 128)];
    return std::atan2(dy, dx);
}

double MyBussPutta::AntennaAngle(double dx, double dy) const {
    // The antenna's links are only a few units long, so it gets finer tiers.
    static constexpr double kTiers[][2] = {{4, 32}, {8, 16}, {16, 8}, {127, 1}};
    for (const auto& [reach, mult] : kTiers) {
        if (dx >= -reach && dx < reach && dy >= -reach && dy < reach)
            return at2lt[(Floor(dy * mult + 128) << 8) | Floor(dx * mult + 128)];
    }
    return std::atan2(dy, dx);
}

double MyBussPutta::ShortLength(double dx, double dy) const {
    const double ax = std::abs(dx), ay = std::abs(dy);
    if (ax < 15 && ay < 15) return dist16t[(Floor(ay * 16) << 8) | Floor(ax * 16)];
    return std::sqrt(dx * dx + dy * dy);
}

// =============================================================================================
// [SECTION] snakes

void MyBussPutta::DrawSnakes() {
    snake_batch->Reset();
    snake_add_batch->Reset();
    accessories_batch->Reset();

    // Which snakes are near enough to draw, and the labels under all of them.
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        MyBuss& s = *snakes[i];
        s.iiv = false;
        for (int k = static_cast<int>(s.pts.size()) - 1; k >= 0; --k) {
            if (k >= kPointsAhead) __builtin_prefetch(s.pts[k - kPointsAhead].get());
            const MybussDari& p = *s.pts[k];
            const double px = p.xx + p.fx, py = p.yy + p.fy;
            if (px >= bpx1 && px <= bpx2 && py >= bpy1 && py <= bpy2) {
                s.iiv = true;
                break;
            }
        }
        const double lx = s.xx, ly = s.yy + 30 + 13 * s.sc;
        if (s.na > 0 && Buss::DummyMultiplayer && lx >= bpx1 - 100 && lx <= bpx2 + 100 && ly >= bpy1 &&
            ly <= bpy2)
            DisplayTexts(s.nick, snake_batch, lx, ly, 16, s.cs, 0.8 * s.na * (1 - s.dead_amt), 1);
    }

    StepAntennas();
    // Older snakes first, so newer ones lie over them.
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        if (snakes[i]->iiv) DrawSnake(*snakes[i]);
    }
}

// =============================================================================================
// [SECTION] one snake

void MyBussPutta::DrawSnake(MyBuss& s) {
    // The 64-pixel body picture spans 29 x sc world units.
    const double b = 29 * s.sc / 64;
    sgp = 0;
    PlaceSegment(s.xx, s.yy, s.ang);

    // The spacing eases only while the snake is drawn.
    if (s.sep < s.wsep) s.sep = std::min(s.wsep, s.sep + 0.003);
    else if (s.sep > s.wsep) s.sep = std::max(s.wsep, s.sep - 0.003);

    const int n = PlaceBodySegments(s);

    // Fading in and out, and how much of the boost glow replaces the shadow.
    const double live = s.alive_amt * (1 - s.dead_amt);
    const double a = live * live;
    double g = 0;
    if (s.tsp > s.fsp) {
        // Equal speeds would divide by zero; the ramp is then full, as its limit is.
        const double ramp = s.msp != s.ssp ? std::clamp((s.tsp - s.ssp) / (s.msp - s.ssp), 0.0, 1.0) : 1.0;
        g = live * ramp;
    }

    DrawBodyAndShadows(s, n, b, a, a * (1 - g));
    if (s.antenna) DrawAntenna(s, a);
    if (s.tsp > s.fsp) DrawBoostGlow(s, n, b, a * g);
    if (s.dead) DrawDyingPulse(s, n, b);
    DrawEyes(s, a);
    if (s.accessory != -1) DrawAccessory(s, a);
}

int MyBussPutta::DiscColour(const MyBuss& s, int j) const {
    const int rbl = std::min(s.rbl, static_cast<int>(s.rbcs.size()));
    return std::clamp(rbl > 0 ? s.rbcs[j % rbl] : s.cv, 0, static_cast<int>(kmc_iis.size()) - 1);
}

void MyBussPutta::DrawBodyAndShadows(const MyBuss& s, int n, double b, double a, double m) {
    // The head's shadows lie under everything; each further shadow goes over the discs three and
    // more places behind it, and a disc near the head gets two shadow quads whose opacities add up
    // to m x 0.4.
    platform::Image& shadow = *ksmc_ii;
    shadow.SetScale(static_cast<float>(b));
    shadow.rotation = 0;
    for (int j = std::min(8, n - 1); j >= 0; --j) {
        const MyBussIllu& g0 = segs[j];
        if (!g0.iiv) continue;
        shadow.x = static_cast<float>(g0.x);
        shadow.y = static_cast<float>(g0.y);
        shadow.alpha = static_cast<float>(m * 0.4 * (1 - j / 9.0));
        snake_batch->AddImage(shadow);
    }
    const float body_scale = static_cast<float>(b);
    const float body_alpha = static_cast<float>(a);
    // Each disc's place in the colour pattern and in the shading, j mod rbl and j mod 12 (see
    // DiscColour), counted down with j rather than divided out.
    const int rbl = std::min(s.rbl, static_cast<int>(s.rbcs.size()));
    const int last_colour = static_cast<int>(kmc_iis.size()) - 1;
    int band = rbl > 0 ? (n - 1) % rbl : 0;
    int shade = (n - 1) % 12;
    for (int j = n - 1; j >= 0; --j) {
        if (j >= 2 && segs[j - 2].iiv) {
            const MyBussIllu& g2 = segs[j - 2];
            shadow.x = static_cast<float>(g2.x);
            shadow.y = static_cast<float>(g2.y);
            shadow.alpha = static_cast<float>(j - 2 < 9 ? m * 0.4 * (j - 2) / 9 : m * 0.4);
            snake_batch->AddImage(shadow);
        }
        const MyBussIllu& gj = segs[j];
        if (gj.iiv) {
            // The shading runs 0..5, 5..0 every 12 discs, independently of the colour pattern.
            const int k = shade >= 6 ? 11 - shade : shade;
            const int colour = std::clamp(rbl > 0 ? s.rbcs[band] : s.cv, 0, last_colour);
            platform::Image& body = *kmc_iis[colour][k];
            body.x = static_cast<float>(gj.x);
            body.y = static_cast<float>(gj.y);
            body.SetScale(body_scale);
            body.rotation = static_cast<float>(gj.ang);
            body.alpha = body_alpha;
            snake_batch->AddImage(body);
        }
        band = band > 0 ? band - 1 : rbl - 1;
        shade = shade > 0 ? shade - 1 : 11;
    }
}

void MyBussPutta::DrawBoostGlow(const MyBuss& s, int n, double b, double strength) {
    // On every third disc. It sets no rotation: each colour's glow keeps the one the dying pulse
    // last gave it.
    for (int j = n - 1; j >= 0; --j) {
        if (j % 3 != 0 || !segs[j].iiv) continue;
        platform::Image& glow = *kmc_add_iis[DiscColour(s, j)];
        glow.x = static_cast<float>(segs[j].x);
        glow.y = static_cast<float>(segs[j].y);
        glow.SetScale(static_cast<float>(b * 1.5));
        glow.alpha = static_cast<float>(strength * (0.5 + 0.5 * Cos(j / 4.0 - s.sfr)));
        snake_add_batch->AddImage(glow);
    }
}

void MyBussPutta::DrawDyingPulse(const MyBuss& s, int n, double b) {
    // Nothing at the moment of death and at the end of the fade, a throb between.
    const double d = s.dead_amt;
    const double f = (0.3 + 0.3 * std::abs(std::sin(5 * kPi * d))) * std::sin(kPi * d);
    platform::Image& glow = *kmc_add_iis[std::clamp(s.cv, 0, static_cast<int>(kmc_iis.size()) - 1)];
    for (int j = n - 1; j >= 0; --j) {
        if (j % 3 != 0 || !segs[j].iiv) continue;
        glow.x = static_cast<float>(segs[j].x);
        glow.y = static_cast<float>(segs[j].y);
        glow.SetScale(static_cast<float>(b));
        glow.rotation = static_cast<float>(segs[j].ang);
        glow.alpha = static_cast<float>(f * (0.6 + 0.4 * std::cos(j / 4.0 - 15 * d)));
        snake_add_batch->AddImage(glow);
    }
}

void MyBussPutta::DrawEyes(const MyBuss& s, double a) {
    // Whites 6 x sc ahead of the head centre and to either side, pupils shifted toward where the
    // snake looks.
    const double sc = s.sc, hx = s.xx, hy = s.yy;
    const double e = s.ehang;
    const double ux = Cos(e), uy = Sin(e);
    const double lx = Cos(e - kPi / 2), ly = Sin(e - kPi / 2);
    const double rx = Cos(e + kPi / 2), ry = Sin(e + kPi / 2);
    platform::Image& eye = *eye_ii;
    eye.rotation = 0;
    const auto put_eye = [&](double x, double y) {
        eye.x = static_cast<float>(x);
        eye.y = static_cast<float>(y);
        snake_batch->AddImage(eye);
    };
    const double ahead = 6 * sc, side = 6 * sc;
    eye.SetScale(static_cast<float>(12 * sc / eye.texture.width));
    eye.color = static_cast<uint32_t>(s.ec);
    eye.alpha = static_cast<float>(0.75 * a);
    put_eye(hx + ux * ahead + lx * (side + 0.5), hy + uy * ahead + ly * (side + 0.5));
    put_eye(hx + ux * ahead + rx * (side + 0.5), hy + uy * ahead + ry * (side + 0.5));
    eye.SetScale(static_cast<float>(7 * sc / eye.texture.width));
    eye.color = static_cast<uint32_t>(s.ppc);
    eye.alpha = static_cast<float>(s.ppa * a);
    const double px = hx + ux * (ahead + 0.5) + s.rex * sc, py = hy + uy * (ahead + 0.5) + s.rey * sc;
    put_eye(px + lx * side, py + ly * side);
    put_eye(px + rx * side, py + ry * side);
}

void MyBussPutta::DrawAccessory(const MyBuss& s, double a) {
    // Its pivot 6 x sc ahead of the head centre, turned with the eyes.
    const skins::AccessoryRow* row = skins::FindAccessory(s.accessory);
    if (!row || row->item >= static_cast<int>(DesignItem_iis.size()) || !DesignItem_iis[row->item]) return;
    const double e = s.ehang, ahead = 6 * s.sc;
    platform::Image& acc = *DesignItem_iis[row->item];
    acc.x = static_cast<float>(s.xx + Cos(e) * ahead);
    acc.y = static_cast<float>(s.yy + Sin(e) * ahead);
    acc.SetScale(static_cast<float>(s.sc * row->scale));
    acc.rotation = static_cast<float>(e);
    acc.alpha = static_cast<float>(a);
    accessories_batch->AddImage(acc);
}

// =============================================================================================
// [SECTION] body curve

void MyBussPutta::PlaceSegment(double x, double y, double ang) {
    if (sgp == sgc) {
        segs.emplace_back();
        ++sgc;
    }
    MyBussIllu& g = segs[sgp++];
    g.x = x;
    g.y = y;
    g.ang = ang;
    g.iiv = x >= bpx1 && x <= bpx2 && y >= bpy1 && y <= bpy2;
}

[[gnu::flatten]] int MyBussPutta::PlaceBodySegments(MyBuss& s) {
    // The chain of points is smoothed into quadratic pieces between the midpoints of its links,
    // with each point as the control point. Each piece is sampled at four parameters that slide
    // with the head's progress L, so the samples, and the discs placed along them, glide instead
    // of jumping when a point is laid. R is how much of the drawn length is left, in links; the
    // last quarter is shortened so the tail ends exactly at the drawn length.
    const double sep = std::max(s.sep, kMinSep);
    const double L = s.chl + s.fchl;
    const double n = 0.25 - PositiveRemainder(L, 0.25);
    double R = s.cfl + 1 - 0.25 * std::ceil(L / 0.25);

    double vx = s.xx, vy = s.yy;  // the last vertex
    double qx = vx, qy = vy;      // the previous point
    double ax = vx, ay = vy;      // the previous midpoint
    double c = 0;                 // distance carried toward the next disc
    double ex = -Cos(s.ang), ey = -Sin(s.ang);  // the last edge
    bool ended = false;

    // The curve from a point on lies within the bounds of the last vertex, the previous midpoint
    // and point, and the points from there to the tail. Once those bounds miss the body view box
    // (with a unit to spare for rounding), no further segment can be seen; the drawing still
    // reads the two after the last one it shows (their shadows belong to it), so the curve runs
    // on until those two are placed. The points' part of the bounds grows toward the head: from
    // the first point whose bounds meet the box on (`meets`), the test can no longer stop the
    // curve, and the bounds are only gathered up to there.
    const int count = static_cast<int>(s.pts.size());
    if (tail_bounds.size() < static_cast<size_t>(count)) tail_bounds.resize(count);
    const auto misses = [this](double x1, double y1, double x2, double y2) {
        return x2 < bpx1 - 1 || x1 > bpx2 + 1 || y2 < bpy1 - 1 || y1 > bpy2 + 1;
    };
    int meets = count;
    TailBounds t{};
    for (int k = 0; k < count; ++k) {
        if (k + kPointsAhead < count) __builtin_prefetch(s.pts[k + kPointsAhead].get());
        const MybussDari& p = *s.pts[k];
        const double px = p.xx + p.fx, py = p.yy + p.fy;
        t = k == 0 ? TailBounds{px, py, px, py}
                   : TailBounds{std::min(t.x1, px), std::min(t.y1, py), std::max(t.x2, px), std::max(t.y2, py)};
        tail_bounds[k] = t;
        if (!misses(t.x1, t.y1, t.x2, t.y2)) {
            meets = k;
            break;
        }
    }
    int stop_at = -1;  // the segment count to stop at, once known

    // The four sample parameters' weights, the same for every piece.
    double w0[4], w1[4], w2[4];
    for (int step = 0; step < 4; ++step) {
        const double t = n + 0.25 * step, u = 1 - t;
        w0[step] = u * u;
        w1[step] = 2 * t * u;
        w2[step] = t * t;
    }

    for (int k = count - 1; k >= 0 && R > -0.25; --k) {
        if (stop_at < 0 && k < meets) {
            const TailBounds& t = tail_bounds[k];
            const double x1 = std::min({t.x1, vx, qx, ax}), x2 = std::max({t.x2, vx, qx, ax});
            const double y1 = std::min({t.y1, vy, qy, ay}), y2 = std::max({t.y2, vy, qy, ay});
            if (misses(x1, y1, x2, y2)) stop_at = sgp + 2;
        }
        const MybussDari& p = *s.pts[k];
        const double px = p.xx + p.fx, py = p.yy + p.fy;
        const double mx = (qx + px) / 2, my = (qy + py) / 2;
        for (int step = 0; step < 4; ++step) {
            double wx = w0[step] * ax + w1[step] * qx + w2[step] * mx;
            double wy = w0[step] * ay + w1[step] * qy + w2[step] * my;
            if (R < 0) {
                wx += (wx - vx) * R / 0.25;
                wy += (wy - vy) * R / 0.25;
            }
            const double dx = wx - vx, dy = wy - vy;
            const double d = ShortLength(dx, dy);
            if (c + d < sep) {
                c += d;
            } else {
                const double ang = BodyAngle(dx, dy);
                double last = 0;
                for (double dist = sep - c; dist <= d; dist += sep) {
                    PlaceSegment(vx + dx * dist / d, vy + dy * dist / d, ang);
                    if (sgp == stop_at) return sgp;
                    last = dist;
                }
                c = d - last;
            }
            ex = dx;
            ey = dy;
            vx = wx;
            vy = wy;
            if (R < 1) {
                R -= 0.25;
                if (R <= -0.25) {
                    ended = true;
                    break;
                }
            }
        }
        if (!ended && R >= 1) R -= 1;
        qx = px;
        qy = py;
        ax = mx;
        ay = my;
    }

    // The tail tip.
    PlaceSegment(vx, vy, BodyAngle(ex, ey));
    return sgp;
}

// =============================================================================================
// [SECTION] antenna

namespace {

// A chain of two nodes or more, with a velocity for each.
bool AntennaWhole(const MyBuss& s) {
    const size_t nodes = s.atx.size();
    return nodes >= 2 && s.aty.size() == nodes && s.atvx.size() == nodes && s.atvy.size() == nodes;
}

}  // namespace

bool MyBussPutta::AntennaBaseInView(const MyBuss& s, double* bx, double* by) const {
    // The base sits 8 x sc behind the head centre. Out of its view box the chain is not run, and
    // it is laid out afresh when it comes back.
    *bx = s.xx - Cos(s.ang) * 8 * s.sc;
    *by = s.yy - Sin(s.ang) * 8 * s.sc;
    return *bx >= apx1 && *bx <= apx2 && *by >= apy1 && *by <= apy2;
}

[[gnu::flatten]] void MyBussPutta::StepAntennas() {
    // The chains that run, each with its base in place, laid out afresh as it comes back into
    // view or streaming in the wind of the skin chooser; and every node's jitter, drawn in the
    // order the snakes are drawn.
    antenna_steps.clear();
    antenna_jitter_at.clear();
    antenna_jitter.clear();
    int longest = 0;
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        MyBuss& s = *snakes[i];
        if (!s.iiv || !s.antenna || !AntennaWhole(s)) continue;
        double bx, by;
        if (!AntennaBaseInView(s, &bx, &by)) {
            s.antenna_shown = false;
            continue;
        }
        const int last = static_cast<int>(s.atx.size()) - 1;
        const double sc = s.sc;
        std::vector<double>&ax = s.atx, &ay = s.aty, &vx = s.atvx, &vy = s.atvy;
        ax[0] = bx;
        ay[0] = by;
        if (choosing_skin) {
            for (int j = 1; j <= last; ++j) {
                vx[j] -= 0.3;
                vy[j] += std::cos(fr / 23 - 7.0 * j / last) * 0.14;
            }
        } else if (!s.antenna_shown) {
            s.antenna_shown = true;
            for (int j = 1; j <= last; ++j) {
                ax[j] = ax[0] - Cos(s.ang) * 4 * j * sc;
                ay[j] = ay[0] - Sin(s.ang) * 4 * j * sc;
            }
        }
        antenna_steps.push_back(&s);
        antenna_jitter_at.push_back(static_cast<int>(antenna_jitter.size()));
        for (int j = 1; j <= last; ++j) {
            antenna_jitter.push_back(random());
            antenna_jitter.push_back(random());
        }
        longest = std::max(longest, last);
    }

    // Each node springs toward a point one link from its (jittered) neighbour and is never
    // further than one link from it. Node j of every chain is stepped before node j + 1 of any:
    // a chain's nodes wait on each other's table lookups, and the chains side by side keep the
    // lookups of several going at once.
    const int chains = static_cast<int>(antenna_steps.size());
    for (int j = 1; j <= longest; ++j) {
        for (int k = 0; k < chains; ++k) {
            MyBuss& s = *antenna_steps[k];
            const int last = static_cast<int>(s.atx.size()) - 1;
            if (j > last) continue;
            const double sc = s.sc, link = 4 * sc;
            std::vector<double>&ax = s.atx, &ay = s.aty, &vx = s.atvx, &vy = s.atvy;
            const double* jitter = &antenna_jitter[antenna_jitter_at[k] + 2 * (j - 1)];
            const double jx = ax[j - 1] + (2 * jitter[0] - 1);
            const double jy = ay[j - 1] + (2 * jitter[1] - 1);
            const int t = AngleIndex(AntennaAngle(ax[j] - jx, ay[j] - jy));
            vx[j] += (jx + angx4[t] * sc - ax[j]) * 0.1;
            vy[j] += (jy + angy4[t] * sc - ay[j]) * 0.1;
            ax[j] += vx[j];
            ay[j] += vy[j];
            vx[j] *= 0.88;
            vy[j] *= 0.88;
            const double dx = ax[j] - ax[j - 1], dy = ay[j] - ay[j - 1];
            if (ShortLength(dx, dy) > link) {
                const int r = AngleIndex(AntennaAngle(dx, dy));
                ax[j] = ax[j - 1] + angx4[r] * sc;
                ay[j] = ay[j - 1] + angy4[r] * sc;
            }
        }
    }
}

[[gnu::flatten]] void MyBussPutta::DrawAntenna(MyBuss& s, double a) {
    double bx, by;
    if (!AntennaWhole(s) || !AntennaBaseInView(s, &bx, &by)) return;  // its chain did not run
    const int last = static_cast<int>(s.atx.size()) - 1;
    const double sc = s.sc;
    const std::vector<double>&ax = s.atx, &ay = s.aty;

    // Links from the tip back to the base; nodes closer than a unit to the last drawn one are
    // skipped.
    const float alpha = static_cast<float>(a * s.blba);
    if (antenna_width > 0) {
        platform::Image& seg = *antenna_segment_ii;
        seg.color = static_cast<uint32_t>(s.atc2);
        seg.alpha = alpha;
        seg.scaleY = static_cast<float>(0.3 * sc);
        double px = ax[last], py = ay[last];
        for (int j = last - 1; j >= 0; --j) {
            const double dx = px - ax[j], dy = py - ay[j];
            if (std::abs(dx) + std::abs(dy) < 1) continue;
            seg.x = static_cast<float>(ax[j]);
            seg.y = static_cast<float>(ay[j]);
            seg.rotation = static_cast<float>(AntennaAngle(dx, dy));
            seg.scaleX = static_cast<float>(ShortLength(dx, dy) / antenna_width);
            snake_batch->AddImage(seg);
            px = ax[j];
            py = ay[j];
        }
    }

    // The bulb at the tip, easing round to follow the last link.
    if (!s.bulb) return;
    platform::Image& bulb = *s.bulb;
    bulb.alpha = alpha;
    if (s.abrot) {
        const double target = AntennaAngle(ax[last] - ax[last - 1], ay[last] - ay[last - 1]);
        double delta = std::fmod(target - s.atba, kTwoPi);
        if (delta > kPi) delta -= kTwoPi;
        else if (delta <= -kPi) delta += kTwoPi;
        s.atba = std::fmod(s.atba + 0.15 * delta, kTwoPi);
        bulb.rotation = static_cast<float>(s.atba);
    } else {
        bulb.rotation = 0;
    }
    bulb.SetScale(static_cast<float>(s.bsc * sc));
    bulb.x = static_cast<float>(ax[last]);
    bulb.y = static_cast<float>(ay[last]);
    snake_batch->AddImage(bulb);
}
