// Snakes: creation, the size that follows from the length, growth tables, length easing and the
// score.
//
// Index:
//   creation           CreateBuss, TakePoint
//   size               SizeUpdate
//   length             BussPlace
//   easing ring        EaseInject, EaseAdvance
//   growth tables      SetMotionSpeed
//   score              Score
#include <algorithm>
#include <cassert>
#include <cmath>

#include "MainData/MyBussPutta.h"

// =============================================================================================
// [SECTION] creation

std::shared_ptr<MyBuss> MyBussPutta::CreateBuss(int id, double x, double y, int skin, double ang,
                                                std::vector<std::unique_ptr<MybussDari>>&& points) {
    assert(points.size() >= 2 && "a snake is created with at least two body points");
    std::shared_ptr<MyBuss> s = TakeSnakeRecord();
    s->id = id;
    s->xx = x;
    s->yy = y;
    s->accessory = -1;

    // Numbers past the last skin fold back onto the first eight; 116 is the preview's own.
    if (skin != 116 && skin > max_skin_cv) skin %= 8;
    CreateBussColor(*s, skin);

    s->fnfr = 0;
    s->na = 1;
    s->chl = 0;
    s->tsp = 0;
    s->sfr = 0;

    // The name is a little brighter than the snake, at random.
    const int c = s->cv >= 0 && s->cv < kPaletteSize ? s->cv : 0;
    const int r = std::min(255, rrs[c] + static_cast<int>(random() * 20));
    const int g = std::min(255, ggs[c] + static_cast<int>(random() * 20));
    const int b = std::min(255, bbs[c] + static_cast<int>(random() * 20));
    s->cs = (r << 16) | (g << 8) | b;

    s->sc = 1;
    s->sc13 = 1;
    s->lsz = 29;
    s->ssp = nsp1 + nsp2 * s->sc;
    s->fsp = s->ssp + 0.1;
    s->msp = nsp3;
    s->sep = s->wsep = bsep;

    s->fchls.assign(rfc, 0);
    s->fpos = 0;
    s->ftg = 0;
    s->fchl = 0;

    s->ehang = s->wehang = ang;
    s->ehl = 1;
    s->msl = 42;
    s->fam = 0;
    s->ang = s->eang = s->wang = ang;
    s->rex = s->rey = 0;
    s->sp = 2;

    // The body, in the record's own list (a reused record kept its storage).
    for (auto& p : points) s->pts.push_back(std::move(p));
    points.clear();
    s->sct = static_cast<int>(s->pts.size()) - (!s->pts.empty() && s->pts[0]->dying ? 1 : 0);

    s->fls.assign(lfc, 0);
    s->flpos = 0;
    s->fl = 0;
    s->fltg = 0;
    s->tl = s->sct + s->fam;
    s->cfl = s->tl;

    s->scang = 1;
    s->normal_speed = nsp1 + nsp2 * s->sc;
    s->dead_amt = 0;
    s->alive_amt = 0;

    s->ltipx = x + Cos(ang) * s->sc * 29 / 2;
    s->ltipy = y + Sin(ang) * s->sc * 29 / 2;
    s->hlt = true;
    UpdateOutlineBox(*s);

    snakes.insert(snakes.begin(), s);
    std::string name = "s" + std::to_string(id);
    if (spare_names.empty()) {
        if (os.insert_or_assign(name, s.get()).second) spare_names.reserve(++name_nodes_made);
    } else {
        std::map<std::string, MyBuss*>::node_type node = std::move(spare_names.back());
        spare_names.pop_back();
        node.key() = name;
        node.mapped() = s.get();
        auto placed = os.insert(std::move(node));
        if (!placed.inserted) {
            placed.position->second = s.get();
            spare_names.push_back(std::move(placed.node));
        }
    }
    return s;
}

void MyBussPutta::ForgetName(std::map<std::string, MyBuss*>::iterator it) {
    spare_names.push_back(os.extract(it));
}

void MyBussPutta::RetireSnake(std::shared_ptr<MyBuss> s) {
    if (s) spare_snakes.push_back(std::move(s));
}

std::shared_ptr<MyBuss> MyBussPutta::TakeSnakeRecord() {
    for (size_t i = 0; i < spare_snakes.size(); ++i) {
        if (spare_snakes[i].use_count() != 1) continue;
        std::shared_ptr<MyBuss> s = std::move(spare_snakes[i]);
        spare_snakes[i] = std::move(spare_snakes.back());
        spare_snakes.pop_back();
        // Every field as a new record has it; the lists and the name keep their storage, empty.
        MyBuss& r = *s;
        std::vector<std::unique_ptr<MybussDari>> pts = std::move(r.pts);
        std::vector<double> fls = std::move(r.fls), fchls = std::move(r.fchls);
        std::vector<double> atx = std::move(r.atx), aty = std::move(r.aty);
        std::vector<double> atvx = std::move(r.atvx), atvy = std::move(r.atvy);
        std::vector<int> rbcs = std::move(r.rbcs);
        std::vector<MyBuss::OutlineChunk> obcs = std::move(r.obcs);
        std::string nick = std::move(r.nick);
        r = MyBuss();
        const auto keep = [](auto& into, auto& list) {
            list.clear();
            into.swap(list);
        };
        keep(r.pts, pts);
        keep(r.fls, fls);
        keep(r.fchls, fchls);
        keep(r.atx, atx);
        keep(r.aty, aty);
        keep(r.atvx, atvx);
        keep(r.atvy, atvy);
        keep(r.rbcs, rbcs);
        keep(r.obcs, obcs);
        keep(r.nick, nick);
        return s;
    }
    return NewSnakeRecord();
}

