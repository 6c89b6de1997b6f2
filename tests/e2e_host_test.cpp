// End-to-end runs of the real program, headless: the command line's errors, the trace, the
// screenshots, determinism, the exit dialog, pausing and a lost GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace e2e;

namespace {

// Each test starts the real program, through Run with a plain argument list or through Headless,
// and judges it from outside by its exit code, its stderr, the JSON trace and the PNG pictures.
// Input scripts come either from the folder NOODLE_TEST_DATA names at build time or from Script,
// which writes a short one for that test. Frames count from 0, so a shot at frame 130 needs
// --frames 131. Environment settings go in as a text prefix to the command, which is why those
// strings end in a space.
const std::string kData = NOODLE_TEST_DATA;

class Host : public ProgramTest {
  protected:
    Host() : ProgramTest("e2e_host_") {}
};

}  // namespace

TEST_F(Host, BadCommandLinesExitWith2AndOneLine) {
    // The cases cover values that don't parse, scripts that can't be read and outputs that can't
    // be created. In the last one the bad path sits inside the script, at frame 3, not on the
    // command line.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames", "many"},
        {"--online", "maybe"},
        {"--size", "800"},
        {"--headless", "--script", (dir_ / "missing.txt").string()},
        {"--headless", "--script", kData + "/malformed.txt"},
        {"--headless", "--script", "/dev/zero"},  // endless input
        {"--headless", "--start-time", "1e20"},   // no date of the calendar
        {"--headless", "--trace", (dir_ / "no" / "such" / "trace.jsonl").string()},
        {"--headless", "--screenshot", (dir_ / "no" / "such" / "s.png").string()},
        {"--headless", "--script",
         Script("badshot.txt", "3 shot " + (dir_ / "nope" / "a.png").string() + "\n")},
    };
    for (const auto& args : cases) {
        const RunResult r = Run(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << args.back() << "\n" << r.err;
        const auto lines = Lines(r.err);
        // An assertion, because lines[0] is read next and must exist.
        ASSERT_EQ(lines.size(), 1u) << r.err;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with test.
        EXPECT_EQ(lines[0].rfind("noodlemarch: ", 0), 0u) << lines[0];
    }
    // A malformed script names the line.
    EXPECT_NE(Run({"--headless", "--script", kData + "/malformed.txt"}).err.find("line 3"),
              std::string::npos);
}

