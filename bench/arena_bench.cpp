// Benchmarks of the arena's rules on the test platform (no window, no GPU), with 15 snakes and
// 150 pellets: the 100 ms tick alone (food culling, eating and boost cost, the spawner at the
// ceiling, bot steering); the arena's rules of each frame of a running game; and the whole
// main-loop frame of that game for comparison.
//
// Counters: heap allocations per tick or frame once warm; for frames also spawns (bots that
// entered while measured) and allocs_per_quiet_frame, over the frames in which no bot entered.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "bench/alloc_counter.h"
#include "platform/test_platform.h"

namespace {

constexpr double kStep = 1000.0 / 60.0;

// A game in its working state: the player at the centre with 40 links, 14 bots of the spawner's
// lengths (2 to 71 links; the long snakes of a game are measured in the draw benchmark's game
// frames) around it and 150 pellets out of every mouth's reach, topped up to 150 before every
// frame.
struct Arena {
    platform::TestPlatform tp{1280, 720, 1.76e12, 3};
    std::unique_ptr<Buss> entry;
    MyBussPutta* game = nullptr;

    Arena() {
        entry = std::make_unique<Buss>(tp.platform());
        tp.Frame(kStep);
        game = entry->MainBuss;
        game->OfflineButtonClicked();
        game->jcfr = 1;
        for (int i = game->foods_cm1; i >= 0; --i) game->RemoveFood(i);
        game->snakes.clear();
        game->os.clear();
        game->snake = Snake(1, game->grd, game->grd, 0, 40);
        platform::SeededRandom r(9);
        for (int i = 0; i < 14; ++i) {
            const double a = 2 * M_PI * i / 14;
            const int links = 2 + static_cast<int>(70 * r.Next() * r.Next());
            // Facing the player, the body trailing outward, as the spawner lays them.
            auto bot =
                Snake(100 + i, game->grd + 900 * std::cos(a), game->grd + 900 * std::sin(a), a + M_PI, links);
            bot->cowardice = 84 * (1.5 + r.Next() * 4);
        }
        for (int i = 0; i < 150; ++i) {
            const double a = 2 * M_PI * i / 150 + 0.01;
            game->AddPellet(game->grd + 1400 * std::cos(a), game->grd + 1400 * std::sin(a), 8, false, i % 9);
        }
        KeepEverything();
    }

    // Pellets back up to 150 on the ring out of every mouth's reach, as the arena's scattering
    // would bring them (bots eat and pellets are culled while the game runs).
    void TopUpPellets() {
        for (int i = 0; game->foods_cm1 < 149; ++i) {
            const double a = 2 * M_PI * (next_pellet++ % 150) / 150 + 0.01;
            game->AddPellet(game->snake->xx + 1400 * std::cos(a), game->snake->yy + 1400 * std::sin(a), 8, false,
                            i % 9);
        }
    }
    long next_pellet = 0;

    std::shared_ptr<MyBuss> Snake(int id, double x, double y, double ang, int links) {
        std::vector<std::unique_ptr<MybussDari>> pts;
        for (int j = links - 1; j >= 0; --j) {
            std::unique_ptr<MybussDari> p = game->TakePoint();
            p->xx = x - std::cos(ang) * 42 * j;
            p->yy = y - std::sin(ang) * 42 * j;
            pts.push_back(std::move(p));
        }
        auto s = game->CreateBuss(id, x, y, 0, ang, std::move(pts));
        s->sp = game->nsp1;
        game->SizeUpdate(*s);
        game->BussPlace(*s);
        return s;
    }