std::shared_ptr<MyBuss> MyBussPutta::NewSnakeRecord() {
    auto s = std::make_shared<MyBuss>();
    s->pts.reserve(kBodyRoom);
    s->obcs.reserve(kBodyRoom / MyBuss::kOutlineChunk + 1);
    s->fls.reserve(lfc);
    s->fchls.reserve(rfc);
    for (auto* list : {&s->atx, &s->aty, &s->atvx, &s->atvy}) list->reserve(kAntennaNodes);
    size_t colours = 1;
    for (const auto& sequence : rbcs_pre) colours = std::max(colours, sequence.size());
    s->rbcs.reserve(colours);
    s->nick.reserve(kNameRoom);
    spare_snakes.reserve(++snake_records_made);
    return s;
}

std::unique_ptr<MybussDari> MyBussPutta::TakePoint() {
    std::unique_ptr<MybussDari> p = points_dp.get();
    if (p) return p;
    if (!spare_points.empty()) {
        // A new point in the memory of a discarded one: everything as made, the lists' storage kept.
        p = std::move(spare_points.back());
        spare_points.pop_back();
        MybussDari& d = *p;
        d.xx = d.yy = d.fx = d.fy = d.ebx = d.eby = d.da = 0;
        d.dying = false;
        d.pid = 0;
        d.eiu = 0;
        d.exs.clear();
        d.eys.clear();
        d.efs.clear();
        return p;
    }
    // Every point made is in use: a batch more, as many as there are (a world that keeps growing
    // reaches the heap ever more rarely).
    MakePoints(std::max(kPointBatch, points_made));
    return TakePoint();
}

void MyBussPutta::MakePoints(int n) {
    points_made += n;
    // The spare lists can hold every point made: giving points back allocates nothing.
    spare_points.reserve(points_made);
    points_dp.os.reserve(points_made);
    for (int i = 0; i < n; ++i) {
        // A point carries at most a few displacement entries at once (one per point laid behind
        // it in the last 46 ticks: five at boost speed); room for them now keeps later frames
        // from allocating.
        auto p = std::make_unique<MybussDari>();
        p->exs.reserve(kDisplacementRoom);
        p->eys.reserve(kDisplacementRoom);
        p->efs.reserve(kDisplacementRoom);
        spare_points.push_back(std::move(p));
    }
}

void MyBussPutta::ReleasePoints(std::vector<std::unique_ptr<MybussDari>>& pts) {
    for (auto& p : pts)
        if (p) spare_points.push_back(std::move(p));
    pts.clear();
}

// =============================================================================================
// [SECTION] size

void MyBussPutta::SizeUpdate(MyBuss& s) {
    s.sc = std::min(6.0, 1 + (s.sct - 2) / 106.0);
    s.sc13 = std::pow(s.sc, 1.3);
    s.lsz = 29 * s.sc;
    const double t = (7 - s.sc) / 6;
    s.scang = 0.13 + 0.87 * t * t;
    s.normal_speed = s.ssp = nsp1 + nsp2 * s.sc;
    s.fsp = s.ssp + 0.1;
    s.wsep = bsep * s.sc;
    // Drawn discs never crowd closer than 4.5 screen units.
    if (gsc > 0 && s.wsep < 4.5 / gsc) s.wsep = 4.5 / gsc;
}

// =============================================================================================
// [SECTION] length

void MyBussPutta::BussPlace(MyBuss& s) {
    const double old_tl = s.tl;
    s.tl = s.sct + std::min(1.0, s.fam);
    // Only a snake that was drawn eases its length; out of view it jumps.
    if (s.iiv) EaseInject(s.fls, lfas, s.flpos, s.fltg, s.fl, s.tl - old_tl);
    if (&s == snake.get()) wumsts = true;
}

// =============================================================================================
// [SECTION] easing ring

void MyBussPutta::EaseInject(std::vector<double>& ring, const std::vector<double>& w, int pos, int& left,
                             double& offset, double d) {
    const int n = static_cast<int>(ring.size());
    if (n == 0) return;
    // Earlier changes still in the ring add up with this one.
    for (int j = 0; j < n; ++j) ring[(pos + j) % n] -= d * w[j];
    offset = ring[pos];
    left = n;
}

void MyBussPutta::EaseAdvance(std::vector<double>& ring, int& pos, int& left, double& offset, int ticks) {
    const int n = static_cast<int>(ring.size());
    if (left > 0 && n > 0) {
        const int m = std::min(ticks, left);
        left -= m;
        for (int i = 1; i <= m; ++i) {
            if (i == m) offset = ring[pos];
            ring[pos] = 0;
            pos = (pos + 1) % n;
        }
    } else if (left == 0) {
        left = -1;
        offset = 0;
    }
}

// =============================================================================================
// [SECTION] growth tables

void MyBussPutta::SetMotionSpeed(int n) {
    if (mscps == n) return;
    mscps = n;
    fmlts.clear();
    fpsls.clear();
    for (int i = 0; i <= n; ++i) {
        fmlts.push_back(i < n ? std::pow(1 - static_cast<double>(i) / n, 2.25) : fmlts[n - 1]);
        fpsls.push_back(i == 0 ? 0 : fpsls[i - 1] + 1 / fmlts[i - 1]);
    }
    // Lengths past n look up the last values.
    const double last_m = fmlts.back(), last_p = fpsls.back();
    fmlts.insert(fmlts.end(), 2048, last_m);
    fpsls.insert(fpsls.end(), 2048, last_p);
}

// =============================================================================================
// [SECTION] score

int MyBussPutta::Score(int sct, double fam) const {
    if (fmlts.empty()) return 0;
    const int k = std::clamp(sct, 0, static_cast<int>(fmlts.size()) - 1);
    return static_cast<int>(std::floor((fpsls[k] + fam / fmlts[k] - 1) * 15 - 5));
}
