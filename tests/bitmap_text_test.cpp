// The bitmap font: glyph advances measured between bars, and text laid out as glyph quads with
// alignment, a maximum width and the doubled quads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MainData/MyBussPutta.h"
#include "game_fixture.h"
#include "platform/bitmap.h"
#include "platform/text.h"

namespace {

// Lays text into a quad batch with DisplayTexts and compares the quads and the returned size with
// sums taken from the glyph records in game->chars. Each test starts the game and gets its own
// batch. Advance recomputes a text's width without the layout code, and GlyphX turns a laid quad
// back into the left edge of its text box. Quads are read from index 0, so a test that inspects a
// second layout resets the batch first.
class BitmapTextTest : public GameFixture {
protected:
    void SetUp() override {
        Start();
        batch = game->NewQuadBatch();
    }

    // The advance of a string at a size, by the glyph records.
    double Advance(const std::string& text, double size) const {
        double w = 0;
        // The unsigned type matters: as a signed char, a byte above 127 would be negative. Codes
        // outside 32 to 126 add no width, just as the layout skips them.
        for (unsigned char c : text)
            if (c >= 32 && c <= 126) w += game->chars[c].w * size / 52;
        return w;
    }
    // Left edge of the n-th laid glyph's text box (each glyph is two quads; the pivot is 6 pixels
    // in, scaled with the glyph).
    float GlyphX(size_t n, double size) const { return batch->quads()[2 * n].x[0] + float(6 * size / 52); }

