// Timed input scripts: every command, comments, ordering, and the malformed lines that must stop
// a run with the line's number.
#include "temp_dir.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/script.h"

using platform::KeyCode;
using platform::Script;
using Kind = platform::ScriptEvent::Kind;

TEST(Script, ReadsEveryCommand) {
    Script s;
    std::string error;
    ASSERT_TRUE(s.Parse("# a run\n"
                        "\n"
                        "0 down 1 10 20.5\n"
                        "1 move 1 11 21   # drag\n"
                        "2 up 1 12 22\n"
                        "3 tap 400 300\n"
                        "5 key back\n"
                        "5 key menu\n"
                        "5 key search\n"
                        "6 text Ann # the best\n"
                        "7 answer 2\n"
                        "8 deactivate\n"
                        "9 activate\n"
                        "10 shot /tmp/a b.png\r\n"
                        "11 quit\n",
                        &error))
        << error;
    const auto& e = s.events();
    // Thirteen commands give fourteen events, because a tap becomes two.
    ASSERT_EQ(e.size(), 14u);
    EXPECT_EQ(e[0].kind, Kind::Down);
    EXPECT_EQ(e[0].touchId, 1);
    EXPECT_EQ(e[0].x, 10.0f);
    EXPECT_EQ(e[0].y, 20.5f);
    EXPECT_EQ(e[1].kind, Kind::Move);
    EXPECT_EQ(e[2].kind, Kind::Up);
    // A tap is a down on its frame and an up on the next, both with touch id 99 at the same place.
    EXPECT_EQ(e[3].kind, Kind::Down);
    EXPECT_EQ(e[3].frame, 3);
    EXPECT_EQ(e[4].kind, Kind::Up);
    EXPECT_EQ(e[4].frame, 4);
    for (int i : {3, 4}) {
        EXPECT_EQ(e[i].touchId, Script::kTapTouchId);
        EXPECT_EQ(e[i].x, 400.0f);
        EXPECT_EQ(e[i].y, 300.0f);
    }
    EXPECT_EQ(e[5].key, KeyCode::Back);
    EXPECT_EQ(e[6].key, KeyCode::Menu);
    EXPECT_EQ(e[7].key, KeyCode::Search);
    EXPECT_EQ(e[8].kind, Kind::Text);
    EXPECT_EQ(e[8].text, "Ann # the best") << "a typed string is the whole rest of the line";
    EXPECT_EQ(e[9].kind, Kind::Answer);
    EXPECT_EQ(e[9].button, 2);
    EXPECT_EQ(e[10].kind, Kind::Deactivate);
    EXPECT_EQ(e[11].kind, Kind::Activate);
    EXPECT_EQ(e[12].kind, Kind::Shot);
    // The path keeps its inner blank, and the carriage return of a Windows line ending is cut off.
    EXPECT_EQ(e[12].text, "/tmp/a b.png");
    EXPECT_EQ(e[13].kind, Kind::Quit);
    EXPECT_EQ(e[13].line, 15);
}

TEST(Script, EventsAreReplayedFrameByFrameInFileOrder) {
    Script s;
    std::string error;
    // Out of order on purpose: a later frame first, and a tap whose up meets another event.
    ASSERT_TRUE(s.Parse("4 key back\n2 tap 1 2\n3 down 5 7 8\n2 text x\n", &error)) << error;
    // Collects the kinds of one frame in the order EventsOf gives them, so that a whole frame can
    // be compared at once.
    auto kinds = [&](long f) {
        std::vector<Kind> k;
        for (const auto& e : s.EventsOf(f)) k.push_back(e.kind);
        return k;
    };
    // A frame without events gives an empty range, before the first event as well as after the
    // last.
    EXPECT_TRUE(kinds(0).empty());
    EXPECT_EQ(kinds(2), (std::vector<Kind>{Kind::Down, Kind::Text}));
    EXPECT_EQ(kinds(3), (std::vector<Kind>{Kind::Up, Kind::Down})) << "the tap's up was written first";
    EXPECT_EQ(kinds(4), (std::vector<Kind>{Kind::Key}));
    EXPECT_TRUE(kinds(5).empty());
}

