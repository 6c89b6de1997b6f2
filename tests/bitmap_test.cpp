// Offscreen bitmaps: pixel formats, colour transforms, the vector shapes the game's textures are
// drawn with, SVG art placement and the drop shadow.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <utility>

#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/svg.h"

namespace platform {
namespace {

// Draws into small offscreen bitmaps and compares single pixels with values worked out by hand.
// Pixels go in through fills, copies, vector shapes, SVG art or other bitmaps, and mostly come
// back through GetPixel32 as straight ARGB. Storage is premultiplied, so partly transparent
// colours may shift slightly on the round trip, and such checks tend to use Near with a small
// tolerance. No bitmap is shared between tests. The art files are found beside this source through
// the path it was compiled from, so the source tree must still be there when the tests run.
const std::string kData = (std::filesystem::path(__FILE__).parent_path() / "data").string();

// The shift on an unsigned value leaves 0 to 255 without a mask, and returning int lets callers
// compare with plain literals without mixing signedness.
int A(uint32_t argb) { return argb >> 24; }

// Each channel of `actual` within `tol` of `expected`.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tol) {
    // Channels are compared as signed ints so that a difference may be negative before std::abs.
    // The first channel out of tolerance ends the check, and the message shows both whole pixels.
    for (int shift : {24, 16, 8, 0}) {
        const int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
        if (std::abs(a - e) > tol) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "0x%08X is not within %d of 0x%08X", actual, tol, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

// --- pixel formats -----------------------------------------------------------------------------

TEST(BitmapPixels, SemiTransparentPixelIsStoredPremultipliedAndReadBackStraight) {
    // At alpha 0x80 the stored channels are about half: FF becomes 80, 80 becomes 40 and 40
    // becomes 20. Reading divides by alpha again, so 0x20 x 255 / 128 = 63.75 rounds back to 0x40.
    Bitmap b(3, 2);
    b.SetPixel32(1, 1, 0x80FF8040);
    EXPECT_EQ(b.Row(1)[1], 0x80804020u) << "Cairo keeps premultiplied ARGB";
    EXPECT_EQ(b.GetPixel32(1, 1), 0x80FF8040u);

    const std::vector<uint32_t> rgba = b.ToPremultipliedRGBA();
    ASSERT_EQ(rgba.size(), 6u);
    uint8_t bytes[4];
    // The pixel is copied out as bytes because RGBA here means the order in memory, which the
    // integer's value would show differently on machines of different byte order. Index 1 * 3 + 1
    // is column 1 of row 1, with no padding between rows.
    std::memcpy(bytes, &rgba[1 * 3 + 1], 4);
    EXPECT_EQ(bytes[0], 0x80);  // R
    EXPECT_EQ(bytes[1], 0x40);  // G
    EXPECT_EQ(bytes[2], 0x20);  // B
    EXPECT_EQ(bytes[3], 0x80);  // A
    EXPECT_EQ(rgba[0], 0u);

    const std::string png = (std::filesystem::temp_directory_path() / "noodle_bitmap_roundtrip.png").string();
    ASSERT_TRUE(b.WritePng(png));
    const Bitmap back = Bitmap::ReadPng(png);
    // The file goes away before the size assertions, which may leave the test early.
    std::filesystem::remove(png);
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    EXPECT_EQ(back.GetPixel32(1, 1), 0x80FF8040u);
    // An unreadable PNG yields an empty bitmap, unlike SvgAsset::Load below, which throws.
    EXPECT_EQ(Bitmap::ReadPng(kData + "/no_such.png").width(), 0);
}

TEST(BitmapPixels, OpaqueBitmapStaysOpaqueAndOutOfRangeAccessIsHarmless) {
    // With the third argument false the bitmap has no transparency: the fill's alpha of 0 is
    // replaced by 0xFF.
    Bitmap b(4, 4, false, 0x00102030);
    EXPECT_EQ(b.GetPixel32(0, 0), 0xFF102030u);
    // SetPixel32 stores and does not blend, so a quarter-opaque white becomes solid white and
    // nothing of the old colour remains.
    b.SetPixel32(1, 1, 0x40FFFFFF);
    EXPECT_EQ(b.GetPixel32(1, 1), 0xFFFFFFFFu);
    // The rectangle reaches to 7 in a bitmap of 4 by 4, so this also covers clipping of fills.
    b.FillRect({2, 2, 5, 5}, 0x00000000);
    EXPECT_EQ(b.GetPixel32(3, 3), 0xFF000000u);

    b.SetPixel32(-1, 0, 0xFFFFFFFF);
    b.SetPixel32(4, 0, 0xFFFFFFFF);
    // Zero cannot be mistaken for a pixel of this bitmap, since those have alpha 0xFF.
    EXPECT_EQ(b.GetPixel32(-1, 0), 0u);
    EXPECT_EQ(b.GetPixel32(0, 4), 0u);
}

// --- colour transforms -------------------------------------------------------------------------

struct TransformCase {
    const char* name;
    // Four multipliers come first, then four offsets in units of 0 to 255, both in the order red,
    // green, blue, alpha.
    ColorTransform ct;
    uint32_t in;
    uint32_t out;
    int tol;  // rounding through premultiplied storage
};

constexpr ColorTransform kTileDarken{0.6, 0.6, 0.6, 1, 4, 4, 4, 0};

// Results are cut down to whole numbers, not rounded: 8 x 0.6 + 4 = 8.8 gives 8, and half of 255
// gives 0x7F. Ordinary values follow the same sum, such as 200 x 0.6 + 4 = 124, which is 0x7C. A
// transparent pixel has black channels, so raising its alpha by 255 makes it opaque black.
const TransformCase kTransformCases[] = {
    {"tile_opaque", kTileDarken, 0xFFC86432, 0xFF7C4022, 0},
    {"tile_dark_fill_rounds_down", kTileDarken, 0xFF080808, 0xFF080808, 0},
    {"tile_white", kTileDarken, 0xFFFFFFFF, 0xFF9D9D9D, 0},
    {"tile_keeps_partial_alpha", kTileDarken, 0x80C86432, 0x807C4022, 2},
    {"tile_keeps_transparent", kTileDarken, 0x00000000, 0x00000000, 0},
    {"clamps_high", {2, 2, 2, 1, 100, 100, 100, 0}, 0xFF808080, 0xFFFFFFFF, 0},
    {"clamps_low", {1, 1, 1, 1, -300, -300, -300, 0}, 0xFF808080, 0xFF000000, 0},
    {"halves_alpha", {1, 1, 1, 0.5, 0, 0, 0, 0}, 0xFFFFFFFF, 0x7FFFFFFF, 0},
    {"alpha_offset_reveals_transparent", {1, 1, 1, 1, 0, 0, 0, 255}, 0x00000000, 0xFF000000, 0},
};

class ColorTransformTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(ColorTransformTest, MapsStraightChannels) {
    const TransformCase& c = GetParam();
    Bitmap b(3, 3);
    b.FillRect(b.rect(), c.in);
    // The rectangle is the single centre pixel of nine, so (0, 1), checked below, is its direct
    // neighbour.
    b.ApplyColorTransform({1, 1, 1, 1}, c.ct);
    EXPECT_TRUE(Near(b.GetPixel32(1, 1), c.out, c.tol));
    EXPECT_TRUE(Near(b.GetPixel32(0, 1), c.in, 1)) << "pixels outside the rectangle are untouched";
}

// The case name becomes part of the test name, so it must be unique in the table and hold just
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Cases, ColorTransformTest, ::testing::ValuesIn(kTransformCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- pixel and channel copies ------------------------------------------------------------------

// The rows given back read as transparent black, whichever page boundary they start at, and the
// rows above keep their pixels; the bitmap can be drawn on again afterwards.
TEST(BitmapPixels, RowsGivenBackReadTransparentAndTheRowsAboveStay) {
    // A row takes 4096 bytes at four bytes a pixel. The starts cover the whole bitmap, two places
    // inside it and the last row alone.
    for (int from : {0, 37, 511, 1023}) {
        Bitmap b(1024, 1024, true, 0xFF336699u);
        b.ReleaseRowsFrom(from);
        int kept = 0, cleared = 0;
        for (int y = 0; y < 1024; ++y) {
            const uint32_t* row = std::as_const(b).Row(y);
            // Matching pixels are counted and the totals checked once, since an expectation per
            // pixel would mean a million of them for each start. The conditional picks the counter
            // itself, so += changes kept or cleared.
            for (int x = 0; x < 1024; ++x) (y < from ? kept : cleared) += row[x] == (y < from ? 0xFF336699u : 0u);
        }
        EXPECT_EQ(kept, from * 1024) << "from row " << from;
        EXPECT_EQ(cleared, (1024 - from) * 1024) << "from row " << from;
        // Row 1023 has been given back for every start in the list, so this write always lands in
        // released memory.
        b.SetPixel32(5, 1023, 0xFFFFFFFFu);
        EXPECT_EQ(b.GetPixel32(5, 1023), 0xFFFFFFFFu);
    }
}

TEST(BitmapCopy, CopiesAreClippedToBothBitmaps) {
    Bitmap src(4, 4);
    src.FillRect(src.rect(), 0x80FF0000);
    Bitmap dst(6, 6);
    // The offset of -2 pushes source columns 0 and 1 off the left side, and starting at row 4
    // leaves room for two rows out of four.
    dst.CopyPixels(src, src.rect(), {-2, 4});  // only src (2..3, 0..1) lands, at dst (0..1, 4..5)
    EXPECT_EQ(dst.GetPixel32(0, 4), 0x80FF0000u);
    EXPECT_EQ(dst.GetPixel32(1, 5), 0x80FF0000u);
    EXPECT_EQ(dst.GetPixel32(2, 4), 0u);
    EXPECT_EQ(dst.GetPixel32(0, 3), 0u);
}

TEST(BitmapCopy, ChannelCopyTurnsAGreyMaskIntoAlpha) {
    // The mask is opaque, so its grey is stored as it is, without the loss that premultiplying
    // would bring.
    Bitmap mask(2, 1, false);
    mask.SetPixel32(0, 0, 0xFF404040);
    mask.SetPixel32(1, 0, 0xFFFFFFFF);
    Bitmap b(2, 1, true, 0xFF00FF00);
    // The mask's red value of 0x40 replaces the alpha while the straight green stays at full
    // strength, so the stored green has to be scaled to the new alpha.
    b.CopyChannel(mask, mask.rect(), {0, 0}, Channel::Red, Channel::Alpha);
    EXPECT_TRUE(Near(b.GetPixel32(0, 0), 0x4000FF00, 1));
    EXPECT_EQ(b.GetPixel32(1, 0), 0xFF00FF00u);
}

// --- vector shapes -----------------------------------------------------------------------------

TEST(BitmapShapes, DiscIsOpaqueInsideSmoothAtTheRimAndEmptyOutside) {
    Bitmap b(32, 32);
    Shape s;
    s.BeginFill(0xFFFFFF);
    s.DrawCircle(16, 16, 10);
    s.EndFill();
    b.DrawShape(s);
    EXPECT_EQ(b.GetPixel32(16, 16), 0xFFFFFFFFu);
    EXPECT_EQ(A(b.GetPixel32(24, 16)), 255) << "inside the radius";
    EXPECT_EQ(A(b.GetPixel32(27, 16)), 0) << "first pixel wholly outside the radius";
    // The pixel's corners lie between 9.9 and 11.3 from the centre, so the rim at radius 10 covers
    // just a sliver of it.
    const uint32_t rim = b.GetPixel32(23, 23);  // centre 10.6 from the disc's centre
    EXPECT_GT(A(rim), 0);
    EXPECT_LT(A(rim), 255);
    EXPECT_TRUE(Near(rim | 0xFF000000u, 0xFFFFFFFF, 2)) << "anti-aliasing keeps the straight colour";
}

TEST(BitmapShapes, VerticalGradientOfTheAntennaCapsule) {
    Gradient g;
    g.type = GradientType::Linear;
    g.colors = {0x404040, 0xFFFFFF, 0xFFFFFF, 0x404040};
    g.alphas = {1, 1, 1, 1};
    g.ratios = {0, 107, 148, 255};
    // The quarter turn makes the gradient run down the 20 rows instead of across the 54 columns.
    g.box = {0, 0, 54, 20, std::numbers::pi / 2};
    Shape s;
    s.BeginGradientFill(g);
    s.MoveTo(10, 0);
    s.LineTo(44, 0);
    // The control point comes first, then the end point. A quadratic curve goes halfway to its
    // control point, so this end reaches x = 49 and not 54.
    s.CurveTo(54, 10, 44, 20);
    s.LineTo(10, 20);
    s.CurveTo(0, 10, 10, 0);
    s.EndFill();
    Bitmap b(54, 20);
    b.DrawShape(s);

    // Row centres at 0.5 and 19.5 sit at ratio 6.4 from either end: 0x40 + 191 x 6.4 / 107.
    EXPECT_TRUE(Near(b.GetPixel32(27, 0), 0xFF4B4B4B, 2));
    EXPECT_TRUE(Near(b.GetPixel32(27, 19), 0xFF4B4B4B, 2));
    // The centres of rows 9 and 10 fall at ratios of about 121 and 134, both between the two white
    // stops at 107 and 148.
    EXPECT_EQ(b.GetPixel32(27, 9), 0xFFFFFFFFu);
    EXPECT_EQ(b.GetPixel32(27, 10), 0xFFFFFFFFu);
    EXPECT_EQ(b.GetPixel32(8, 4), b.GetPixel32(46, 4)) << "the gradient does not vary across";
    // The quadratic ends bulge to x = 5 and x = 49 at mid-height.
    EXPECT_EQ(A(b.GetPixel32(2, 10)), 0);
    EXPECT_EQ(A(b.GetPixel32(7, 10)), 255);
    EXPECT_EQ(A(b.GetPixel32(51, 10)), 0);
}

TEST(BitmapShapes, RadialGradientOfTheMenuBackdrop) {
    Gradient g;
    g.type = GradientType::Radial;
    g.colors = {0x404958, 0x13191E};
    g.alphas = {1, 1};
    g.ratios = {0, 255};
    g.box = {32 - 42, 32 - 42, 84, 84, 0};  // centred at (32, 32), radius 42
    Shape s;
    s.BeginGradientFill(g);
    s.DrawRect(0, 0, 64, 64);
    s.EndFill();
    Bitmap b(64, 64);
    b.DrawShape(s);

    EXPECT_TRUE(Near(b.GetPixel32(32, 32), 0xFF404958, 2));
    EXPECT_TRUE(Near(b.GetPixel32(53, 32), 0xFF29313B, 2)) << "halfway out, 21 from the centre";
    // A corner is 45 from the centre, past the radius of 42, while the middle of a side is 32 away
    // and still inside the gradient.
    EXPECT_TRUE(Near(b.GetPixel32(0, 0), 0xFF13191E, 1)) << "corners lie beyond the radius: rim colour";
    EXPECT_TRUE(Near(b.GetPixel32(63, 63), 0xFF13191E, 1));
}

struct JointCase {
    const char* name;
    JointStyle joints;
    double miter_limit;
    int alpha_at_corner;      // pixel (16, 16): 3.5 out from the corner along both axes
    bool partial_near_corner;  // pixel (17, 17): only a rounded joint reaches into it
};

// The miter of a right angle is 1.41 times the line width, so a limit of 16 lets it through and a
// limit of 1 turns it into a bevel. The bevel runs from (16, 20) to (20, 16) and just touches the
// outer corner of the inner pixel. A round joint of radius 4 around (20, 20) cuts through that
// pixel, whose corners lie 2.8 to 4.2 away, and misses the outer one.
const JointCase kJointCases[] = {
    {"miter_reaches_the_corner", JointStyle::Miter, 16, 255, false},
    {"miter_over_its_limit_is_bevelled", JointStyle::Miter, 1, 0, false},
    {"round", JointStyle::Round, 16, 0, true},
    {"bevel", JointStyle::Bevel, 16, 0, false},
};

class OutlineJointTest : public ::testing::TestWithParam<JointCase> {};

TEST_P(OutlineJointTest, EightUnitOutlineAroundASquare) {
    const JointCase& c = GetParam();
    Shape s;
    s.LineStyle(8, 0x000000, 1, c.joints, c.miter_limit);
    s.BeginFill(0xFFFFFF);
    s.DrawRect(20, 20, 20, 20);
    s.EndFill();
    Bitmap b(60, 60);
    b.DrawShape(s);

    EXPECT_EQ(b.GetPixel32(29, 16), 0xFF000000u) << "the outline straddles each edge by 4";
    EXPECT_EQ(A(b.GetPixel32(29, 15)), 0);
    EXPECT_EQ(b.GetPixel32(30, 30), 0xFFFFFFFFu);
    EXPECT_EQ(A(b.GetPixel32(16, 16)), c.alpha_at_corner);
    const int near = A(b.GetPixel32(17, 17));
    if (c.partial_near_corner) {
        EXPECT_GT(near, 0);
        EXPECT_LT(near, 255);
    } else {
        // Both remaining shapes treat the two pixels alike: a full miter covers them and a bevel
        // covers neither.
        EXPECT_EQ(near, c.alpha_at_corner);
    }
}

INSTANTIATE_TEST_SUITE_P(Joints, OutlineJointTest, ::testing::ValuesIn(kJointCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The finger arrow: a polygon closed by returning to its first point, drawn once with a
// 9-unit black mitred outline and once more without, leaving a black rim around white.
TEST(BitmapShapes, ArrowGetsAMitredRimAllAroundIncludingItsStartingCorner) {
    const double pts[][2] = {{6, 0.33 * 64}, {6, 0.67 * 64}, {32, 0.62 * 64}, {32, 0.9 * 64},
                             {58, 32},       {32, 0.1 * 64}, {32, 0.38 * 64}};
    const auto arrow = [&](bool outline) {
        Shape s;
        // Half of the 9 units falls on either side of the edge. The second drawing, without an
        // outline, paints over the inner half, so 4.5 units of black remain outside; the outlined
        // arrow therefore has to be drawn first.
        if (outline) s.LineStyle(9, 0x000000, 1, JointStyle::Miter, 16);
        s.BeginFill(0xFFFFFF);
        s.MoveTo(pts[0][0], pts[0][1]);
        // The loop begins with pts[0] again, which gives the path a segment of no length at its
        // start, and the closing line comes back to the same point. The joint there must come out
        // like the others.
        for (const auto& p : pts) s.LineTo(p[0], p[1]);
        s.LineTo(pts[0][0], pts[0][1]);
        s.EndFill();
        return s;
    };
    Bitmap b(84, 84);
    b.DrawShape(arrow(true), Matrix2D::Translation(10, 10));
    b.DrawShape(arrow(false), Matrix2D::Translation(10, 10));

    EXPECT_EQ(b.GetPixel32(60, 42), 0xFFFFFFFFu) << "inside the arrow";
    // The two edges meet at nearly a right angle, so the miter is 4.5 / sin 44.6° = 6.4 long and
    // ends at 74.4, just short of the empty pixel at 75.
    EXPECT_EQ(b.GetPixel32(70, 42), 0xFF000000u) << "the mitred tip reaches 6.4 past the point at (68, 42)";
    EXPECT_EQ(A(b.GetPixel32(75, 42)), 0);
    EXPECT_EQ(b.GetPixel32(13, 42), 0xFF000000u) << "rim on the left edge";
    // The first corner, (16, 31.1) in the bitmap, is joined with a miter, not capped round.
    EXPECT_EQ(b.GetPixel32(12, 27), 0xFF000000u);
}

// --- SVG art -----------------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    double scale;
    int width, height;        // ceil(ceil(w + 2) x scale)
    int empty_col, full_col;  // the content's left edge lies between them
    int partial_alpha;        // coverage of the column in between, if there is one (-1: none)
};

// The left edge at natural size is 1.5, so column 1 is half covered, for an alpha of 128. Doubled,
// the edge falls on a whole pixel and no partial column exists. At 0.9 it moves to 1.35, which
// covers 0.65 of the column, or 166. The sizes round up too: 22 x 0.9 = 19.8 gives 20.
const PlacementCase kPlacementCases[] = {
    {"natural_size", 1, 22, 12, 0, 2, 128},  // left edge at 1.5
    {"doubled", 2, 44, 24, 2, 3, -1},        // left edge at 3
    {"shrunk", 0.9, 20, 11, 0, 2, 166},      // left edge at 1.35
};

class SvgPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// The art library's rule: translate by (1 - floor x, 1 - floor y) of the bounds, then scale,
// so a picture whose bounds start at (-3.5, -2.25) lands 1.5 and 1.75 pixels in.
TEST_P(SvgPlacementTest, ViewBoxWithNegativeFractionalOriginLandsInsideTheMargin) {
    const PlacementCase& c = GetParam();
    const auto svg = SvgAsset::Load(kData + "/offset_origin.svg");
    const Rect r = svg->bounds();
    ASSERT_DOUBLE_EQ(r.x, -3.5);
    ASSERT_DOUBLE_EQ(r.y, -2.25);
    ASSERT_DOUBLE_EQ(r.width, 20);
    ASSERT_DOUBLE_EQ(r.height, 10);

    // Translation has to come before scaling, so that the margin shrinks or grows with the
    // picture. The floor of -3.5 is -4, which moves the picture by 5 and puts its left edge at
    // 1.5.
    Matrix2D m = Matrix2D::Translation(1 - std::floor(r.x), 1 - std::floor(r.y));
    if (c.scale != 1) m.Scale(c.scale, c.scale);
    Bitmap b(static_cast<int>(std::ceil(std::ceil(r.width + 2) * c.scale)),
             static_cast<int>(std::ceil(std::ceil(r.height + 2) * c.scale)));
    ASSERT_EQ(b.width(), c.width);
    ASSERT_EQ(b.height(), c.height);
    b.DrawSvg(*svg, m);

    const int mid = b.height() / 2;
    EXPECT_EQ(A(b.GetPixel32(c.empty_col, mid)), 0);
    EXPECT_EQ(b.GetPixel32(c.full_col, mid), 0xFFFF0000u);
    if (c.partial_alpha >= 0) {
        EXPECT_NEAR(A(b.GetPixel32(c.empty_col + 1, mid)), c.partial_alpha, 4);
    }
    // Nothing is cut off anywhere: the coverage adds up to the picture's scaled area.
    double coverage = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) coverage += A(b.GetPixel32(x, y)) / 255.0;
    // The whole picture amounts to 200 pixels at natural size, 800 doubled and 162 at 0.9. Losing
    // even a half-covered column at natural size would take off about 5, well beyond the tolerance
    // of 1.
    EXPECT_NEAR(coverage, r.width * r.height * c.scale * c.scale, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Scales, SvgPlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SvgAsset, WithoutViewBoxTheBoundsAreTheSize) {
    const auto svg = SvgAsset::Load(kData + "/no_viewbox.svg");
    EXPECT_DOUBLE_EQ(svg->bounds().x, 0);
    EXPECT_DOUBLE_EQ(svg->bounds().y, 0);
    EXPECT_DOUBLE_EQ(svg->bounds().width, 12);
    EXPECT_DOUBLE_EQ(svg->bounds().height, 7);
    // The size is 12 by 7 plus one pixel on every side, so the picture's last pixel is (12, 7) and
    // (13, 8) is margin again.
    Bitmap b(14, 9);
    b.DrawSvg(*svg, Matrix2D::Translation(1, 1));
    EXPECT_EQ(A(b.GetPixel32(0, 0)), 0);
    EXPECT_EQ(b.GetPixel32(1, 1), 0xFF0000FFu);
    EXPECT_EQ(b.GetPixel32(12, 7), 0xFF0000FFu);
    EXPECT_EQ(A(b.GetPixel32(13, 8)), 0);
}

TEST(SvgAsset, MissingOrMalformedFileStopsWithOneLineNamingIt) {
    for (const std::string file : {"/no_such_asset.svg", "/malformed.svg"}) {
        const std::string path = kData + file;
        try {
            SvgAsset::Load(path);
            // Reached when loading did not throw. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << path << " loaded";
        } catch (const FatalError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

TEST(SvgAsset, AViewBoxThatIsNoAreaIsNamedForWhatItIs) {
    const std::string path = kData + "/negative_viewbox.svg";
    try {
        SvgAsset::Load(path);
        ADD_FAILURE() << path << " loaded";
    } catch (const FatalError& e) {
        // The full message is compared, so a change to its wording has to be made here too.
        EXPECT_EQ(std::string(e.what()), "art asset " + path +
                                             " has a viewBox \"0 0 -5 -5\" that is no picture area (it needs a "
                                             "positive width and height)");
    }
}

TEST(AssetLibrary, LoadsEachAssetOnceAndNamesTheFileOfAMissingOne) {
    AssetLibrary lib(kData);
    EXPECT_TRUE(lib.Has("offset_origin"));
    EXPECT_FALSE(lib.Has("Nope"));
    const SvgAsset& first = lib.Get("offset_origin");
    // Equal addresses show that the second call returned the stored asset and did not load
    // another, and that the first reference still stands after it.
    EXPECT_EQ(&lib.Get("offset_origin"), &first);
    EXPECT_EQ(first.path(), kData + "/offset_origin.svg");
    try {
        lib.Get("Nope");
        ADD_FAILURE() << "a missing asset loaded";
    } catch (const FatalError& e) {
        EXPECT_NE(std::string(e.what()).find(kData + "/Nope.svg"), std::string::npos) << e.what();
    }
}

// --- bitmaps drawn into bitmaps ----------------------------------------------------------------

TEST(BitmapDraw, RotatedHalfTurnCopyAndAlpha) {
    Bitmap src(4, 4);
    src.FillRect({0, 0, 2, 4}, 0xFFFF0000);  // left half red
    Bitmap dst(4, 4);
    // The bitmap's centre is moved to the origin, turned and moved back; without the two
    // translations the turn would go round the top left corner and carry the picture out of view.
    Matrix2D half_turn = Matrix2D::Translation(-2, -2);
    half_turn.Rotate(std::numbers::pi).Translate(2, 2);
    dst.Draw(src, half_turn, 0.5, false);
    EXPECT_EQ(A(dst.GetPixel32(0, 1)), 0) << "the red half moved to the right";
    EXPECT_TRUE(Near(dst.GetPixel32(3, 1), 0x80FF0000, 1));

    dst.Draw(dst, Matrix2D::Translation(-2, 0));  // drawing a bitmap into itself works from a copy
    // The destination here was still transparent, so the half-opaque red arrives with its alpha
    // unchanged.
    EXPECT_TRUE(Near(dst.GetPixel32(1, 1), 0x80FF0000, 1));
}

// --- drop shadow -------------------------------------------------------------------------------

TEST(BitmapDropShadow, NicknameBarShadowFallsBelowAndStaysUnderThePicture) {
    Bitmap b(60, 70);
    b.FillRect({20, 20, 20, 20}, 0xFFFFFFFF);
    b.ApplyDropShadow(4, std::numbers::pi / 2, 0x000000, 0.5, 12, 12, 1, 3);

    EXPECT_EQ(b.GetPixel32(30, 30), 0xFFFFFFFFu) << "the picture covers its own shadow";
    // The shifted silhouette spans rows 24 to 44. Row 42 therefore lies inside it, while row 17 is
    // 6.5 above its top and is darkened by the blur alone.
    const uint32_t below = b.GetPixel32(30, 42), above = b.GetPixel32(30, 17);  // 2.5 from each edge
    EXPECT_GT(A(below), A(above)) << "offset 4 downwards";
    EXPECT_GT(A(above), 0) << "blurred";
    EXPECT_LE(A(below), 128) << "at most half opaque";
    EXPECT_EQ(below & 0xFFFFFF, 0u) << "black";
    EXPECT_EQ(A(b.GetPixel32(2, 2)), 0);
}

TEST(BitmapDropShadow, WithoutBlurItIsTheOffsetSilhouette) {
    Bitmap b(60, 70);
    b.FillRect({20, 20, 20, 20}, 0xFFFFFFFF);
    b.ApplyDropShadow(4, std::numbers::pi / 2, 0x102030, 0.5, 0, 0, 1, 1);
    // Without blur the shadow ends sharply at 44: row 43 has the shadow colour at half alpha and
    // row 44 has nothing. The picture's own rows end at 40.
    EXPECT_EQ(b.GetPixel32(30, 43), 0x80102030u);
    EXPECT_EQ(A(b.GetPixel32(30, 44)), 0);
    EXPECT_EQ(A(b.GetPixel32(30, 19)), 0);
}

}  // namespace
}  // namespace platform