    // Without a camera pass nothing would be kept; with one, it recomputes this every frame.
    void KeepEverything() {
        game->spx1 = game->spy1 = -1e9;
        game->spx2 = game->spy2 = 1e9;
    }
};

void BM_ArenaTick(benchmark::State& state) {
    Arena arena;
    MyBussPutta& g = *arena.game;
    const auto tick = [&g] {
        g.ctm += 101;
        g.lspfmtm = g.ctm;
        g.CullFood();
        g.EatAndPayBoost();
        g.SpawnBot();
        g.SteerBots();
    };
    // Nothing moves between ticks here, so pellets shed by boosting bots would pile up: the
    // list goes back to 150 after each tick, outside the timing.
    const auto trim = [&g] {
        while (g.foods_cm1 >= 150) g.RemoveFood(g.foods_cm1);
    };
    g.ctm = arena.tp.clock.Now();
    for (int i = 0; i < 50; ++i) tick(), trim();  // warm
    long long made = 0;
    for (auto _ : state) {
        const long long a = BenchHeapAllocations();
        tick();
        made += BenchHeapAllocations() - a;
        state.PauseTiming();
        trim();
        state.ResumeTiming();
    }
    state.counters["heap_allocs_per_tick"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
    state.counters["snakes"] = static_cast<double>(g.snakes.size());
    state.counters["pellets"] = g.foods_cm1 + 1;
}
BENCHMARK(BM_ArenaTick)->Unit(benchmark::kMicrosecond);

// One bot entering a full arena: each iteration takes the newest bot away (untimed) and lets the
// spawner try again. Counters: heap allocations per attempt and per bot that entered, and the
// share of attempts that found room.
void BM_BotSpawn(benchmark::State& state) {
    Arena arena;
    MyBussPutta& g = *arena.game;
    g.ctm = arena.tp.clock.Now();
    const auto attempt = [&g] {
        g.ctm += 701;
        g.SpawnBot();
    };
    const auto make_room = [&g] {
        if (g.snakes.size() >= 15) g.RemoveSnake(0);
    };
    for (int i = 0; i < 50; ++i) make_room(), attempt();  // warm: records and lists to reuse
    long long made = 0, entered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        make_room();
        const size_t before = g.snakes.size();
        state.ResumeTiming();
        const long long a = BenchHeapAllocations();
        attempt();
        made += BenchHeapAllocations() - a;
        entered += g.snakes.size() > before;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["heap_allocs_per_attempt"] = static_cast<double>(made) / n;
    state.counters["heap_allocs_per_bot"] = entered ? static_cast<double>(made) / static_cast<double>(entered) : 0;
    state.counters["entered"] = static_cast<double>(entered) / n;

}
BENCHMARK(BM_BotSpawn)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// One frame of a running game, as the main loop runs it; `arena_only` times and counts only the
// arena's rules of the frame (the motion, the food update and the drawing run untimed).
void GameFrames(benchmark::State& state, bool arena_only) {
    Arena arena;
    MyBussPutta& g = *arena.game;
    // The player circles where it is, as a finger held beside the snake would make it.
    const auto hand = [&] {
        arena.KeepEverything();
        if (g.snake) arena.TopUpPellets();
        if (g.snake && !g.snake->dead) g.TurnTo(*g.snake, g.snake->ang + 1);
    };
    const auto rest_of_frame = [&] {
        g.MoveSnakes();
        g.UpdateFood();
        g.vfr = 0;
        g.vfrb = 0;
        g.ReCreate();
    };
    for (int i = 0; i < 1200; ++i) {  // warm: twenty seconds of play
        hand();
        arena.tp.Frame(kStep);
    }
    long long made = 0, quiet = 0, quiet_frames = 0, spawns = 0;
    double snakes = 0, pellets = 0, links = 0;
    for (auto _ : state) {
        hand();
        const MyBuss* newest = g.snakes.empty() ? nullptr : g.snakes.front().get();
        const long long a = BenchHeapAllocations();
        if (arena_only) {
            arena.tp.clock.Advance(kStep);
            g.StepClock();
            g.RunArenaRules();
        } else {
            arena.tp.Frame(kStep);
        }
        const long long frame_made = BenchHeapAllocations() - a;
        if (arena_only) {
            state.PauseTiming();
            rest_of_frame();
            state.ResumeTiming();
        }
        made += frame_made;
        snakes += static_cast<double>(g.snakes.size());
        pellets += g.foods_cm1 + 1;
        for (const auto& s : g.snakes) links += s->sct;
        if (!g.snakes.empty() && g.snakes.front().get() != newest) {
            ++spawns;
        } else {
            quiet += frame_made;
            ++quiet_frames;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["heap_allocs_per_frame"] = static_cast<double>(made) / n;
    state.counters["allocs_per_quiet_frame"] = quiet_frames ? static_cast<double>(quiet) / quiet_frames : 0;
    state.counters["spawns"] = static_cast<double>(spawns);
    state.counters["snakes"] = snakes / n;
    state.counters["pellets"] = pellets / n;
    state.counters["links_per_snake"] = snakes > 0 ? links / snakes : 0;
    if (!g.single_player) {
        state.SkipWithError("the game ended while it was measured");
        return;
    }

}

void BM_ArenaRulesFrame(benchmark::State& state) {
    GameFrames(state, true);
}
void BM_GameFrameTestPlatform(benchmark::State& state) {
    GameFrames(state, false);
}
BENCHMARK(BM_ArenaRulesFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameTestPlatform)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
