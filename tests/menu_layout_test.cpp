// The main menu: where everything is laid out, the nickname input, the privacy link, and which
// controls take touches at start-up.
#include <gtest/gtest.h>

#include <vector>

#include "menu_fixture.h"

namespace {

// --- layout -----------------------------------------------------------------------------------

class Layout : public ::testing::TestWithParam<int> {};  // stage height; the width is 5/3 of it

// At 480 the stage is 800 x 480 pixels and at 960 it is 1600 x 960, yet one set of design
// coordinates must hold for both. Positions are counted from the screen centre, so a y of -228 is
// 12 units below the top edge of a screen 480 units high.
TEST_P(Layout, EveryElementAtItsPlaceWhateverThePixelSize) {
    const int h = GetParam();
    platform::TestPlatform tp(h * 5 / 3, h);
    Buss entry(tp.platform());
    tp.Frame();
    MyBussPutta& g = *entry.MainBuss;
    ASSERT_TRUE(g.built_game);
    // Gives back exact float pairs, so one comparison checks both coordinates without tolerance;
    // they are the object's own x and y within its parent, before any root scale.
    const auto at = [](const platform::DisplayObject* o) { return std::pair<float, float>(o->x, o->y); };
    using P = std::pair<float, float>;

    EXPECT_EQ(g.mww, 800);
    EXPECT_EQ(g.mhh, 480);
    EXPECT_EQ(g.mww2, 400);
    EXPECT_EQ(g.mhh2, 240);
    EXPECT_EQ(at(g.skinbtn->ii), P(280, 140));
    EXPECT_EQ(at(g.privacybtn->ii), P(300, -228));
    EXPECT_FLOAT_EQ(float(g.privacybtn->ii->scaleX * g.art_k), 0.55f) << "drawn at the screen's density, shown at 0.55";
    EXPECT_EQ(at(g.restorepurchasesbtn->ii), P(-380, 137));
    EXPECT_EQ(at(g.settingsbtn->ii), P(-500, -500));
    EXPECT_EQ(at(g.alert_ii), P(373, -500));
    const auto* play = static_cast<const platform::Image*>(g.playbtn->ii);
    const auto* offline = static_cast<const platform::Image*>(g.offlinebtn->ii);
    // The two play pictures are placed by their left edge, so being centred means an x of minus
    // half the width. The width is read from the picture itself, which keeps the check valid when
    // the label is redrawn at another size.
    EXPECT_EQ(at(play), P(-play->width() / 2, 15));
    EXPECT_EQ(at(offline), P(-offline->width() / 2, 126));
    EXPECT_EQ(at(g.logo_ii), P(0, -110));
    // The pivot is counted in the texture's own pixels, not in design units, so it has to grow
    // with the density of the art. With it on the lowest row, the -110 above is where the title's
    // bottom edge sits.
    EXPECT_FLOAT_EQ(g.logo_ii->pivotY, g.logo_ii->texture.height) << "bottom centre";
    EXPECT_FLOAT_EQ(g.prevskinbtn->ii->x, -150);
    EXPECT_FLOAT_EQ(g.prevskinbtn->ii->scaleX, -1);
    EXPECT_FLOAT_EQ(g.nextskinbtn->ii->x, 150);
    EXPECT_FLOAT_EQ(g.nextskinbtn->ii->y, -64);
    EXPECT_EQ(at(g.skinokbtn->holder.get()), P(0, 150));
    EXPECT_EQ(at(g.settingsokbtn->holder.get()), P(0, 150));
    // Both backgrounds are centred and larger than the 800 x 480 screen: 820 x 500 reaches 10
    // units past every edge, and 1440 x 1120 reaches 320 past the sides and 320 past the top and
    // bottom.
    EXPECT_EQ(at(g.lbg_ii), P(-410, -250));
    EXPECT_FLOAT_EQ(g.lbg_ii->width(), 820);
    EXPECT_FLOAT_EQ(g.lbg_ii->height(), 500);
    EXPECT_EQ(at(g.sbg_ii), P(-720, -560));
    EXPECT_FLOAT_EQ(g.sbg_ii->width(), 1440);
    EXPECT_FLOAT_EQ(g.sbg_ii->height(), 1120);
    EXPECT_EQ(at(g.flippa_ii), P(0, -208));
    EXPECT_DOUBLE_EQ(g.bsx, 300);
    EXPECT_DOUBLE_EQ(g.bsy, 140);
    EXPECT_DOUBLE_EQ(g.jsx, -310);
    EXPECT_DOUBLE_EQ(g.jsy, 150);
    EXPECT_EQ(at(g.boost_ii), P(300, 140));

    // Only the root scale and the overlay's pixel placement follow the pixel size.
    const double k = h / 480.0;
    EXPECT_FLOAT_EQ(g.starfield->scaleX, float(k));
    EXPECT_FLOAT_EQ(g.nick_holder->scaleX, float(k));
    // The overlay is laid out in pixels, so the design point (400, 215), which is 25 units above
    // the centre, must be multiplied by hand: at a height of 960 it becomes (800, 430).
    EXPECT_EQ(at(g.nick_holder.get()), P(float(400 * k), float(215 * k)));
    EXPECT_TRUE(tp.stage.overlay().Contains(g.nick_holder.get()));
}

INSTANTIATE_TEST_SUITE_P(Stages, Layout, ::testing::Values(480, 960));

// Every landscape shape from 4:3 to 21:9: the title keeps clear of the privacy link and the
// chooser's arrows of the preview snake, and nothing changes where there was room already.
TEST(LayoutShapes, TitleAndChooserArrowsKeepClearOnEveryShape) {
    // For the wide shapes the arrow stands 250 units inside the right edge, with the width in
    // design units rounded up: 1920 x 1080 has 2.25 pixels per unit, 1920 / 2.25 = 853.3 becomes
    // 854, and 854 / 2 - 250 = 177. A width of 800 gives 150, which is also what the narrower
    // shapes expect.
    const struct {
        int w, h;
        bool full_title;  // the logo keeps its size
        double arrow_x;   // the next arrow's origin
    } shapes[] = {{800, 600, false, 150}, {1024, 768, false, 150}, {1280, 800, true, 150},
                  {800, 480, true, 150},  {1920, 1080, true, 854 / 2 - 250},
                  {2340, 1080, true, 1040 / 2 - 250}, {2560, 1080, true, 1138 / 2 - 250}};
    for (const auto& k : shapes) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        platform::TestPlatform tp(k.w, k.h);
        Buss entry(tp.platform());
        tp.Frame();
        MyBussPutta& g = *entry.MainBuss;
        ASSERT_TRUE(g.built_game);
        const platform::Rect logo = g.logo_ii->BoundsIn(g.login_layer);
        const platform::Rect privacy = g.privacybtn->ii->BoundsIn(g.login_layer);
        EXPECT_LT(logo.right(), privacy.x) << "the title ends left of the privacy link";
        EXPECT_GE(logo.x, -g.mww / 2.0);
        if (k.full_title) EXPECT_DOUBLE_EQ(g.title_fit, 1);
        else EXPECT_LT(g.title_fit, 1);
        // Two factors share this one scale: dividing by art_k undoes the extra texels, and
        // title_fit then shrinks the title where space is short. Leaving out either one would give
        // the wrong size on a dense or a narrow screen.
        EXPECT_FLOAT_EQ(g.logo_ii->scaleX, float(g.title_fit / g.art_k));

        // The preview swims between the arrows: its points, drawn at the chooser's zoom, with the
        // body's radius around them.
        EXPECT_NEAR(g.nextskinbtn->ii->x, k.arrow_x, 1e-3);
        EXPECT_FLOAT_EQ(g.prevskinbtn->ii->x, -g.nextskinbtn->ii->x);
        const platform::Rect next = g.nextskinbtn->ii->BoundsIn(g.skin_layer);
        const platform::Rect prev = g.prevskinbtn->ii->BoundsIn(g.skin_layer);
        EXPECT_LE(next.right(), g.mww / 2.0) << "on screen";
        EXPECT_GE(prev.x, -g.mww / 2.0);
        g.OpenSkinChooser();
        ASSERT_TRUE(g.snake);
        // Starting both ends from the snake's own position makes the head count along with the
        // body points, whichever way the preview is facing.
        double lo = g.snake->xx, hi = g.snake->xx;
        for (const auto& p : g.snake->pts) {
            lo = std::min(lo, p->xx);
            hi = std::max(hi, p->xx);
        }
        const double radius = 15;
        // Snake points are world positions. Subtracting view_xx and multiplying by gsc turns them
        // into units from the screen centre, the same measure as the arrows' bounds, so the two
        // can be compared.
        EXPECT_GT(next.x, (hi - g.view_xx) * g.gsc + radius) << "the head is clear of the next arrow";
        EXPECT_LT(prev.right(), (lo - g.view_xx) * g.gsc - radius) << "the tail is clear of the previous arrow";
    }
}

