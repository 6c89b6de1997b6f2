// The overlay's nickname input: what may be typed, editing at the caret, focus signals, and a
// picture that is redrawn only when something it shows has changed.

#include <gtest/gtest.h>

#include <string>

#include "platform/text_input.h"

namespace platform {

// The stage owns focus; tests move it directly.
struct TextInputTestPeer {
    static void SetFocused(TextInput& input, bool f) { input.SetFocused(f); }
};

namespace {

struct RestrictCase {
    const char* ranges;
    char c;
    bool allowed;
};

// A leading ^ starts from everything and takes away, while ^ after a range takes away from that
// range: "A-Z^Q" refuses Q yet keeps R. A backslash makes the next sign literal, so "a\\-z", which
// is a\-z once compiled, lists a, - and z and refuses b. A dash with nothing on one side is
// literal too.
const RestrictCase kRestrictCases[] = {
    {" -~", 'a', true},     {" -~", ' ', true},    {" -~", '~', true},     {" -~", '\t', false},
    {" -~", '\x7f', false}, {"", 'Q', true},       {"", '\n', false},      {"a-z", 'm', true},
    {"a-z", 'M', false},    {"a-z0-9", '5', true}, {"^0-9", '5', false},   {"^0-9", 'x', true},
    {"A-Z^Q", 'Q', false},  {"A-Z^Q", 'R', true},  {"a\\-z", '-', true},   {"a\\-z", 'b', false},
    {"-a", '-', true},      {"a-", '-', true},     {"\\^x", '^', true},    {"\\^x", 'y', false},
};

TEST(TextInputRestrict, RangeNotation) {
    for (const RestrictCase& c : kRestrictCases) {
        TextInput input;
        input.SetRestrict(c.ranges);
        // The character is printed as its code, since a tab or DEL would not show in the message:
        // a tab reads 9, DEL 127.
        EXPECT_EQ(input.Allows(c.c), c.allowed) << "restrict \"" << c.ranges << "\", char " << int(c.c);
    }
}

class TextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.SetRestrict(" -~");
        input.format.size = 16;
        input.fieldWidth = 212;
        input.fieldHeight = 28;
        input.changed.Add([this] { ++changes; });
        input.focusIn.Add([this] { ++focus_ins; });
        input.focusOut.Add([this] { ++focus_outs; });
    }
    void Focus(bool f) { TextInputTestPeer::SetFocused(input, f); }

    // Alpha of the input's picture at (x, y) in picture pixels.
    int AlphaAt(int x, int y) const {
        const TextureSource* s = input.source();
        // Pixels lie row by row with alpha in the top byte. Neither the position nor the pointer
        // is checked here, so call this after a Refresh and inside the picture.
        return s->pixels()[static_cast<size_t>(y) * s->width() + x] >> 24;
    }
    // Picture columns with any ink.
    std::vector<int> InkedColumns() const {
        std::vector<int> cols;
        const TextureSource* s = input.source();
        for (int x = 0; x < s->width(); ++x)
            for (int y = 0; y < s->height(); ++y)
                if (AlphaAt(x, y) > 0) {
                    // One inked pixel settles the column. Leaving the inner loop here lists each
                    // column once, left to right, so front() and back() are the outer edges of the
                    // ink.
                    cols.push_back(x);
                    break;
                }
        return cols;
    }

    TextInput input;
    int changes = 0, focus_ins = 0, focus_outs = 0;
};

TEST_F(TextInputTest, TypingKeepsOnlyAllowedPrintableAscii) {
    // The literal is split so that the d is not read as part of the hex escape \xA9. Five
    // characters pass in one call, and that counts as one change.
    input.Type("Ab\tc\xC3\xA9" "d~");
    EXPECT_EQ(input.text(), "Abcd~");
    EXPECT_EQ(changes, 1);
    input.Type("\t\xC3\xA9");
    EXPECT_EQ(input.text(), "Abcd~");
    EXPECT_EQ(changes, 1) << "nothing typed, nothing changed";

    input.SetText("Enter Your Name\xC3\xA9");
    EXPECT_EQ(input.text(), "Enter Your Name\xC3\xA9") << "set text is not filtered";
    EXPECT_EQ(changes, 1) << "and emits nothing";
}

TEST_F(TextInputTest, EditingHappensAtTheCaret) {
    input.SetText("abcd");
    EXPECT_EQ(input.caret(), 4u);
    input.Key(KeyCode::Backspace);
    EXPECT_EQ(input.text(), "abc");
    input.Key(KeyCode::Home);
    input.Key(KeyCode::Backspace);  // nothing before the caret
    EXPECT_EQ(changes, 1);
    input.Key(KeyCode::Delete);
    EXPECT_EQ(input.text(), "bc");
    input.Key(KeyCode::Right);
    input.Type("X");
    EXPECT_EQ(input.text(), "bXc");
    input.Key(KeyCode::End);
    input.Key(KeyCode::Delete);  // nothing after the caret
    input.Key(KeyCode::Enter);
    input.Type("Y");
    // From the end of "bXcY" the caret steps back over Y and c, so Backspace takes the X.
    input.Key(KeyCode::Left);
    input.Key(KeyCode::Left);
    input.Key(KeyCode::Backspace);
    EXPECT_EQ(input.text(), "bcY");
    // The five are the first Backspace, Delete, X, Y and the Backspace that took the X. SetText,
    // caret moves, Enter and keys with nothing to remove add none.
    EXPECT_EQ(changes, 5);

    input.SetText("a\xC3\xA9");  // a stored name may hold a two-byte character
    // Removing a single byte would leave the lead byte \xC3 on its own, which is not valid UTF-8.
    input.Key(KeyCode::Backspace);
    EXPECT_EQ(input.text(), "a") << "the whole character goes";
}

