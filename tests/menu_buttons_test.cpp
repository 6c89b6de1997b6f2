// Buttons and touch regions: the press cycle, hit order, padding, hidden and disabled buttons,
// stale touch ids, the pressed tint and the captioned pill.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu_fixture.h"
#include "platform/bitmap.h"

namespace {

class Buttons : public MenuFixture {
  protected:
    // A 128 x 128 button with its top-left corner at stage pixel (x, y), counting its clicks.
    MyBussButton* Make(double x, double y, int* clicks, double padding = 0) {
        MyBussButton* b = game->NewButton();
        platform::Image* ii = game->NewImage(game->joystick_t->texture);
        EXPECT_EQ(ii->texture.width, 128);
        ii->x = float(x - game->mww2);
        ii->y = float(y - game->mhh2);
        game->all_layer->AddChild(ii);
        b->ii = ii;
        b->layer = game->all_layer;
        b->touch_padding = padding;
        b->clicked = [clicks](MyBussButton&) { ++*clicks; };
        game->CreateNewBtn(*b);
        return b;
    }
    uint32_t Tint(const MyBussButton* b) const { return static_cast<const platform::Image*>(b->ii)->color; }
    int IndexOf(const MyBussButton* b) const {
        for (size_t i = 0; i < game->touch_regions.size(); ++i)
            if (game->touch_regions[i]->tgo == b) return int(i);
        return -1;
    }
    bool Moving(const MyBussButton* b) const {
        return std::find(game->down_btns.begin(), game->down_btns.end(), b) != game->down_btns.end();
    }
};

// An empty stretch of the menu: no menu button lies at x 100..244, y 4..164.
constexpr double kX = 100, kY = 20;

TEST_F(Buttons, SlidingOffAndReleasingOutsideDoesNotClickAndTheLookComesBack) {
    int clicks = 0;
    MyBussButton* b = Make(kX, kY, &clicks);
    Down(1, kX + 64, kY + 64);
    EXPECT_TRUE(b->down);
    Frames(30);
    EXPECT_EQ(Tint(b), 0x666666u) << "pressed look: grey 102";
    Move(1, kX + 300, kY + 64);
    EXPECT_DOUBLE_EQ(b->wuv, 1);
    Up(1, kX + 300, kY + 64);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->down);
    Frames(40);
    EXPECT_EQ(Tint(b), 0xFFFFFFu);
    EXPECT_FALSE(Moving(b)) << "a settled button leaves the list";
}

TEST_F(Buttons, SlidingOffAndBackThenReleasingOnItClicksOnce) {
    int clicks = 0;
    MyBussButton* b = Make(kX, kY, &clicks);
    Down(1, kX + 10, kY + 10);
    Move(1, kX + 200, kY + 10);
    EXPECT_DOUBLE_EQ(b->wuv, 1);
    Move(1, kX + 120, kY + 120);
    EXPECT_DOUBLE_EQ(b->wuv, 0.4);
    Up(1, kX + 128, kY + 128);  // edges count as inside
    EXPECT_EQ(clicks, 1);
    EXPECT_DOUBLE_EQ(b->uv, 0.4) << "the pressed look shows at once";
    EXPECT_DOUBLE_EQ(b->wuv, 1);
    Tap(kX + 300, kY + 10);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, OverlappingButtonsTheLastRegionTakesTheTouchAndAReEnabledButtonGoesLast) {
    int first = 0, second = 0;
    MyBussButton* a = Make(kX, kY, &first);
    MyBussButton* b = Make(kX + 40, kY, &second);
    const double x = kX + 100, y = kY + 64;  // on both
    Tap(x, y);
    // The refresh visits the newest button first, so the older one's region was appended later.
    EXPECT_GT(IndexOf(a), IndexOf(b));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "only one button reacts";

    b->disable();
    EXPECT_EQ(RegionOf(b), nullptr);
    Tap(x, y);
    EXPECT_EQ(first, 2);
    b->enable();
    EXPECT_EQ(RegionOf(b), nullptr) << "the region returns with the next touch begin";
    Tap(x, y);
    EXPECT_EQ(IndexOf(b), int(game->touch_regions.size()) - 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 2);
}

