// Text in the embedded font: the measurements the bitmap font is built from, the layout of
// wrapped captions, and where drawn text lands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/text.h"

namespace platform {
namespace {

const std::string kFonts = std::string(NOODLE_ASSET_DIR) + "/fonts";

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEmbeddedFonts(kFonts); }

    static TextFormat Arial(double size, TextAlign align = TextAlign::Left) {
        TextFormat f;
        f.font = "Arial";
        f.size = size;
        f.color = 0xFFFFFF;
        f.align = align;
        return f;
    }
    // The bitmap font's advance: "|c|" minus "||", so the advance is taken between neighbours.
    static double BarAdvance(double size, const std::string& c) {
        // The two bars cancel out, leaving the advance of c plus any kerning against them. Without
        // kerning this equals the width of c alone, which the first test relies on.
        return MeasureTextWidth(Arial(size), "|" + c + "|") - MeasureTextWidth(Arial(size), "||");
    }
};

TEST_F(TextTest, GlyphAdvancesAreArialsAndScaleLinearlyWithTheSize) {
    for (char ch = 32; ch < 127; ++ch) {
        const std::string c(1, ch);
        const double a52 = BarAdvance(52, c);
        EXPECT_GT(a52, 0) << "'" << c << "'";
        // Half the size, doubled, must give the same number; advances rounded to whole pixels
        // would fail here.
        EXPECT_NEAR(BarAdvance(26, c) * 2, a52, 1e-9) << "'" << c << "'";
        EXPECT_NEAR(MeasureTextWidth(Arial(52), c), a52, 1e-9) << "no kerning: '" << c << "'";
    }
    // Metric compatibility with Arial: "W" is 1933 and "i" 455 of 2048 units to the em.
    EXPECT_NEAR(MeasureTextWidth(Arial(52), "W"), 1933.0 / 2048 * 52, 1e-9);
    // At size 52 that makes W about 49.08 wide and i about 11.55.
    EXPECT_NEAR(MeasureTextWidth(Arial(52), "i"), 455.0 / 2048 * 52, 1e-9);
    TextFormat bold = Arial(52);
    bold.bold = true;
    EXPECT_GT(MeasureTextWidth(bold, "i"), MeasureTextWidth(Arial(52), "i")) << "bold has its own face";
    TextFormat other = Arial(52);
    other.font = "Helvetica";
    EXPECT_EQ(MeasureTextWidth(other, "Wi"), MeasureTextWidth(Arial(52), "Wi")) << "unknown names fall back";
}

TEST_F(TextTest, LineOfAllPrintableCharactersIsOneLineOfAscentPlusDescent) {
    TextField f;
    f.format = Arial(52);
    f.width = 4000;
    f.height = 300;
    std::string all;
    for (char c = 32; c < 127; ++c) all.push_back(c);
    f.SetText(all);
    ASSERT_EQ(f.lines().size(), 1u);
    // At size 52 the ascent is about 47.07 and the descent 11.02, so a line is 58.09 high.
    EXPECT_NEAR(f.ascent(), 1854.0 / 2048 * 52, 1e-9);
    EXPECT_NEAR(f.lineHeight(), (1854.0 + 434.0) / 2048 * 52, 1e-9);
    EXPECT_DOUBLE_EQ(f.textHeight(), f.lineHeight());
    EXPECT_NEAR(f.textWidth(), MeasureTextWidth(f.format, all), 1e-9);

    f.SetText("");
    EXPECT_EQ(f.textWidth(), 0);
    EXPECT_EQ(f.textHeight(), 0);
}

TEST_F(TextTest, SkipsCharactersTheFontCannotShow) {
    const TextFormat f = Arial(20);
    const double ab = MeasureTextWidth(f, "ab");
    EXPECT_DOUBLE_EQ(MeasureTextWidth(f, "a\tb"), ab);
    // The byte 0xFF occurs in no valid UTF-8. The literal is split because \xFFb would be read as
    // one escape.
    EXPECT_DOUBLE_EQ(MeasureTextWidth(f, "a\xFF" "b"), ab) << "malformed UTF-8";
    EXPECT_DOUBLE_EQ(MeasureTextWidth(f, "a\xE4\xB8\xAD" "b"), ab) << "a CJK character Liberation lacks";
    EXPECT_GT(MeasureTextWidth(f, "a\xC3\xA9" "b"), ab) << "Latin-1 letters are in the font";
}

struct WrapCase {
    const char* name;
    double width;
    const char* text;
    std::vector<std::string> lines;
};

// Widths at size 35, in Arial's metrics: "Arrow Control" is about 213.9, too wide for 176 but not
// for 406. "Joystick Control" is 247.0 and fits 260, while adding " Panel" makes 346.3, so the
// break falls as late as it can. A word wider than the field is cut between letters: "Super" is
// 93.4 and one more c makes 110.9, over the 100 allowed.
const WrapCase kWrapCases[] = {
    {"caption_two_words", 176, "Arrow Control", {"Arrow", "Control"}},
    {"caption_fits", 406, "Joystick Control", {"Joystick Control"}},
    {"three_words_greedy", 260, "Joystick Control Panel", {"Joystick Control", "Panel"}},
    {"spaces_at_the_break_are_dropped", 176, "Arrow     Control", {"Arrow", "Control"}},
    {"hard_break", 406, "Arrow\nControl", {"Arrow", "Control"}},
    {"long_word_is_cut", 100, "Supercalifragilistic", {"Super", "califra", "gilistic"}},
};

