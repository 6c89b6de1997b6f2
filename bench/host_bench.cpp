// Benchmarks of the host, each against what its goal is measured by:
//
//   [spawning]      running the game and the bare windows as their own processes
//   [start-up]      the whole process to its first menu frame and exit, against the bare windows
//                   started in the same loop, run by run; peak memory at that frame
//   [game memory]   the peak memory of a 600-frame game
//   [soak]          a long headless game, its memory sampled as it plays (`make soak`)
//   [frames]        the real host loop, headless, in process: one frame with its GPU work
//                   finished, heap allocations, draw calls
//
// Figures are medians of repeated runs, with their spread (lowest and highest) beside them.
#include <benchmark/benchmark.h>
#include <GLES2/gl2.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "bench/alloc_counter.h"
#include "bench/verdict.h"
#include "platform/log.h"
#include "platform/sdl_app.h"
#include "tests/support/headless.h"

extern char** environ;

// The hosts made in process would write their start-up lines into the results table.
static const bool kQuietLog = (platform::SetLogSink([](platform::LogId, std::string_view) {}), true);

namespace {

using Steady = std::chrono::steady_clock;

constexpr double kMiB = 1024.0 * 1024.0;

// The run's stores and caches (a texture-sheet cache is ~45 MB) live in one folder, removed when
// the benchmarks end.
struct BenchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("noodle_bench_" + std::to_string(getpid()));
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::string BenchDir(const char* name) {
    static const BenchFolder folder;
    const auto dir = folder.path / name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread SpreadOf(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return {median, v.front(), v.back()};
}

void Report(benchmark::State& state, const std::string& name, const Spread& s) {
    state.counters[name] = s.median;
    state.counters[name + "_lo"] = s.low;
    state.counters[name + "_hi"] = s.high;
}

// ---------------------------------------------------------------------------------------------
// [spawning]

struct Run {
    int status = -1;
    double wall_ms = 0;      // spawn to exit, as the shell would see it
    std::string err;         // its stderr (without the lines `on_line` took)
    Steady::time_point spawned, ended;
};

// Runs a program with NOODLE_TIMING=1, stdout to /dev/null, and waits for it. `on_line`, when
// given, hears each line of stderr as it comes, with the child's pid, and keeps it when it
// returns false.
using LineHandler = std::function<bool(const std::string&, pid_t)>;
Run Spawn(const std::vector<std::string>& argv, const LineHandler& on_line = {}) {
    Run run;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    // The programs keep their caches (the GL driver's shaders, the game's texture sheets) in a
    // folder of this run's own, so that other programs on the machine cannot replace them halfway.
    std::vector<std::string> env_strings = {"NOODLE_TIMING=1", "XDG_CACHE_HOME=" + BenchDir("cache")};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "NOODLE_TIMING=", 14) != 0 && std::strncmp(*e, "XDG_CACHE_HOME=", 15) != 0)
            env_strings.emplace_back(*e);
    std::vector<char*> env, args;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (auto& a : argv_copy) args.push_back(a.data());
    args.push_back(nullptr);

    run.spawned = Steady::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    char buf[65536];
    std::string pending, line;
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;) {
        if (!on_line) {
            run.err.append(buf, static_cast<size_t>(n));
            continue;
        }
        pending.append(buf, static_cast<size_t>(n));
        size_t start = 0;
        for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
            line.assign(pending, start, nl - start);
            if (!on_line(line, pid)) run.err += line + '\n';
        }
        pending.erase(0, start);
    }
    run.err += pending;
    close(pipe_fds[0]);
    if (rc != 0) return run;
    waitpid(pid, &run.status, 0);
    run.ended = Steady::now();
    run.wall_ms = std::chrono::duration<double, std::milli>(run.ended - run.spawned).count();
    return run;
}

// The value of `key=` in a report, or -1.
double Field(const std::string& text, const std::string& key) {
    const size_t at = text.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size() + 2);
}

// Where a start's time went, in ms: from the spawn to its GL context (the system, the libraries,
// SDL, the window and the driver's context), from there to the frame it is timed to (what the
// program draws), and from that frame to its exit (leaving, its memory handed back included).
// The programs report the moments on the same steady clock.
struct Phases {
    double to_context = -1, frames = -1, leaving = -1;
};
Phases PhasesOf(const Run& r, const std::string& frame_key) {
    const double context = Field(r.err, "context_at_ns"), frame = Field(r.err, frame_key);
    if (context < 0 || frame < 0) return {};
    const auto ns = [](Steady::time_point t) {
        using std::chrono::nanoseconds;
        return static_cast<double>(std::chrono::duration_cast<nanoseconds>(t.time_since_epoch()).count());
    };
    return {(context - ns(r.spawned)) / 1e6, (frame - context) / 1e6, (ns(r.ended) - frame) / 1e6};
}