struct PaddingCase {
    const char* side;
    double dx, dy;  // offset from the image's edge, outward
    bool reacts;
};

class Padding : public Buttons, public ::testing::WithParamInterface<PaddingCase> {};

TEST_P(Padding, SixteenUnitsOutsideReactsSeventeenDoesNot) {
    const PaddingCase c = GetParam();
    int clicks = 0;
    Make(kX, kY + 16, &clicks, 16);  // image 100..228 x 36..164
    double x = kX + 64, y = kY + 16 + 64;
    if (c.dx < 0) x = kX + c.dx;
    if (c.dx > 0) x = kX + 128 + c.dx;
    if (c.dy < 0) y = kY + 16 + c.dy;
    if (c.dy > 0) y = kY + 16 + 128 + c.dy;
    Tap(x, y);
    EXPECT_EQ(clicks, c.reacts ? 1 : 0) << c.side << " at (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Sides, Padding,
    ::testing::Values(PaddingCase{"left16", -16, 0, true}, PaddingCase{"left17", -17, 0, false},
                      PaddingCase{"right16", 16, 0, true}, PaddingCase{"right17", 17, 0, false},
                      PaddingCase{"top16", 0, -16, true}, PaddingCase{"top17", 0, -17, false},
                      PaddingCase{"bottom16", 0, 16, true}, PaddingCase{"bottom17", 0, 17, false}),
    [](const auto& info) { return std::string(info.param.side); });

TEST_F(Buttons, HiddenButEnabledReactsWhereItWouldBeDrawnDisabledLetsTouchesThrough) {
    int hidden_clicks = 0, below = 0;
    MyBussButton* hidden = Make(kX, kY, &hidden_clicks);  // older: its region ends up last
    hidden->ii->visible = false;
    Make(kX, kY, &below);
    Tap(kX + 64, kY + 64);
    EXPECT_EQ(hidden_clicks, 1) << "hiding does not make a button untappable";
    EXPECT_EQ(below, 0);

    hidden->disable();
    Tap(kX + 64, kY + 64);
    EXPECT_EQ(hidden_clicks, 1);
    EXPECT_EQ(below, 1) << "the touch passes through to the button below";
    MyBussTouchRegion stray;
    hidden->touchDown(stray);
    EXPECT_FALSE(hidden->down) << "a disabled button ignores a touch down";
}

TEST_F(Buttons, ARegionKeepsTheIdOfItsLastTouchAndIgnoresItLater) {
    int clicks = 0;
    MyBussButton* b = Make(kX, kY, &clicks);
    Tap(kX + 64, kY + 64, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(RegionOf(b)->id, 5);
    // Touch 5 again, going down elsewhere and ending on the button: the stale region sees the end
    // but its button is not down.
    Down(5, kX + 400, kY + 64);
    Up(5, kX + 64, kY + 64);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->down);
}

// The same touch id comes back with every press (the mouse, a phone's first finger): a press
// released over another button that this id tapped earlier still ends the press.
TEST_F(Buttons, APressReleasedOverAStaleRegionOfItsIdStillEnds) {
    int a_clicks = 0, b_clicks = 0;
    MyBussButton* a = Make(kX, kY, &a_clicks);
    MyBussButton* b = Make(kX + 200, kY, &b_clicks);  // newer: its region comes before a's
    Tap(kX + 64, kY + 64, 0);
    ASSERT_EQ(a_clicks, 1);
    ASSERT_LT(IndexOf(b), IndexOf(a)) << "the walk from the end meets a's stale region first";

    Down(0, kX + 264, kY + 64);
    ASSERT_TRUE(b->down);
    Move(0, kX + 64, kY + 64);
    Up(0, kX + 64, kY + 64);
    EXPECT_FALSE(b->down) << "the press of b ended";
    EXPECT_DOUBLE_EQ(b->wuv, 1) << "and its look returns";
    EXPECT_EQ(a_clicks, 1);
    EXPECT_EQ(b_clicks, 0);
    // A touch that goes down on empty space and ends on b is no press of b.
    Down(0, kX + 100, kY + 400);
    Up(0, kX + 264, kY + 64);
    EXPECT_EQ(b_clicks, 0);
    Tap(kX + 264, kY + 64, 0);
    EXPECT_EQ(b_clicks, 1) << "b still works";
}

