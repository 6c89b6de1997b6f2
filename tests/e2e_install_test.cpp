// The installed game: `cmake --install` into a temporary prefix puts the program, its files, a
// valid desktop entry and the icon in every size there, and the program runs from that prefix
// without opening anything of the sources or the build folder (watched with strace, which sees
// only that one process and its threads).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

// Returns the command's exit status, or 128 plus the signal's number when it was killed, as shells
// report it: SIGTERM (15) gives 143. The string goes through the shell, so callers quote each path
// they put in.
int Shell(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The paths a strace log shows the program asking for, in quotes.
std::vector<std::string> PathsIn(const std::string& log) {
    std::vector<std::string> paths;
    for (const std::string& line : Lines(log)) {
        size_t at = 0;
        // Takes the quotes in pairs: `openat(AT_FDCWD, "/a/b", O_RDONLY)` yields /a/b. The search
        // resumes past the closing quote, which would otherwise be taken for the next opening one.
        while ((at = line.find('"', at)) != std::string::npos) {
            const size_t end = line.find('"', at + 1);
            // Without this stop an unpaired quote would loop forever: npos + 1 wraps to 0 and the
            // line would be scanned again from its start.
            if (end == std::string::npos) break;
            paths.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
        }
    }
    return paths;
}

// Installs once for the whole suite, into static members that the tests only read. The set-up
// keeps the exit code and the output instead of judging them, so each test first asserts the code
// and prints the log if it is not 0.
class Installed : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        prefix_ = new fs::path(TestTempPath("installed"));
        // Remains of an earlier run could otherwise satisfy the file checks although this install
        // no longer puts them there.
        fs::remove_all(*prefix_);
        const fs::path log = TestTempPath("install.log");
        install_code_ = Shell("cmake --install " + Quote(NOODLE_BUILD_DIR) + " --prefix " + Quote(prefix_->string()) +
                              " > " + Quote(log.string()) + " 2>&1");
        install_log_ = new std::string(ReadFile(log));
    }
    static void TearDownTestSuite() {
        // Has to come before the delete, since it still reads the path.
        fs::remove_all(*prefix_);
        delete prefix_;
        delete install_log_;
    }
    static fs::path* prefix_;
    static int install_code_;
    static std::string* install_log_;
};

fs::path* Installed::prefix_ = nullptr;
int Installed::install_code_ = -1;
std::string* Installed::install_log_ = nullptr;

TEST_F(Installed, TheProgramItsFilesTheDesktopEntryAndEveryIconSize) {
    ASSERT_EQ(install_code_, 0) << *install_log_;
    const fs::path& p = *prefix_;
    EXPECT_TRUE(fs::is_regular_file(p / "bin" / "noodlemarch"));
    EXPECT_TRUE(fs::is_regular_file(p / "share/noodlemarch/art/TitleLogo.svg"));
    EXPECT_TRUE(fs::is_regular_file(p / "share/noodlemarch/fonts/LiberationSans-Regular.ttf"));
    EXPECT_TRUE(fs::is_regular_file(p / "share/noodlemarch/nicknames.txt"));
    EXPECT_TRUE(fs::is_regular_file(p / "share/icons/hicolor/scalable/apps/noodlemarch.svg"));
    std::istringstream sizes(NOODLE_ICON_SIZES);
    int count = 0;
    // Each size names its folder and is the expected edge length: "48" is looked up under 48x48
    // and must be 48 by 48 pixels.
    for (std::string size; std::getline(sizes, size, ' '); ++count) {
        const Picture icon = ReadPng(p / "share/icons/hicolor" / (size + "x" + size) / "apps/noodlemarch.png");
        EXPECT_EQ(icon.width, std::stoi(size)) << size;
        EXPECT_EQ(icon.height, std::stoi(size)) << size;
        if (icon.width > 0) {
            const uint32_t centre = icon.At(icon.width / 2, icon.height / 2);
            EXPECT_NE(centre, 0u) << "the " << size << " icon has a picture";
        }
    }
    // An empty size list would pass the loop without checking a single icon.
    EXPECT_GE(count, 6);
    const fs::path desktop = p / "share/applications/noodlemarch.desktop";
    ASSERT_TRUE(fs::is_regular_file(desktop));
    const fs::path out = TestTempPath("validate.txt");
    EXPECT_EQ(Shell("desktop-file-validate " + Quote(desktop.string()) + " > " + Quote(out.string()) + " 2>&1"), 0)
        << ReadFile(out);
    // The validator can print warnings and still exit with 0, so its output is checked as well as
    // its status.
    EXPECT_EQ(ReadFile(out), "") << "no warnings either";
    const std::string entry = ReadFile(desktop);
    // The line breaks on both sides make this match a whole line: a path before the name or an
    // argument after it would fail.
    EXPECT_NE(entry.find("\nExec=noodlemarch\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=noodlemarch\n"), std::string::npos) << entry;
}