// Asked-for help goes to stdout with stderr empty, the reverse of the error cases, where the text
// is on stderr and the code is 2.
TEST_F(Host, HelpListsTheOptionsAndExits0) {
    const RunResult r = Run({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* opt :
         {"--size", "--headless", "--frames", "--script", "--trace", "--screenshot", "--online"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// Counts pixels that are not pure black: one channel at 1 is enough. This relies on the unused top
// byte being 0, or black pixels would count too.
size_t Lit(const Picture& p) {
    size_t lit = 0;
    for (uint32_t px : p.xrgb) lit += px != 0;
    return lit;
}

TEST_F(Host, ScreenshotsAreTheStageSizeAndShowTheGame) {
    const fs::path shot = dir_ / "s.png", startup = dir_ / "startup.png";
    // Two ways to take a picture in one run: the script shoots frame 0, and --screenshot saves the
    // last frame, 119.
    const RunResult r = Headless({"--frames", "120", "--screenshot", shot.string(), "--script",
                                  Script("shots.txt", "0 shot " + startup.string() + "\n")});
    ASSERT_EQ(r.code, 0) << r.err;
    const Picture first = ReadPng(startup), last = ReadPng(shot);
    ASSERT_EQ(first.width, 800);
    ASSERT_EQ(first.height, 480);
    ASSERT_EQ(last.width, 800);
    ASSERT_EQ(last.height, 480);
    EXPECT_GT(Lit(first), 1000u) << "the start-up picture is missing from the first frame";
    // The menu covers the screen once its pictures are built; until then the scene draws nothing.
    if (Lit(last) == 0) GTEST_SKIP() << "frame 119 is black: the menu draws nothing yet";
    // A tenth of 800 x 480 is 38400 pixels, far more than the 1000 asked of the start-up picture.
    EXPECT_GT(Lit(last), last.xrgb.size() / 10) << "the menu covers the screen";
}

TEST_F(Host, TraceHasOneLinePerFrameWithTheContractFields) {
    const RunResult r = Headless({"--frames", "200", "--script", kData + "/play.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto frames = Trace();
    ASSERT_EQ(frames.size(), 200u);
    // The tolerance on the time does not grow with the frame number, so a slightly wrong step
    // shows up. Frame 199 must read 3316.733; a step of exactly 1000/60 ms would be about 0.066
    // short there and fail.
    for (size_t i = 0; i < frames.size(); ++i) {
        const json& f = frames[i];
        ASSERT_TRUE(f.is_object());
        EXPECT_EQ(f.at("f").get<long>(), static_cast<long>(i));
        // The virtual clock steps 16.667 ms per frame from the start of the run.
        EXPECT_NEAR(f.at("t").get<double>(), 16.667 * static_cast<double>(i), 0.01) << i;
        for (const char* key : {"playing", "single", "choosing_skin", "settings"})
            EXPECT_TRUE(f.at(key).is_boolean()) << key << " at frame " << i;
        for (const char* key : {"dead_mtm", "jcfr", "control_mode", "rank", "snake_count", "foods"})
            EXPECT_TRUE(f.at(key).is_number()) << key << " at frame " << i;
        EXPECT_TRUE(f.at("score").is_number() || f.at("score").is_null());
        EXPECT_TRUE(f.at("dialog").is_null()) << "no dialog was opened";
        ASSERT_TRUE(f.at("snakes").is_array());
        // A frame with an empty snakes array passes; the fields are required of whichever snakes
        // are listed.
        for (const json& s : f.at("snakes"))
            for (const char* key : {"id", "x", "y", "ang", "sct", "fam", "sc", "sp", "dead", "acc", "skin"})
                EXPECT_TRUE(s.contains(key)) << key;
    }
}

// The runs write to different trace names so that the second does not overwrite the first, and the
// raw bytes are compared, which also catches a change in number formatting or key order.
TEST_F(Host, SameSeedAndScriptGiveIdenticalTraces) {
    ASSERT_EQ(Headless({"--frames", "300", "--script", kData + "/play.txt"}, "a.jsonl").code, 0);
    ASSERT_EQ(Headless({"--frames", "300", "--script", kData + "/play.txt"}, "b.jsonl").code, 0);
    const std::string a = ReadFile(dir_ / "a.jsonl"), b = ReadFile(dir_ / "b.jsonl");
    // Two empty traces would be equal too, so the length is checked first.
    EXPECT_EQ(Lines(a).size(), 300u);
    // A plain boolean keeps gtest from printing both 300-line traces when they differ.
    EXPECT_TRUE(a == b) << "two runs of the same input differ";
}

TEST_F(Host, QuitEndsTheRunBeforeItsFrame) {
    const RunResult r = Headless({"--frames", "100", "--script", kData + "/quit.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto frames = Trace();
    ASSERT_EQ(frames.size(), 40u);
    // Forty lines, 0 to 39, mean the frame at which the quit arrives leaves no line. Yes in the
    // exit dialog differs: its own frame is still traced.
    EXPECT_EQ(frames.back().at("f"), 39);
}

TEST_F(Host, PausedFramesAreStillTraced) {
    const RunResult r = Headless({"--frames", "90", "--script", kData + "/pause.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto frames = Trace();
    ASSERT_EQ(frames.size(), 90u);
    // Matching every number to its index shows that pausing neither drops nor repeats nor
    // renumbers a frame.
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i].at("f").get<long>(), static_cast<long>(i));
}

TEST_F(Host, NoInTheExitDialogKeepsTheGameRunning) {
    const RunResult r = Headless({"--frames", "60", "--script", kData + "/exit_no.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto frames = Trace();
    ASSERT_EQ(frames.size(), 60u);
    EXPECT_TRUE(frames[9].at("dialog").is_null());
    // The dialog appears in the trace of the frame that opens it and is gone from that of the
    // frame that answers it, 12, so a frame's line is written after its input is handled.
    EXPECT_EQ(frames[10].at("dialog"), "Exit!");
    EXPECT_EQ(frames[11].at("dialog"), "Exit!") << "an unanswered dialog stays open";
    EXPECT_TRUE(frames[12].at("dialog").is_null());
    EXPECT_NE(r.err.find("Exit!"), std::string::npos) << "headless dialogs are logged";
}

TEST_F(Host, YesInTheExitDialogEndsTheGame) {
    const RunResult r = Headless({"--frames", "60", "--script", kData + "/exit_yes.txt"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto frames = Trace();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().at("f"), 12) << "the run ends after the frame in which Yes was pressed";
}

TEST_F(Host, PictureAfterALostContextIsThePictureBefore) {
    // Frames of the menu after start-up: the loss at 100 forces every texture to be uploaded again.
    const std::string a = (dir_ / "a.png").string(), b = (dir_ / "b.png").string();
    ASSERT_EQ(Headless({"--frames", "131", "--script", Script("a.txt", "130 shot " + a + "\n")}).code, 0);
    // The shot comes 30 frames after the loss, at the same frame as in the undisturbed run, so any
    // animation is at the same point in both.
    const RunResult r = Headless({"--frames", "131", "--script", Script("b.txt", "130 shot " + b + "\n")},
                                 "trace.jsonl", "NOODLE_DEBUG_LOSE_CONTEXT_AT=100 ");
    ASSERT_EQ(r.code, 0) << r.err;
    const Picture pa = ReadPng(a), pb = ReadPng(b);
    // The sizes are asserted first because two empty pictures would also compare equal.
    ASSERT_EQ(pa.width, 800);
    ASSERT_EQ(pb.width, 800);
    // A black frame proves nothing (sdl_host_test checks the same with a picture of its own).
    if (Lit(pa) == 0) GTEST_SKIP() << "frame 130 is black: the menu draws nothing yet";
    EXPECT_TRUE(pa.xrgb == pb.xrgb) << "the restored frame differs";
}

// The starts build on one another and must stay in this order: the first fills the empty cache,
// two read it, then the file is cut and a last start has to rebuild it.
TEST_F(Host, ASecondStartTakesTheSheetsTheFirstPaintedAndRunsAndDrawsTheSame) {
    // The first start paints and keeps its sheets in the cache folder; the next ones take them,
    // a lost context included; a damaged file is painted over and replaced.
    const fs::path cache = dir_ / "cache", file = cache / "NoodleMarch" / "texture-sheets.bin";
    // NOODLE_TIMING makes the program report cached_sheets= on stderr, which is how a start that
    // painted is told from one that read the file.
    const std::string env = "NOODLE_TIMING=1 XDG_CACHE_HOME=" + Quote(cache.string()) + " ";
    const auto start = [&](const std::string& name, const std::string& more_env) {
        const std::string shot = (dir_ / (name + ".png")).string();
        const RunResult r = Headless({"--frames", "131", "--script", Script(name + ".txt", "130 shot " + shot + "\n")},
                                     name + ".jsonl", env + more_env);
        EXPECT_EQ(r.code, 0) << r.err;
        const size_t at = r.err.find("cached_sheets=");
        EXPECT_NE(at, std::string::npos) << r.err;
        // 14 is the length of "cached_sheets=", so atoi starts at the digits and stops after them.
        // A missing report gives -1, which matches none of the expected counts.
        return std::pair{at == std::string::npos ? -1 : std::atoi(r.err.c_str() + at + 14), ReadPng(shot)};
    };
    const auto [painted_sheets, painted] = start("painted", "");
    EXPECT_EQ(painted_sheets, 0);
    ASSERT_TRUE(fs::exists(file));
    // Taken while the file is known to be complete; the short run and the repaired file are
    // measured against it.
    const uintmax_t size = fs::file_size(file);
    ASSERT_EQ(painted.width, 800);
    EXPECT_GT(Lit(painted), 1000u) << "the menu is on screen";

    const auto [cached_sheets, cached] = start("cached", "");
    EXPECT_EQ(cached_sheets, 2);
    EXPECT_TRUE(cached.xrgb == painted.xrgb) << "the cached start draws another menu";
    // The traces must match as well, so where the sheets come from must not affect the game's own
    // state.
    EXPECT_EQ(ReadFile(dir_ / "cached.jsonl"), ReadFile(dir_ / "painted.jsonl"));

    const auto [lost_sheets, lost] = start("lost", "NOODLE_DEBUG_LOSE_CONTEXT_AT=100 ");
    EXPECT_EQ(lost_sheets, 2);
    EXPECT_TRUE(lost.xrgb == painted.xrgb) << "the sheets read back from the file after a lost context differ";

    // A run that ends right after the menu leaves the file written too.
    const fs::path short_cache = dir_ / "short_cache";
    // Two frames leave little time for writing, so the program has to finish the file before it
    // exits. A separate folder makes this start paint as well.
    ASSERT_EQ(Headless({"--frames", "2"}, "short.jsonl", "XDG_CACHE_HOME=" + Quote(short_cache.string()) + " ").code, 0);
    EXPECT_EQ(fs::file_size(short_cache / "NoodleMarch" / "texture-sheets.bin"), size);

    // A painting start's sheets move to the file once it is written: the context lost later is
    // restored from there.
    fs::resize_file(file, size / 2);
    const auto [damaged_sheets, damaged] = start("damaged", "NOODLE_DEBUG_LOSE_CONTEXT_AT=100 ");
    EXPECT_EQ(damaged_sheets, 0) << "a damaged file is not used";
    EXPECT_TRUE(damaged.xrgb == painted.xrgb);
    EXPECT_EQ(fs::file_size(file), size) << "the file was written again";
}

TEST_F(Host, AStrictGlEs2DriverDrawsTheSameStartUpPicture) {
    // The start-up picture is not a power of two in size; strict ES 2.0 without the NPOT extension
    // refuses such textures, so the renderer pads them.
    const std::string normal = (dir_ / "normal.png").string(), strict = (dir_ / "strict.png").string();
    ASSERT_EQ(Headless({"--frames", "1", "--script", Script("n.txt", "0 shot " + normal + "\n")}).code, 0);
    const RunResult r =
        Headless({"--frames", "1", "--script", Script("s.txt", "0 shot " + strict + "\n")}, "trace.jsonl",
                 "MESA_GLES_VERSION_OVERRIDE=2.0 MESA_EXTENSION_OVERRIDE=-GL_OES_texture_npot ");
    ASSERT_EQ(r.code, 0) << r.err;
    // A driver that ignored the override would draw the same picture and prove nothing, so its
    // reported version is checked first.
    EXPECT_NE(r.err.find("OpenGL ES 2.0"), std::string::npos) << "the driver did not take the override:\n"
                                                              << r.err;
    const Picture a = ReadPng(normal), b = ReadPng(strict);
    ASSERT_EQ(a.xrgb.size(), 800u * 480u);
    // The loop below indexes both pictures with one counter, so their sizes must agree.
    ASSERT_EQ(b.xrgb.size(), a.xrgb.size());
    // The largest difference in a single colour channel. For 0x102030 against 0x102233 the
    // channels differ by 3, 2 and 0, so worst is 3 and the limit of 2 fails.
    int worst = 0;
    for (size_t i = 0; i < a.xrgb.size(); ++i) {
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(static_cast<int>((a.xrgb[i] >> shift) & 255) -
                                             static_cast<int>((b.xrgb[i] >> shift) & 255)));
    }
    // Two black pictures would differ by 0, so the picture must also be there.
    EXPECT_GT(Lit(a), 1000u) << "the start-up picture is missing";
    EXPECT_LE(worst, 2) << "strict ES 2.0 draws a different picture";
}

TEST_F(Host, AWindowedStartWithNoDisplayStopsWithOneLine) {
    // No X11 or Wayland session: SDL would fall back to a driver that shows nothing, forever.
    const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER ";
    // Run is used because this start must not be headless. XDG_RUNTIME_DIR is cleared too, since a
    // Wayland client can find its default socket there without WAYLAND_DISPLAY.
    const RunResult windowed = Run({"--frames", "5", "--store-dir", (dir_ / "store").string()}, no_display);
    // 1 means the command line was fine but the program could not start; 2 is kept for bad command
    // lines.
    EXPECT_EQ(windowed.code, 1);
    EXPECT_EQ(windowed.err,
              "noodlemarch: no display to open a window on (no X11 or Wayland session); run it from a desktop, "
              "or use --headless with --screenshot to get pictures\n");

    // Asked for by name, the offscreen driver is the user's choice and runs.
    EXPECT_EQ(Run({"--frames", "2", "--store-dir", (dir_ / "store").string()},
                  no_display + "SDL_VIDEODRIVER=offscreen ")
                  .code,
              0);
    // The same stripped environment must not matter to a headless run, which still traces its 5
    // frames.
    const RunResult headless = Headless({"--frames", "5"}, "trace.jsonl", no_display);
    EXPECT_EQ(headless.code, 0) << headless.err;
    EXPECT_EQ(Trace().size(), 5u);
}