    platform::QuadBatch* batch = nullptr;
};

TEST_F(BitmapTextTest, AdvancesAreMeasuredBetweenBarsAndTheSpaceGetsOnePixelMore) {
    platform::TextFormat f;
    f.font = "Arial";
    f.size = 52;
    // Taking the bare bars off "|c|" leaves only what the character between them adds.
    const double bars = platform::MeasureTextWidth(f, "||");
    for (char ch : {' ', 'i', 'W', 'm', '.', '|', 'A', '~'}) {
        const Myubussperu& g = game->chars[static_cast<unsigned char>(ch)];
        const double a = platform::MeasureTextWidth(f, std::string("|") + ch + "|") - bars;
        ASSERT_NE(g.t, nullptr) << ch;
        // The 12 is a 6 pixel margin on both sides. An advance of 20.3 gives a bitmap 33 wide and
        // a stored width of 21; for a space the stored width is 22.
        EXPECT_EQ(g.t->r.width, std::ceil(a + 12)) << ch;
        EXPECT_EQ(g.t->r.height, std::ceil(game->chars_lh + 12)) << ch;
        EXPECT_EQ(g.w, ch == ' ' ? std::ceil(a) + 1 : std::ceil(a)) << ch;
        EXPECT_EQ(g.w, ch == ' ' ? g.t->r.width - 11 : g.t->r.width - 12) << ch;
        EXPECT_EQ(g.sz, 52);
    }
    platform::TextField one_line;
    one_line.format = f;
    EXPECT_DOUBLE_EQ(game->chars_lh, one_line.lineHeight());
    EXPECT_EQ(game->chsz, 52);
    // Only the printable codes have glyphs.
    EXPECT_EQ(game->chars[31].t, nullptr);
    EXPECT_EQ(game->chars[127].t, nullptr);
    EXPECT_EQ(game->chars[200].ii, nullptr);
    // A glyph's bitmap holds the white character 6 pixels in.
    const TextureRecord* t = game->chars['I'].t;
    const platform::Bitmap& sheet = *game->texture_sheets[0];
    int inked = 0;
    for (int y = 0; y < t->r.height; ++y)
        for (int x = 0; x < t->r.width; ++x) {
            const uint32_t p = sheet.GetPixel32(int(t->r.x) + x, int(t->r.y) + y);
            // The top byte is alpha. Fainter edge pixels are passed over, so only solidly inked
            // ones must be white and clear of the left and top margins.
            if (p >> 24 > 128) {
                ++inked;
                EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
                EXPECT_GE(x, 6);
                EXPECT_GE(y, 6);
            }
        }
    // Without this, a blank glyph would pass, since the checks above run only on inked pixels.
    EXPECT_GT(inked, 50);
}

TEST_F(BitmapTextTest, EachAlignmentPlacesTheTextAgainstX) {
    const std::string text = "Snake 42";
    // Size 26 is half of 52, so advances, line height and the 6 pixel margin are all halved.
    const double size = 26, w = Advance(text, size);
    const struct {
        int align;
        // For a text 80 wide at x = 100, the first box starts at 100, 60 or 20.
        double first;  // where the first glyph's box starts, from x
    } cases[] = {{0, 0}, {1, -w / 2}, {2, -w}};
    for (const auto& k : cases) {
        batch->Reset();
        const auto r = game->DisplayTexts(text, batch, 100, 50, size, 0x336699, 0.5, k.align);
        EXPECT_DOUBLE_EQ(r.w, w) << "align " << k.align;
        EXPECT_DOUBLE_EQ(r.h, game->chars_lh * 0.5);
        ASSERT_EQ(batch->numQuads(), 2 * text.size()) << "two quads per glyph";
        double o = k.first;
        for (size_t i = 0; i < text.size(); ++i) {
            EXPECT_NEAR(GlyphX(i, size), 100 + o, 1e-3) << "align " << k.align << " glyph " << i;
            EXPECT_NEAR(batch->quads()[2 * i].y[0], 50 - 3, 1e-3);
            o += game->chars[static_cast<unsigned char>(text[i])].w * size / 52;
        }
        const platform::Quad& q = batch->quads()[0];
        const platform::Quad& twin = batch->quads()[1];
        // Sharing a corner and its texture coordinate shows that the second quad lies over the
        // first.
        EXPECT_EQ(q.x[3], twin.x[3]);
        EXPECT_EQ(q.u[3], twin.u[3]);
        EXPECT_FLOAT_EQ(q.a, 0.5f);
        // Colours are stored multiplied by alpha: 0x33 is 51, and 51 / 255 * 0.5 = 0.1.
        EXPECT_FLOAT_EQ(q.r, 0x33 / 255.0f * 0.5f);
        EXPECT_FLOAT_EQ(q.b, 0x99 / 255.0f * 0.5f);
    }
}

TEST_F(BitmapTextTest, ALongNameIsCutAtTheLastGlyphEndingBeforeTheMaximumWidth) {
    const std::string name = "Abcdefghijklmnopqrstuvwxyz Longname";
    const auto r = game->DisplayTexts(name, batch, 70, 25, 11, 0xFFFFFF, 1, 0, 125);
    size_t fit = 0;
    double o = 0;
    // The comparison is strict, so a glyph ending exactly at 125 is cut too.
    while (fit < name.size() && o + game->chars[static_cast<unsigned char>(name[fit])].w * 11 / 52 < 125)
        o += game->chars[static_cast<unsigned char>(name[fit++])].w * 11 / 52;
    // Makes sure the limit really cut something; otherwise the counts below would prove nothing.
    ASSERT_LT(fit, name.size()) << "the name is longer than 125";
    EXPECT_EQ(batch->numQuads(), 2 * fit);
    EXPECT_DOUBLE_EQ(r.w, o);
    EXPECT_LT(r.w, 125);
    // A name that fits is drawn whole.
    batch->Reset();
    EXPECT_DOUBLE_EQ(game->DisplayTexts("Abc", batch, 70, 25, 11, 0xFFFFFF, 1, 0, 125).w, Advance("Abc", 11));
    EXPECT_EQ(batch->numQuads(), 6u);
}

TEST_F(BitmapTextTest, CentredTextIsCutByTheCursorIncludingItsNegativeOffset) {
    // Centred on x, the cursor starts at minus half the width: a maximum width of 0 lets exactly
    // the left half through, and the centring still counts the whole text.
    const std::string text = "WWWWWWWW";
    const double half = Advance(text, 52) / 2;
    const auto r = game->DisplayTexts(text, batch, 0, 0, 52, 0xFFFFFF, 1, 1, 0);
    // With W as the advance, the cursor starts at -4W and the glyphs end at -3W, -2W, -W and 0.
    // Since 0 is not below the maximum of 0, three are drawn.
    EXPECT_EQ(batch->numQuads(), 2 * 3u) << "the fourth W ends exactly at 0 and is cut";
    EXPECT_NEAR(GlyphX(0, 52), -half, 1e-3);
    // The returned width covers the drawn glyphs only, although the start was set by all eight.
    EXPECT_DOUBLE_EQ(r.w, 3 * game->chars['W'].w);
}

TEST_F(BitmapTextTest, EmptyTextDrawsNothingAndHasALineHeight) {
    for (double size : {12.0, 20.0}) {
        const auto r = game->DisplayTexts("", batch, 10, 10, size);
        EXPECT_EQ(r.w, 0);
        EXPECT_DOUBLE_EQ(r.h, game->chars_lh * size / 52);
    }
    // One check serves both sizes, because the batch is not reset between them.
    EXPECT_EQ(batch->numQuads(), 0u);
}

TEST_F(BitmapTextTest, CharactersOutsideThePrintableRangeAreNeitherDrawnNorCounted) {
    // Centring makes each position depend on the total width, so a skipped character that was
    // still counted would shift every quad.
    const auto plain = game->DisplayTexts("AB", batch, 0, 0, 16, 0xFFFFFF, 1, 1);
    // A copy, because the reset below empties the batch.
    const std::vector<platform::Quad> expected = batch->quads();
    batch->Reset();
    // The bytes C3 A9 are one accented letter in UTF-8, both above 126; 7F is the first code past
    // the printable range.
    const auto mixed = game->DisplayTexts("\tA\nB\xC3\xA9\x7F", batch, 0, 0, 16, 0xFFFFFF, 1, 1);
    EXPECT_DOUBLE_EQ(mixed.w, plain.w);
    ASSERT_EQ(batch->numQuads(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(batch->quads()[i].x[0], expected[i].x[0]) << i;
}

TEST_F(BitmapTextTest, SizeScalesTheGlyphsFromTheirNaturalSizeAt52) {
    for (double size : {52.0, 16.0}) {
        batch->Reset();
        game->DisplayTexts("M", batch, 0, 0, size);
        const platform::Quad& q = batch->quads()[0];
        const TextureRecord* t = game->chars['M'].t;
        // The quad spans the whole bitmap, margins included, not just the advance.
        EXPECT_NEAR(q.x[1] - q.x[0], t->r.width * size / 52, 1e-3) << size;
        EXPECT_NEAR(q.y[2] - q.y[0], t->r.height * size / 52, 1e-3) << size;
        EXPECT_NEAR(q.x[0], -6 * size / 52, 1e-4) << "the text box starts at x";
    }
}

// Text over the world has a dark edge so that it reads over white pellets and snakes; the
// menus' captions keep the plain glyphs.
TEST_F(BitmapTextTest, TextOverTheWorldHasADarkEdgeAndCaptionsArePlain) {
    const Myubussperu& g = game->chars['O'];
    ASSERT_NE(g.et, nullptr);
    // Equal sizes let the two bitmaps be compared pixel by pixel at the same offsets.
    EXPECT_EQ(g.et->r.width, g.t->r.width);
    EXPECT_EQ(g.et->r.height, g.t->r.height);
    const platform::Bitmap& sheet = *game->texture_sheets[0];
    const auto at = [&](const TextureRecord* t, int x, int y) {
        return sheet.GetPixel32(int(t->r.x) + x, int(t->r.y) + y);
    };
    int white = 0, halo = 0, bare = 0;
    for (int y = 0; y < g.t->r.height; ++y)
        for (int x = 0; x < g.t->r.width; ++x) {
            const uint32_t plain = at(g.t, x, y), edged = at(g.et, x, y);
            // Partly transparent pixels of the plain glyph count as neither letter nor halo.
            if (plain >> 24 == 255) {
                ++white;
                EXPECT_EQ(edged, plain) << "the character itself is unchanged";
            } else if (plain >> 24 == 0 && edged >> 24 > 40) {
                ++halo;
                EXPECT_LT(edged & 0xFF, 0x40u) << "the edge is dark";
            }
            // Counts outermost pixels that are not fully transparent.
            if (x == 0 || y == 0 || x == g.t->r.width - 1 || y == g.t->r.height - 1) bare += edged >> 24 != 0;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(halo, white / 4) << "a halo all round the letter";
    EXPECT_EQ(bare, 0) << "the halo stays inside the margin, so neighbours in the sheet never bleed in";

    game->DisplayTexts("O", batch, 0, 0, 20);
    ASSERT_EQ(batch->numQuads(), 2u);
    // Both versions of a glyph have their own place in the sheet, so the left texture coordinate
    // tells which one was drawn.
    EXPECT_EQ(batch->quads()[0].u[0], g.eii->texture.x / sheet.width()) << "edged by default";
    // A text button's caption (SELECT) is drawn from the plain glyphs.
    const platform::QuadBatch& caption = *game->skinokbtn->text_qb;
    ASSERT_GT(caption.numQuads(), 0u);
    // The caption begins with a space, so its first quad comes from the space's record.
    const Myubussperu& s = game->chars[' '];  // " SELECT "
    EXPECT_FLOAT_EQ(caption.quads()[0].u[0], s.ii->texture.x / sheet.width());
}

}  // namespace