// On a dense screen the menu's art is drawn at the screen's scale (capped at 3) and shown at its
// inverse: the same size in design units, more texels.
TEST(LayoutShapes, MenuArtIsDrawnAtTheScreensScaleAndShownAtTheSameSize) {
    // Everything is copied out as plain numbers because the stage and the game end with this call.
    // Slot 0 is art_k, slots 1 to 8 hold shown width and texture width in turn for four pictures,
    // and slot 9 is the logo's sheet.
    const auto sizes = [](int w, int h) {
        platform::TestPlatform tp(w, h);
        Buss entry(tp.platform());
        tp.Frame();
        MyBussPutta& g = *entry.MainBuss;
        std::vector<double> out = {g.art_k};
        for (const platform::Image* ii : {static_cast<const platform::Image*>(g.logo_ii), static_cast<const platform::Image*>(g.playbtn->ii),
                                          static_cast<const platform::Image*>(g.privacybtn->ii),
                                          static_cast<const platform::Image*>(g.restorepurchasesbtn->ii)}) {
            out.push_back(ii->width());
            out.push_back(ii->texture.width);
        }
        out.push_back(g.logo_t->sheet);
        return out;
    };
    // Heights of 480, 1080 and 2880 over 480 give 1, 2.25 and 6; the last is what exercises the
    // cap.
    const std::vector<double> small = sizes(800, 480), dense = sizes(1920, 1080), huge = sizes(5120, 2880);
    EXPECT_EQ(small[0], 1);
    EXPECT_EQ(dense[0], 2.25);
    EXPECT_EQ(huge[0], 3) << "capped";
    // Odd slots are shown widths and the slot after each is its texel count, so i / 2 numbers the
    // pictures 0 to 3. A picture 100 texels wide on the small stage may have 221 to 229 on the
    // dense one.
    for (size_t i = 1; i < 9; i += 2) {
        EXPECT_NEAR(dense[i], small[i], 2) << "shown at the same size, picture " << i / 2;
        EXPECT_NEAR(dense[i + 1], 2.25 * small[i + 1], 4) << "with 2.25 times the texels, picture " << i / 2;
        EXPECT_NEAR(huge[i + 1], 3 * small[i + 1], 4) << i / 2;
    }
    EXPECT_EQ(small[9], 0) << "beside the others at one texel per unit";
    EXPECT_EQ(dense[9], 1) << "in the roomier second sheet when denser";
}

