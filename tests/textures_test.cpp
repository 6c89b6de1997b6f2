// The textures drawn at start-up: body shades with the gold blend and the stars, the shadow ring,
// food, the art layouts, the image pivots, the registration order, and start-up stopping with
// one line naming a missing or malformed asset file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "MobileData/RateGame.h"
#include "game_fixture.h"
#include "platform/bitmap.h"
#include "platform/fatal.h"

namespace {

namespace fs = std::filesystem;

constexpr double kStart = 1797940800000.0;  // the fixture's clock: 2026-12-22 12:00 UTC

// --- reading packed textures -------------------------------------------------------------------

struct Px {
    int a = 0, r = 0, g = 0, b = 0;  // premultiplied, as the sheet stores them
};

Px Packed(const MyBussPutta& g, const TextureRecord* t, int x, int y) {
    const platform::Bitmap& sheet = *g.texture_sheets[t->sheet];
    const uint32_t p = sheet.Row(static_cast<int>(t->r.y) + y)[static_cast<int>(t->r.x) + x];
    return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

int PremulOf(int c, int a) { return static_cast<int>(std::lround(c * a / 255.0)); }

// The straight colour of body pixel (x, y) of colour c, shade j, worked out from the game's rule
// on its own: brightness from a vertical band and the distance to the centre, the shade factor,
// and for colour 24 a blend toward gold near the rim.
struct Rgb {
    int r, g, b;
};
Rgb BodyColour(const MyBussPutta& g, int c, int j, int x, int y) {
    double k = std::sqrt(std::clamp(1 - std::abs(y - 32) / 32.0, 0.0, 1.0));
    const double k2 = std::clamp(1 - std::hypot(x - 32, y - 32) / 66, 0.0, 1.0);
    k = (k + k2) / 2 * (1.22 - 0.44 * j / 6);
    double r = g.rrs[c], gg = g.ggs[c], b = g.bbs[c];
    if (c == 24) {
        double e = std::hypot(0.5 * (x - 32), y - 32) / 32;
        e = std::min(1.0, std::pow(1.05 * e, 4));
        r += (306 - r) * e;
        gg += (230.4 - gg) * e;
        b += (76.8 - b) * e;
    }
    const auto ch = [k](double v) { return static_cast<int>(std::clamp(std::floor(v * k), 0.0, 255.0)); };
    return {ch(r), ch(gg), ch(b)};
}

void ExpectBodyPixel(const MyBussPutta& g, int c, int j, int x, int y) {
    const Px p = Packed(g, g.kmc_ts[c][j], x, y);
    const Rgb want = BodyColour(g, c, j, x, y);
    EXPECT_EQ(p.r, PremulOf(want.r, p.a)) << "colour " << c << " shade " << j << " at " << x << "," << y;
    EXPECT_EQ(p.g, PremulOf(want.g, p.a)) << "colour " << c << " shade " << j << " at " << x << "," << y;
    EXPECT_EQ(p.b, PremulOf(want.b, p.a)) << "colour " << c << " shade " << j << " at " << x << "," << y;
}

using TexturesTest = GameFixture;

// --- body shades -------------------------------------------------------------------------------

TEST_F(TexturesTest, BodyShadeIsOpaqueAtTheCentreAndFadesWithTheDiscAtTheRim) {
    Start();
    ASSERT_EQ(game->kmc_ts.size(), 35u);
    for (int c : {0, 5, 13, 24, 28}) {
        for (int j : {0, 3, 6}) {
            EXPECT_EQ(Packed(*game, game->kmc_ts[c][j], 32, 32).a, 255);
            EXPECT_EQ(Packed(*game, game->kmc_ts[c][j], 0, 0).a, 0) << "outside the disc";
            // On the rim the disc's edge pixels are partly covered; the colour rule holds there
            // under whatever coverage the disc has.
            const int rim = Packed(*game, game->kmc_ts[c][j], 9, 9).a;
            EXPECT_GT(rim, 0);
            EXPECT_LT(rim, 255);
            for (auto [x, y] : {std::pair{32, 32}, {32, 0}, {32, 63}, {0, 32}, {9, 9}, {20, 44}, {50, 30}})
                ExpectBodyPixel(*game, c, j, x, y);
        }
    }
    // Worked values: the centre has k = 1 before the shade factor; a bright colour clips.
    const Px centre0 = Packed(*game, game->kmc_ts[5][0], 32, 32);  // (51, 102, 255) x 1.22
    EXPECT_EQ(centre0.r, 62);
    EXPECT_EQ(centre0.g, 124);
    EXPECT_EQ(centre0.b, 255);
    const Px centre6 = Packed(*game, game->kmc_ts[5][6], 32, 32);  // x 0.78
    EXPECT_EQ(centre6.r, 39);
    EXPECT_EQ(centre6.g, 79);
    EXPECT_EQ(centre6.b, 198);
}

TEST_F(TexturesTest, ColourTwentyFourTurnsGoldTowardTheTopAndBottomRim) {
    Start();
    // At the centre no gold: the palette's (255, 255, 51) x 1.22.
    const Px centre = Packed(*game, game->kmc_ts[24][0], 32, 32);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.b, 62);
    // Near the top the blend is full: (306, 230.4, 76.8) x k instead of (255, 255, 51) x k.
    const Px top = Packed(*game, game->kmc_ts[24][0], 32, 1);
    const int a = top.a;
    EXPECT_EQ(top.r, PremulOf(131, a));
    EXPECT_EQ(top.g, PremulOf(99, a));
    EXPECT_EQ(top.b, PremulOf(33, a));
    // The same place on a colour without the blend keeps its plain hue.
    const Px plain = Packed(*game, game->kmc_ts[18][0], 32, 1);  // (255, 224, 64)
    EXPECT_EQ(plain.r, PremulOf(109, plain.a));
    for (int j = 0; j < 7; ++j)
        for (auto [x, y] : {std::pair{32, 1}, {32, 62}, {1, 32}, {62, 32}, {12, 10}, {40, 55}})
            ExpectBodyPixel(*game, 24, j, x, y);
}

TEST_F(TexturesTest, StarryColoursCarryWhiteStarsOnTheRimAndOthersDoNot) {
    Start();
    // A star centre of each starry colour: angle 0 for 29, 30, 33, 34; 2 pi / 30 for 31, 32.
    const double a31 = 2 * M_PI / 30;
    const struct {
        int colour;
        int x, y;
        int at_least;  // white at opacity 1 covers the body; at 0.7 it lifts every channel to 178+
    } cases[] = {
        {29, 58, 32, 250}, {34, 58, 32, 250}, {30, 58, 32, 176}, {33, 58, 32, 176},
        {31, int(32 + 26 * std::cos(a31)), int(32 + 26 * std::sin(a31)), 176},
        {32, int(32 + 26 * std::cos(a31)), int(32 + 26 * std::sin(a31)), 176},
    };
    for (const auto& k : cases) {
        for (int j : {0, 6}) {
            const Px star = Packed(*game, game->kmc_ts[k.colour][j], k.x, k.y);
            const Rgb body = BodyColour(*game, k.colour, j, k.x, k.y);
            EXPECT_EQ(star.a, 255);
            for (auto [have, under] : {std::pair{star.r, body.r}, {star.g, body.g}, {star.b, body.b}}) {
                EXPECT_GE(have, k.at_least) << "colour " << k.colour << " shade " << j;
                if (under < 150) {
                    EXPECT_GT(have, under + 40) << "colour " << k.colour << " shade " << j;
                }
            }
        }
    }
    // Colour 28 and the rest have no stars: the rim follows the plain rule.
    for (int c : {0, 24, 28})
        for (int j : {0, 6}) ExpectBodyPixel(*game, c, j, 58, 32);
}

TEST_F(TexturesTest, GlowIsTheDarkestShadeWithASixteenPixelMargin) {
    Start();
    for (int c : {0, 24, 31}) {
        const TextureRecord* glow = game->kmc_add_ts[c];
        ASSERT_EQ(glow->r.width, 96);
        ASSERT_EQ(glow->r.height, 96);
        for (auto [x, y] : {std::pair{32, 32}, {9, 9}, {58, 32}, {32, 0}}) {
            const Px a = Packed(*game, glow, x + 16, y + 16), b = Packed(*game, game->kmc_ts[c][6], x, y);
            EXPECT_EQ(a.a, b.a);
            EXPECT_EQ(a.r, b.r);
            EXPECT_EQ(a.b, b.b);
        }
        EXPECT_EQ(Packed(*game, glow, 8, 48).a, 0);
    }
}

// --- shadow ring -------------------------------------------------------------------------------

TEST_F(TexturesTest, ShadowRingIsDarkestAtRadiusTwentyNineBelowTheCentre) {
    Start();
    const struct {
        int x, y, alpha;
    } cases[] = {
        {84, 60, 255}, {26, 60, 255}, {55, 89, 255},  // d = 29 around (55, 60)
        {94, 60, 127}, {74, 60, 127},                 // d = 39 and 19: halfway
        {104, 60, 0},  {55, 109, 0},                  // d = 49
        {55, 60, 0},                                  // the centre: 29 away from the ring
        {79, 60, 191},                                // d = 24: 1 - 5 x 0.05
    };
    for (const auto& k : cases) {
        const Px p = Packed(*game, game->ksmc_t, k.x, k.y);
        EXPECT_EQ(p.a, k.alpha) << k.x << "," << k.y;
        EXPECT_EQ(p.r + p.g + p.b, 0) << "black";
    }
}

// --- food --------------------------------------------------------------------------------------

TEST_F(TexturesTest, FoodOfEveryColourIsADiscOfDiameterTwentyThreeIn70Pixels) {
    Start();
    ASSERT_EQ(game->per_color_imgs.size(), 35u);
    for (int c = 0; c < 35; ++c) {
        const MyBussRangudi& r = game->per_color_imgs[c];
        EXPECT_EQ(r.cs, (game->rrs[c] << 16) | (game->ggs[c] << 8) | game->bbs[c]);
        ASSERT_EQ(r.textures.size(), 1u);
        ASSERT_EQ(r.imgs.size(), 1u);
        EXPECT_EQ(r.fws[0], 70);
        EXPECT_EQ(r.fh2s[0], 35);
        EXPECT_EQ(r.textures[0]->r.width, 70);
        const Px centre = Packed(*game, r.textures[0], 35, 35);
        EXPECT_EQ(centre.a, 255);
        EXPECT_EQ(centre.r, game->rrs[c]);
        EXPECT_EQ(Packed(*game, r.textures[0], 35, 22).a, 0) << "radius 11.5";
        EXPECT_EQ(Packed(*game, r.textures[0], 35, 25).a, 255);
        EXPECT_EQ(r.imgs[0]->blendMode, platform::BlendMode::Add);
        EXPECT_EQ(r.imgs[0]->pivotX, 35);
        EXPECT_EQ(r.imgs[0]->pivotY, 35);
    }
}

// --- images ------------------------------------------------------------------------------------

TEST_F(TexturesTest, ImagesHaveThePivotsAndBlendingOfTheirTable) {
    Start();
    const struct {
        const char* name;
        const platform::Image* ii;
        float px, py, w, h;
        bool add;
    } cases[] = {
        {"arrow", game->arrow_ii, 1, 42, 84, 84, false},
        {"arrow glow", game->arrow_add_ii, 1, 42, 84, 84, true},
        {"menu backdrop", game->lbg_ii, 0, 0, 62, 62, false},
        {"border", game->border_ii, 0, 6, 60, 12, false},
        {"eye", game->eye_ii, 16, 16, 32, 32, false},
        {"bulb 1", game->playbulb_ii, 20, 50, 100, 100, false},
        {"bulb 3", game->kwkbulb_ii, 20, 50, 100, 100, false},
        {"bulb 82", game->playbulb_iis[82], 20, 50, 100, 100, false},
        {"antenna link", game->antenna_segment_ii, 10.5f, 9, 52, 18, false},
        {"accessory 0", game->DesignItem_iis[27], 50, 90, 120, 180, false},
        {"accessory 10", game->DesignItem_iis[31], 150, 35, 130, 70, false},
        {"accessory 31", game->DesignItem_iis[21], 200, 90.5f, 211, 181, false},
        {"accessory 38", game->DesignItem_iis[38], 130, 64, 128, 128, false},
        {"picture of no skin", game->DesignItem_iis[35], 130, 64, 128, 128, false},
        {"shadow", game->ksmc_ii, 55, 55, 110, 110, false},
        {"body", game->kmc_iis[7][3], 32, 32, 64, 64, false},
        {"glow", game->kmc_add_iis[7], 48, 48, 96, 96, true},
        {"glyph A", game->chars['A'].ii, 6, 6, float(game->chars['A'].t->r.width),
         float(game->chars['A'].t->r.height), false},
    };
    for (const auto& k : cases) {
        ASSERT_NE(k.ii, nullptr) << k.name;
        EXPECT_EQ(k.ii->pivotX, k.px) << k.name;
        EXPECT_EQ(k.ii->pivotY, k.py) << k.name;
        EXPECT_EQ(k.ii->texture.width, k.w) << k.name;
        EXPECT_EQ(k.ii->texture.height, k.h) << k.name;
        EXPECT_EQ(k.ii->blendMode == platform::BlendMode::Add, k.add) << k.name;
    }
    EXPECT_EQ(game->antenna_width, 31);
    EXPECT_EQ(game->playbulb_iis[1], game->playbulb_ii);
    EXPECT_EQ(game->playbulb_iis[2], game->pwdbulb_ii);
}

TEST_F(TexturesTest, InsetsAndSheetsAreThoseOfEachTexture) {
    Start();
    const struct {
        const TextureRecord* t;
        int sheet, inset, w, h;
    } cases[] = {
        {game->sbg_t, 0, 4, 24, 24},       {game->lbg_t, 0, 1, 62, 62},
        {game->border_t, 0, 2, 60, 12},    {game->antenna_segment_t, 0, 1, 52, 18},
        {game->bgp_t, 0, 1, 605, 525},     {game->settings_t, 0, 0, 220, 220},
        {game->joystick_bg_t, 0, 0, 168, 168}, {game->connect_spinner_t, 0, 0, 170, 170},
        {game->DesignItem_ts[1], 1, 0, 134, 244}, {game->sfa_t, 1, 0, -1, -1},
        {game->sfj_t, 1, 0, -1, -1},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(k.t->sheet, k.sheet) << k.t->name;
        EXPECT_EQ(k.t->inset, k.inset) << k.t->name;
        if (k.w > 0) {
            EXPECT_EQ(k.t->r.width, k.w) << k.t->name;
            EXPECT_EQ(k.t->r.height, k.h) << k.t->name;
        }
    }
    // Everything but the panel pictures and the accessories is on sheet 0.
    for (const auto& t : game->textures) {
        const bool sheet1 = t.get() == game->sfa_t || t.get() == game->sfj_t || t->name.rfind("DesignItem", 0) == 0;
        EXPECT_EQ(t->sheet, sheet1 ? 1 : 0) << t->name;
    }
}

// --- registration order ------------------------------------------------------------------------

// Dialogs that note how many textures were queued when a dialog opened.
class CountingDialogs : public platform::QueuedDialogs {
public:
    void Alert(std::string title, std::string message, std::vector<platform::DialogButton> buttons) override {
        queued_at_open = (entry && *entry && (*entry)->MainBuss) ? int((*entry)->MainBuss->textures.size()) : -1;
        QueuedDialogs::Alert(std::move(title), std::move(message), std::move(buttons));
    }
    std::unique_ptr<Buss>* entry = nullptr;
    int queued_at_open = -2;
};

TEST_F(TexturesTest, RatePromptOpensRightAfterTheSixMenuPicturesAndEveryTextureIsDrawnOnce) {
    // A player on the third start, on the day of the first: the prompt is due.
    tp.stores.files["RateGame"] =
        R"({"date":)" + std::to_string(kStart - 3600000) + R"(,"GameRated":false,"launchCount":2,"Firstime":false})";
    CountingDialogs dialogs;
    platform::Platform& p = tp.platform();
    platform::Platform counting{p.clock, p.random, p.stage, p.renderer, p.stores, dialogs,
                                p.connectivity, p.ads, p.urls, p.assets, p.workers, p.fontDir};
    // The entry goes before the platform it was given.
    struct EntryGoesFirst {
        std::unique_ptr<Buss>& e;
        ~EntryGoesFirst() { e.reset(); }
    } guard{entry};
    entry = std::make_unique<Buss>(counting);
    dialogs.entry = &entry;
    tp.Frame(kStep);
    game = entry->MainBuss;
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(dialogs.open().size(), 1u) << "the rate prompt is due";
    EXPECT_EQ(dialogs.queued_at_open, 6);
    const char* menu[] = {"TitleLogo", "SelectSnakeBtn", "Privacy", "MultiplayerBtn", "SinglePlayerBtn",
                          "RestoreInapBtn"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(game->textures[i]->name, menu[i]);
    EXPECT_EQ(game->textures[6].get(), game->settings_t) << "the settings icon comes next";

    const auto index = [&](const TextureRecord* t) {
        for (size_t i = 0; i < game->textures.size(); ++i)
            if (game->textures[i].get() == t) return int(i);
        return -1;
    };
    EXPECT_EQ(index(game->flippa_t), index(game->joystick_t) + 1) << "the flip button right after the joystick";
    EXPECT_EQ(index(game->joystick_t), index(game->joystick_bg_t) + 1);
    EXPECT_LT(index(game->bgp_t), index(game->per_color_imgs[0].textures[0])) << "food after the drawn textures";
    EXPECT_LT(index(game->per_color_imgs[34].textures[0]), index(game->chars[32].t)) << "the font comes last";
    // 13 art and layout pictures, 9 shapes, shadow, 245 shades, 35 glows, 82 bulbs, 38 accessories,
    // background, 35 food discs, 95 glyphs plain and 95 with a dark edge.
    EXPECT_EQ(game->textures.size(), 649u);
}

// --- art layouts, with pictures of known shape -------------------------------------------------

// A copy of the game's assets in a temporary folder, so a test can take one file away, break it
// or replace it with a picture whose every pixel is known. Every start gets a platform of its
// own: a start that failed halfway leaves its subscriptions behind.
class AssetDirTest : public ::testing::Test {
protected:
    AssetDirTest() {
        dir = fs::temp_directory_path() / ("noodle-assets-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "art");
        const fs::path shipped = fs::path(NOODLE_ASSET_DIR);
        for (const auto& f : fs::directory_iterator(shipped / "art"))
            fs::copy_file(f.path(), dir / "art" / f.path().filename());
        fs::copy_file(shipped / "nicknames.txt", dir / "nicknames.txt");
    }
    ~AssetDirTest() override {
        entry.reset();
        tp.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void Write(const fs::path& file, const std::string& text) { std::ofstream(dir / file, std::ios::binary) << text; }
    void WriteSvg(const std::string& asset, double w, double h, const std::string& body) {
        Write(fs::path("art") / (asset + ".svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                                      std::to_string(w) + "\" height=\"" + std::to_string(h) +
                                                      "\" viewBox=\"0 0 " + std::to_string(w) + " " +
                                                      std::to_string(h) + "\">" + body + "</svg>");
    }

    // Starts the game from the folder; returns start-up's failure message, or "" when it started.
    std::string StartupError() {
        entry.reset();
        game = nullptr;
        tp = std::make_unique<platform::TestPlatform>(800, 480, kStart);
        tp->assets = platform::AssetLibrary((dir / "art").string());
        try {
            entry = std::make_unique<Buss>(tp->platform());
            tp->Frame();
        } catch (const platform::FatalError& e) {
            return e.what();
        }
        game = entry->MainBuss;
        return game ? "" : "no game";
    }

    fs::path dir;
    std::unique_ptr<platform::TestPlatform> tp;
    std::unique_ptr<Buss> entry;
    MyBussPutta* game = nullptr;
};

TEST_F(AssetDirTest, ArtIsPlacedWhereEachLayoutPutsIt) {
    const std::string red = "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#ff0000\"/>";
    WriteSvg("settingsBtn", 100, 50, red);
    WriteSvg("PowerBtn", 300.7, 120.2, "<rect width=\"300.7\" height=\"120.2\" fill=\"#ff0000\"/>");
    WriteSvg("Select_arrowBtn", 100, 50, red);
    WriteSvg("Icon7", 10, 10, "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>");
    WriteSvg("DesignItem3", 10, 10, "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>");
    // Left half painted (100, 150, 200), right half left empty over the (8, 8, 8) fill.
    WriteSvg("BackGroundImg", 599, 519, "<rect width=\"300\" height=\"519\" fill=\"#6496c8\"/>");
    ASSERT_EQ(StartupError(), "");
    const auto alpha = [&](const TextureRecord* t, int x, int y) { return Packed(*game, t, x, y).a; };

    // Settings icon: bottom centre on the box's bottom centre, so x 60..160, y 170..220.
    EXPECT_EQ(alpha(game->settings_t, 60, 170), 255);
    EXPECT_EQ(alpha(game->settings_t, 159, 219), 255);
    EXPECT_EQ(alpha(game->settings_t, 59, 200), 0);
    EXPECT_EQ(alpha(game->settings_t, 160, 200), 0);
    EXPECT_EQ(alpha(game->settings_t, 110, 169), 0);

    // Boost: the art's size cut to whole pixels.
    EXPECT_EQ(game->boost_t->r.width, 300);
    EXPECT_EQ(game->boost_t->r.height, 120);

    // Arrow panel picture: doubled at the top-left, ceil(w x 2 + 70) x (ceil(h x 2) + 70), caption
    // in white below the picture.
    EXPECT_EQ(game->sfa_t->r.width, 270);
    EXPECT_EQ(game->sfa_t->r.height, 170);
    EXPECT_EQ(alpha(game->sfa_t, 0, 0), 255);
    EXPECT_EQ(alpha(game->sfa_t, 199, 99), 255);
    EXPECT_EQ(alpha(game->sfa_t, 200, 50), 0);
    int caption = 0;
    for (int y = 100; y < 170; ++y)
        for (int x = 0; x < 270; ++x) caption += alpha(game->sfa_t, x, y) > 128;
    EXPECT_GT(caption, 200) << "the caption is drawn under the picture";

    // Bulb: the icon's origin at (21, 21); accessory: at the box's corner.
    EXPECT_EQ(alpha(game->playbulb_ts[7], 21, 21), 255);
    EXPECT_EQ(alpha(game->playbulb_ts[7], 30, 30), 255);
    EXPECT_EQ(alpha(game->playbulb_ts[7], 20, 25), 0);
    EXPECT_EQ(alpha(game->playbulb_ts[7], 31, 25), 0);
    EXPECT_EQ(alpha(game->DesignItem_ts[3], 0, 0), 255);
    EXPECT_EQ(alpha(game->DesignItem_ts[3], 10, 5), 0);
    EXPECT_EQ(game->DesignItem_ts[3]->r.width, 104);  // accessory 9's box
    EXPECT_EQ(game->DesignItem_ts[3]->r.height, 200);

    // Background tile (packed region is 1 pixel in on every side): channels x 0.6 + 4, opaque;
    // the 8 columns past 599 repeat the tile's start.
    const Px painted = Packed(*game, game->bgp_t, 10, 10);  // tile pixel (11, 11)
    EXPECT_EQ(painted.a, 255);
    EXPECT_EQ(painted.r, 64);
    EXPECT_EQ(painted.g, 94);
    EXPECT_EQ(painted.b, 124);
    const Px empty = Packed(*game, game->bgp_t, 400, 10);
    EXPECT_EQ(empty.a, 255);
    EXPECT_EQ(empty.r, 8);  // 8 x 0.6 + 4 = 8.8
    const Px seam = Packed(*game, game->bgp_t, 599, 10);  // tile pixel (600, 11) = (1, 11) again
    EXPECT_EQ(seam.r, 64);
    EXPECT_EQ(Packed(*game, game->bgp_t, 10, 519).b, 124) << "rows past 519 repeat the top";
}

// --- missing and malformed asset files ---------------------------------------------------------

TEST_F(AssetDirTest, AMissingArtFileStopsStartUpNamingIt) {
    for (const char* asset : {"Preloader", "TitleLogo", "settingsBtn", "Select_joystickBtn", "FlipControlsBtn",
                              "Icon40", "DesignItem36", "BackGroundImg", "PowerBtn"}) {
        const fs::path file = dir / "art" / (std::string(asset) + ".svg");
        const fs::path kept = dir / (std::string(asset) + ".kept");
        fs::rename(file, kept);
        const std::string error = StartupError();
        EXPECT_NE(error.find(file.string()), std::string::npos) << asset << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        fs::rename(kept, file);
    }
}

TEST_F(AssetDirTest, AMalformedArtFileStopsStartUpNamingIt) {
    Write("art/DesignItem5.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=");
    const std::string error = StartupError();
    EXPECT_NE(error.find((dir / "art" / "DesignItem5.svg").string()), std::string::npos) << error;
}

TEST_F(AssetDirTest, ArtOfNoUsableSizeStopsStartUpNamingIt) {
    WriteSvg("PowerBtn", 0.5, 40, "");
    const std::string error = StartupError();
    EXPECT_NE(error.find((dir / "art" / "PowerBtn.svg").string()), std::string::npos) << error;
}

TEST_F(AssetDirTest, TheNicknameListMustBeThereReadableAndPrintable) {
    const std::string path = (dir / "nicknames.txt").string();
    const auto names = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? "`" : "") + std::string("Name") + std::to_string(i);
        return s;
    };
    const struct {
        const char* what;
        std::string text;  // "" with remove: no file at all
        bool remove;
        const char* says;
    } cases[] = {
        {"missing", "", true, "missing"},
        {"a tab in a name", names(60) + "`Bad\tName", false, "malformed"},
        {"a byte above 126", names(60) + "`Caf\xC3\xA9", false, "malformed"},
        {"too few names for the cast and the bots", names(50), false, "malformed"},
    };
    for (const auto& k : cases) {
        fs::remove(path);
        if (!k.remove) Write("nicknames.txt", k.text);
        const std::string error = StartupError();
        EXPECT_NE(error.find(path), std::string::npos) << k.what << ": " << error;
        EXPECT_NE(error.find(k.says), std::string::npos) << k.what << ": " << error;
    }
}

TEST_F(AssetDirTest, NicknamesSplitAtBackticksKeepingEmptyNames) {
    std::string text = "`Alpha``Bravo Two`";
    for (int i = 0; i < 60; ++i) text += "N" + std::to_string(i) + "`";
    text += "Last\r\n";  // a line break at the end belongs to no name
    Write("nicknames.txt", text);
    ASSERT_EQ(StartupError(), "");
    game->LoadNicknames();
    ASSERT_EQ(game->fake_names.size(), 65u);
    EXPECT_EQ(game->fake_names[0], "");
    EXPECT_EQ(game->fake_names[1], "Alpha");
    EXPECT_EQ(game->fake_names[2], "");
    EXPECT_EQ(game->fake_names[3], "Bravo Two");
    EXPECT_EQ(game->fake_names[64], "Last");
}

TEST_F(TexturesTest, TheShippedNicknameListHolds3748NamesOf28Empty) {
    Start();
    game->LoadNicknames();
    EXPECT_EQ(game->fake_names.size(), 3748u);
    EXPECT_EQ(std::count(game->fake_names.begin(), game->fake_names.end(), ""), 28);
}

}  // namespace
