// The world's share of a frame: the motion step of every snake (with the head-against-body
// test) and the food update, in a warm game. Pellets keep coming and going while it runs, as
// in play: some grow in, some fly into mouths, the rest lie settled in their cells.
//
// Reported per frame, over every timed frame: the time, `allocs` (heap allocations, which should
// be 0), and the snakes and pellets the world held. Also the
// cost of one heading-table lookup, for angles of play and for angles far past the 32-bit range.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MainData/MyBussPutta.h"
#include "bench/alloc_counter.h"
#include "platform/test_platform.h"
#include "tests/bare_world.h"

namespace {

class World : public BareWorld {
  public:
    // `lengths` gives each snake's links; snakes circle in place on spots far enough apart that
    // no head reaches another body, so the world stays the same size however long it runs.
    World(const std::vector<int>& lengths, double spot_spacing, int in_view_every) : BareWorld(3) {
        InstallGameArena(game);

        const int n = static_cast<int>(lengths.size());
        const int cols = static_cast<int>(std::ceil(std::sqrt(n)));
        for (int i = 0; i < n; ++i) {
            const double cx = game.grd + (i % cols - (cols - 1) / 2.0) * spot_spacing;
            const double cy = game.grd + (i / cols - (cols - 1) / 2.0) * spot_spacing;
            AddCoiledSnake(10 + i, cx, cy, lengths[i], i % in_view_every == 0);
        }
        // The view box of the drawing around the first spot.
        game.fpx1 = game.snakes.back()->xx - 700;
        game.fpx2 = game.snakes.back()->xx + 700;
        game.fpy1 = game.snakes.back()->yy - 400;
        game.fpy2 = game.snakes.back()->yy + 400;
    }

    // A body laid on a circle around (cx, cy), head last, turning for ever. Its points are made
    // as warm as those of a game that has run a while: they have room for the few displacement
    // entries a point carries at once (without it, the warm-up would have to last until every
    // point of the longest body has been laid and pulled once).
    void AddCoiledSnake(int id, double cx, double cy, int links, bool in_view) {
        const double r = 150;
        std::vector<std::unique_ptr<MybussDari>> pts;
        for (int j = links - 1; j >= 0; --j) {
            const double a = -j * 42 / r;
            auto p = std::make_unique<MybussDari>();
            p->xx = cx + r * std::cos(a);
            p->yy = cy + r * std::sin(a);
            p->exs.reserve(MyBussPutta::kDisplacementRoom);
            p->eys.reserve(MyBussPutta::kDisplacementRoom);
            p->efs.reserve(MyBussPutta::kDisplacementRoom);
            pts.push_back(std::move(p));
        }
        auto s = game.CreateBuss(id, cx + r, cy, 0, M_PI / 2, std::move(pts));
        s->sp = game.nsp1;
        s->spang = 1;
        game.SizeUpdate(*s);
        s->sep = s->wsep;
        s->iiv = in_view;
        game.BussPlace(*s);
    }

    // One frame of the world: what the arena and the drawing would do around it is kept to the
    // least that keeps pellets coming and going.
    void Frame() {
        tp.clock.Advance(1000.0 / 60);
        game.StepClock();
        // Food: up to 150 pellets near the heads; one in sixty is eaten each frame.
        ++frame;
        while (game.foods_cm1 < 149) {
            const MyBuss& s = *game.snakes[next_spot++ % game.snakes.size()];
            const double x = s.xx - 300 + (next_spot * 37 % 600), y = s.yy - 300 + (next_spot * 91 % 600);
            auto p = game.BussMeals(x, y, 2 + next_spot % 14, next_spot % 3 == 0, next_spot % 9);
            p->sx = static_cast<int>(x / game.sector_size);
            p->sy = static_cast<int>(y / game.sector_size);
        }
        if (frame % 2 == 0) {
            for (int k = 0; k < 5; ++k) {
                Mydtem& p = *game.foods[(frame * 7 + k * 29) % (game.foods_cm1 + 1)];
                if (p.eaten) continue;
                p.eaten = true;
                game.LeaveBatch(p);
                p.eaten_by = game.snakes[(frame + k) % game.snakes.size()];
                p.eaten_fr = 0;
            }
        }
        for (auto& sp : game.snakes) {
            sp->wang = MyBussPutta::NormaliseAngle(sp->ang + 1);
            sp->dir = 2;
        }

        game.MoveSnakes();
        game.UpdateFood();

        // The drawing rebuilds the batches pellets left and frees the empty ones.
        for (auto& b : game.food_batches) {
            if (b->regenerating) b->batch->Reset();
            b->regenerating = false;
            if (b->used && b->count == 0) b->used = false;
        }
        game.vfr = 0;
        game.vfrb = 0;
    }

    long frame = 0;
    long next_spot = 0;
};

void RunFrames(benchmark::State& state, World& world) {
    // Warm: every list has reached the size it keeps, every pool holds what it hands out.
    for (int i = 0; i < state.range(1); ++i) world.Frame();
    const long long before = BenchHeapAllocations();
    double snakes = 0, pellets = 0;
    for (auto _ : state) {
        world.Frame();
        snakes += static_cast<double>(world.game.snakes.size());
        pellets += world.game.foods_cm1 + 1;
    }
    const long long allocs = BenchHeapAllocations() - before;
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocs) / n;
    state.counters["snakes"] = snakes / n;
    state.counters["pellets"] = pellets / n;
    if (world.game.snakes.size() != static_cast<size_t>(state.range(0)))
        state.SkipWithError("a snake died: the benchmark world is not steady");
}

// 15 snakes of 2 to 400 links, a third of them in view, 150 pellets.
void BM_WorldFrame15Snakes(benchmark::State& state) {
    std::vector<int> lengths;
    for (int i = 0; i < 15; ++i) lengths.push_back(2 + i * 398 / 14);
    World world(lengths, 2400, 3);
    RunFrames(state, world);
}
BENCHMARK(BM_WorldFrame15Snakes)->Args({15, 3000})->Repetitions(3)->Unit(benchmark::kMicrosecond);

// Stress: 200 snakes of 300 links, one in ten in view, 150 pellets.
void BM_WorldFrame200Snakes(benchmark::State& state) {
    World world(std::vector<int>(200, 300), 1900, 10);
    RunFrames(state, world);
}
BENCHMARK(BM_WorldFrame200Snakes)->Args({200, 300})->Repetitions(3)->Unit(benchmark::kMillisecond);

// 4096 lookups of cos from the heading table; `far` angles are a boost shimmer phase hours old.
void BM_AngleLookup(benchmark::State& state) {
    platform::TestPlatform tp(800, 480, 1.7e12, 3);
    MyBussPutta game(tp.platform(), tp.stage, nullptr, false, false, false, true);
    std::vector<double> angles(4096);
    const double base = state.range(0) ? 1e15 : 0;
    for (size_t i = 0; i < angles.size(); ++i) angles[i] = base + std::sin(i * 0.37) * 7;
    for (auto _ : state) {
        double sum = 0;
        for (const double a : angles) sum += game.Cos(a);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(angles.size()));
}
BENCHMARK(BM_AngleLookup)->Arg(0)->Arg(1)->ArgName("far");

}  // namespace