// This shape needs a shrunken title, so the game-over factor must multiply the fit, not replace
// it. Aligning again afterwards must neither drop the 0.8 nor apply it twice, which would leave
// 0.64.
TEST(LayoutShapes, AfterAGameOverTheNarrowTitleKeepsItsFit) {
    platform::TestPlatform tp(1024, 768);
    Buss entry(tp.platform());
    tp.Frame();
    MyBussPutta& g = *entry.MainBuss;
    const float fit = g.logo_ii->scaleX;
    g.PlaceLogoAfterGameOver();
    EXPECT_FLOAT_EQ(g.logo_ii->scaleX, 0.8f * fit);
    g.ReAlign();
    EXPECT_FLOAT_EQ(g.logo_ii->scaleX, 0.8f * fit);
}

// --- nickname input ---------------------------------------------------------------------------

TEST_F(MenuFixture, PlaceholderClearsOnFocusAndReturnsWhenLeftEmpty) {
    platform::TextInput& tf = *game->nick_tf;
    EXPECT_EQ(tf.text(), "Enter Your Name");
    EXPECT_FLOAT_EQ(tf.alpha, 0.5f);
    // The field is 212 wide; its line of text (2 units in from its top) is centred 25 units
    // above the screen centre.
    platform::TextField line;
    // A bare field with the same format measures the line height, so the expectations follow the
    // font's real metrics. With a line of 30, the input would be 40 high with its top at 198, and
    // 198 + 2 + 15 = 215.
    line.format = tf.format;
    const double lh = line.lineHeight();
    const platform::Rect r = tf.BoundsIn(nullptr);
    EXPECT_DOUBLE_EQ(r.width, 212);
    EXPECT_DOUBLE_EQ(r.x, 294);
    EXPECT_NEAR(r.height, lh + 10, 1e-4);
    EXPECT_NEAR(r.y + 2 + lh / 2, 215, 1e-4);

    Tap(400, 215);
    EXPECT_TRUE(tf.focused());
    EXPECT_EQ(tf.text(), "");
    EXPECT_FLOAT_EQ(tf.alpha, 1);
    Tap(100, 30);  // elsewhere
    EXPECT_FALSE(tf.focused());
    EXPECT_EQ(tf.text(), "Enter Your Name");
    EXPECT_FLOAT_EQ(tf.alpha, 0.5f);
}

