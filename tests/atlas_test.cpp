// The texture atlas: rasterising art, registration, packing and insets.
#include <gtest/gtest.h>

#include <algorithm>

#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/test_platform.h"

namespace {

// Turns vector art and loose bitmaps into packed texture sheets and checks the pixels and
// rectangles that result. Art is rasterised and bitmaps are registered first, which gives out
// records; BitmapsCreated then packs the records and fills in their rectangles and texture
// regions. A record's inset has to be set between those two steps. The fixture declares tp before
// game, because the controller is constructed from it and must be destroyed first.
class Atlas : public ::testing::Test {
protected:
    Atlas() { tp.assets = platform::AssetLibrary(NOODLE_TEST_DATA); }
    platform::TestPlatform tp;
    MyBussPutta game{tp.platform(), tp.stage, nullptr, false, false, false, true};
};

TEST_F(Atlas, ArtIsRasterisedWithAMarginRoundedUpBeforeAndAfterScaling) {
    // The width grows to 101.5 with the margin, rounds up to 102, scales to 91.8 and rounds up
    // again to 92. The height is 42 x 0.9 = 37.8, so 38.
    TextureRecord* t = game.CreateBitmapsFromLibrary("wide", 0.9);
    ASSERT_TRUE(t->bm);
    EXPECT_EQ(t->bm->width(), 92);  // ceil(ceil(99.5 + 2) x 0.9)
    EXPECT_EQ(t->bm->height(), 38);  // ceil(42 x 0.9)
}

TEST_F(Atlas, ArtWhoseBoundsStartOffTheGridIsNeverClipped) {
    TextureRecord* t = game.CreateBitmapsFromLibrary("offset");
    const platform::Bitmap& bm = *t->bm;
    // The bounds start at (-3.5, 2.25): the picture begins 1.5 px in on the left, 1.25 on the top.
    EXPECT_EQ(bm.GetPixel32(0, 5) >> 24, 0u);
    // Column 1 is half covered by the edge at 1.5, so its alpha is held between the extremes and
    // not to one exact value.
    EXPECT_GT(bm.GetPixel32(1, 5) >> 24, 0u);
    EXPECT_LT(bm.GetPixel32(1, 5) >> 24, 255u);
    EXPECT_EQ(bm.GetPixel32(2, 5) >> 24, 255u);
    EXPECT_EQ(bm.GetPixel32(5, 0) >> 24, 0u);
    EXPECT_EQ(bm.GetPixel32(5, 2) >> 24, 255u);
}

TEST_F(Atlas, SheetsAppearWhenRegisteredUpToTheTenth) {
    EXPECT_EQ(game.texture_sheets.size(), 0u);
    // Sheets are addressed by index, so asking for sheet 1 creates sheet 0 as well.
    game.LoadBitmaps(std::make_unique<platform::Bitmap>(8, 8), 1);
    EXPECT_EQ(game.texture_sheets.size(), 2u);
    game.LoadBitmaps(std::make_unique<platform::Bitmap>(8, 8), 10);
    EXPECT_EQ(game.texture_sheets.size(), 2u) << "nothing is made for sheet 10";
    game.AvaliableBitmap(9);
    EXPECT_EQ(game.texture_sheets.size(), 10u);
    EXPECT_EQ(game.texture_sheets[9]->width(), 2048);
}

TEST_F(Atlas, BuildPlacesEveryBitmapApartAndTrimsInsets) {
    game.AvaliableBitmap(0);
    std::vector<TextureRecord*> recs;
    for (int i = 0; i < 300; ++i) {
        // Widths run from 10 to 99 and heights from 10 to 79 in a scattered but repeatable order.
        const int w = 10 + (i * 37) % 90, h = 10 + (i * 53) % 70;
        recs.push_back(game.LoadBitmaps(std::make_unique<platform::Bitmap>(w, h, true, 0xFF000000u | i),
                                        i % 3 == 0 ? 1 : 0));
    }
    auto small = std::make_unique<platform::Bitmap>(32, 32, true, 0xFFFF0000);
    small->FillRect({4, 4, 24, 24}, 0xFF00FF00);
    TextureRecord* inset = game.LoadBitmaps(std::move(small));
    inset->inset = 4;
    TextureRecord* lost = game.LoadBitmaps(std::make_unique<platform::Bitmap>(8, 8), 10);

    game.BitmapsCreated();

    for (TextureRecord* r : recs) {
        EXPECT_FALSE(r->bm) << "released after the build";
        EXPECT_GE(r->r.x, 0);
        EXPECT_LE(r->r.right(), 2048);
        EXPECT_LE(r->r.bottom(), 2048);
        EXPECT_EQ(r->texture.source, game.sprite_textures[r->sheet].get());
    }
    for (size_t i = 0; i < recs.size(); ++i)
        for (size_t j = i + 1; j < recs.size(); ++j) {
            const platform::Rect& a = recs[i]->r;
            const platform::Rect& b = recs[j]->r;
            if (recs[i]->sheet != recs[j]->sheet) continue;
            // The + 1 demands a free pixel between neighbours: a right side at 10 allows the next
            // bitmap to start at 11, not at 10. A gap along one axis is enough.
            const bool apart = a.right() + 1 <= b.x || b.right() + 1 <= a.x || a.bottom() + 1 <= b.y ||
                               b.bottom() + 1 <= a.y;
            ASSERT_TRUE(apart) << i << " and " << j << " touch";
        }
    // The inset region is the green core of the red-rimmed square.
    EXPECT_EQ(inset->r.width, 24);
    EXPECT_EQ(inset->r.height, 24);
    EXPECT_EQ(inset->texture.width, 24);
    const platform::Bitmap& sheet = *game.texture_sheets[0];
    EXPECT_EQ(sheet.GetPixel32(static_cast<int>(inset->r.x), static_cast<int>(inset->r.y)), 0xFF00FF00u);
    // The red rim is still in the sheet next to the region; the inset narrows the rectangle from
    // 32 to 24 and leaves the packed pixels alone.
    EXPECT_EQ(sheet.GetPixel32(static_cast<int>(inset->r.x) - 1, static_cast<int>(inset->r.y)), 0xFFFF0000u);
    // A record for a sheet that does not exist is never packed.
    EXPECT_FALSE(lost->texture.valid());
}

}  // namespace