TEST(Script, MalformedLinesNameTheirLine) {
    // Numbers must be whole where a frame or touch id is meant, and coordinates must be finite.
    // Commands are in lower case, button numbers start at 1, and extra words are refused. In the
    // keyup case nothing is left as a name once the comment is cut.
    struct Case {
        const char* line;
    } cases[] = {
        {"x quit"},          {"-1 quit"},          {"1.5 quit"},          {"3"},
        {"3 fly"},           {"3 down 1 10"},      {"3 down a 10 20"},    {"3 down -1 10 20"},
        {"3 move 1 10 y"},   {"3 up 1 nan 20"},    {"3 tap 10"},          {"3 tap 10 20 30"},
        {"3 key escape"},    {"3 key"},            {"3 shot "},
        {"3 answer"},        {"3 answer 0"},       {"3 answer yes"},      {"3 shot"},
        {"3 quit now"},      {"3 deactivate 1"},   {"3 DOWN 1 2 3"},      {"3 keydown"},
        {"3 keyup  # none"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        // The bad line is always the third, after a command and a comment that are fine, so a
        // parser counting only commands would report the wrong number.
        EXPECT_FALSE(s.Parse(std::string("0 key back\n# fine so far\n") + c.line + "\n9 quit\n", &error)) << c.line;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the error begins with the line number.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Script, KeyDownAndUpCarryTheKeysNameUpToAComment) {
    Script s;
    std::string error;
    // A key name may hold a blank, as "Left Shift" does, so it runs to the comment or the line's
    // end. Blanks around it are dropped, unlike those in a typed text.
    ASSERT_TRUE(s.Parse("3 keydown Left\n4 keyup   Left Shift   # both hands\n5 keydown A #x\n", &error)) << error;
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].kind, Kind::KeyDown);
    EXPECT_EQ(e[0].text, "Left");
    EXPECT_EQ(e[1].kind, Kind::KeyUp);
    EXPECT_EQ(e[1].text, "Left Shift");
    EXPECT_EQ(e[2].text, "A");
    EXPECT_EQ(e[2].frame, 5);
}

// `text` and `shot` take the rest of the line after the one blank that follows the command,
// exactly as written.
TEST(Script, TextAndShotTakeTheRestOfTheLineExactlyAsWritten) {
    // One blank or tab ends the command, and what follows belongs to the text: two blanks after
    // "text" leave one. The carriage return goes but the blank before it stays, so "x \r" gives "x
    // ". An empty text is allowed, while an empty shot path is an error.
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"20 text", ""},            {"20 text ", ""},
        {"20 text  ", " "},         {"20 text\t\t", "\t"},
        {"20 text a  b  ", "a  b  "}, {"20 text   # not a comment", "  # not a comment"},
        {"20 text x \r", "x "},      {"20 shot  a.png ", " a.png "},
    };
    for (const auto& c : cases) {
        Script s;
        std::string error;
        ASSERT_TRUE(s.Parse(std::string(c.line) + "\n", &error)) << c.line << ": " << error;
        ASSERT_EQ(s.events().size(), 1u) << c.line;
        EXPECT_EQ(s.events()[0].text, c.text) << c.line;
    }
}

TEST(Script, LoadRefusesAFileOverTheLimitWithoutReadingItAll) {
    Script s;
    std::string error;
    // This device never ends and reports no useful size, so the refusal has to come from counting
    // bytes while reading.
    EXPECT_FALSE(s.Load("/dev/zero", &error));
    EXPECT_EQ(error, "the script /dev/zero is larger than 16 MiB");

    const auto path = TestTempPath("script_large.txt");
    {
        // The stream lives in its own block so that it is flushed and closed before Load opens the
        // file.
        std::ofstream out(path);
        const std::string line = "# sixteen bytes\n";  // a whole number of them fill the limit
        // The <= writes one line more than fills the limit, so the file ends up 16 bytes too
        // large.
        for (size_t n = 0; n <= Script::kMaxBytes; n += line.size()) out << line;
    }
    EXPECT_FALSE(s.Load(path.string(), &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    // Cuts the file to exactly the limit, which is still accepted. The same Script loads it after
    // two failures, so a refused load does not spoil the object.
    std::filesystem::resize_file(path, Script::kMaxBytes);
    EXPECT_TRUE(s.Load(path.string(), &error)) << error;
}

TEST(Script, LoadReportsAnUnreadableFile) {
    Script s;
    std::string error;
    EXPECT_FALSE(s.Load("/no/such/script.txt", &error));
    EXPECT_NE(error.find("/no/such/script.txt"), std::string::npos);

    const auto path = TestTempPath("script_load.txt");
    // The first line is good and the second is not. The error must name both the file and the
    // line, since Parse alone knows only the line.
    std::ofstream(path) << "1 tap 5 6\n2 bogus\n";
    EXPECT_FALSE(s.Load(path.string(), &error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}