TEST_F(MenuFixture, TypedNameIsHeldToTwentyFourCharactersAndKeptWhenLeft) {
    Tap(400, 215);
    tp.stage.DispatchText("abcdefghijklmnopqrstuvwxyz0123");  // 30
    // The input itself accepts all 30 characters; the cut to 24 happens in the next frame, so code
    // reading the text between the two can still see the long name.
    EXPECT_EQ(game->nick_tf->text().size(), 30u);
    Frames(1);
    EXPECT_EQ(game->nick_tf->text(), "abcdefghijklmnopqrstuvwx");
    Tap(100, 30);
    EXPECT_EQ(game->nick_tf->text(), "abcdefghijklmnopqrstuvwx");
    EXPECT_FLOAT_EQ(game->nick_tf->alpha, 1) << "it was the placeholder that was focused";
}

// Unlike the menu tests, these write the store first and call Start themselves, because the name
// has to be there before the game starts.
class StoredName : public GameFixture {};

TEST_F(StoredName, AStoredNameStaysSoftWhenFocused) {
    tp.stores.files["NoodleMarch"] = R"({"Name":"Zed"})";
    Start();
    // Touches are ignored during the first frames after the start, so without this wait the tap
    // would not focus the field.
    Frames(8);
    tp.stage.DispatchTouchBegin({1, 400, 215});
    tp.stage.DispatchTouchEnd({1, 400, 215});
    EXPECT_TRUE(game->nick_tf->focused());
    EXPECT_EQ(game->nick_tf->text(), "Zed");
    EXPECT_FLOAT_EQ(game->nick_tf->alpha, 0.5f);
}

// A name edited into the store may hold letters of two bytes: the cut counts characters.
TEST_F(StoredName, TheCutCountsCharactersNotBytes) {
    const auto letters = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "\u00e9";  // two bytes each
        return s;
    };
    tp.stores.files["NoodleMarch"] = R"({"Name":")" + letters(13) + "\"}";
    Start();
    Frames(1);
    // Thirteen letters are 26 bytes, so a limit counted in bytes would already cut this name. Of
    // the 30 letters below it would keep only 12.
    EXPECT_EQ(game->nick_tf->text(), letters(13)) << "13 characters are not too long";
    game->nick_tf->SetText(letters(30));
    Frames(1);
    EXPECT_EQ(game->nick_tf->text(), letters(24)) << "24 whole characters";
}

