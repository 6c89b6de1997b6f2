// Death, game over and restart.
//
// Index:
//   head against body  HeadHitsAndEdge (with the edge of the playable disc), KillSnake
//   spilling           SpillBody
//   game over          GameOver, RunGameOverReturn
//   restart            RestartBussGame, DisplayIngame
#include <algorithm>
#include <cmath>
#include <string>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "MobileData/AdService.h"

namespace {

// Crossings are computed from products of world coordinates; a crossing that lies exactly on an
// axis-parallel sweep may come out a rounding error outside it. This tolerance (far below any
// distance that matters in the world) keeps such a crossing a hit.
constexpr double kCrossingSlack = 1e-6;

bool Between(double v, double a, double b) {
    return v >= std::min(a, b) - kCrossingSlack && v <= std::max(a, b) + kCrossingSlack;
}

// Whether the segment t1-t3 (the sweep of a head tip) crosses the segment l-v (a link of a body).
bool Crosses(double t1x, double t1y, double t3x, double t3y, double lx, double ly, double vx, double vy) {
    // The crossing must lie within both segments' ranges on each axis, as Between widens them: if
    // those ranges do not overlap, no crossing can pass, and the sums below need not be made.
    const auto apart = [](double a, double b, double c, double d) {
        return std::max(a, b) + kCrossingSlack < std::min(c, d) - kCrossingSlack ||
               std::max(c, d) + kCrossingSlack < std::min(a, b) - kCrossingSlack;
    };
    if (apart(t1x, t3x, lx, vx) || apart(t1y, t3y, ly, vy)) return false;
    const double a1 = t1y - t3y, b1 = t3x - t1x, c1 = a1 * t3x + b1 * t3y;
    const double a2 = vy - ly, b2 = lx - vx, c2 = a2 * lx + b2 * ly;
    const double det = a1 * b2 - a2 * b1;
    if (det == 0) return false;  // parallel
    const double x = (b2 * c1 - b1 * c2) / det;
    const double y = (a1 * c2 - a2 * c1) / det;
    return Between(x, t1x, t3x) && Between(y, t1y, t3y) && Between(x, lx, vx) && Between(y, ly, vy);
}

// Whether no point inside box b can be near (x, y) as the head test measures it: the distance on
// one axis, rounded as the test rounds it, is reach or more. Rounding is monotonic, so a point
// beyond an edge of the box is at least as far as that edge.
bool OutOfReach(const MyBuss::OutlineChunk& b, double x, double y, double reach) {
    return b.x1 - x >= reach || x - b.x2 >= reach || b.y1 - y >= reach || y - b.y2 >= reach;
}

}  // namespace

// =============================================================================================
// [SECTION] head against body

