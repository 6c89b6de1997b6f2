// Benchmarks of the host: start-up time against a bare window, the cost of one main-loop frame
// in the menu and in a game, and heap allocations per frame once warm.
//
//   [allocations]   a counting operator new for the whole benchmark program
//   [start-up]      spawning the game and the bare window, NOODLE_TIMING reports
//   [frames]        the real host loop, headless, in process
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/log.h"
#include "platform/sdl_app.h"
#include "tests/support/headless.h"

extern char** environ;

// The hosts made in process would write their start-up lines into the results table.
static const bool kQuietLog = (platform::SetLogSink([](platform::LogId, std::string_view) {}), true);

// ---------------------------------------------------------------------------------------------
// [allocations]

namespace {
std::atomic<long long> g_allocations{0};
}

// The count for the program's other benchmarks (bench/alloc_counter.h).
long long BenchHeapAllocations() { return g_allocations.load(std::memory_order_relaxed); }

// These are the program's own operator new and delete over malloc and free; the compiler cannot
// see that the pair matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

// ---------------------------------------------------------------------------------------------
// [start-up]

namespace {

std::string BenchDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("noodle_bench_" + std::to_string(getpid())) / name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

using Steady = std::chrono::steady_clock;

// Runs a program with NOODLE_TIMING=1 and returns its stderr; `spawned` is when it was started.
std::string SpawnTimed(const std::vector<std::string>& argv, Steady::time_point* spawned, int* status) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::vector<std::string> env_strings = {"NOODLE_TIMING=1"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "NOODLE_TIMING=", 14) != 0) env_strings.emplace_back(*e);
    std::vector<char*> env, args;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (auto& a : argv_copy) args.push_back(a.data());
    args.push_back(nullptr);

    *spawned = Steady::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    std::string err;
    char buf[4096];
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<size_t>(n));
    close(pipe_fds[0]);
    *status = -1;
    if (rc == 0) waitpid(pid, status, 0);
    return err;
}

// The value of `key=` in a timing report, or -1.
double Field(const std::string& text, const std::string& key) {
    const size_t at = text.find(key + "=");
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size() + 1);
}

double MsAfter(Steady::time_point spawned, double at_ns) {
    if (at_ns < 0) return -1;
    const double spawned_ns = static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count());
    return (at_ns - spawned_ns) / 1e6;
}

}  // namespace

