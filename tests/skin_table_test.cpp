// The skin table: colour sequences, decorations, the reserved number, the arrow colour, and
// numbers the table does not know.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "MainData/skins/AccessoryTable.h"
#include "draw_fixture.h"

namespace {

// Spells out runs of {colour, count}: {{14, 5}, {9, 5}} becomes five 14s followed by five 9s. The
// order is kept, since the tests compare whole sequences.
std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> v;
    for (const auto& [colour, count] : runs) v.insert(v.end(), count, colour);
    return v;
}

}  // namespace

class SkinTable : public DrawFixture {
protected:
    // Starts from a new MyBuss each time, so nothing of an earlier skin carries over. The position
    // is set before the colouring call because an antenna's chain is gathered at that point.
    MyBuss Apply(int skin, double x = 100, double y = 200) {
        MyBuss s;
        s.xx = x;
        s.yy = y;
        game->CreateBussColor(s, skin);
        return s;
    }
    // Finds the antenna picture by pointer and returns its index. The search starts at 1 because 0
    // stands for no antenna in the tables below; a bulb that is not in the list gives 0 as well.
    int Icon(const MyBuss& s) const {
        for (int i = 1; i < static_cast<int>(game->playbulb_iis.size()); ++i)
            if (game->playbulb_iis[i] == s.bulb) return i;
        return 0;
    }
};

