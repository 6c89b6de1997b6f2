// Start-up of the whole game on the test platform (no window, no GPU), and how much of it the
// textures take: drawing every picture into its bitmap, and packing the bitmaps into the atlas
// sheets (with the copy into the textures the GPU uploads).
//
// Counters, per start-up, in milliseconds: total_ms (entry, controller, scene build), draw_ms
// (DrawTextures, DrawFoodTextures, DrawGlyphs), pack_ms (BitmapsCreated), rest_ms (the others).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/test_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void BM_Startup(benchmark::State& state) {
    double total = 0, draw = 0, pack = 0;
    for (auto _ : state) {
        {  // The real start-up, as the host runs it.
            platform::TestPlatform tp(1280, 720);
            const auto t0 = Clock::now();
            auto entry = std::make_unique<Buss>(tp.platform());
            tp.Frame();
            benchmark::DoNotOptimize(entry->MainBuss);
            total += Ms(t0, Clock::now());
            state.PauseTiming();
            entry.reset();
        }
        {  // The texture steps alone, on a controller whose scene build is held back.
            platform::TestPlatform tp(1280, 720);
            auto entry = std::make_unique<Buss>(tp.platform());
            tp.stage.enterFrame.Emit();  // the entry's first frame makes the controller
            tp.renderer.rootCreated.Clear();
            MyBussPutta& g = *entry->MainBuss;
            g.AvaliableBitmap(0);
            const auto t0 = Clock::now();
            g.FindBitmaps();
            g.DrawTextures();
            g.DrawFoodTextures();
            g.DrawGlyphs();
            const auto t1 = Clock::now();
            g.BitmapsCreated();
            const auto t2 = Clock::now();
            draw += Ms(t0, t1);
            pack += Ms(t1, t2);
            entry.reset();
        }
        state.ResumeTiming();
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["total_ms"] = benchmark::Counter(total, avg);
    state.counters["draw_ms"] = benchmark::Counter(draw, avg);
    state.counters["pack_ms"] = benchmark::Counter(pack, avg);
    state.counters["rest_ms"] = benchmark::Counter(total - draw - pack, avg);
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
