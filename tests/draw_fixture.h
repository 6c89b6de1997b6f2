// A built game with snakes laid out by hand, for reading what one drawing pass puts into the
// scene. Snakes are made directly (not through the motion), so a test decides every field the
// drawing reads; the pass is run with ReCreate() alone.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game_fixture.h"

class DrawFixture : public GameFixture {
protected:
    void SetUp() override {
        Start();
        // The arena of a game.
        game->InstallArenaSettings();
        Buss::DummyMultiplayer = false;
    }
    void TearDown() override { Buss::DummyMultiplayer = false; }

    // A straight snake of `points` body points, `spacing` apart, trailing behind a head at (x, y)
    // that heads along `ang`. Inserted at the front of `snakes`, so it is drawn last.
    std::shared_ptr<MyBuss> AddSnake(double x, double y, double ang, int points, int skin = 3,
                                     double spacing = 42) {
        auto s = std::make_shared<MyBuss>();
        s->id = next_id_++;
        s->xx = x;
        s->yy = y;
        s->ang = s->wang = s->eang = s->ehang = s->wehang = ang;
        game->CreateBussColor(*s, skin);
        for (int k = 0; k < points; ++k) {
            auto p = std::make_unique<MybussDari>();
            const double back = (points - k) * spacing;
            p->xx = x - std::cos(ang) * back;
            p->yy = y - std::sin(ang) * back;
            s->pts.push_back(std::move(p));
        }
        s->sct = points;
        s->tl = s->cfl = points;
        s->sc = 1;
        s->lsz = 29;
        s->sep = s->wsep = 8.5;
        s->alive_amt = 1;
        s->ssp = s->normal_speed = 5.79;
        s->fsp = s->ssp + 0.1;
        s->msp = 14;
        s->tsp = s->sp = s->ssp;
        game->snakes.insert(game->snakes.begin(), s);
        return s;
    }

    // The player's snake: the camera follows it.
    std::shared_ptr<MyBuss> AddPlayer(double x, double y, double ang = 0, int points = 10, int skin = 3) {
        game->snake = AddSnake(x, y, ang, points, skin);
        return game->snake;
    }

    // --- reading quads -------------------------------------------------------------------------
    static bool Near(double a, double b, double eps = 1e-4) { return std::abs(a - b) <= eps; }

    // The quad shows this texture region.
    static bool Shows(const platform::Quad& q, const platform::Texture& t) {
        if (!t.source || q.source != t.source) return false;
        const double w = t.source->width(), h = t.source->height();
        return Near(q.u[0], t.x / w) && Near(q.v[0], t.y / h) && Near(q.u[3], (t.x + t.width) / w) &&
               Near(q.v[3], (t.y + t.height) / h);
    }
    static bool Shows(const platform::Quad& q, const TextureRecord* t) { return t && Shows(q, t->texture); }

    static platform::Point Centre(const platform::Quad& q) {
        return {(q.x[0] + q.x[1] + q.x[2] + q.x[3]) / 4.0, (q.y[0] + q.y[1] + q.y[2] + q.y[3]) / 4.0};
    }
    // Length of the quad's top edge: the texture's width after scaling.
    static double Width(const platform::Quad& q) { return std::hypot(q.x[1] - q.x[0], q.y[1] - q.y[0]); }
    static double Height(const platform::Quad& q) { return std::hypot(q.x[2] - q.x[0], q.y[2] - q.y[0]); }
    static double Rotation(const platform::Quad& q) { return std::atan2(q.y[1] - q.y[0], q.x[1] - q.x[0]); }
    // Where a point of the texture (in its pixels) lands.
    static platform::Point At(const platform::Quad& q, const platform::Texture& t, double px, double py) {
        const double s = px / t.width, u = py / t.height;
        return {q.x[0] + (q.x[1] - q.x[0]) * s + (q.x[2] - q.x[0]) * u,
                q.y[0] + (q.y[1] - q.y[0]) * s + (q.y[2] - q.y[0]) * u};
    }
    // The opacity a quad was given: normal quads carry it in a; additive and tinted ones only in
    // their premultiplied colour.
    static double Alpha(const platform::Quad& q) {
        return q.a > 0 ? q.a : std::max({q.r, q.g, q.b});
    }

    std::vector<platform::Quad> QuadsOf(const platform::QuadBatch* batch, const TextureRecord* t) const {
        std::vector<platform::Quad> out;
        for (const platform::Quad& q : batch->quads())
            if (Shows(q, t)) out.push_back(q);
        return out;
    }

    // The (colour, shade) of a body quad, or (-1, -1).
    std::pair<int, int> BodyShade(const platform::Quad& q) const {
        for (int c = 0; c < static_cast<int>(game->kmc_ts.size()); ++c)
            for (int j = 0; j < MyBussPutta::kShades; ++j)
                if (Shows(q, game->kmc_ts[c][j])) return {c, j};
        return {-1, -1};
    }
    std::vector<platform::Quad> BodyQuads() const {
        std::vector<platform::Quad> out;
        for (const platform::Quad& q : game->snake_batch->quads())
            if (BodyShade(q).first >= 0) out.push_back(q);
        return out;
    }

private:
    int next_id_ = 10;
};