TEST_F(SkinTable, DecorationsAndColoursOfNamedSkins) {
    struct Case {
        int skin;
        int icon;       // 0: no antenna
        // Compared only if icon is not 0; rows without an antenna just fill in 0.
        int atc2;
        int accessory;  // -1: none
        int ec;
        std::vector<int> rbcs;
    };
    // The last two rows show the fallback for numbers without a look of their own, one colour
    // chosen by n % 9: 120 = 13 x 9 + 3 and 255 = 28 x 9 + 3, so both wear colour 3.
    const Case cases[] = {
        {0, 1, 0x1E8449, -1, 0xFFFFFF, {0}},
        {3, 4, 0x5630D7, -1, 0xFF5609, {3}},
        {4, 5, 0xEAE5FA, -1, 0xFF5609, {4}},
        {7, 8, 0xE80A0A, -1, 0xFFFFFF, {7}},
        {8, 9, 0x44D4FF, -1, 0xFFFFFF, {8}},
        {9, 10, 0x44D4FF, -1, 0xFFFFFF, Repeat({{7, 1}, {9, 1}, {7, 1}, {9, 1}, {7, 1}, {9, 1}, {7, 1}, {9, 1}, {7, 1}, {9, 1}, {7, 1}, {10, 9}})},
        {15, 16, 0x44D4FF, -1, 0xFFFFFF, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {21, 22, 0x44D4FF, -1, 0xFFFFFF,
         Repeat({{3, 7}, {18, 6}, {20, 1}, {19, 1}, {20, 1}, {19, 1}, {20, 1}, {19, 1}, {20, 1}, {18, 6}})},
        {29, 30, 0x44D4FF, -1, 0xFFFFFF, {11, 11, 4, 11, 11, 11, 11, 4, 11, 11}},
        {60, 61, 0x44D4FF, -1, 0xFFFFFF, {20}},
        {69, 70, 0x44D4FF, -1, 0xFFFFFF, {5}},
        {70, 0, 0, 33, 0xFFFFFF, {6}},
        {71, 72, 0x44D4FF, -1, 0xFFFFFF, {8}},
        {74, 71, 0x44D4FF, -1, 0xFFFFFF, {2}},
        {75, 0, 0, -1, 0xFFFFFF, {3}},
        {76, 0, 0, 0, 0xFFFFFF, Repeat({{14, 5}, {9, 5}, {7, 5}})},
        {107, 0, 0, 31, 0xFFFFFF, Repeat({{9, 7}, {16, 7}})},
        {108, 0, 0, -1, 0xFFFFFF, Repeat({{7, 7}, {9, 7}})},
        {109, 76, 0x44D4FF, -1, 0xFFFFFF, {28}},
        {112, 82, 0x44D4FF, -1, 0xFFFFFF, {31}},
        {113, 0, 0, 37, 0xFFFFFF, {32}},
        {114, 79, 0x44D4FF, -1, 0xFFFFFF, {33}},
        {115, 0, 0, 38, 0xFFFFFF, {34}},
        {120, 0, 0, -1, 0xFFFFFF, {120 % 9}},
        {255, 0, 0, -1, 0xFFFFFF, {255 % 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        const MyBuss s = Apply(c.skin);
        EXPECT_EQ(s.rcv, c.skin);
        EXPECT_EQ(s.antenna, c.icon != 0);
        if (c.icon) {
            EXPECT_EQ(Icon(s), c.icon);
            EXPECT_EQ(s.atc2, c.atc2);
        }
        EXPECT_EQ(s.accessory, c.accessory);
        EXPECT_EQ(s.ec, c.ec);
        EXPECT_EQ(s.rbcs, c.rbcs);
        // The stored length has to follow the sequence: skin 21 has runs of 7 and 6, seven single
        // colours and a run of 6, which makes 26.
        EXPECT_EQ(s.rbl, static_cast<int>(c.rbcs.size()));
        EXPECT_EQ(s.cv, c.rbcs[0]);
        EXPECT_EQ(s.ppc, 0);
        EXPECT_EQ(s.ppa, 1);
        EXPECT_EQ(s.pma, 2.3);
        EXPECT_EQ(s.swell, 0);
    }
}

TEST_F(SkinTable, EveryNumberHasALookWithinThePalette) {
    // One sequence for each number from 0 to 255. Colours are palette indexes, so one outside 0 to
    // kPaletteSize - 1 would read past the palette.
    ASSERT_EQ(game->rbcs_pre.size(), 256u);
    for (int n = 0; n < 256; ++n) {
        SCOPED_TRACE(n);
        ASSERT_FALSE(game->rbcs_pre[n].empty());
        for (int c : game->rbcs_pre[n]) {
            EXPECT_GE(c, 0);
            EXPECT_LT(c, MyBussPutta::kPaletteSize);
        }
        const MyBuss s = Apply(n);
        if (s.antenna) {
            EXPECT_NE(s.bulb, nullptr);
            EXPECT_EQ(s.bsc, 0.36);
            EXPECT_TRUE(s.abrot);
        }
        if (s.accessory != -1) {
            EXPECT_NE(skins::FindAccessory(s.accessory), nullptr);
        }
    }
    // Every accessory row's picture exists and was drawn into its box.
    for (const skins::AccessoryRow& r : skins::kAccessoryTable) {
        SCOPED_TRACE(r.art);
        // The row's item number indexes both DesignItem lists, so a missing picture must end the
        // test before it is dereferenced.
        ASSERT_NE(game->DesignItem_ts[r.item], nullptr);
        EXPECT_EQ(game->DesignItem_ts[r.item]->name, r.art);
        EXPECT_EQ(game->DesignItem_ts[r.item]->texture.width, r.w);
        EXPECT_EQ(game->DesignItem_ts[r.item]->texture.height, r.h);
        EXPECT_FLOAT_EQ(game->DesignItem_iis[r.item]->pivotX, static_cast<float>(r.pivot_x));
    }
    // 31 and 33 are in use but 32 has no row: the lookup goes by the accessory's number, not by
    // its position in the table, and a gap gives null.
    EXPECT_EQ(skins::FindAccessory(32), nullptr);
    const skins::AccessoryRow* first = skins::FindAccessory(0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->art, "DesignItem27");
    EXPECT_EQ(first->pivot_x, 50);
    EXPECT_EQ(first->scale, 0.205);
}

TEST_F(SkinTable, TheReservedNumberLooksLikeSkinFourWhereIsIosHolds) {
    // The first half of the test depends on this flag being set by the fixture; it is switched off
    // further down for the other half.
    ASSERT_TRUE(game->is_ios);
    const MyBuss four = Apply(4);
    const MyBuss reserved = Apply(116);
    EXPECT_EQ(reserved.rcv, 116);
    EXPECT_EQ(reserved.rbcs, four.rbcs);
    EXPECT_EQ(reserved.antenna, true);
    EXPECT_EQ(reserved.bulb, four.bulb);
    EXPECT_EQ(reserved.atc2, four.atc2);
    EXPECT_EQ(reserved.ec, four.ec);
    EXPECT_EQ(reserved.arrow_color, four.arrow_color);

    game->is_ios = false;
    const MyBuss plain = Apply(116);
    EXPECT_EQ(plain.rcv, 116);
    EXPECT_FALSE(plain.antenna);
    EXPECT_EQ(plain.accessory, -1);
    // Without the flag, 116 falls back like any number without a look: 116 = 12 x 9 + 8, so its
    // one colour is 8.
    EXPECT_EQ(plain.rbcs, std::vector<int>{8});
    EXPECT_EQ(plain.ec, 0xFFFFFF);
}

TEST_F(SkinTable, NumbersWithoutALookWearTheFirstSkin) {
    const MyBuss first = Apply(0);
    // Covers both sides of the table, with 256 the first number past its end, and the extremes of
    // int. The stored number becomes 0 too, so the bad one is not kept in rcv.
    for (const int n : {-1, -3, 256, 100000, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(n);
        const MyBuss s = Apply(n);
        EXPECT_EQ(s.rcv, 0);
        EXPECT_EQ(s.rbcs, first.rbcs);
        EXPECT_EQ(s.bulb, first.bulb);
    }
}

TEST_F(SkinTable, SnakeCreationFoldsNumbersPastTheLastSkinBeforeTheTable) {
    // Goes through the game's own creation call instead of CreateBussColor, with two body points
    // that are handed over to the new snake.
    const auto create = [&](int skin) {
        std::vector<std::unique_ptr<MybussDari>> pts;
        for (int k = 0; k < 2; ++k) pts.push_back(std::make_unique<MybussDari>());
        return game->CreateBuss(50, 100, 200, skin, 0, std::move(pts));
    };
    struct Case {
        int requested, rcv;
    };
    // 120 and 123 fold onto 0 and 3 (mod 8); 115 is the last skin; 116 keeps its own number.
    for (const Case c : {Case{120, 0}, Case{123, 3}, Case{115, 115}, Case{116, 116}}) {
        SCOPED_TRACE(c.requested);
        const auto s = create(c.requested);
        // The expected look is that of the folded number. This differs from colouring directly:
        // Apply(120) keeps 120 and wears colour 3, while creation turns 120 into skin 0.
        const MyBuss same = Apply(c.rcv);
        EXPECT_EQ(s->rcv, c.rcv);
        EXPECT_EQ(s->rbcs, same.rbcs);
        EXPECT_EQ(s->antenna, same.antenna);
        EXPECT_EQ(s->bulb, same.bulb);
        EXPECT_EQ(s->accessory, same.accessory);
    }
}

TEST_F(SkinTable, TheArrowIsTheMainColourLightened) {
    struct Case {
        int skin;
        int arrow;
    };
    // White stays white (64 + 0.75 x 255 = 255.25); grey 80 -> 124; 102 -> 140.5 rounds up to 141.
    for (const Case c : {Case{0, 0xFFFFFF}, Case{112, 0x7C7C7C}, Case{19, 0x8D8DFF}, Case{52, 0x40A040}}) {
        SCOPED_TRACE(c.skin);
        EXPECT_EQ(Apply(c.skin).arrow_color, c.arrow);
    }
}

TEST_F(SkinTable, AnAntennaSkinGathersItsChainAtTheHead) {
    // Filled in by hand and not through Apply, because antenna_shown must be set before the call
    // and the same snake is coloured a second time below.
    MyBuss s;
    s.xx = 321;
    s.yy = 654;
    s.antenna_shown = true;
    game->CreateBussColor(s, 5);
    // The loop reads nine links from each list, so the length is settled first. All links start on
    // the head with no speed, so the chain has no leftover motion.
    ASSERT_EQ(s.atx.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(s.atx[i], 321);
        EXPECT_EQ(s.aty[i], 654);
        EXPECT_EQ(s.atvx[i], 0);
        EXPECT_EQ(s.atvy[i], 0);
    }
    EXPECT_EQ(s.atba, 0);
    EXPECT_TRUE(s.antenna_shown);  // left as it was

    // A skin without antenna leaves the old chain in place, undrawn.
    game->CreateBussColor(s, 75);
    EXPECT_FALSE(s.antenna);
    EXPECT_EQ(s.atx.size(), 9u);
}
