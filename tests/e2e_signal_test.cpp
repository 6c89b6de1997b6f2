// The real program asked to end by SIGTERM, SIGINT or SIGHUP, right after a settings change and
// before the deferred flush would write it: the program ends, the change is on disk, the trace's
// last line is whole and the exit status is 128 + the signal's number. Headless, and in a window
// on a virtual X server when one can be started.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "temp_dir.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;
using namespace e2e;

namespace {

// A child process with stdin from /dev/null and stdout, stderr into files.
class Child {
  public:
    Child(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err,
          const std::vector<std::string>& env = {}) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> environment(env);
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        std::vector<char*> args, envp;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        args.push_back(nullptr);
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], &files, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Child() {
        if (running()) {
            kill(pid_, SIGKILL);
            Wait(10s);
        }
    }
    bool started() const { return pid_ > 0; }
    bool running() const { return pid_ > 0 && !status_; }
    void Signal(int number) { kill(pid_, number); }

    // The wait status once the child has ended within `bound`; nothing if it is still running.
    std::optional<int> Wait(std::chrono::milliseconds bound) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (running()) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
            else if (std::chrono::steady_clock::now() > until) break;
            else std::this_thread::sleep_for(5ms);
        }
        return status_;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The last whole line of a file that is being written, parsed; null when there is none yet.
json LastWholeLine(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    const std::streamoff from = std::max<std::streamoff>(0, size - 16384);
    in.seekg(from);
    std::string tail(static_cast<size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    const size_t end = tail.rfind('\n');
    if (end == std::string::npos) return nullptr;
    const size_t start = tail.rfind('\n', end - 1);
    if (start == std::string::npos && from > 0) return nullptr;
    return json::parse(tail.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1)),
                       nullptr, false);
}

const char* const kSettings = "60 420";        // the settings button, 800 x 480 stage
const char* const kJoystickChoice = "580 250";  // the joystick choice in the settings panel

class StopSignal : public testing::Test {
  protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = TestTempPath("e2e_signal_" + std::string(info->name()));
    }

    // Runs the game, switches to joystick steering in the settings panel and sends `number` as
    // soon as the trace shows the change. Every frame moves the virtual clock 1 ms, so the
    // deferred flush of the settings (a second after the first write, at start-up) is due
    // about a thousand frames later: the signal comes well before it.
    void SignalAfterASettingsChange(int number, const std::vector<std::string>& more = {},
                                    const std::vector<std::string>& env = {}) {
        // A machine slowed down so much that the flush came first proves nothing: try again.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            fs::remove_all(dir_);
            fs::create_directories(dir_ / "store");
            std::ofstream(dir_ / "script.txt")
                << "20 tap " << kSettings << "\n60 tap " << kJoystickChoice << "\n";
            std::vector<std::string> args = {NOODLE_BINARY, "--size", "800x480", "--frames", "10000000",
                                             "--fixed-step-ms", "1", "--seed", "7", "--online", "no",
                                             "--start-time", "1760000000000",
                                             "--store-dir", (dir_ / "store").string(),
                                             "--script", (dir_ / "script.txt").string(),
                                             "--trace", (dir_ / "trace.jsonl").string()};
            args.insert(args.end(), more.begin(), more.end());
            std::vector<std::string> environment = {"LP_NUM_THREADS=2"};  // other tests share the machine
            environment.insert(environment.end(), env.begin(), env.end());
            Child game(args, dir_ / "out.txt", dir_ / "err.txt", environment);
            ASSERT_TRUE(game.started());
            const auto until = std::chrono::steady_clock::now() + 120s;
            json last;
            while (game.running() && std::chrono::steady_clock::now() < until) {
                last = LastWholeLine(dir_ / "trace.jsonl");
                if (last.is_object() && last.at("control_mode") == 3) break;
                game.Wait(2ms);
            }
            ASSERT_TRUE(game.running()) << "ended on its own\n" << ReadFile(dir_ / "err.txt");
            ASSERT_TRUE(last.is_object() && last.at("control_mode") == 3) << "no settings change seen";
            const bool flushed_before = fs::exists(dir_ / "store" / "NoodleMarch.json");
            game.Signal(number);
            const std::optional<int> status = game.Wait(60s);
            ASSERT_TRUE(status) << "still running a minute after the signal";
            if (flushed_before && attempt < 3) continue;
            ASSERT_FALSE(flushed_before) << "the deferred flush came before the signal three times";
            ASSERT_TRUE(WIFEXITED(*status)) << "killed by signal " << WTERMSIG(*status);
            status_ = WEXITSTATUS(*status);
            return;
        }
    }

    json Stored() const {
        return json::parse(ReadFile(dir_ / "store" / "NoodleMarch.json"), nullptr, false);
    }

    // Every line of the trace is whole, in frame order, and the last one shows the change.
    void ExpectACompleteTrace() const {
        const std::string text = ReadFile(dir_ / "trace.jsonl");
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << "the last line is cut";
        const std::vector<std::string> lines = Lines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            const json f = json::parse(lines[i], nullptr, false);
            ASSERT_TRUE(f.is_object()) << "line " << i + 1 << ": " << lines[i];
            ASSERT_EQ(f.at("f"), i);
        }
        EXPECT_EQ(json::parse(lines.back()).at("control_mode"), 3);
    }

    fs::path dir_;
    int status_ = -1;
};

}  // namespace

TEST_F(StopSignal, EachStopSignalEndsAHeadlessGameWithItsSettingsSaved) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        SignalAfterASettingsChange(number, {"--headless"});
        if (HasFatalFailure()) return;
        EXPECT_EQ(status_, 128 + number);
        const json stored = Stored();
        ASSERT_TRUE(stored.is_object()) << "no settings on disk";
        EXPECT_EQ(stored.value("control_mode", ""), "3");
        EXPECT_EQ(stored.value("stgalertdone", ""), "2");
        ExpectACompleteTrace();
    }
}

// A window on a virtual X server, which paces frames as a display does.
TEST_F(StopSignal, SigtermEndsAGameInAWindowWithItsSettingsSaved) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string fd = std::to_string(fds[1]);
    // The server writes the number of the display it took to the pipe.
    fs::create_directories(dir_.parent_path());
    std::optional<Child> server;
    server.emplace(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24",
                                            "-nolisten", "tcp"},
                   "/dev/null", dir_.string() + ".xvfb.txt");
    close(fds[1]);
    std::string display;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
    close(fds[0]);
    if (!server->started() || display.empty()) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";

    SignalAfterASettingsChange(SIGTERM, {}, {"DISPLAY=:" + display});
    if (HasFatalFailure()) return;
    EXPECT_EQ(status_, 128 + SIGTERM);
    const json stored = Stored();
    ASSERT_TRUE(stored.is_object()) << "no settings on disk";
    EXPECT_EQ(stored.value("control_mode", ""), "3");
    ExpectACompleteTrace();
    server->Signal(SIGTERM);
}
