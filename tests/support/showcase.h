// A still scene of a game in progress, laid out by hand on a built controller: the player's snake
// near the arena edge, computer snakes of many skins around it (antennae, accessories, several
// colours, stars, gold), one boosting, one dying, a large one, nicknames, and settled food. Used
// by the screenshot checks of the tests and by the scene_shot tool.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"

namespace showcase {

struct SnakeLook {
    int skin = 0;
    double x = 0, y = 0;  // head, relative to the player's head
    double ang = 0;       // heading
    int points = 20;
    double curl = 0.5;    // how much the body winds (radians of swing)
    double wave = 0.3;    // winding per link
    bool boost = false;
    double dead_amt = -1;  // >= 0: dying, this far into the fade
    std::string nick;
};

// A snake laid along a winding path behind its head, with the fields the drawing reads filled in
// as a running game leaves them.
inline std::shared_ptr<MyBuss> MakeSnake(MyBussPutta& g, const SnakeLook& look, double ox, double oy, int id) {
    auto s = std::make_shared<MyBuss>();
    s->id = id;
    s->nick = look.nick;
    s->xx = ox + look.x;
    s->yy = oy + look.y;
    s->ang = s->wang = s->eang = look.ang;
    g.CreateBussColor(*s, look.skin);
    std::vector<std::unique_ptr<MybussDari>> newest_first;
    double px = s->xx, py = s->yy;
    for (int k = 0; k < look.points; ++k) {
        const double dir = look.ang + std::numbers::pi + look.curl * (std::sin(look.wave * k) - 0);
        px += std::cos(dir) * g.msl;
        py += std::sin(dir) * g.msl;
        auto p = std::make_unique<MybussDari>();
        p->xx = px;
        p->yy = py;
        newest_first.push_back(std::move(p));
    }
    for (auto it = newest_first.rbegin(); it != newest_first.rend(); ++it) s->pts.push_back(std::move(*it));
    const MybussDari& n = *s->pts.back();
    s->ehang = s->wehang = std::atan2(s->yy - n.yy, s->xx - n.xx);
    s->rex = s->pma * std::cos(s->eang);
    s->rey = s->pma * std::sin(s->eang);
    s->sct = look.points;
    s->tl = s->cfl = look.points;
    s->chl = 0.4;
    s->sc = std::min(6.0, 1 + (look.points - 2) / 106.0);
    s->lsz = 29 * s->sc;
    s->sep = s->wsep = std::max(g.bsep * s->sc, 4.5 / g.gsc);
    s->ssp = s->normal_speed = g.nsp1 + g.nsp2 * s->sc;
    s->fsp = s->ssp + 0.1;
    s->msp = g.nsp3;
    s->sp = s->tsp = look.boost ? s->msp : s->ssp;
    s->sfr = 1.3;
    s->alive_amt = 1;
    s->na = 1;
    s->cs = 0xFFFFFF;
    if (look.dead_amt >= 0) {
        s->dead = true;
        s->dead_amt = look.dead_amt;
        s->id = -1234;
    }
    g.snakes.insert(g.snakes.begin(), s);
    return s;
}

// The player's head and where the edge lies from it.
struct Scene {
    double px = 0, py = 0;
    double edge_ang = 0;  // direction from the arena centre to the player
};

inline Scene Build(MyBussPutta& g) {
    // The arena of a game.
    g.InstallArenaSettings();
    Buss::DummyMultiplayer = true;

    // The player 330 units inside the playable edge, up and to the right of the centre, heading
    // along the edge; the edge runs across the top right of the screen.
    Scene sc;
    sc.edge_ang = -0.9;
    const double r = g.grd98 - 330;
    sc.px = g.grd + std::cos(sc.edge_ang) * r;
    sc.py = g.grd + std::sin(sc.edge_ang) * r;

    // Food first, so the snakes lie over it: settled pellets in their sector batches.
    for (int i = 0; i < 160; ++i) {
        const double fx = sc.px + (g.random() - 0.5) * 1400, fy = sc.py + (g.random() - 0.5) * 900;
        if (std::hypot(fx - g.grd, fy - g.grd) > g.grd98) continue;
        auto f = std::make_shared<Mydtem>();
        f->xx = f->rx = fx;
        f->yy = f->ry = fy;
        f->sz = 2 + std::pow(g.random(), 2.5) * 14.5;
        f->cv = static_cast<int>(g.random() * 9);
        f->fr = 1;
        f->sx = static_cast<int>(fx / g.sector_size);
        f->sy = static_cast<int>(fy / g.sector_size);
        MyBusstems* fb = nullptr;
        for (auto& b : g.food_batches)
            if (b->sx == f->sx && b->sy == f->sy) fb = b.get();
        if (!fb) {
            auto b = std::make_unique<MyBusstems>();
            b->batch = std::make_unique<platform::QuadBatch>();
            b->batch->visible = false;
            b->sx = f->sx;
            b->sy = f->sy;
            b->xx = static_cast<int>(b->sx * g.sector_size);
            b->yy = static_cast<int>(b->sy * g.sector_size);
            b->xx2 = static_cast<int>(b->xx + g.sector_size);
            b->yy2 = static_cast<int>(b->yy + g.sector_size);
            b->batch->x = static_cast<float>(b->xx);
            b->batch->y = static_cast<float>(b->yy);
            g.food_layer->AddChild(b->batch.get());
            fb = b.get();
            g.food_batches.push_back(std::move(b));
        }
        fb->used = true;
        fb->regenerating = true;  // the next pass draws the pellets in
        ++fb->count;
        f->food_batch = fb;
        g.foods.push_back(f);
        g.foods_cm1 = static_cast<int>(g.foods.size()) - 1;
    }

    // Along the edge, heading clockwise round the arena (the edge is up and to the right).
    const double along = sc.edge_ang + std::numbers::pi / 2;
    const SnakeLook looks[] = {
        // A large old snake winding across the lower left.
        {26, -380, 160, 0.2, 150, 0.9, 0.12, false, -1, "GoldenNoodle"},
        {21, 240, 230, 3.6, 40, 0.7, 0.25, false, -1, "Stripes"},
        {15, -120, -210, 0.3, 34, 0.6, 0.35, false, -1, "rainbow_ok"},
        {110, 380, -40, 2.3, 30, 0.5, 0.3, false, -1, "StarBright"},
        {112, -300, -60, 5.9, 26, 0.4, 0.3, false, -1, "grey"},
        {78, -180, 120, 1.2, 22, 0.8, 0.4, false, -1, "Painter"},
        {79, 120, 90, 4.4, 18, 0.5, 0.5, false, -1, "Horned"},
        {5, 20, -120, 5.0, 25, 0.3, 0.3, true, -1, "Zoomer"},
        {22, 330, 130, 1.0, 24, 0.5, 0.3, false, 0.35, "Goner"},
        {113, -420, -180, 0.8, 16, 0.3, 0.4, false, -1, "Glasses"},
        {0, 0, 0, along, 30, 0.4, 0.25, false, -1, "Player"},
    };
    int id = 10;
    for (const SnakeLook& look : looks) {
        auto s = MakeSnake(g, look, sc.px, sc.py, look.nick == "Player" ? 1 : id++);
        if (look.nick == "Player") g.snake = s;
    }
    return sc;
}

}  // namespace showcase