// Process start to the first presented frame (the start-up picture), to the first frame of the
// menu and to the moment both atlas sheets are on the GPU, against a bare SDL + GL ES window that
// presents one frame, spawned in the same loop. All from the spawn.
static void BM_StartUp(benchmark::State& state) {
#if defined(NOODLE_BINARY) && defined(NOODLE_BARE_WINDOW)
    const std::string store = BenchDir("startup_store");
    double window = 0, first = 0, menu = 0, bare = 0, uploads = 0, sheets = 0;
    for (auto _ : state) {
        Steady::time_point spawned;
        int status = 0;
        // Frames 2 and 3 put the two atlas sheets on the GPU, after the menu is shown.
        const std::string game = SpawnTimed({NOODLE_BINARY, "--headless", "--frames", "5", "--seed", "1",
                                             "--store-dir", store, "--online", "no"},
                                            &spawned, &status);
        const double menu_ms = MsAfter(spawned, Field(game, "menu_at_ns"));
        if (status != 0 || menu_ms < 0) {
            state.SkipWithError(("the game did not reach its menu: " + game).c_str());
            return;
        }
        first += MsAfter(spawned, Field(game, "first_frame_at_ns"));
        window += Field(game, "window_ms");
        menu += menu_ms;
        uploads += Field(game, "upload_ms");
        sheets += MsAfter(spawned, Field(game, "preloaded_at_ns"));
        const std::string yardstick = SpawnTimed({NOODLE_BARE_WINDOW}, &spawned, &status);
        const double bare_ms = MsAfter(spawned, Field(yardstick, "first_frame_at_ns"));
        if (status != 0 || bare_ms < 0) {
            state.SkipWithError(("the bare window failed: " + yardstick).c_str());
            return;
        }
        bare += bare_ms;
        state.SetIterationTime(menu_ms / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_window_ready_ms"] = window / n;  // from main: SDL, window, GL context, services
    state.counters["game_first_frame_ms"] = first / n;
    state.counters["game_menu_ms"] = menu / n;
    state.counters["game_texture_upload_ms"] = uploads / n;  // before the menu was shown
    state.counters["game_sheets_on_gpu_ms"] = sheets / n;     // every atlas sheet uploaded
    state.counters["bare_window_ms"] = bare / n;
    state.counters["menu_vs_bare_x"] = bare > 0 ? menu / bare : 0;  // goal: under 1.5
#else
    state.SkipWithError("the game or the bare window is not built");
#endif
}
BENCHMARK(BM_StartUp)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// [frames]

namespace {

platform::Options HeadlessOptions(const char* store) { return test_support::HeadlessOptions(BenchDir(store), 1280, 720); }

// Starts a single-player game by a tap on its button and plays it in for a few seconds: a finger
// held right of the snake keeps it turning, so it stays near the start.
bool StartGame(platform::SdlHost& host, Buss& entry) {
    // The single-player button, centred under the middle of a 1280 x 720 stage.
    host.Touch(0, 99, 640, 600);
    host.RunFrame();
    host.Touch(2, 99, 640, 600);
    host.Touch(0, 1, 900, 360);
    for (int i = 0; i < 300; ++i) host.RunFrame();
    return entry.MainBuss && entry.MainBuss->single_player && entry.MainBuss->dead_mtm == -1;
}

// Steady frames of the real host loop; `game` plays single-player games. Only frames of a running
// game are measured: when the player's snake dies the clock stops while the menu comes back and
// the next game starts.
void HostFrames(benchmark::State& state, bool game) {
    platform::SdlHost host(HeadlessOptions(game ? "game_store" : "menu_store"));
    Buss entry(host.platform());
    for (int i = 0; i < 30; ++i) host.RunFrame();
    if (game && !StartGame(host, entry)) {
        state.SkipWithError("the single-player button did not start a game");
        return;
    }
    for (int i = 0; i < 120; ++i) host.RunFrame();  // warm: every buffer at its working size

    long long allocations = 0;
    long long allocations_before = g_allocations.load();
    double input = 0, game_ms = 0, draw = 0, present = 0;
    int games = 1;
    for (auto _ : state) {
        host.RunFrame();
        const platform::FrameTimes& t = host.lastFrameTimes();
        input += t.input, game_ms += t.game, draw += t.draw, present += t.present;
        if (game && entry.MainBuss->dead_mtm != -1) {
            state.PauseTiming();
            allocations += g_allocations.load() - allocations_before;
            for (int i = 0; i < 2000 && entry.MainBuss->playing; ++i) host.RunFrame();
            if (!StartGame(host, entry)) {
                state.SkipWithError("the next game did not start");
                return;
            }
            ++games;
            allocations_before = g_allocations.load();
            state.ResumeTiming();
        }
    }
    allocations += g_allocations.load() - allocations_before;
    // Microseconds: the counters print without SI prefixes that way.
    const double n = static_cast<double>(state.iterations());
    if (game) state.counters["games"] = games;
    state.counters["heap_allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["game_us"] = 1000 * game_ms / n;
    state.counters["draw_us"] = 1000 * draw / n;
    state.counters["present_us"] = 1000 * present / n;
    state.counters["input_us"] = 1000 * input / n;
    state.counters["quads"] = host.gl().stats().quads;
    state.counters["draw_calls"] = host.gl().stats().drawCalls;
}

}  // namespace

static void BM_MenuFrame(benchmark::State& state) { HostFrames(state, false); }
static void BM_GameFrame(benchmark::State& state) { HostFrames(state, true); }
BENCHMARK(BM_MenuFrame)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame)->MinTime(2.0)->UseRealTime()->Unit(benchmark::kMillisecond);
