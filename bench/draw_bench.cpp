// The drawing pass of a game, and whole game frames without the GPU.
//
// Game frames (BM_GameFrame15Snakes, BM_GameFrameStress) run the game on the test platform (no
// window, no GPU) and time what one core does for a frame of play: the world (clock, motion with
// the head-against-body test, food), the scene (ReCreate: camera, food batches, snakes, border)
// and the render list the GPU would be given. The snakes move and lay points all the time; a run
// is repeated on a fresh world and its verdict is the median of the runs' mean frame times.
//   15 snakes: 2 to 500 links side by side in straight lanes, all of them in view, moving with the
//   player (so nobody's head ever crosses a body and the world stays the same for as long as it
//   runs), 150 pellets in view, some growing in and some flying into mouths.
//   Stress: a crowd of 200 snakes of 300 links over a field around the player, every one circling
//   where it is, most of them at least partly in view, 150 pellets; heads pass through bodies here
//   (a crowd that packed would kill itself in a few frames), so the head test runs without deaths.
//
// Drawing passes (BM_DrawPass*) run on the real host, headless (SDL's offscreen driver and the GL
// ES renderer on this machine's software GL): the snakes hold still and each iteration is one
// drawing pass and one submission of the frame, finished by GL.
//
// Counters per frame, averaged over every timed frame: world_us, scene_us (ReCreate), list_us or
// flatten_us (the scene graph flattened into one render list), gl_us (the list drawn and finished
// by GL), quads and draw_calls, heap_allocs_per_frame (once warm), snakes_drawn.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "bench/alloc_counter.h"
#include "bench/verdict.h"
#include "platform/render_list.h"
#include "platform/sdl_app.h"
#include "platform/test_platform.h"
#include "tests/support/headless.h"