TEST_F(TextInputTest, FocusSignalsFireOnChangesOnly) {
    Focus(true);
    Focus(true);
    EXPECT_TRUE(input.focused());
    EXPECT_EQ(focus_ins, 1);
    Focus(false);
    Focus(false);
    EXPECT_EQ(focus_outs, 1);
    EXPECT_FALSE(input.focused());
}

TEST_F(TextInputTest, PictureIsRedrawnOnlyWhenWhatItShowsChanges) {
    input.SetText("Enter Your Name");
    input.Refresh(1000, 2);
    ASSERT_NE(input.source(), nullptr);
    const uint32_t v = input.source()->version();
    EXPECT_EQ(input.source()->width(), 424);
    EXPECT_EQ(input.source()->height(), 56);
    ASSERT_EQ(input.numChildren(), 1u);
    EXPECT_FLOAT_EQ(input.ChildAt(0)->scaleX, 0.5f) << "the picture is drawn at two pixels per unit";

    input.Refresh(5000, 2);
    EXPECT_EQ(input.source()->version(), v) << "unfocused and unchanged: no caret to blink";
    input.Type("!");
    input.Refresh(5016, 2);
    EXPECT_EQ(input.source()->version(), v + 1);
    input.Refresh(5032, 3);
    EXPECT_EQ(input.source()->version(), v + 2);
    EXPECT_EQ(input.source()->width(), 636);
    // The colour is set straight on the field with no call to the input, so Refresh itself has to
    // notice the difference.
    input.format.color = 0x333333;
    input.Refresh(5048, 3);
    EXPECT_EQ(input.source()->version(), v + 3);

    Focus(true);
    // The blink counts from this Refresh, not from time zero: off at 6000 + 530, on again at 6000
    // + 1060. Counted from zero it would switch at 12 * 530 = 6360, and the check at 6529 would
    // see one redraw too many.
    input.Refresh(6000, 3);  // caret on
    EXPECT_EQ(input.source()->version(), v + 4);
    input.Refresh(6529, 3);
    EXPECT_EQ(input.source()->version(), v + 4) << "still in the caret's first 530 ms";
    input.Refresh(6530, 3);  // caret off
    EXPECT_EQ(input.source()->version(), v + 5);
    input.Refresh(7000, 3);
    EXPECT_EQ(input.source()->version(), v + 5);
    input.Refresh(7060, 3);  // on again
    EXPECT_EQ(input.source()->version(), v + 6);
}

TEST_F(TextInputTest, TextStartsTwoUnitsInAndTheCaretBlinksAtItsEnd) {
    input.SetText("Hi");
    input.Refresh(0, 2);
    // Taken without focus, so these columns are the letters alone and serve as the reference for
    // the caret-off picture at the end.
    const std::vector<int> text = InkedColumns();
    ASSERT_FALSE(text.empty());
    EXPECT_GE(text.front(), 4) << "2 units in, at 2 pixels per unit";

    Focus(true);
    input.Refresh(100, 2);
    std::vector<int> with_caret = InkedColumns();
    const double end = 2 + MeasureTextWidth(input.format, "Hi");  // caret position in units
    ASSERT_FALSE(with_caret.empty());
    EXPECT_NEAR(with_caret.back(), end * 2, 1.5) << "the caret is the rightmost ink";
    EXPECT_GT(AlphaAt(with_caret.back(), 2 * 2 + 10), 0) << "from the top inset down";
    input.Refresh(100 + 530, 2);
    EXPECT_EQ(InkedColumns(), text) << "caret off: the text alone";
}

TEST_F(TextInputTest, LongTextScrollsToKeepTheCaretInside) {
    // Ten Ws at size 16 run to about 151 units in Arial's metrics, three times this width, so the
    // start has to scroll out of view. At scale 1, columns and units are the same.
    input.fieldWidth = 50;
    Focus(true);
    input.Type("WWWWWWWWWW");
    input.Refresh(0, 1);
    const std::vector<int> cols = InkedColumns();
    ASSERT_FALSE(cols.empty());
    // The caret (1 unit) ends at the right inset: field width 50 - 2.
    EXPECT_GE(cols.back(), 45);
    EXPECT_LE(cols.back(), 48);
    input.Refresh(530, 1);
    EXPECT_LT(InkedColumns().back(), cols.back()) << "the caret was the rightmost ink";

    // The caret goes before the first W, so the scroll has to return to the start for it to lie
    // inside the field.
    input.Key(KeyCode::Home);
    input.Refresh(600, 1);
    EXPECT_LE(InkedColumns().front(), 3) << "back at the start, the caret shows at the left inset";
}

}  // namespace
}  // namespace platform