std::string SizeName(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

#if defined(NOODLE_BINARY) && defined(NOODLE_BARE_WINDOW)
constexpr bool kHaveBinaries = true;
const char* const kGame = NOODLE_BINARY;
const char* const kBare = NOODLE_BARE_WINDOW;
#else
constexpr bool kHaveBinaries = false;
const char* const kGame = "";
const char* const kBare = "";
#endif

// The two yardsticks: the least a program can do to show a frame, and the same with the game's
// own window settings and the multisampling the game was given.
Run BareMinimal(int w, int h) { return Spawn({kBare, "--size", SizeName(w, h)}); }
Run BareGameConfig(int w, int h, int samples) {
    return Spawn({kBare, "--size", SizeName(w, h), "--samples", std::to_string(samples), "--game-config"});
}

bool Ok(const Run& r) { return r.status == 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// [start-up]

// `noodlemarch --headless --frames 2 --size WxH` (frame 1 is the finished menu), exit included,
// against both bare windows, the three spawned in turn in each round so that a busy machine
// weighs on all of them alike. The ratio is taken round by round, then its median.
static void BM_StartUp(benchmark::State& state) {
    if (!kHaveBinaries) {
        state.SkipWithError("the game or the bare window is not built");
        return;
    }
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string size = SizeName(w, h);
    const std::string store = BenchDir(("startup_store_" + size).c_str());
    const std::vector<std::string> game = {kGame,    "--headless", "--frames", "2",   "--size",
                                           size,     "--seed",     "1",        "--online", "no",
                                           "--store-dir", store};
    // A first start of each: the caches the game keeps between runs are made, as after any first
    // start. Its figures are reported apart (cold_*); the rounds are the starts that follow.
    const Run warm = Spawn(game);
    const double samples = Field(warm.err, "multisamples");
    if (!Ok(warm) || samples < 0) {
        state.SkipWithError(("the game did not reach its menu: " + warm.err).c_str());
        return;
    }
    std::vector<double> ratio_min, ratio_gl, game_ms, min_ms, gl_ms, menu_ms, rss, rss_min, rss_gl;
    struct PhaseLists {
        std::vector<double> to_context, frames, leaving;
        void Add(const Phases& p) {
            to_context.push_back(p.to_context), frames.push_back(p.frames), leaving.push_back(p.leaving);
        }
    } game_phases, min_phases, gl_phases;
    int round = 0;
    for (auto _ : state) {
        Run g, m, c;
        // The order turns each round.
        for (int k = 0; k < 3; ++k) {
            switch ((k + round) % 3) {
                case 0: g = Spawn(game); break;
                case 1: m = BareMinimal(w, h); break;
                default: c = BareGameConfig(w, h, static_cast<int>(samples)); break;
            }
        }
        ++round;
        if (!Ok(g) || Field(g.err, "menu_at_ns") < 0 || !Ok(m) || !Ok(c)) {
            state.SkipWithError(("a start failed: " + g.err + m.err + c.err).c_str());
            return;
        }
        state.SetIterationTime(g.wall_ms / 1000.0);
        game_ms.push_back(g.wall_ms), min_ms.push_back(m.wall_ms), gl_ms.push_back(c.wall_ms);
        ratio_min.push_back(g.wall_ms / m.wall_ms), ratio_gl.push_back(g.wall_ms / c.wall_ms);
        menu_ms.push_back(Field(g.err, "menu_ms"));
        game_phases.Add(PhasesOf(g, "menu_at_ns")), min_phases.Add(PhasesOf(m, "first_frame_at_ns"));
        gl_phases.Add(PhasesOf(c, "first_frame_at_ns"));
        // Each reports its own peak (the bare windows after their frame, the game at its menu).
        rss.push_back(Field(g.err, "peak_rss_kb") / 1024), rss_min.push_back(Field(m.err, "peak_rss_kb") / 1024);
        rss_gl.push_back(Field(c.err, "peak_rss_kb") / 1024);
    }
    const Spread ratio = SpreadOf(ratio_min), rss_game = SpreadOf(rss), rss_bare = SpreadOf(rss_gl);
    Report(state, "game_ms", SpreadOf(game_ms));
    Report(state, "game_menu_ms", SpreadOf(menu_ms));  // from main to the menu's frame presented
    Report(state, "bare_minimal_ms", SpreadOf(min_ms));
    Report(state, "bare_game_config_ms", SpreadOf(gl_ms));
    Report(state, "vs_minimal_x", ratio);
    Report(state, "vs_game_config_x", SpreadOf(ratio_gl));
    // The three phases of each start, medians only: what the system and the driver take before
    // anything is drawn, against what each program does after.
    for (const auto& [name, p] : {std::pair{"game", &game_phases}, std::pair{"bare_minimal", &min_phases},
                                  std::pair{"bare_game_config", &gl_phases}}) {
        state.counters[std::string(name) + "_to_context_ms"] = SpreadOf(p->to_context).median;
        state.counters[std::string(name) + "_frames_ms"] = SpreadOf(p->frames).median;
        state.counters[std::string(name) + "_leaving_ms"] = SpreadOf(p->leaving).median;
    }
    Report(state, "menu_peak_rss_mib", rss_game);
    Report(state, "bare_minimal_rss_mib", SpreadOf(rss_min));
    Report(state, "bare_game_config_rss_mib", rss_bare);
    state.counters["multisamples"] = samples;
    state.counters["cold_game_ms"] = warm.wall_ms;
    state.counters["cold_menu_peak_rss_mib"] = Field(warm.err, "peak_rss_kb") / 1024;
    bench::Verdict("start-up-vs-minimal-bare-window-" + size, ratio.median, "x", 1.5);
    bench::Verdict("peak-rss-first-menu-frame-" + size, rss_game.median, "MiB", rss_bare.median + 64);
}
BENCHMARK(BM_StartUp)
    ->Args({800, 480})
    ->Args({1920, 1080})
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// [game memory]

namespace {

// A single-player game started by a tap on its button (centred under the middle of the stage,
// at 400, 400 in the game's 800 x 480 units), steered by a finger held and moved around.
std::string GameScript(int w, int h, int frames, int retap_every) {
    const double s = h / 480.0, cx = w / 2.0;
    std::string script;
    const auto at = [&](double x, double y) { return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)); };
    for (int f = 30; f < frames; f += retap_every) script += std::to_string(f) + " tap " + at(cx, 400 * s) + "\n";
    script += "70 down 1 " + at(cx + 200 * s, 240 * s) + "\n";
    for (int f = 90, k = 0; f < frames; f += 45, ++k) {
        const double a = k * 0.7;
        script += std::to_string(f) + " move 1 " + at(cx + 180 * s * std::cos(a), 240 * s + 180 * s * std::sin(a)) + "\n";
    }
    return script;
}

std::string WriteScript(const std::string& dir, const std::string& text) {
    const std::string path = dir + "/script.txt";
    std::ofstream(path) << text;
    return path;
}

}  // namespace