bool MyBussPutta::HeadHitsAndEdge(MyBuss& s) {
    // The tip of the head sweeps from where it was after the last step to where it is now.
    const double ux = Cos(s.ang), uy = Sin(s.ang);
    const double t2x = s.xx + ux * s.sc * 29 / 2, t2y = s.yy + uy * s.sc * 29 / 2;
    double t1x = s.ltipx, t1y = s.ltipy;
    if (!s.hlt) {
        t1x = t2x + 0.01;
        t1y = t2y + 0.01;
        s.hlt = true;
    }
    s.ltipx = t2x;
    s.ltipy = t2y;

    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        const MyBuss& o = *snakes[i];
        if (&o == &s || o.collided || o.dead) continue;
        const double reach = 4.444 * (s.sc + o.sc) * 29 / 2;
        // No vertex of a snake whose bounds lie out of reach can pass the prefilter below.
        if (t2x <= o.obx1 - reach || t2x >= o.obx2 + reach || t2y <= o.oby1 - reach || t2y >= o.oby2 + reach)
            continue;
        // The sweep reaches half of the other snake's width further ahead.
        const double t3x = t2x + ux * o.sc * 29 / 2, t3y = t2y + uy * o.sc * 29 / 2;

        // The other snake's outline: its tip, its head, then its live points from the newest.
        double lx = o.ltipx, ly = o.ltipy;
        auto hits = [&](double vx, double vy) {
            const bool near = std::max(std::abs(vx - t2x), std::abs(vy - t2y)) < reach;
            const bool hit = near && Crosses(t1x, t1y, t3x, t3y, lx, ly, vx, vy);
            lx = vx;
            ly = vy;
            return hit;
        };
        // A chunk of points whose box keeps every one of them out of the near test above only
        // moves the previous vertex on to its last point. Dying points run from index 0 up, so a
        // skipped chunk that starts with one is where the walk would end.
        bool hit = hits(o.xx, o.yy);
        const int n = static_cast<int>(o.pts.size());
        const bool chunked = o.obcn == n;
        for (int j = n - 1; j >= 0 && !hit;) {
            const int first = j - j % MyBuss::kOutlineChunk;
            if (chunked && OutOfReach(o.obcs[j / MyBuss::kOutlineChunk], t2x, t2y, reach)) {
                const MybussDari& p = *o.pts[first];
                if (p.dying) break;
                lx = p.xx;
                ly = p.yy;
                j = first - 1;
                continue;
            }
            bool ended = false;
            for (; j >= first && !hit; --j) {
                const MybussDari& p = *o.pts[j];
                if (p.dying) {
                    ended = true;
                    break;
                }
                hit = hits(p.xx, p.yy);
            }
            if (ended) break;
        }
        if (hit) {
            s.collided = true;
            SpillBody(s);
        }
    }

    // The edge of the playable disc kills without spilling.
    const double cx = s.xx - grd, cy = s.yy - grd;
    if (std::sqrt(cx * cx + cy * cy) > grd98 || s.collided) {
        KillSnake(s);
        return true;
    }
    return false;
}

void MyBussPutta::KillSnake(MyBuss& s) {
    const auto it = os.find("s" + std::to_string(s.id));
    if (it != os.end() && it->second == &s) ForgetName(it);
    s.id = -1234;
    s.dead = true;
    s.dead_amt = 0;
    s.edir = 0;
    s.collided = false;
    if (&s == snake.get()) GameOver();
}

// =============================================================================================
// [SECTION] spilling

void MyBussPutta::SpillBody(MyBuss& s) {
    // Two of the largest pellets per live link, at the point and halfway to the next one toward
    // the head, scattered across the body's width.
    double qx = s.xx, qy = s.yy;
    for (int j = static_cast<int>(s.pts.size()) - 1; j >= 0; --j) {
        const MybussDari& p = *s.pts[j];
        if (p.dying) break;
        for (const double f : {0.0, 0.5}) {
            const double x = qx + (p.xx - qx) * f + s.lsz * (random() - 0.5);
            const double y = qy + (p.yy - qy) * f + s.lsz * (random() - 0.5);
            const int colour = static_cast<int>(std::floor(random() * 8));
            const std::shared_ptr<Mydtem> food = BussMeals(x, y, 16, true, colour);
            food->sx = static_cast<int>(x / sector_size);
            food->sy = static_cast<int>(y / sector_size);
        }
        qx = p.xx;
        qy = p.yy;
    }
}

// =============================================================================================
// [SECTION] game over