TEST_F(Installed, RunsFromThePrefixWithoutTouchingTheBuildOrTheSources) {
    ASSERT_EQ(install_code_, 0) << *install_log_;
    const fs::path& p = *prefix_;
    const fs::path bin = p / "bin" / "noodlemarch";

    std::string version_out;
    {
        const fs::path out = TestTempPath("version.txt");
        ASSERT_EQ(RunProgram(bin.string(), {"--version"}, out, TestTempPath("version.err")), 0);
        version_out = ReadFile(out);
    }
    // Searching backwards from position 0 can only match at the very start, so 0 means "begins
    // with"; the path checks below use the same test.
    EXPECT_EQ(version_out.rfind("noodlemarch ", 0), 0u) << version_out;

    const fs::path work = TestTempPath("installed-run");
    fs::create_directories(work / "store");
    const fs::path trace = work / "strace.txt", shot = work / "menu.png";
    // Run from the scratch folder, so that no relative path can land in the build folder. (A
    // sanitizer build's leak check cannot run under strace; other builds ignore ASAN_OPTIONS.)
    const std::string cmd = "cd " + Quote(work.string()) + " && LP_NUM_THREADS=2 ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=%file -o " +
                            Quote(trace.string()) + " " + Quote(bin.string()) +
                            " --headless --frames 40 --seed 7 --online no --store-dir " +
                            Quote((work / "store").string()) + " --screenshot " + Quote(shot.string()) + " > " +
                            Quote((work / "out.txt").string()) + " 2>&1 < /dev/null";
    ASSERT_EQ(Shell(cmd), 0) << ReadFile(work / "out.txt");

    const std::vector<std::string> paths = PathsIn(ReadFile(trace));
    int from_prefix = 0;
    for (const std::string& path : paths) {
        // The log also holds lookups that failed, so merely probing for a file in these folders
        // fails the test.
        EXPECT_NE(path.rfind(NOODLE_BUILD_DIR, 0), 0u) << "opened in the build folder: " << path;
        EXPECT_NE(path.rfind(NOODLE_SOURCE_DIR, 0), 0u) << "opened in the sources: " << path;
        from_prefix += path.rfind((p / "share/noodlemarch").string(), 0) == 0;
    }
    // Also shows that the log was really filled: with no paths in it, the two checks in the loop
    // would pass unseen.
    EXPECT_GT(from_prefix, 10) << "the art and fonts came from the prefix";
    const Picture menu = ReadPng(shot);
    ASSERT_EQ(menu.width, 1280);
    int bright = 0;
    // Counts pixels whose middle colour byte is above 180: 0xC8B450 shifted by 8 and masked gives
    // 0xB4, exactly 180, and does not count. The box has 680 x 180 = 122400 pixels, so 2000 is
    // under 2 percent of it.
    for (int y = 20; y < 200; ++y)
        for (int x = 300; x < 980; ++x) bright += (menu.At(x, y) >> 8 & 0xFF) > 180;
    EXPECT_GT(bright, 2000) << "the title is drawn";
}

}  // namespace
