// The game in a real window on a virtual X server of its own (Xvfb, 1600 x 900): the window comes
// back at the size and full-screen state it was left in when started without --size, never larger
// than the display; F11 switches to full screen; a window resized while the game runs lays the
// game out again; a headless run neither reads nor writes the window's state; the session bus's
// helper starts before any other thread.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "temp_dir.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;
using namespace e2e;
using namespace std::chrono_literals;

namespace {

class Window : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = TestTempPath(std::string("e2e_window_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "state");
        fs::create_directories(dir_ / "store");
        // The server writes the number of the display it took to the pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1600x900x24", "-nolisten", "tcp"};
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, (dir_.string() + ".xvfb.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&server_, args[0], &files, nullptr, args.data(), environ) != 0) server_ = -1;
        posix_spawn_file_actions_destroy(&files);
        close(fds[1]);
        char c;
        while (server_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') display_ += c;
        close(fds[0]);
        if (server_ <= 0 || display_.empty()) GTEST_SKIP() << "no virtual X server (Xvfb) could be started";
    }
    void TearDown() override {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            int status = 0;
            waitpid(server_, &status, 0);
        }
    }

    // The program in a window on the test's display with the test's state folder; returns the
    // exit code.
    int Run(std::vector<std::string> args, const std::string& script = "") {
        if (!script.empty()) {
            std::ofstream(dir_ / "script.txt") << script;
            args.insert(args.end(), {"--script", (dir_ / "script.txt").string()});
        }
        args.insert(args.end(), {"--seed", "7", "--online", "no", "--store-dir", (dir_ / "store").string(),
                                 "--screenshot", Shot()});
        return RunProgram(NOODLE_BINARY, args, dir_ / "out.txt", dir_ / "err.txt", Env());
    }
    std::string Env() const {
        return "DISPLAY=:" + display_ + " XDG_STATE_HOME=" + Quote((dir_ / "state").string()) + " LP_NUM_THREADS=2 ";
    }
    std::string Shot() const { return (dir_ / "shot.png").string(); }
    fs::path StateFile() const { return dir_ / "state" / "NoodleMarch" / "window.json"; }
    json State() const { return json::parse(ReadFile(StateFile()), nullptr, false); }
    std::string Err() const { return ReadFile(dir_ / "err.txt"); }

    fs::path dir_;
    pid_t server_ = -1;
    std::string display_;
};

TEST_F(Window, SizeAndFullScreenComeBackWithoutSizeAndNeverBeyondTheDisplay) {
    ASSERT_EQ(Run({"--size", "1024x768", "--frames", "20"}), 0) << Err();
    EXPECT_EQ(State(), json({{"width", 1024}, {"height", 768}, {"fullscreen", false}}));

    ASSERT_EQ(Run({"--frames", "20"}), 0) << Err();
    Picture p = ReadPng(Shot());
    EXPECT_EQ(p.width, 1024) << "the stored size, without --size";
    EXPECT_EQ(p.height, 768);

    // F11: full screen, the display's size; the windowed size is kept for later.
    ASSERT_EQ(Run({"--frames", "40"}, "10 keydown F11\n11 keyup F11\n"), 0) << Err();
    p = ReadPng(Shot());
    EXPECT_EQ(p.width, 1600);
    EXPECT_EQ(p.height, 900);
    EXPECT_EQ(State(), json({{"width", 1024}, {"height", 768}, {"fullscreen", true}}));
    ASSERT_EQ(Run({"--frames", "20"}), 0) << Err();
    EXPECT_EQ(ReadPng(Shot()).width, 1600) << "comes back full screen";
    // F11 again: the window, at its stored size.
    ASSERT_EQ(Run({"--frames", "120"}, "10 keydown F11\n11 keyup F11\n"), 0) << Err();
    EXPECT_EQ(ReadPng(Shot()).width, 1024);
    EXPECT_EQ(State().value("fullscreen", true), false);

    // A stored size larger than the display is cut down to it; --size still wins.
    std::ofstream(StateFile()) << R"({"width":5000,"height":4000,"fullscreen":false})";
    ASSERT_EQ(Run({"--frames", "20"}), 0) << Err();
    p = ReadPng(Shot());
    EXPECT_LE(p.width, 1600);
    EXPECT_LE(p.height, 900);
    EXPECT_GE(p.width, 480);
    ASSERT_EQ(Run({"--size", "800x600", "--frames", "20"}), 0) << Err();
    EXPECT_EQ(ReadPng(Shot()).width, 800);
}

TEST_F(Window, AHeadlessRunNeitherReadsNorWritesTheWindowState) {
    std::ofstream(StateFile().string() + ".keep");  // the folder exists
    fs::create_directories(StateFile().parent_path());
    const std::string stored = R"({"width":640,"height":480,"fullscreen":true})";
    std::ofstream(StateFile()) << stored;
    ASSERT_EQ(Run({"--headless", "--frames", "10"}), 0) << Err();
    EXPECT_EQ(ReadPng(Shot()).width, 1280) << "the default size, not the stored one";
    EXPECT_EQ(ReadFile(StateFile()), stored);
}

TEST_F(Window, AWindowResizedWhileTheGameRunsLaysTheGameOutAgain) {
    // The game takes a picture every 20 frames; xdotool makes the window 4:3 meanwhile, and once a
    // picture shows the new size the game is ended (SIGTERM ends it as closing the window does).
    std::string script;
    for (int f = 20; f < 20000; f += 20) script += std::to_string(f) + " shot " + (dir_ / "live.png").string() + "\n";
    std::ofstream(dir_ / "live.txt") << script;
    const std::string cmd = Env() + Quote(NOODLE_BINARY) + " --size 1280x720 --seed 7 --online no" +
                            " --script " + Quote((dir_ / "live.txt").string()) +
                            " --store-dir " + Quote((dir_ / "store").string()) + " --screenshot " + Quote(Shot()) +
                            " > " + Quote((dir_ / "out.txt").string()) + " 2> " + Quote((dir_ / "err.txt").string()) +
                            " & echo $! > " + Quote((dir_ / "pid").string());
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::this_thread::sleep_for(200ms);
    const pid_t game = std::stoi(ReadFile(dir_ / "pid"));
    // (`--sync` waits for the window for ever: a game that ended early must not hold the test.)
    const std::string xdotool =
        "DISPLAY=:" + display_ + " timeout 10 xdotool search --sync --name 'Noodle March' windowsize 1024 768";
    // The host may open and close a window or two before one gives it the GL context it wants: the
    // resize is asked again until a picture shows it.
    const auto until = std::chrono::steady_clock::now() + 120s;
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < until) {
        ASSERT_EQ(kill(game, 0), 0) << "the game ended before its window was resized\n" << Err();
        std::system((xdotool + " > /dev/null 2>&1").c_str());
        for (int i = 0; i < 10 && !seen; ++i) {
            std::this_thread::sleep_for(100ms);
            seen = ReadPng(dir_ / "live.png").width == 1024;
        }
    }
    EXPECT_TRUE(seen) << "the window took the new size";
    kill(game, SIGTERM);
    for (int i = 0; i < 600 && kill(game, 0) == 0; ++i) std::this_thread::sleep_for(100ms);
    const Picture p = ReadPng(Shot());
    ASSERT_EQ(p.width, 1024) << Err();
    ASSERT_EQ(p.height, 768);
    // Laid out for 1024 x 768: the violet skin button in the new bottom-right corner (with the
    // layout of the old size it would stand beyond the right edge).
    int violet = 0;
    for (int y = 630; y < 740; ++y)
        for (int x = 850; x < 1000; ++x) {
            const uint32_t c = p.At(x, y);
            const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            violet += b > 150 && r > 100 && g < r - 30;
        }
    EXPECT_GT(violet, 3000) << "the skin button in the bottom-right corner";
    EXPECT_EQ(State(), json({{"width", 1024}, {"height", 768}, {"fullscreen", false}}));
}

// SDL's D-Bus connection starts the session bus's helper when the environment names no bus
// (autolaunch): a fork. A child forked while other threads run can stop on a lock one of them held
// (the sanitizers' allocator is one), and the game would wait for it forever; the helper is
// started before the game starts any thread.
TEST_F(Window, TheSessionBusHelperStartsBeforeAnyOtherThread) {
    const fs::path log = dir_ / "strace.txt";
    // (A sanitizer build's leak check cannot run under strace; other builds ignore ASAN_OPTIONS.)
    const std::string cmd = Env() + "ASAN_OPTIONS=detect_leaks=0 env -u DBUS_SESSION_BUS_ADDRESS strace -f -qq " +
                            "-e trace=clone,clone3,fork,vfork,execve -o " + Quote(log.string()) + " " +
                            Quote(NOODLE_BINARY) + " --size 800x480 --frames 5 --seed 7 --online no --store-dir " +
                            Quote((dir_ / "store").string()) + " > " + Quote((dir_ / "out.txt").string()) +
                            " 2> " + Quote((dir_ / "err.txt").string()) + " < /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Err();
    // Lines are "pid call...": the helper is the child that runs dbus-launch.
    const std::vector<std::string> lines = Lines(ReadFile(log));
    std::string helper;
    for (const std::string& line : lines)
        if (line.find("execve(") != std::string::npos && line.find("dbus-launch") != std::string::npos) {
            helper = line.substr(0, line.find(' '));
            break;
        }
    if (helper.empty()) GTEST_SKIP() << "no session bus helper was started (strace or libdbus missing?)";
    bool thread_before = false, forked = false;
    for (const std::string& line : lines) {
        if (line.find("CLONE_THREAD") != std::string::npos) thread_before = true;
        const size_t eq = line.rfind(" = ");
        if (eq != std::string::npos && line.compare(eq + 3, std::string::npos, helper) == 0) {
            forked = true;
            break;
        }
    }
    EXPECT_TRUE(forked) << "the fork of " << helper << " is in the log";
    EXPECT_FALSE(thread_before) << "a thread was started before the helper's fork";
}

}  // namespace
