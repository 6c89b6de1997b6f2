// The window's state between runs: where it lives, what counts as a stored state, and the fit to
// the display.
#include "platform/window_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "temp_dir.h"

namespace {

using platform::WindowState;

TEST(WindowState, WrittenStateReadsBackAndBadFilesAreIgnored) {
    const std::string path = (TestTempPath("ws") / "NoodleMarch" / "window.json").string();
    EXPECT_FALSE(platform::ReadWindowState(path)) << "missing";
    ASSERT_TRUE(platform::WriteWindowState(path, {1366, 768, true}));
    const auto back = platform::ReadWindowState(path);
    // Stops the test here on an empty result, since the lines below dereference it.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 1366);
    EXPECT_EQ(back->height, 768);
    EXPECT_TRUE(back->fullscreen);
    // In turn: no text, an array instead of an object, no height, a width given as a string, a
    // negative width, a height of 99999, and a fractional width.
    for (const char* bad : {"", "[]", "{\"width\":800}", "{\"width\":\"800\",\"height\":600}",
                            "{\"width\":-5,\"height\":600}", "{\"width\":800,\"height\":99999}", "{\"width\":8.5,\"height\":6}"}) {
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // read; opening it also truncates the previous case.
        std::ofstream(path) << bad;
        EXPECT_FALSE(platform::ReadWindowState(path)) << bad;
    }
    // Unlike a bad size, a fullscreen value of the wrong type doesn't reject the file; it just
    // reads as false.
    std::ofstream(path) << R"({"width":800,"height":600,"fullscreen":"yes"})";
    const auto odd = platform::ReadWindowState(path);
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->fullscreen) << "only true is full screen";
}

TEST(WindowState, FitsTheDisplayAndStaysPlayable) {
    // Each side is cut on its own: 5000x4000 becomes 1920x1040, without keeping the 5:4 shape.
    const WindowState big = platform::FitWindowState({5000, 4000, false}, 1920, 1040);
    EXPECT_EQ(big.width, 1920);
    EXPECT_EQ(big.height, 1040);
    const WindowState tiny = platform::FitWindowState({100, 50, true}, 1920, 1040);
    EXPECT_EQ(tiny.width, platform::kMinWindowWidth);
    EXPECT_EQ(tiny.height, platform::kMinWindowHeight);
    EXPECT_TRUE(tiny.fullscreen);
    const WindowState unknown = platform::FitWindowState({1500, 900, false}, 0, 0);
    EXPECT_EQ(unknown.width, 1500) << "a display of unknown size cuts nothing";
}

TEST(WindowState, LivesInTheStateFolder) {
    const char* old_state = std::getenv("XDG_STATE_HOME");
    // Copied before the first setenv, which may invalidate the pointer from getenv; afterwards
    // old_state only tells whether the variable was set.
    const std::string keep = old_state ? old_state : "";
    setenv("XDG_STATE_HOME", "/tmp/s", 1);
    EXPECT_EQ(platform::WindowStatePath(), "/tmp/s/NoodleMarch/window.json");
    setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    // Guarantees HOME is set, as building a std::string from a null pointer below would be
    // undefined.
    setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(platform::WindowStatePath(), std::string(std::getenv("HOME")) + "/.local/state/NoodleMarch/window.json");
    if (old_state) setenv("XDG_STATE_HOME", keep.c_str(), 1);
    else unsetenv("XDG_STATE_HOME");
}

}  // namespace
