// The program's command line. Parsing checks everything it can before the game starts: a bad
// value, an unknown option, a script that cannot be read or an output path whose folder cannot be
// written gives one error line (and exit code 2) instead of a failure later in the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Options {
    int width = 1280;  // stage size in pixels, landscape (width >= height)
    int height = 720;
    bool sizeGiven = false;  // --size was on the command line (a window then ignores its stored size)
    bool fullscreen = false;
    bool headless = false;
    std::optional<long> frames;         // quit after this many frames
    std::optional<double> fixedStepMs;  // as given; see StepMs()
    std::optional<double> startTimeMs;  // virtual clock start, ms since the Unix epoch
    std::optional<uint64_t> seed;
    std::string storeDir;    // empty: the per-user preferences folder
    std::string scriptPath;  // empty: no script
    std::string tracePath;
    std::string screenshotPath;
    std::optional<bool> online;  // empty: ask the system
    bool help = false;
    bool version = false;  // --version: print the version and end

    static constexpr double kHeadlessStepMs = 16.667;

    // The virtual clock's step per frame, or nothing when the real clock runs the game.
    std::optional<double> StepMs() const {
        if (fixedStepMs) return fixedStepMs;
        if (headless) return kHeadlessStepMs;
        return std::nullopt;
    }
};

struct OptionsResult {
    Options options;
    std::string error;  // empty on success; otherwise the one line to print (without the prefix)
    bool ok() const { return error.empty(); }
};

// `args` excludes the program name.
OptionsResult ParseOptions(const std::vector<std::string_view>& args);
OptionsResult ParseOptions(int argc, char** argv);

// The --help text.
std::string Usage();

// True when a file could be created at `path`: its folder exists and is writable, and the path is
// not itself a folder. Used for every output the run will write.
bool CanWriteFileAt(const std::string& path, std::string* why = nullptr);

}  // namespace platform