// A game of 600 frames from the start of the program (the menu, a tap, then play): its peak
// memory against the bare window with the game's own settings.
static void BM_GameMemory(benchmark::State& state) {
    if (!kHaveBinaries) {
        state.SkipWithError("the game or the bare window is not built");
        return;
    }
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string size = SizeName(w, h);
    const std::string dir = BenchDir(("game_memory_" + size).c_str());
    const std::string script = WriteScript(dir, GameScript(w, h, 600, 100000));
    const std::string trace = dir + "/trace.jsonl";
    const std::vector<std::string> command = {kGame,  "--headless", "--frames",    "600",         "--size",
                                              size,   "--seed",     "1",           "--online",    "no",
                                              "--store-dir", dir + "/store", "--script", script, "--trace",
                                              trace};
    // A first game at this size makes the caches the game keeps between runs, as after any
    // first start; its peak is reported apart.
    const Run first = Spawn(command);
    std::vector<double> rss, rss_gl, rss_min;
    for (auto _ : state) {
        const Run g = Spawn(command);
        std::ifstream in(trace);
        std::string line, last;
        long playing = 0;
        while (std::getline(in, line)) {
            playing += line.find("\"playing\":true") != std::string::npos;
            last = line;
        }
        if (!Ok(g) || playing < 300) {
            state.SkipWithError(("the game was not played: " + g.err).c_str());
            return;
        }
        const Run c = BareGameConfig(w, h, static_cast<int>(Field(g.err, "multisamples")));
        const Run m = BareMinimal(w, h);
        state.SetIterationTime(g.wall_ms / 1000.0);
        rss.push_back(Field(g.err, "end_peak_rss_kb") / 1024), rss_gl.push_back(Field(c.err, "peak_rss_kb") / 1024);
        rss_min.push_back(Field(m.err, "peak_rss_kb") / 1024);
    }
    const Spread game = SpreadOf(rss), bare = SpreadOf(rss_gl);
    Report(state, "game_peak_rss_mib", game);
    Report(state, "bare_game_config_rss_mib", bare);
    Report(state, "bare_minimal_rss_mib", SpreadOf(rss_min));
    state.counters["cold_game_peak_rss_mib"] = Field(first.err, "end_peak_rss_kb") / 1024;
    bench::Verdict("peak-rss-600-frame-game-" + size, game.median, "MiB", bare.median + 64);
}
BENCHMARK(BM_GameMemory)
    ->Args({800, 480})
    ->Args({1920, 1080})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------------------------