// A second finger starts a game while the first holds another menu button: the menu's buttons
// are disabled under it, and come back after the game in their normal look.
TEST_F(Buttons, DisablingAHeldButtonEndsItsPress) {
    int clicks = 0;
    MyBussButton* b = Make(kX, kY, &clicks);
    Down(1, kX + 64, kY + 64);
    ASSERT_TRUE(b->down);
    b->disable();
    Up(1, kX + 64, kY + 64);
    EXPECT_FALSE(b->down);
    b->enable();
    Frames(40);
    EXPECT_EQ(Tint(b), 0xFFFFFFu);
    EXPECT_EQ(clicks, 0);
    Tap(kX + 64, kY + 64);
    EXPECT_EQ(clicks, 1);
}

TEST(PressTint, GreyLevelOfThePressValue) {
    EXPECT_EQ(MyBussPutta::PressTint(0.4), 0x666666u);  // 102
    EXPECT_EQ(MyBussPutta::PressTint(1), 0xFFFFFFu);
    EXPECT_EQ(MyBussPutta::PressTint(0.7), 0xB3B3B3u);  // 179.2 -> 179
    EXPECT_EQ(MyBussPutta::PressTint(0), 0x000000u);
}

TEST_F(Buttons, TextButtonIsAPillAtTwiceItsSizeWithAGradientOverTheWholeBitmap) {
    MyBussButton* b = game->NewButton();
    game->CreateTextBtn(*b, game->all_layer, " Go ");
    platform::QuadBatch scratch;
    const auto size = game->DisplayTexts(" Go ", &scratch, 0, 0, 21, 0xFFFFFF, 1, 1);
    const int w = int(std::ceil(size.w + 35));
    ASSERT_EQ(b->bm->width(), 2 * w + 40);
    ASSERT_EQ(b->bm->height(), 2 * 52 + 40);
    EXPECT_EQ(b->bm->GetPixel32(5, 5) >> 24, 0u) << "transparent border";
    EXPECT_EQ(b->bm->GetPixel32(w + 20, 20 + 52) >> 24, 255u);
    // The gradient runs over the bitmap's full height: at the pill's bottom it has not yet
    // reached the bottom colour 0x387155.
    const double t = (2 * 52 + 19.5) / (2 * 52 + 40);
    const uint32_t bottom = b->bm->GetPixel32(w + 20, 2 * 52 + 19);
    EXPECT_NEAR(int((bottom >> 16) & 0xFF), 0x76 + (0x38 - 0x76) * t, 2);
    EXPECT_NEAR(int((bottom >> 8) & 0xFF), 0xDC + (0x71 - 0xDC) * t, 2);
    // Shown at half size: W by 52 plus 10 transparent units around, which the region includes.
    const platform::Rect r = b->ii->BoundsIn(game->starfield);
    EXPECT_DOUBLE_EQ(r.width, w + 20);
    EXPECT_DOUBLE_EQ(r.height, 72);
    EXPECT_EQ(b->colorable.size(), 1u);
    EXPECT_FLOAT_EQ(b->text_qb->y, float(-size.h / 2));
    EXPECT_GT(b->text_qb->numQuads(), 0u);

    // The pressed tint goes to the pill, not the caption.
    Down(1, game->mww2 + 0.0, game->mhh2 + 0.0);
    Frames(30);
    EXPECT_EQ(b->up1->color, 0x666666u);
    Up(1, game->mww2 + 300.0, game->mhh2 + 0.0);

    b->kill();
    EXPECT_EQ(b->layer, nullptr);
    EXPECT_EQ(b->holder, nullptr);
    EXPECT_EQ(std::count(game->btns.begin(), game->btns.end(), b), 0);
    EXPECT_EQ(RegionOf(b), nullptr);
}

}  // namespace
