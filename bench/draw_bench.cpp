// The drawing pass of a game: 15 snakes of mixed length around the player, and a crowd of 200
// snakes of 300 links. The game runs on the real host, headless (SDL's offscreen driver and the
// GL ES renderer on this machine's software GL), but only the drawing is measured: the snakes hold
// still and each iteration is one drawing pass and one submission of the frame.
//
// Counters per frame: scene_us (ReCreate: camera, food batches, snakes, border into the scene
// graph), flatten_us (the scene graph flattened into one render list), gl_us (the list drawn and
// finished by GL), quads and draw_calls (what GL was given), heap_allocs_per_frame (once warm).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "bench/alloc_counter.h"
#include "platform/render_list.h"
#include "platform/sdl_app.h"

namespace {

using Clock = std::chrono::steady_clock;

double Us(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

platform::Options Headless() {
    platform::Options o;
    o.headless = true;
    o.width = 800;
    o.height = 480;
    o.seed = 5;
    o.online = true;
    o.startTimeMs = 1760000000000.0;
    o.storeDir = (std::filesystem::temp_directory_path() / "noodle_draw_bench").string();
    std::filesystem::create_directories(o.storeDir);
    return o;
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

}  // namespace

BENCHMARK(BM_DrawPass15Mixed)->MinTime(1.0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPass200x300)->MinTime(2.0)->UseManualTime()->Unit(benchmark::kMillisecond);
