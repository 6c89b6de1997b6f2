// How fast a stop signal ends the real program: a single-player game at 800 x 480 plays for a few
// seconds, then SIGTERM; the time from the signal until the process has ended (its settings
// flushed, its trace closed). Goal: within a second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/verdict.h"

// Each iteration spawns the built game headless, lets it play, sends SIGTERM and blocks until the
// process is reaped, so the time covers its whole shutdown. The scratch directory with the tap
// script, store and trace is made once and shared by the iterations. Manual timing keeps the spawn
// and the four seconds of play out of the reported figure, and the slowest iteration is what goes
// to the verdict.
extern char** environ;

static void BM_StopSignalEndsAGame(benchmark::State& state) {
#if defined(NOODLE_BINARY)
    namespace fs = std::filesystem;
    using Steady = std::chrono::steady_clock;
    // The process id keeps benchmark runs going on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("noodle_bench_signal_" + std::to_string(getpid()));
    fs::create_directories(dir / "store");
    std::ofstream(dir / "script.txt") << "20 tap 400 396\n";  // the single-player button
    const std::vector<std::string> argv = {NOODLE_BINARY, "--headless", "--size", "800x480", "--frames",
                                           "100000000", "--seed", "7", "--online", "no",
                                           "--store-dir", (dir / "store").string(),
                                           "--script", (dir / "script.txt").string(),
                                           "--trace", (dir / "trace.jsonl").string()};
    double worst = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> args;
        // These pointers borrow from argv, which outlives the loop; the array must end with a null
        // pointer.
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, args[0], &files, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        // posix_spawn returns the error number itself, so zero is success.
        if (spawned != 0) {
            state.SkipWithError("the game could not be started");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(4));  // into the game, frames queued
        const auto t0 = Steady::now();
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        const double ms = std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
        // SIGTERM is 15, so a handled stop exits with 128 + 15 = 143. A process killed outright by
        // the signal fails WIFEXITED instead.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 128 + SIGTERM) {
            state.SkipWithError("the game did not end with status 143");
            break;
        }
        worst = std::max(worst, ms);
        // Google Benchmark takes seconds here: 250 ms is passed as 0.25.
        state.SetIterationTime(ms / 1000.0);
    }
    fs::remove_all(dir);
    state.counters["worst_ms"] = worst;
    bench::Verdict("stop_signal_to_exit", worst, "ms", 1000);
#else
    state.SkipWithError("the game is not built");
#endif
}
BENCHMARK(BM_StopSignalEndsAGame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
