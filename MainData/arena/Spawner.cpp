// The bot spawner: computer snakes enter 1200 units from the player's head, just beyond the
// view, facing back toward the player with their bodies trailing outward.
//
// Index:
//   id                 FreeBotId
//   body               LayBotBody
//   spawn attempt      SpawnBot
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

namespace {

constexpr size_t kMostSnakes = 15;  // the player's included, fading dead ones too
constexpr int kIdDraws = 20;
constexpr size_t kLongestBot = 71;  // body points

// Whether a point lies less than 160 units in both x and y from a live body point of any snake
// (each body walked from its newest point back to its first dying one).
bool CrowdsABody(const std::vector<std::shared_ptr<MyBuss>>& snakes, double x, double y) {
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        const auto& pts = snakes[i]->pts;
        for (int j = static_cast<int>(pts.size()) - 1; j >= 0; --j) {
            const MybussDari& p = *pts[j];
            if (p.dying) break;
            if (std::abs(p.xx - x) < 160 && std::abs(p.yy - y) < 160) return true;
        }
    }
    return false;
}

}  // namespace

// =============================================================================================
// [SECTION] id

// An id no living snake has, from a few draws; -1 when every draw was taken.
int MyBussPutta::FreeBotId() {
    for (int draw = 0; draw < kIdDraws; ++draw) {
        const int id = static_cast<int>(10 + random() * 65000);
        if (os.find("s" + std::to_string(id)) == os.end()) return id;
    }
    return -1;
}

// =============================================================================================
// [SECTION] body

// The body into spawn_pts, from the head at (hx, hy) outward along beta, bending a little at each
// of the n links; the point nearest the head is the newest. False when a point would leave the
// playable disc or crowd another body: the attempt is given up. Points of a given-up attempt are
// not pooled: their memory is kept for new points; the list itself keeps its storage for the next
// attempt.
bool MyBussPutta::LayBotBody(double hx, double hy, double beta, int n) {
    std::vector<std::unique_ptr<MybussDari>>& pts = spawn_pts;
    pts.clear();
    pts.reserve(kLongestBot);
    pts.resize(n);
    pid = 0;
    double x = hx, y = hy;
    for (int j = 0; j < n; ++j) {
        const double stepx = msl * std::cos(beta), stepy = msl * std::sin(beta);
        x += stepx;
        y += stepy;
        beta += 3 * (random() - 0.5) / n;
        if (std::hypot(x - grd, y - grd) > grd98) {
            ReleasePoints(pts);
            return false;
        }
        std::unique_ptr<MybussDari> p = TakePoint();
        p->xx = x;
        p->yy = y;
        p->eiu = 0;
        p->fx = p->fy = 0;
        p->da = 0;
        p->dying = false;
        p->ebx = stepx;
        p->eby = stepy;
        p->pid = pid++;
        pts[n - 1 - j] = std::move(p);
        if (CrowdsABody(snakes, x, y)) {
            ReleasePoints(pts);
            return false;
        }
    }
    return true;
}

// =============================================================================================
// [SECTION] spawn attempt

void MyBussPutta::SpawnBot() {
    // The time stamp is spent whether or not the attempt succeeds.
    if (snakes.size() >= kMostSnakes || !(ctm - last_fake_snake_creation_tm > 700)) return;
    last_fake_snake_creation_tm = ctm;

    const int id = FreeBotId();
    if (id == -1) return;

    // Half wear one of the nine basic skins, half any ordinary skin.
    const double alpha = random() * 2 * M_PI;
    int skin = static_cast<int>(random() * 9);
    if (random() < 0.5) skin = static_cast<int>(random() * (max_skin_cv + 1));

    // The head 1200 units from the player along alpha, and a name from the cast.
    const double hx = std::trunc(snake->xx + 1200 * std::cos(alpha));
    const double hy = std::trunc(snake->yy + 1200 * std::sin(alpha));
    const std::string* nick = nullptr;
    if (!fake_names.empty()) {
        const size_t pick =
            static_cast<size_t>(std::floor(random() * static_cast<double>(fake_names.size())));
        nick = &fake_names[std::min(pick, fake_names.size() - 1)];
    }

    // About half of all bots have 19 links or fewer.
    const int n = 2 + static_cast<int>(std::floor(70 * std::pow(random(), 2)));
    double beta = alpha + random() * 0.9 - 0.45;
    const double heading = beta + M_PI;

    if (!LayBotBody(hx, hy, beta, n)) return;

    // The head itself is tested neither against the edge nor against other bodies.
    const double ang = std::fmod(heading, 2 * M_PI);
    // The body moves into the snake's list; spawn_pts keeps its storage for the next attempt.
    std::shared_ptr<MyBuss> s = CreateBuss(id, hx, hy, skin, ang, std::move(spawn_pts));
    s->cpid = n;
    if (nick) s->nick = *nick;
    s->eang = s->wang = ang;
    s->sp = nsp1;
    s->spang = std::min(1.0, s->sp / spangdv);
    s->fam = 0;
    s->cowardice = 84 * (1.5 + random() * 4);
    SizeUpdate(*s);
    s->sep = s->wsep;
    BussPlace(*s);
}