TEST_F(MenuFixture, TheBarIsWhiteWithADarkerShadowBelowIt) {
    // 800 x 480: one pixel per unit; the bar is 250 x 50 with 24 units of room around it.
    const platform::Image& bar = *game->nick_bar_ii;
    const platform::Rect r = bar.BoundsIn(nullptr);
    EXPECT_DOUBLE_EQ(r.width, 298);
    EXPECT_DOUBLE_EQ(r.height, 98);
    EXPECT_DOUBLE_EQ(r.x + r.width / 2, 400);
    EXPECT_DOUBLE_EQ(r.y + r.height / 2, 215);
    ASSERT_TRUE(bar.texture.valid());
    const auto& px = bar.texture.source->pixels();
    const int w = bar.texture.source->width();
    // Alpha is the top byte of a pixel. The picture is 250 + 48 by 50 + 48, so the bar covers
    // columns 24 to 273 and rows 24 to 73, and (149, 49) is its middle.
    const auto alpha = [&](int x, int y) { return (px[y * w + x] >> 24) & 0xFF; };
    EXPECT_EQ(alpha(149, 49), 255u) << "the bar's middle";
    EXPECT_EQ(px[49 * w + 149] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(alpha(149 - 124, 49), 255u) << "the rounded end reaches 125 units out";
    EXPECT_LT(alpha(24 + 3, 24 + 3), 128u) << "the corner is round";
    // Rows 76 and 22 both lie just outside the bar, below and above it, so what is compared there
    // is shadow alone.
    EXPECT_GT(alpha(149, 49 + 27), alpha(149, 49 - 27)) << "the shadow falls downward";
}

// --- privacy link and start-up state -----------------------------------------------------------

TEST_F(MenuFixture, PrivacyLinkOpensThePolicyPageWheneverEnabled) {
    Tap(Centre(game->privacybtn));
    ASSERT_EQ(tp.urls.opened.size(), 1u);
    // Only the scheme separator and the end of the path are checked, so the host may change
    // without touching this test.
    EXPECT_TRUE(tp.urls.opened[0].ends_with("/privacy-policy"));
    EXPECT_EQ(tp.urls.opened[0].find("://") != std::string::npos, true);
}

TEST_F(MenuFixture, AtStartUpTheMenuTakesTouchesAndTheOtherScreensDoNot) {
    for (const MyBussButton* b : {game->playbtn, game->offlinebtn, game->privacybtn, game->skinbtn,
                                  game->restorepurchasesbtn, game->settingsbtn})
        EXPECT_FALSE(b->disabled);
    for (const MyBussButton* b : {game->prevskinbtn, game->nextskinbtn, game->skinokbtn, game->sfabtn,
                                  game->sfjbtn, game->settingsokbtn})
        EXPECT_TRUE(b->disabled);
    // The settings button and its badge lie above the top edge; the lower-left one is on screen.
    EXPECT_LT(StageBounds(game->settingsbtn).bottom(), 0);
    EXPECT_GE(StageBounds(game->restorepurchasesbtn).x, 0);
    EXPECT_LE(StageBounds(game->restorepurchasesbtn).bottom(), 480);
    // Despite its name, restorepurchasesbtn is the on-screen button that opens the settings panel.
    Tap(Centre(game->restorepurchasesbtn));
    EXPECT_TRUE(game->settings_shown);
}

TEST_F(MenuFixture, GameOverShowsTheMenuButtonsAgainAndMovesTheLogo) {
    game->DisableMenuButtons();
    for (const MyBussButton* b : {game->playbtn, game->offlinebtn, game->privacybtn, game->skinbtn,
                                  game->restorepurchasesbtn, game->settingsbtn})
        EXPECT_TRUE(b->disabled);
    // Hidden by hand so that the loop at the end proves visibility is restored, not merely that it
    // was never lost.
    game->playbtn->ii->visible = false;
    game->PlaceLogoAfterGameOver();
    game->ShowMenuAfterGameOver();
    // At 800 x 480 both the fit and the art scale are 1, so the game-over factor shows up bare;
    // the logo also rises 20 units from its usual -110.
    EXPECT_FLOAT_EQ(game->logo_ii->scaleX, 0.8f);
    EXPECT_FLOAT_EQ(game->logo_ii->y, -130);
    for (const MyBussButton* b : {game->playbtn, game->offlinebtn, game->privacybtn, game->skinbtn,
                                  game->restorepurchasesbtn, game->settingsbtn}) {
        EXPECT_FALSE(b->disabled);
        EXPECT_TRUE(b->ii->visible);
    }
}

}  // namespace
