// What the end-to-end tests share: running the real program, and reading back the files it writes
// (text, traces, PNG pictures).
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace e2e {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// One JSON object per line of a trace file.
inline std::vector<nlohmann::json> ReadTrace(const fs::path& p) {
    std::vector<nlohmann::json> frames;
    for (const auto& line : Lines(ReadFile(p))) frames.push_back(nlohmann::json::parse(line));
    return frames;
}

// The argument quoted for the shell.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs `binary args...` with stdout and stderr sent to the given files and no input; `env` is put
// before the command ("NAME=value "). Returns the exit code, or 128 + the signal.
inline int RunProgram(const std::string& binary, const std::vector<std::string>& args, const fs::path& out,
                      const fs::path& err, const std::string& env = "") {
    std::string cmd = env + Quote(binary);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " > " + Quote(out.string()) + " 2> " + Quote(err.string()) + " < /dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A decoded picture, or 0 x 0 when the file is not a PNG.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> xrgb;  // 0x00RRGGBB, top row first

    uint32_t At(int x, int y) const { return xrgb[static_cast<size_t>(y) * width + x]; }
};

inline Picture ReadPng(const fs::path& p) {
    Picture pic;
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        pic.width = cairo_image_surface_get_width(s);
        pic.height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        pic.xrgb.reserve(static_cast<size_t>(pic.width) * pic.height);
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
                pic.xrgb.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(s);
    return pic;
}

// What one run of the program left: its exit code, stdout and stderr.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

// The fixture of every end-to-end test: a folder of its own with an empty store, where the real
// program runs and leaves its files.
class ProgramTest : public testing::Test {
  protected:
    // `prefix` names the folder with the test's name.
    explicit ProgramTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir_ = TestTempPath(prefix_ + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "store");
    }

    // Runs the program with exactly `args`, through launcher_ if one is set; `env` goes before the
    // command ("NAME=value ").
    RunResult Run(const std::vector<std::string>& args, const std::string& env = "") {
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        std::vector<std::string> argv(launcher_.begin() + (launcher_.empty() ? 0 : 1), launcher_.end());
        if (!launcher_.empty()) argv.push_back(NOODLE_BINARY);
        argv.insert(argv.end(), args.begin(), args.end());
        last_.code = RunProgram(launcher_.empty() ? NOODLE_BINARY : launcher_.front(), argv, out, err, env);
        last_.out = ReadFile(out);
        last_.err = ReadFile(err);
        return last_;
    }

    // Runs it headless on an 800 x 480 stage with seed 7, a fixed start time, the folder's store,
    // no connection unless `online`, and a trace named `trace_name`; then the `more` options. The
    // software renderer keeps to a few threads: other builds share the machine.
    RunResult Headless(const std::vector<std::string>& more, const std::string& trace_name = "trace.jsonl",
                       const std::string& env = "", bool online = false) {
        std::vector<std::string> args = {"--headless",
                                         "--size",
                                         "800x480",
                                         "--seed",
                                         "7",
                                         "--start-time",
                                         "1760000000000",
                                         "--online",
                                         online ? "yes" : "no",
                                         "--store-dir",
                                         (dir_ / "store").string(),
                                         "--trace",
                                         (dir_ / trace_name).string()};
        args.insert(args.end(), more.begin(), more.end());
        return Run(args, "LP_NUM_THREADS=2 " + env);
    }

    std::vector<nlohmann::json> Trace(const std::string& name = "trace.jsonl") const { return ReadTrace(dir_ / name); }
    // Writes a script file into the folder and returns its path.
    std::string Script(const std::string& name, const std::string& text) const {
        const fs::path p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }
    // A path in the folder, for a picture the program writes.
    std::string Shot(const std::string& name) const { return (dir_ / name).string(); }
    // The stderr of the last run.
    const std::string& Err() const { return last_.err; }

    fs::path dir_;
    // A command the program is started through, with its arguments (setpriv, to run it as another
    // user); empty: the program itself.
    std::vector<std::string> launcher_;

  private:
    std::string prefix_;
    RunResult last_;
};

}  // namespace e2e
