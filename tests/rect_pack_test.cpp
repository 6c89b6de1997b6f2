// Atlas packing: every rectangle inside the sheet, none overlapping, a clear gap between any two.
#include <random>

#include <gtest/gtest.h>

#include "platform/rect_pack.h"

namespace platform {
namespace {

// Every packed rectangle lies inside the sheet and keeps `gap` pixels from every other one.
void ExpectValidPacking(const std::vector<PackRect>& rects, int sheet, int gap) {
    for (size_t i = 0; i < rects.size(); ++i) {
        const PackRect& a = rects[i];
        // Callers must number the ids by position before packing. An id out of place means
        // PackRects left the list reordered.
        EXPECT_EQ(a.id, static_cast<int>(i)) << "order is kept";
        // Rectangles that were not placed have no position to check, and empty ones cover no
        // pixels.
        if (!a.packed || a.width == 0 || a.height == 0) continue;
        // Only the edges count here; no gap is asked for between a rectangle and the border of the
        // sheet.
        ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= sheet && a.y + a.height <= sheet)
            << "rect " << i << " at " << a.x << "," << a.y << " size " << a.width << "x" << a.height;
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const PackRect& b = rects[j];
            if (!b.packed || b.width == 0 || b.height == 0) continue;
            // A gap along one axis is enough. With a at x 0, width 10 and gap 1, b may start at x
            // 11 or later, whatever its y.
            const bool apart = a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x ||
                               a.y + a.height + gap <= b.y || b.y + b.height + gap <= a.y;
            ASSERT_TRUE(apart) << "rects " << i << " and " << j << " are closer than " << gap;
        }
    }
}

std::vector<PackRect> Rects(std::initializer_list<std::pair<int, int>> sizes) {
    std::vector<PackRect> rects;
    // The size is read before the new element goes in, so the ids run 0, 1, 2 and match the
    // positions.
    for (auto [w, h] : sizes) rects.push_back({static_cast<int>(rects.size()), w, h});
    return rects;
}

TEST(PackRects, TheGamesTexturesAllFitOneSheet) {
    std::vector<PackRect> rects;
    const auto add = [&](int count, int w, int h) {
        for (int i = 0; i < count; ++i) rects.push_back({0, w, h});
    };
    // With the random ones below this makes 467 rectangles of at most 2,569,580 pixels, on a sheet
    // of 4,194,304. The spare room has to absorb the gaps and whatever the packing wastes.
    add(245, 64, 64);
    add(35, 96, 96);
    add(35, 70, 70);
    add(82, 100, 100);
    std::mt19937 rng(7);
    // Each side is 20 plus a remainder of 0 to 40, so 20 to 60 pixels.
    for (int i = 0; i < 70; ++i)
        rects.push_back({0, 20 + static_cast<int>(rng() % 41), 20 + static_cast<int>(rng() % 41)});
    // Mixes the sizes so that success does not depend on receiving them in groups. The ids were
    // all 0 until now and must be set after the shuffle, or they would not match the positions.
    std::shuffle(rects.begin(), rects.end(), rng);
    for (size_t i = 0; i < rects.size(); ++i) rects[i].id = static_cast<int>(i);

    ASSERT_TRUE(PackRects(rects, 2048, 1));
    for (const PackRect& r : rects) ASSERT_TRUE(r.packed);
    ExpectValidPacking(rects, 2048, 1);
}

TEST(PackRects, RectanglesMayEndExactlyOnTheSheetEdge) {
    struct Case {
        const char* what;
        std::vector<PackRect> rects;
        int gap;
        bool fits;
    };
    // The sums sit right at the edge of 2048: 1023 + 1 + 1024 just fits, 1024 + 1 + 1024 is 2049
    // and does not, and 1000 + 48 + 1000 fits again.
    const Case cases[] = {
        {"one rectangle the size of the sheet", Rects({{2048, 2048}}), 1, true},
        {"two halves with room for the gap", Rects({{2048, 1023}, {2048, 1024}}), 1, true},
        {"two halves without room for the gap", Rects({{1024, 2048}, {1024, 2048}}), 1, false},
        {"the same halves with no gap", Rects({{1024, 2048}, {1024, 2048}}), 0, true},
        {"a wide gap", Rects({{1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}}), 48, true},
        {"too wide", Rects({{2049, 10}}), 1, false},
        {"negative size", Rects({{-1, 10}, {10, 10}}), 1, false},
        {"empty rectangles need no room", Rects({{0, 0}, {2048, 2048}, {0, 50}}), 1, true},
    };
    // Taken by value because the table is const and PackRects writes positions into the list.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PackRects(c.rects, 2048, c.gap), c.fits);
        ExpectValidPacking(c.rects, 2048, c.gap);
        // The return value and the flags must agree: success means every rectangle is marked
        // packed, empty ones included, and failure leaves at least one unmarked.
        int packed = 0;
        for (const PackRect& r : c.rects) packed += r.packed;
        if (c.fits)
            EXPECT_EQ(packed, static_cast<int>(c.rects.size()));
        else
            EXPECT_LT(packed, static_cast<int>(c.rects.size()));
    }
}

TEST(PackRects, AnOverfullSheetReportsWhatDidNotFit) {
    std::vector<PackRect> rects;
    // Two squares and a gap take 1020 + 1 + 1020 = 2041 pixels along each side, so four fit and
    // the fifth cannot. One more gap leaves 2048 - 2042 = 6 pixels.
    for (int i = 0; i < 5; ++i) rects.push_back({i, 1020, 1020});
    rects.push_back({5, 6, 6});  // just fits the 6-pixel strip the big ones leave on the right
    EXPECT_FALSE(PackRects(rects, 2048, 1));
    ExpectValidPacking(rects, 2048, 1);
    int packed = 0;
    for (const PackRect& r : rects) packed += r.packed;
    EXPECT_EQ(packed, 5);  // four big ones and the small one
    // The small rectangle comes last in the list, so one that does not fit must not end the
    // packing of the others.
    EXPECT_TRUE(rects[5].packed);
}

}  // namespace
}  // namespace platform
