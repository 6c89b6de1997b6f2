// The command line: every option's value, the landscape rule, the defaults and the errors that
// must stop a run before it starts.
#include "temp_dir.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/options.h"

using platform::Options;
using platform::ParseOptions;

namespace {

// Clears what an earlier run left under this name, then makes the folder anew. Each test passes
// its own name, so one test cannot delete the files of another.
std::string TempDir(const char* name) {
    auto dir = TestTempPath(name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

// The list is empty, so each value checked here is what ParseOptions gives when nothing is asked
// for.
TEST(Options, DefaultsAreAWindowedRealTimeRun) {
    const auto r = ParseOptions(std::vector<std::string_view>{});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.StepMs()) << "a window runs on the real clock";
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.online);
}

TEST(Options, EveryOptionIsRead) {
    const std::string dir = TempDir("options_every");
    const std::string script = dir + "/in.txt";
    // The script has to exist, because a missing one is refused at parsing. The unnamed stream
    // closes at the end of this statement, so the file is complete before ParseOptions looks at
    // it.
    std::ofstream(script) << "0 quit\n";
    // The trace and screenshot files do not exist yet; for output it is enough that their folder
    // does. The seed is 2^64 - 1, the largest 64-bit value, which a signed integer or a double
    // could not carry exactly.
    const auto r = ParseOptions({"--size", "800x480", "--fullscreen", "--headless", "--frames", "120",
                                 "--fixed-step-ms", "8.5", "--start-time", "1700000000000", "--seed", "18446744073709551615",
                                 "--store-dir", dir, "--script", script, "--trace", dir + "/t.jsonl",
                                 "--screenshot", dir + "/s.png", "--online", "no"});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 480);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    // The step given wins over the 16.667 that --headless would bring by itself.
    EXPECT_EQ(o.StepMs(), 8.5);
    EXPECT_EQ(o.startTimeMs, 1700000000000.0);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.storeDir, dir);
    EXPECT_EQ(o.scriptPath, script);
    EXPECT_EQ(o.tracePath, dir + "/t.jsonl");
    EXPECT_EQ(o.screenshotPath, dir + "/s.png");
    EXPECT_EQ(o.online, false);
    // The value may also be joined with an equals sign. This is a parse of its own, so nothing
    // carries over from the long command line above.
    EXPECT_EQ(ParseOptions({"--online=yes"}).options.online, true);
}

TEST(Options, HeadlessRunsOnTheVirtualClock) {
    // Exact comparison works here because the expected literal and the stored step are the same
    // nearest double.
    EXPECT_EQ(ParseOptions({"--headless"}).options.StepMs(), 16.667);
    EXPECT_EQ(ParseOptions({"--fixed-step-ms", "10"}).options.StepMs(), 10.0) << "a window may use it too";
}

// Width and height change places only when the height is larger: 480x800 becomes 800x480, while
// 800x480 and the square 600x600 stay. Even 1x2 is accepted, as 2x1.
TEST(Options, PortraitSizesTurnLandscape) {
    struct Case {
        const char* size;
        int w, h;
    } cases[] = {{"480x800", 800, 480}, {"800x480", 800, 480}, {"600x600", 600, 600}, {"1x2", 2, 1}};
    for (const Case& c : cases) {
        const auto r = ParseOptions({"--size", c.size});
        ASSERT_TRUE(r.ok()) << c.size << ": " << r.error;
        EXPECT_EQ(r.options.width, c.w) << c.size;
        EXPECT_EQ(r.options.height, c.h) << c.size;
    }
}

TEST(Options, BadCommandLinesGiveOneLine) {
    // Each inner list is one whole command line. "nan" and "inf" are words that std::from_chars
    // accepts as numbers, so refusing them takes a check beyond reading. The last millisecond of
    // year 9999 is 253402300799999, one less than the refused start time. "--headless=yes" fails
    // although "--online=yes" is fine, since --headless takes no value.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--bogus"},
        {"stray"},
        {"--size"},
        {"--size", "800"},
        {"--size", "800x"},
        {"--size", "0x480"},
        {"--size", "-800x480"},
        {"--size", "800x480x2"},
        {"--size", "800 x480"},
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--frames", "1.5"},
        {"--fixed-step-ms", "-2"},
        {"--fixed-step-ms", "nan"},
        {"--fixed-step-ms", "inf"},
        {"--start-time", "soon"},
        {"--start-time", "1e20"},              // no calendar date: the rate prompt reads it as one
        {"--size", "800\nx480"},               // the error is still one line
        {"--bogus\r\nmore"},
        {"--start-time", "253402300800000"},  // year 10000
        {"--seed", "-1"},
        {"--seed", "0x10"},
        {"--online", "maybe"},
        {"--online"},
        {"--headless=yes"},
        {"--script", ""},
    };
    for (const auto& args : bad) {
        const auto r = ParseOptions(args);
        std::string joined;
        // Serves only the failure messages, to tell which command line went wrong.
        for (auto a : args) joined += std::string(a) + " ";
        EXPECT_FALSE(r.ok()) << joined;
        // Two of the lists carry line breaks inside an argument. An error that quotes the argument
        // must not pass them on, or it would spread over several lines.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << joined << ": " << r.error;
    }
}

TEST(Options, FilesAreCheckedBeforeTheRun) {
    const std::string dir = TempDir("options_files");
    const std::string ro = dir + "/readonly";
    std::filesystem::create_directories(ro);
    // Read and enter but no write, which stops even the folder's owner from creating a file in it.
    chmod(ro.c_str(), 0555);
    const bool root_writes_anyway = access(ro.c_str(), W_OK) == 0;  // root ignores the mode

    EXPECT_FALSE(ParseOptions({"--script", dir + "/missing.txt"}).ok());
    EXPECT_FALSE(ParseOptions({"--script", dir}).ok()) << "a folder is not a script";
    EXPECT_FALSE(ParseOptions({"--trace", dir + "/no/such/folder/t.jsonl"}).ok());
    EXPECT_FALSE(ParseOptions({"--screenshot", dir + "/no/such/folder/s.png"}).ok());
    EXPECT_FALSE(ParseOptions({"--screenshot", dir}).ok()) << "a folder cannot be written as a file";
    // For root the write would succeed, so a refusal cannot be expected.
    if (!root_writes_anyway) {
        EXPECT_FALSE(ParseOptions({"--trace", ro + "/t.jsonl"}).ok());
    }
    EXPECT_TRUE(ParseOptions({"--trace", dir + "/t.jsonl", "--screenshot", "s.png"}).ok())
        << "a bare file name is written in the current folder";
    // Deleting entries in a folder needs write permission on it, so this lets a later run clear it
    // through TempDir.
    chmod(ro.c_str(), 0755);
}

TEST(Options, HelpWinsOverEverythingElse) {
    // The missing script would make the parse fail without --help. It comes after --help and
    // --headless comes before, so the place of --help does not matter.
    const auto r = ParseOptions({"--headless", "--help", "--script", "/no/such/file"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.help);
    const std::string usage = platform::Usage();
    // The list is kept by hand: a new option is checked against the usage text only once it is
    // added here.
    for (const char* opt : {"--size", "--fullscreen", "--headless", "--frames", "--fixed-step-ms", "--start-time",
                            "--seed", "--store-dir", "--script", "--trace", "--screenshot", "--online", "--help"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}