// [soak]

namespace {

long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

// Headless games back to back at 800 x 480 (a tap on the single-player button every 20 seconds
// starts the next one once the last has ended), 30,000 frames: 8 1/3 minutes of game time. The
// memory is sampled every 600 frames from the trace the game writes as it goes; after the first
// minute it must stay within 10 % of its value at that minute, and under 400 MiB throughout.
// NOODLE_SOAK_FRAMES sets another length (at least 30,000 keeps the goal's meaning).
static void BM_Soak(benchmark::State& state) {
    if (!kHaveBinaries) {
        state.SkipWithError("the game is not built");
        return;
    }
    const char* frames_env = std::getenv("NOODLE_SOAK_FRAMES");
    const long frames = frames_env ? std::max(4000L, std::atol(frames_env)) : 30000;
    constexpr long kMinute = 3600;
    const std::string dir = BenchDir("soak");
    const std::string script = WriteScript(dir, GameScript(800, 480, static_cast<int>(frames), 1200));
    for (auto _ : state) {
        // The trace goes to stderr with the rest, so every frame's line arrives as it is written.
        std::vector<std::pair<long, double>> samples;  // frame, RSS in MiB
        long playing = 0, seen = 0, last_frame = 0;
        const Run g = Spawn({kGame, "--headless", "--frames", std::to_string(frames), "--size", "800x480", "--seed",
                             "7", "--online", "no", "--store-dir", dir + "/store", "--script", script, "--trace",
                             "/dev/stderr"},
                            [&](const std::string& line, pid_t pid) {
                                // The trace is written in blocks, the timing lines at once: one
                                // may land inside a trace line.
                                if (line.rfind("{\"f\":", 0) != 0 || line.find("timing:") != std::string::npos)
                                    return false;
                                ++seen;
                                last_frame = std::max(last_frame, std::atol(line.c_str() + 5));
                                playing += line.find("\"playing\":true") != std::string::npos;
                                const long f = std::atol(line.c_str() + 5);
                                if (f % 600 == 0) samples.push_back({f, RssKb(pid) / 1024.0});
                                return true;
                            });
        if (!Ok(g) || last_frame < frames - 2 || samples.size() < 3) {
            state.SkipWithError(("the soak did not run to its end: " + g.err.substr(0, 2000)).c_str());
            return;
        }
        double at_minute = 0, peak = 0, drift = 0, start = samples.front().second;
        for (const auto& [f, mib] : samples) {
            peak = std::max(peak, mib);
            if (f == kMinute) at_minute = mib;
        }
        for (const auto& [f, mib] : samples)
            if (f >= kMinute && at_minute > 0) drift = std::max(drift, std::abs(mib / at_minute - 1) * 100);
        peak = std::max(peak, Field(g.err, "end_peak_rss_kb") / 1024);
        state.SetIterationTime(g.wall_ms / 1000.0);
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["frames_in_a_game"] = static_cast<double>(playing);
        state.counters["rss_start_mib"] = start;
        state.counters["rss_one_minute_mib"] = at_minute;
        state.counters["rss_end_mib"] = samples.back().second;
        state.counters["rss_peak_mib"] = peak;
        state.counters["drift_after_one_minute_pct"] = drift;
        bench::Verdict("soak-rss-drift-after-first-minute", drift, "%", 10);
        bench::Verdict("soak-peak-rss", peak, "MiB", 400);
    }
}
BENCHMARK(BM_Soak)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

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

double MsSince(Steady::time_point t0) { return std::chrono::duration<double, std::milli>(Steady::now() - t0).count(); }

// Steady frames of the real host loop; `game` plays single-player games. A frame is measured
// with its GPU work finished (glFinish, timed on its own as gpu_finish_us). Only frames of a
// running game are measured: when the player's snake dies the clock stops while the menu comes
// back and the next game starts. Draw calls and quads are counted over every measured frame.
void HostFrames(benchmark::State& state, bool game) {
    platform::SdlHost host(HeadlessOptions(game ? "game_store" : "menu_store"));
    Buss entry(host.platform());
    for (int i = 0; i < 30; ++i) host.RunFrame();
    if (game && !StartGame(host, entry)) {
        state.SkipWithError("the single-player button did not start a game");
        return;
    }
    for (int i = 0; i < 120; ++i) host.RunFrame();  // warm: every buffer at its working size
    glFinish();

    long long own = 0, library = 0;
    long long own_before = BenchHeapAllocations(), library_before = BenchLibraryAllocations();
    double input = 0, game_ms = 0, draw = 0, present = 0, finish = 0;
    long long calls = 0, quads = 0;
    int max_calls = 0, games = 1;
    for (auto _ : state) {
        host.RunFrame();
        const auto f0 = Steady::now();
        glFinish();
        finish += MsSince(f0);
        const platform::FrameTimes& t = host.lastFrameTimes();
        input += t.input, game_ms += t.game, draw += t.draw, present += t.present;
        const platform::GlFrameStats& s = host.gl().stats();
        calls += s.drawCalls, quads += s.quads;
        max_calls = std::max(max_calls, s.drawCalls);
        if (game && entry.MainBuss->dead_mtm != -1) {
            state.PauseTiming();
            own += BenchHeapAllocations() - own_before, library += BenchLibraryAllocations() - library_before;
            for (int i = 0; i < 2000 && entry.MainBuss->playing; ++i) host.RunFrame();
            if (!StartGame(host, entry)) {
                state.SkipWithError("the next game did not start");
                return;
            }
            ++games;
            own_before = BenchHeapAllocations(), library_before = BenchLibraryAllocations();
            state.ResumeTiming();
        }
    }
    own += BenchHeapAllocations() - own_before, library += BenchLibraryAllocations() - library_before;
    // Microseconds: the counters print without SI prefixes that way.
    const double n = static_cast<double>(state.iterations());
    if (game) state.counters["games"] = games;
    state.counters["heap_allocs_per_frame"] = static_cast<double>(own) / n;
    state.counters["library_allocs_per_frame"] = static_cast<double>(library) / n;  // GL driver, Cairo, SDL
    state.counters["game_us"] = 1000 * game_ms / n;
    state.counters["draw_us"] = 1000 * draw / n;
    state.counters["present_us"] = 1000 * present / n;
    state.counters["gpu_finish_us"] = 1000 * finish / n;
    state.counters["input_us"] = 1000 * input / n;
    state.counters["quads"] = static_cast<double>(quads) / n;
    state.counters["draw_calls"] = static_cast<double>(calls) / n;
    state.counters["draw_calls_max"] = max_calls;
    // The worst of the repetitions. The library also runs the benchmark with a few iterations
    // first to size the real runs; those short runs (one frame can be a spawn) do not count.
    struct Worst {
        double iterations = 0, value = 0;
    };
    static std::map<std::string, Worst> worst;
    const std::string where = game ? "game" : "menu";
    const auto verdict = [&](const std::string& figure, double value, const char* unit, double goal) {
        Worst& w = worst[figure];
        if (n > w.iterations) w = {n, value};
        else if (n == w.iterations) w.value = std::max(w.value, value);
        bench::Verdict(figure, w.value, unit, goal);
    };
    verdict("heap-allocations-per-warm-frame-" + where, static_cast<double>(own) / n, "allocations", 0);
    verdict("draw-calls-per-frame-" + where, max_calls, "calls", 16);
}

}  // namespace

static void BM_MenuFrame(benchmark::State& state) { HostFrames(state, false); }
static void BM_GameFrame(benchmark::State& state) { HostFrames(state, true); }
BENCHMARK(BM_MenuFrame)->MinTime(2.0)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame)->MinTime(2.0)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