void MyBussPutta::GameOver() {
    if (Buss::adService) Buss::adService->showInterstitial();

    PlaceLogoAfterGameOver();

    // The score line.
    if (final_text_batch) final_text_batch->Reset();
    final_score = snake ? Score(*snake) : 0;
    // The lines are put together in the kept scratch text.
    if (final_text_batch) {
        hud_text.assign("Your Score: ").append(NumberText(final_score)).append("!");
        DisplayTexts(hud_text, final_text_batch, 0, -120, 25, 0xFFFFFF, 1, 1);
    }

    // The best score. A stored text that is not exactly a number's text ("07", letters) is
    // replaced by this game's score.
    const std::string stored = LoadSharedObj("best_score");
    const std::optional<double> best = ReadStoredNumber(stored);
    const bool best_stands = best && !(final_score > *best);
    if (!best_stands) SaveSharedObj("best_score", NumberText(final_score));

    if (final_text_batch && best_stands) {
        hud_text.assign("Your All Time Best Score: ").append(stored);
        DisplayTexts(hud_text, final_text_batch, 0, -85, 18, 0xFFFFFF, 0.5, 1);
    }

    // The return to the menu is timed from here.
    dead_mtm = ctm;

    // The menu comes back, invisible until the return fades it in. Its buttons accept
    // touches again, but the play buttons start nothing while dead_mtm is set.
    if (login_layer) {
        login_layer->visible = true;
        login_layer->alpha = 0;
    }
    if (nick_holder) {
        nick_holder->visible = true;
        nick_holder->alpha = 0;
        if (nick_holder->parent() != &stg.overlay()) stg.overlay().AddChild(nick_holder.get());
    }
    ShowMenuAfterGameOver();
}

void MyBussPutta::RunGameOverReturn() {
    // The world keeps running for 1600 ms, then the menu fades in over 280 whole ticks.
    if (dead_mtm == -1 || !(ctm - dead_mtm > 1600)) return;
    jcfr -= vfrb / 280.0;
    if (choosing_skin) jcfr -= vfrb / 120.0;
    // The sum of many tick fractions may land a rounding error above 0 on the last tick.
    if (jcfr <= 1e-9) {
        jcfr = 0;
        dead_mtm = -1;
        playing = false;
        if (choosing_skin || single_player) RestartBussGame();
    }
    const double zoom = 1 + 0.5 * std::pow(jcfr, 1.5);
    if (login_layer) {
        login_layer->SetScale(static_cast<float>(zoom));
        login_layer->alpha = static_cast<float>(1 - jcfr);
    }
    if (nick_holder) {
        nick_holder->SetScale(static_cast<float>(zoom / force_game_scale));
        nick_holder->alpha = static_cast<float>(1 - jcfr);
    }
}

// =============================================================================================
// [SECTION] restart

void MyBussPutta::RestartBussGame() {
    // The pellets flying to their eaters.
    if (moving_food_batch) moving_food_batch->Reset();
    has_moving_food = false;

    // Every food batch empty and free for any cell.
    for (auto& b : food_batches) {
        if (b->batch) {
            b->batch->Reset();
            b->batch->visible = false;
        }
        b->count = 0;
        b->used = false;
        b->shown = false;
    }

    // Snakes, accessories and the heads-up texts.
    for (platform::QuadBatch* q :
         {snake_batch, snake_add_batch, accessories_batch, highscore_batch, length_batch}) {
        if (q) q->Reset();
    }

    // Steering input. Keys still held boost the next game again.
    boosting = false;
    device_boost = false;
    boost_a = 0;
    control_touch_down = false;

    // The world is emptied. Pellets and snakes refer to each other (an eater, a bot's target):
    // those references go first so every record is freed. Body points go with their snakes.
    for (auto& s : snakes) {
        s->target_food.reset();
        ReleasePoints(s->pts);
    }
    if (snake) {
        snake->target_food.reset();
        ReleasePoints(snake->pts);
    }
    for (auto& f : foods)
        if (f) f->eaten_by.reset();
    // The records and the name entries wait, with their storage, for the next game's snakes.
    snake = nullptr;
    for (auto& s : snakes) RetireSnake(std::move(s));
    snakes.clear();
    foods.clear();
    while (!os.empty()) ForgetName(os.begin());
    foods_cm1 = -1;

    // No rank until the next game's first leaderboard tick.
    rank = 0;
    snake_count = 0;

    // Out of play, and no boost wish either.
    connected = false;
    playing = false;
    single_player = false;
    boosting = false;

    // No finger is in use; the records stay for the next game's touches.
    finger_count = 0;
    cur_finger = nullptr;

    // The camera snaps to its zoom at the next drawing.
    gsc = 1.01;
}

void MyBussPutta::DisplayIngame() {
    // The menu fades out from here (main loop).
    jcfr = 0;
}