// WithParamInterface adds the table row to the existing fixture, so the wrap cases keep TextTest's
// font loading and its Arial helper.
class WrapTest : public TextTest, public ::testing::WithParamInterface<WrapCase> {};

// The settings captions: size 35, centred, word wrap and multiline, width = bitmap width - 24.
TEST_P(WrapTest, CentredCaptionLines) {
    const WrapCase& c = GetParam();
    TextField f;
    f.format = Arial(35, TextAlign::Center);
    f.wordWrap = true;
    f.multiline = true;
    f.width = c.width;
    f.height = 400;
    f.SetText(c.text);
    std::vector<std::string> got;
    for (const TextField::Line& line : f.lines()) {
        got.push_back(line.text);
        EXPECT_LE(line.width, c.width + 1e-9) << line.text;
        EXPECT_NEAR(line.width, MeasureTextWidth(f.format, line.text), 1e-9);
        // Each line is centred by its own width: "Joystick Control", about 247.0 wide in a field
        // of 406, starts near 79.5.
        EXPECT_NEAR(line.x, (c.width - line.width) / 2, 1e-9) << line.text;
    }
    EXPECT_EQ(got, c.lines);
    EXPECT_DOUBLE_EQ(f.textHeight(), f.lineHeight() * c.lines.size());
}

// The row names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Captions, WrapTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, SingleLineFieldNeitherWrapsNorBreaks) {
    TextField f;
    f.format = Arial(35);
    f.width = 50;
    f.wordWrap = true;  // ignored without multiline
    f.SetText("Arrow Control\nNext");
    // The newline is dropped without a space in its place, and text wider than the field still
    // stays on one line.
    ASSERT_EQ(f.lines().size(), 1u);
    EXPECT_NEAR(f.textWidth(), MeasureTextWidth(f.format, "Arrow ControlNext"), 1e-9);
}

TEST_F(TextTest, LayoutFollowsChangesToTheField) {
    TextField f;
    f.format = Arial(35);
    f.multiline = f.wordWrap = true;
    f.width = 406;
    f.SetText("Arrow Control");
    ASSERT_EQ(f.lines().size(), 1u);
    // Width and size are changed after SetText with no further call to it, so lines() must not
    // return a stale layout. The text needs about 213.9 at size 35 but 61.1 at size 10, which fits
    // 176 again.
    f.width = 176;
    EXPECT_EQ(f.lines().size(), 2u);
    f.format.size = 10;
    EXPECT_EQ(f.lines().size(), 1u);
}

// A glyph of the bitmap font: the character drawn at (6, 6) into a bitmap with 6 pixels of
// margin; its ink stays inside the text box and reaches below the baseline at 6 + ascent.
TEST_F(TextTest, DrawnGlyphSitsOnTheBaselineInsideItsBox) {
    TextField f;
    f.format = Arial(52);
    f.width = 400;
    f.height = 300;
    f.SetText("|");
    const double a = MeasureTextWidth(f.format, "|");
    Bitmap b(static_cast<int>(std::ceil(a + 12)), static_cast<int>(std::ceil(f.lineHeight() + 12)));
    b.DrawText(f, Matrix2D::Translation(6, 6));

    // The box starts inside out, so the first inked pixel sets all four sides. With no ink, right
    // stays -1, which the ASSERT catches before the untouched left and top could pass their
    // checks.
    int left = b.width(), right = -1, top = b.height(), bottom = -1;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            const uint32_t p = b.GetPixel32(x, y);
            // Faint edge pixels, below 16 of 255 in alpha, count neither for the colour check nor
            // for the box.
            if ((p >> 24) < 16) continue;
            EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << "white text";
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    EXPECT_GE(left, 6);
    EXPECT_LE(right, 6 + a);
    EXPECT_GE(top, 6);
    EXPECT_LE(bottom, 6 + f.lineHeight());
    // The baseline lies at about 53.07, so the bar has to end below that and start above 23.07.
    EXPECT_GT(bottom, 6 + f.ascent()) << "the bar descends below the baseline";
    EXPECT_LT(top, 6 + f.ascent() - 30) << "and rises well above it";
}

TEST(Fonts, MissingFontFileStopsWithItsName) {
    try {
        LoadEmbeddedFonts("/nonexistent/fonts");
        // Without this, a load that throws nothing would leave the try block quietly and the test
        // would pass.
        ADD_FAILURE() << "fonts loaded from nowhere";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/fonts/LiberationSans-Regular.ttf"), std::string::npos)
            << e.what();
    }
    EXPECT_GT(MeasureTextWidth(TextFormat{}, "x"), 0) << "the fonts in use are kept";
}

}  // namespace
}  // namespace platform