namespace {

using Clock = std::chrono::steady_clock;

double Us(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

platform::Options Headless() {
    return test_support::HeadlessOptions(std::filesystem::temp_directory_path() / "noodle_draw_bench", 800, 480, 5,
                                         /*online=*/true);
}

// A snake of `links` points winding behind a head at (x, y), finished as the spawner finishes one.
std::shared_ptr<MyBuss> AddSnake(MyBussPutta& g, int id, double x, double y, double ang, int links, int skin) {
    std::vector<std::unique_ptr<MybussDari>> newest_first;
    double px = x, py = y;
    for (int k = 0; k < links; ++k) {
        const double dir = ang + M_PI + 0.6 * std::sin(0.15 * k + id);
        px += std::cos(dir) * g.msl;
        py += std::sin(dir) * g.msl;
        auto p = std::make_unique<MybussDari>();
        p->xx = px;
        p->yy = py;
        newest_first.push_back(std::move(p));
    }
    std::vector<std::unique_ptr<MybussDari>> pts;
    for (auto it = newest_first.rbegin(); it != newest_first.rend(); ++it) pts.push_back(std::move(*it));
    auto s = g.CreateBuss(id, x, y, skin, ang, std::move(pts));
    s->nick = "bench snake";
    s->sp = g.nsp1;
    g.SizeUpdate(*s);
    s->sep = s->wsep;
    g.BussPlace(*s);
    s->alive_amt = 1;
    return s;
}

void DrawPass(benchmark::State& state, int count, int fixed_links) {
    platform::SdlHost host(Headless());
    Buss entry(host.platform());
    for (int i = 0; i < 3; ++i) host.RunFrame();
    MyBussPutta& g = *entry.MainBuss;
    g.login_layer->visible = false;
    g.InstallArenaSettings();
    Buss::DummyMultiplayer = true;

    const double cx = 20000, cy = 20000;
    static constexpr int kMixed[] = {2, 5, 10, 20, 30, 50, 75, 100, 150, 200, 250, 300, 350, 400, 500};
    static constexpr int kSkins[] = {0, 15, 76, 21, 110, 26, 9, 88, 5, 113, 42, 3, 79, 112, 61};
    for (int i = count - 1; i >= 0; --i) {
        const int links = fixed_links > 0 ? fixed_links : kMixed[i % 15];
        double x = cx, y = cy;
        if (i > 0) {
            // The 15 within the view; the crowd over a wider field, many of them partly in view.
            const double spread = count <= 15 ? 450 : 1500;
            x += spread * std::cos(i * 2.399) * std::sqrt(i / static_cast<double>(count));
            y += spread * 0.6 * std::sin(i * 2.399) * std::sqrt(i / static_cast<double>(count));
        }
        auto s = AddSnake(g, 10 + i, x, y, i * 0.7, links, kSkins[i % 15]);
        if (i % 4 == 1) s->tsp = s->msp;  // every fourth boosts
        if (i == 0) g.snake = s;
    }

    platform::RenderList list;
    const platform::Rect clip{0, 0, 800, 480};
    const platform::RenderList* lists[] = {&list};
    const auto frame = [&](double* scene, double* flatten, double* gl) {
        const auto t0 = Clock::now();
        g.ReCreate();
        const auto t1 = Clock::now();
        list.Build(*host.renderer().root(), platform::Matrix2D{}, clip);
        const auto t2 = Clock::now();
        host.gl().Draw(lists, 1, 800, 480, 800, 480);
        glFinish();
        const auto t3 = Clock::now();
        *scene += Us(t0, t1), *flatten += Us(t1, t2), *gl += Us(t2, t3);
    };
    double scene = 0, flatten = 0, gl = 0;
    for (int i = 0; i < 60; ++i) frame(&scene, &flatten, &gl);  // warm: every buffer at its working size
    scene = flatten = gl = 0;

    const long long allocations_before = BenchHeapAllocations();
    for (auto _ : state) {
        double s = 0, f = 0, q = 0;
        frame(&s, &f, &q);
        scene += s, flatten += f, gl += q;
        state.SetIterationTime((s + f + q) / 1e6);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["heap_allocs_per_frame"] = static_cast<double>(BenchHeapAllocations() - allocations_before) / n;
    state.counters["scene_us"] = scene / n;
    state.counters["flatten_us"] = flatten / n;
    state.counters["gl_us"] = gl / n;
    state.counters["quads"] = host.gl().stats().quads;
    state.counters["draw_calls"] = host.gl().stats().drawCalls;
    state.counters["segments_pool"] = g.sgc;
    int drawn = 0;
    for (const auto& s : g.snakes) drawn += s->iiv;
    state.counters["snakes_drawn"] = drawn;
    Buss::DummyMultiplayer = false;
}

void BM_DrawPass15Mixed(benchmark::State& state) { DrawPass(state, 15, 0); }
void BM_DrawPass200x300(benchmark::State& state) { DrawPass(state, 200, 300); }


// =============================================================================================
// game frames on the test platform

constexpr double kStep = 1000.0 / 60.0;

// The median of the runs so far.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A single-player game on the test platform, past the menu's zoom, with its snakes and pellets
// taken away so a fixture can lay out its own.
struct GameFrameWorld {
    platform::TestPlatform tp{800, 480, 1.76e12, 3};
    std::unique_ptr<Buss> entry;
    MyBussPutta* game = nullptr;
    platform::RenderList list;
    std::vector<std::shared_ptr<MyBuss>> boosters;
    long frame = 0;
    long next_pellet = 0;

    GameFrameWorld() {
        entry = std::make_unique<Buss>(tp.platform());
        tp.Frame(kStep);
        game = entry->MainBuss;
        game->OfflineButtonClicked();
        while (game->jcfr < 1) tp.Frame(kStep);
        for (int i = game->foods_cm1; i >= 0; --i) game->RemoveFood(i);
        game->snakes.clear();
        game->os.clear();
        game->snake.reset();
    }

    // A snake of `links` points behind a head at (x, y): in a straight line against its heading,
    // or winding (the newest point under the head), finished as the spawner finishes a bot.
    std::shared_ptr<MyBuss> AddSnake(int id, double x, double y, double ang, int links, int skin, bool winding) {
        MyBussPutta& g = *game;
        std::vector<std::unique_ptr<MybussDari>> newest_first;
        double px = x, py = y;
        for (int k = 0; k < links; ++k) {
            const double dir = winding ? ang + M_PI + 0.6 * std::sin(0.15 * k + id) : ang + M_PI;
            auto p = std::make_unique<MybussDari>();
            p->xx = px;
            p->yy = py;
            p->ebx = -std::cos(dir) * g.msl;
            p->eby = -std::sin(dir) * g.msl;
            p->exs.reserve(MyBussPutta::kDisplacementRoom);
            p->eys.reserve(MyBussPutta::kDisplacementRoom);
            p->efs.reserve(MyBussPutta::kDisplacementRoom);
            newest_first.push_back(std::move(p));
            px += std::cos(dir) * g.msl;
            py += std::sin(dir) * g.msl;
        }
        std::vector<std::unique_ptr<MybussDari>> pts;
        for (auto it = newest_first.rbegin(); it != newest_first.rend(); ++it) pts.push_back(std::move(*it));
        auto s = g.CreateBuss(id, x, y, skin, ang, std::move(pts));
        s->cpid = links;
        s->nick = "bench snake";
        s->sp = g.nsp1;
        s->spang = std::min(1.0, s->sp / g.spangdv);
        g.SizeUpdate(*s);
        s->sep = s->wsep;
        g.BussPlace(*s);
        s->alive_amt = 1;
        return s;
    }

    // What play does around the timed part of a frame: pellets come into view ahead of the player
    // and leave once far behind, so 150 lie around; one in view flies into a mouth each frame.
    void TendPellets() {
        MyBussPutta& g = *game;
        for (int i = g.foods_cm1; i >= 0; --i) {
            const Mydtem& p = *g.foods[i];
            if (!p.eaten && (std::abs(p.xx - g.view_xx) > 900 || std::abs(p.yy - g.view_yy) > 600)) g.RemoveFood(i);
        }
        while (g.foods_cm1 < 149) {
            ++next_pellet;
            const double x = g.view_xx - 560 + (next_pellet * 397 % 1120);
            const double y = g.view_yy - 330 + (next_pellet * 173 % 660);
            g.AddPellet(x, y, 2 + next_pellet % 14, next_pellet % 3 == 0, static_cast<int>(next_pellet % 9));
        }
        ++frame;
        Mydtem& p = *g.foods[frame * 7 % (g.foods_cm1 + 1)];
        if (!p.eaten && p.fr == 1) {
            p.eaten = true;
            g.LeaveBatch(p);
            p.eaten_by = g.snakes[frame % g.snakes.size()];
            p.eaten_fr = 0;
        }
        // Boosting snakes show their glow; they keep to the common speed so the fixture holds.
        for (const auto& s : boosters) s->tsp = s->msp;
    }

    struct Times {
        double world = 0, scene = 0, list = 0;
    };

    // One frame: the world's step, the drawing pass and the flattened list, as the host runs them.
    Times Frame() {
        using Clock = std::chrono::steady_clock;
        const auto us = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::micro>(b - a).count();
        };
        MyBussPutta& g = *game;
        const auto t0 = Clock::now();
        tp.clock.Advance(kStep);
        g.StepClock();
        g.MoveSnakes();
        g.UpdateFood();
        g.vfr = 0;
        g.vfrb = 0;
        const auto t1 = Clock::now();
        g.ReCreate();
        const auto t2 = Clock::now();
        list.Build(*tp.renderer.root(), platform::Matrix2D{}, platform::Rect{0, 0, 800, 480});
        const auto t3 = Clock::now();
        return {us(t0, t1), us(t1, t2), us(t2, t3)};
    }
};

// Runs the fixture's frames: warm first (every pool and list at its working size, dying tail
// points recycled), then timed; records the verdict as the median over the runs so far.
void RunGameFrames(benchmark::State& state, GameFrameWorld& w, const std::function<void()>& steer,
                   const char* figure, double scale, const char* unit, double goal, std::vector<double>& runs) {
    for (int i = 0; i < 600; ++i) {
        steer();
        w.TendPellets();
        w.Frame();
    }
    GameFrameWorld::Times sum;
    long long allocs = 0, drawn = 0, quads = 0, calls = 0, pellets = 0;
    const size_t snakes = w.game->snakes.size();
    for (auto _ : state) {
        steer();
        w.TendPellets();
        const long long a = BenchHeapAllocations();
        const GameFrameWorld::Times t = w.Frame();
        allocs += BenchHeapAllocations() - a;
        state.SetIterationTime((t.world + t.scene + t.list) / 1e6);
        sum.world += t.world, sum.scene += t.scene, sum.list += t.list;
        for (const auto& s : w.game->snakes) drawn += s->iiv;
        quads += static_cast<long long>(w.list.quads().size());
        calls += static_cast<long long>(w.list.calls().size());
        pellets += w.game->foods_cm1 + 1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["world_us"] = sum.world / n;
    state.counters["scene_us"] = sum.scene / n;
    state.counters["list_us"] = sum.list / n;
    state.counters["heap_allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["snakes_drawn"] = static_cast<double>(drawn) / n;
    state.counters["quads"] = static_cast<double>(quads) / n;
    state.counters["draw_calls"] = static_cast<double>(calls) / n;
    state.counters["pellets"] = static_cast<double>(pellets) / n;
    if (w.game->snakes.size() != snakes || !w.game->snake || w.game->snake->dead) {
        state.SkipWithError("a snake died: the benchmark world is not steady");
        return;
    }
    runs.push_back((sum.world + sum.scene + sum.list) / n / scale);
    bench::Verdict(figure, Median(runs), unit, goal);
}

// 15 snakes of 2 to 500 links in lanes side by side, the player's (2 links) in the middle, all
// heading the same way at the same speed; the lanes' heads are staggered so every body crosses
// the view.
void BM_GameFrame15Snakes(benchmark::State& state) {
    static std::vector<double> runs;
    GameFrameWorld w;
    MyBussPutta& g = *w.game;
    static constexpr int kLinks[] = {2, 5, 10, 20, 30, 50, 75, 100, 150, 200, 250, 300, 350, 400, 500};
    static constexpr int kSkins[] = {0, 15, 76, 21, 110, 26, 9, 88, 5, 113, 42, 3, 79, 112, 61};
    const double heading = 0.6;
    const double ux = std::cos(heading), uy = std::sin(heading), nx = -uy, ny = ux;
    // The lanes start well inside the disc on the side they come from.
    const double sx = g.grd - ux * 9000, sy = g.grd - uy * 9000;
    double left = 0, right = 0;  // edges of the lanes laid so far, across the heading
    for (int i = 0; i < 15; ++i) {
        const double width = 29 * std::min(6.0, 1 + (kLinks[i] - 2) / 106.0);
        double offset = 0;
        if (i == 0) {
            left = -width / 2;
            right = width / 2;
        } else if (i % 2) {
            offset = right + 12 + width / 2;
            right = offset + width / 2;
        } else {
            offset = left - 12 - width / 2;
            left = offset - width / 2;
        }
        const double ahead = i == 0 ? 0 : 250 - 40 * (i % 7);
        auto s = w.AddSnake(i == 0 ? 1 : 10 + i, sx + nx * offset + ux * ahead, sy + ny * offset + uy * ahead, heading,
                            kLinks[i], kSkins[i], false);
        if (i == 0) g.snake = s;
        if (i % 4 == 1) w.boosters.push_back(s);
    }
    const auto steer = [&g, heading] {
        for (const auto& s : g.snakes) {
            s->wang = heading;
            s->dir = 0;
        }
    };
    RunGameFrames(state, w, steer, "game-frame-15-snakes", 1, "us", 167, runs);
}

// 200 snakes of 300 links over a field of about 3000 x 1800 around the player, all turning as
// hard as they can; the deaths of a single-player game are off (see the top of the file).
void BM_GameFrameStress(benchmark::State& state) {
    static std::vector<double> runs;
    GameFrameWorld w;
    MyBussPutta& g = *w.game;
    static constexpr int kSkins[] = {0, 15, 76, 21, 110, 26, 9, 88, 5, 113, 42, 3, 79, 112, 61};
    const double cx = g.grd, cy = g.grd;
    for (int i = 199; i >= 0; --i) {
        double x = cx, y = cy;
        if (i > 0) {
            x += 1500 * std::cos(i * 2.399) * std::sqrt(i / 200.0);
            y += 900 * std::sin(i * 2.399) * std::sqrt(i / 200.0);
        }
        auto s = w.AddSnake(i == 0 ? 1 : 10 + i, x, y, i * 0.7, 300, kSkins[i % 15], true);
        if (i == 0) g.snake = s;
        if (i % 4 == 1) w.boosters.push_back(s);
    }
    g.single_player = false;
    const auto steer = [&g] {
        for (const auto& s : g.snakes) {
            s->wang = MyBussPutta::NormaliseAngle(s->ang + 1);
            s->dir = 2;
        }
    };
    RunGameFrames(state, w, steer, "stress-200x300", 1000, "ms", 8.3, runs);
}

}  // namespace

BENCHMARK(BM_DrawPass15Mixed)->MinTime(1.0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPass200x300)->MinTime(2.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame15Snakes)->Iterations(1500)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameStress)->Iterations(150)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
