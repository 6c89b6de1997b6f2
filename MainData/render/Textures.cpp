// Every picture of the game, drawn once at start-up and queued for the atlas, and the images made
// from them once the atlas is built.
//
// Index:
//   helpers            registration with a name and a painting job, checked art sizes, discs,
//                      the accessory boxes, where each art picture goes, the painters of the
//                      pictures drawn by code
//   menu art           DrawTextures (the groups below, in order); DrawMenuArt: the six menu
//                      pictures, then the rate prompt
//   art layouts        DrawArtLayouts: settings icon, settings panel pictures, boost, joystick,
//                      flip button
//   vector shapes      DrawVectorShapes: panel backdrop, arrow, next, menu backdrop, border, eye,
//                      antenna link, alert badge, connection spinner
//   pixel textures     DrawPixelTextures: shadow ring, body shades (gold blend, stars), glows
//   bulbs and accessories  DrawBulbsAndAccessories
//   background         DrawBackgroundTile
//   pictures ahead     PicturesAhead: the art pictures, for the host to make while the window opens
//   food textures      DrawFoodTextures
//   images             CreateImages
//
// DrawTextures registers in this order: menu art, rate prompt, settings icon, settings panel
// pictures, boost, joystick base and knob, flip button, the other vector shapes, shadow, bodies
// with their glows, bulbs, accessories, background tile.
//
// Registration (sizes, names, sheets, insets, their order) happens here, on the game's thread;
// the painting of each bitmap is handed to DrawPicture, which runs it on a start-up worker. A
// painting job reads only its own bitmap, the values it captured and the art, so the pictures
// come out the same whichever thread paints them and in whatever order.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "MainData/skins/AccessoryTable.h"
#include "MobileData/RateGame.h"
#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/svg.h"
#include "platform/text.h"

using platform::Bitmap;
using platform::Matrix2D;
using platform::Shape;

namespace {

constexpr double kPi = std::numbers::pi;

// =============================================================================================
// [SECTION] helpers

// The bitmap a picture is painted on: its size, and an opaque fill (0xAARRGGBB) or none.
struct Blank {
    int w = 0, h = 0;
    bool transparent = true;
    uint32_t fill = 0;
};

// Registers a picture whose bitmap is made and painted by `paint` in a start-up job.
// `first`: a long job, started ahead of those waiting (see DrawPicture).
template <typename Paint>
TextureRecord* RegisterPainted(MyBussPutta& g, Blank blank, Paint paint, std::string name, int sheet = 0,
                               int inset = 0, bool first = false) {
    TextureRecord* t =
        g.LoadPaintedBitmap(blank.w, blank.h, std::move(paint), sheet, blank.transparent, blank.fill, first);
    t->name = std::move(name);
    t->inset = inset;
    return t;
}

void Unpainted(Bitmap&) {}

// A bitmap sized from an art asset's measurements; art that would make an empty or oversized
// picture stops start-up naming its file rather than leaving a hole in the atlas.
bool UsableSize(double w, double h) {
    return w >= 1 && h >= 1 && w <= MyBussPutta::kSheetSize && h <= MyBussPutta::kSheetSize;
}

void CheckSize(const std::string& art_path, double w, double h) {
    if (!UsableSize(w, h)) throw platform::FatalError("art asset " + art_path + " has an unusable size");
}

Shape DiscShape(double cx, double cy, double radius, uint32_t rgb) {
    Shape s;
    s.BeginFill(rgb);
    s.DrawCircle(cx, cy, radius);
    s.EndFill();
    return s;
}

// A w x h bitmap with a disc, and the painter of a disc into a bitmap.
std::unique_ptr<Bitmap> Disc(int w, int h, double cx, double cy, double radius, uint32_t rgb) {
    auto bm = std::make_unique<Bitmap>(w, h);
    bm->DrawShape(DiscShape(cx, cy, radius, rgb));
    return bm;
}

auto DiscPainter(double cx, double cy, double radius, uint32_t rgb) {
    return [disc = DiscShape(cx, cy, radius, rgb)](Bitmap& bm) { bm.DrawShape(disc); };
}

// Exact round(c * a / 255), as premultiplied pixels store a colour under partial opacity.
inline uint32_t Premul(uint32_t c, uint32_t a) {
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

// Bitmap box and pivot x of each accessory picture, by DesignItem number, from the accessory
// table the drawing of snakes reads too. Pictures 34 to 36 are worn by no skin; they get the box
// and pivot of 37 and 38, which their art is drawn for.
struct AccessoryBox {
    int item = 0;
    int w = 128, h = 128;
    double pivot_x = 130;
};

AccessoryBox BoxOf(int item) {
    if (const skins::AccessoryRow* r = skins::FindAccessoryArt(item)) return {item, r->w, r->h, r->pivot_x};
    return AccessoryBox{item};
}

// [SECTION] where each art picture goes, for DrawTextures and for the pictures made ahead -------

constexpr double kPlayButtonScale = 0.9;
constexpr double kArrowPanelScale = 2, kJoystickPanelScale = 2.3;

using platform::ArtPlacement;
using platform::Rect;

// Settings icon: the art's bottom centre on the bottom centre of a 220 x 220 box.
ArtPlacement SettingsIconPlacement(const Rect& b) {
    Matrix2D m = Matrix2D::Translation(-b.x - b.width / 2, -b.y - b.height);
    m.Translate(110, 220);
    return {220, 220, m};
}

// Settings panel picture: the art enlarged at the top-left, room for the caption below.
double PanelWidth(const Rect& b, double scale) { return std::ceil(b.width * scale + 70); }
double PanelHeight(const Rect& b, double scale) { return std::ceil(b.height * scale) + 70; }
ArtPlacement PanelPlacement(const Rect& b, double scale) {
    Matrix2D m = Matrix2D::Translation(-b.x, -b.y);
    m.Scale(scale, scale);
    return {static_cast<int>(PanelWidth(b, scale)), static_cast<int>(PanelHeight(b, scale)), m};
}

// Boost button at natural size; the bitmap is the art's size cut to whole pixels.
ArtPlacement BoostPlacement(const Rect& b) {
    return {static_cast<int>(std::trunc(b.width)), static_cast<int>(std::trunc(b.height)),
            Matrix2D::Translation(-b.x, -b.y)};
}

// Antenna bulb: the icon's origin at (21, 21) of a 100 x 100 bitmap.
ArtPlacement BulbPlacement() { return {100, 100, Matrix2D::Translation(21, 21)}; }

// Accessory: the picture's origin at the top-left of its box.
ArtPlacement AccessoryPlacement(int item) {
    const AccessoryBox box = BoxOf(item);
    return {box.w, box.h, Matrix2D{}};
}

// Background tile at natural size, cut to the 607 x 527 texture it is stamped into.
ArtPlacement TilePlacement(const Rect& b) {
    return {std::clamp(static_cast<int>(std::ceil(b.width)), 1, 607),
            std::clamp(static_cast<int>(std::ceil(b.height)), 1, 527), Matrix2D::Translation(-b.x, -b.y)};
}

// A five-pointed star: inner and outer points alternate, the first inner point at angle 0.
void AddStar(Shape& s, double cx, double cy, double ri, double ro) {
    for (int m = 0; m <= 5; ++m) {
        const double ai = 2 * kPi * m / 5, ao = 2 * kPi * (m + 0.5) / 5;
        if (m == 0) s.MoveTo(cx + ri * std::cos(ai), cy + ri * std::sin(ai));
        else s.LineTo(cx + ri * std::cos(ai), cy + ri * std::sin(ai));
        s.LineTo(cx + ro * std::cos(ao), cy + ro * std::sin(ao));
    }
}

// The stars of the starry colours 29 to 34, on the rim of a 64 x 64 body disc; empty for others.
Shape BodyStars(int colour) {
    Shape s;
    const auto ring = [&s](std::initializer_list<double> angles, double ri, double ro, double alpha) {
        s.BeginFill(0xFFFFFF, alpha);
        for (double a : angles) AddStar(s, 32 + 26 * std::cos(a), 32 + 26 * std::sin(a), ri, ro);
        s.EndFill();
    };
    const double k15 = 2 * kPi / 15;
    switch (colour) {
        case 29:
        case 34: ring({-kPi / 4, 0, kPi / 4}, 2.4, 6.2, 1); break;
        case 30:
        case 33: ring({-2 * k15, -k15, 0, k15, 2 * k15}, 1.2, 3.1, 0.7); break;
        case 31:
        case 32: ring({-1.5 * k15, -0.5 * k15, 0.5 * k15, 1.5 * k15}, 1.4, 3.6, 0.7); break;
        default: break;
    }
    return s;
}


// [SECTION] painters of the pictures drawn by code -----------------------------------------------

// Finger arrow pointing along +x: a black rim drawn first, the white arrow over it.
auto FingerArrowPainter() {
    const auto outline = [](Shape& s) {
        s.MoveTo(6, 0.33 * 64);
        s.LineTo(6, 0.67 * 64);
        s.LineTo(32, 0.62 * 64);
        s.LineTo(32, 0.9 * 64);
        s.LineTo(58, 32);
        s.LineTo(32, 0.1 * 64);
        s.LineTo(32, 0.38 * 64);
        s.LineTo(6, 0.33 * 64);
    };
    Shape rim;
    rim.LineStyle(9, 0x000000, 1, platform::JointStyle::Miter, 16);
    rim.BeginFill(0xFFFFFF);
    outline(rim);
    rim.EndFill();
    Shape face;
    face.BeginFill(0xFFFFFF);
    outline(face);
    face.EndFill();
    return [rim, face](Bitmap& bm) {
        bm.DrawShape(rim, Matrix2D::Translation(10, 10));
        bm.DrawShape(face, Matrix2D::Translation(10, 10));
    };
}

// Next and previous skin: a white triangle pointing right.
Shape NextTriangle() {
    Shape s;
    s.BeginFill(0xFFFFFF);
    s.MoveTo(6, 42);
    s.LineTo(6, 85);
    s.LineTo(64, 64);
    s.EndFill();
    return s;
}

// Menu backdrop: radial gradient of radius 42 about the centre, stretched by the layout.
Shape MenuBackdrop() {
    platform::Gradient g;
    g.type = platform::GradientType::Radial;
    g.colors = {0x404958, 0x13191E};
    g.alphas = {1, 1};
    g.ratios = {0, 255};
    g.box = {32 - 42, 32 - 42, 84, 84, 0};
    Shape s;
    s.BeginGradientFill(g);
    s.DrawRect(0, 0, 64, 64);
    s.EndFill();
    return s;
}

// Antenna link: a capsule lit across its middle.
Shape AntennaLink() {
    platform::Gradient g;
    g.type = platform::GradientType::Linear;
    g.colors = {0x404040, 0xFFFFFF, 0xFFFFFF, 0x404040};
    g.alphas = {1, 1, 1, 1};
    g.ratios = {0, 107, 148, 255};
    g.box = {0, 0, 54, 20, kPi / 2};  // top to bottom
    Shape s;
    s.BeginGradientFill(g);
    s.MoveTo(10, 0);
    s.LineTo(44, 0);
    s.CurveTo(54, 10, 44, 20);
    s.LineTo(10, 20);
    s.CurveTo(0, 10, 10, 0);
    s.EndFill();
    return s;
}

// Attention badge: a red disc with a white exclamation mark.
auto AlertBadgePainter() {
    Shape s;
    s.BeginFill(0xFFFFFF);
    s.MoveTo(-11, -26);
    s.LineTo(11, -26);
    s.LineTo(6, 9);
    s.LineTo(-6, 9);
    s.DrawCircle(0, 21, 8);
    s.EndFill();
    Matrix2D m = Matrix2D::Scaling(0.8, 0.8);
    m.Translate(42, 42);
    return [disc = DiscShape(42, 42, 30, 0xFF3030), s, m](Bitmap& bm) {
        bm.DrawShape(disc);
        bm.DrawShape(s, m);
    };
}

// Waiting spinner: a curved arrow over 0.8 of a half turn, and the same turned by pi.
auto SpinnerPainter() {
    const auto at = [](double r, int k) {
        const double th = 0.8 * kPi * k / 200;
        return platform::Point{r * std::cos(th), r * std::sin(th)};
    };
    Shape s;
    s.BeginFill(0xFFFFFF);
    s.MoveTo(42, 0);
    for (int k = 0; k <= 200; ++k) {
        const double r = k >= 150 ? 50 + 17.0 * (200 - k) / 50 : 50 + 8.0 * k / 200;
        const platform::Point p = at(r, k);
        s.LineTo(p.x, p.y);
    }
    for (int k = 200; k >= 0; --k) {
        const double r = k >= 150 ? 50 - 17.0 * (200 - k) / 50 : 50 - 8.0 * k / 200;
        const platform::Point p = at(r, k);
        s.LineTo(p.x, p.y);
    }
    s.EndFill();
    Matrix2D half_turn = Matrix2D::Translation(-85, -85);
    half_turn.Rotate(kPi);
    half_turn.Translate(85, 85);
    return [s, half_turn](Bitmap& bm) {
        bm.DrawShape(s, Matrix2D::Translation(85, 85));
        bm.Draw(bm, half_turn, 1, true);
    };
}

// Shadow: a soft black ring of radius 29 about (55, 60), fading over 20 pixels each way.
void PaintShadowRing(Bitmap& bm) {
    for (int y = 0; y < 110; ++y) {
        uint32_t* row = bm.Row(y);
        for (int x = 0; x < 110; ++x) {
            const double d = std::sqrt(double((x - 55) * (x - 55) + (y - 60) * (y - 60)));
            const double a = std::floor(255 * (1 - std::min(1.0, std::abs(d - 29) * 0.05)));
            row[x] = static_cast<uint32_t>(a) << 24;  // black: premultiplied colour is 0
        }
    }
}

// Body shades. The disc's coverage is drawn once and reused as every shade's opacity; the
// brightness k of a pixel before its shade factor and the gold weight of colour 24 depend only on
// the pixel, so they are computed once too.
constexpr int kBodyDisc = 64;  // pixels across a body disc picture
struct BodyTables {
    std::vector<uint8_t> cover;
    std::vector<double> k0, gold;
};

std::shared_ptr<BodyTables> MakeBodyTables() {
    constexpr int n = kBodyDisc;
    auto tables = std::make_shared<BodyTables>();
    tables->cover.resize(n * n);
    tables->k0.resize(n * n);
    tables->gold.resize(n * n);
    const std::unique_ptr<Bitmap> disc = Disc(n, n, 32, 32, 32, 0xFFFFFF);
    for (int y = 0; y < n; ++y) {
        const uint32_t* row = disc->Row(y);
        for (int x = 0; x < n; ++x) {
            const int i = y * n + x;
            tables->cover[i] = static_cast<uint8_t>(row[x] >> 24);
            const double dx = x - 32, dy = y - 32;
            const double k = std::sqrt(std::clamp(1 - std::abs(dy) / 32, 0.0, 1.0));
            const double k2 = std::clamp(1 - std::sqrt(dx * dx + dy * dy) / 66, 0.0, 1.0);
            tables->k0[i] = (k + k2) / 2;
            const double e = std::sqrt((0.5 * dx) * (0.5 * dx) + dy * dy) / 32;
            tables->gold[i] = std::min(1.0, std::pow(1.05 * e, 4));
        }
    }
    return tables;
}

// The painter of shade j (0 brightest .. 6) of body colour c, whose base colour is r, g, b.
auto BodyShadePainter(std::shared_ptr<BodyTables> tables, int c, double base_r, double base_g,
                      double base_b) {
    return [tables = std::move(tables), c, base_r, base_g, base_b](Bitmap& bm, int j) {
        constexpr int n = kBodyDisc;
        const double f = 1.22 - 0.44 * j / 6;
        for (int y = 0; y < n; ++y) {
            uint32_t* row = bm.Row(y);
            for (int x = 0; x < n; ++x) {
                const int i = y * n + x;
                const uint32_t a = tables->cover[i];
                if (a == 0) {
                    row[x] = 0;
                    continue;
                }
                double r = base_r, g = base_g, b = base_b;
                if (c == 24) {  // gold toward the rim
                    const double e = tables->gold[i];
                    r += (1.2 * 255 - r) * e;
                    g += (1.2 * 192 - g) * e;
                    b += (1.2 * 64 - b) * e;
                }
                const double k = tables->k0[i] * f;
                // v x k is never negative, so truncation is the floor (and much cheaper).
                const auto channel = [k](double v) {
                    return std::min<uint32_t>(255, static_cast<uint32_t>(v * k));
                };
                row[x] = (a << 24) | (Premul(channel(r), a) << 16) | (Premul(channel(g), a) << 8) |
                         Premul(channel(b), a);
            }
        }
        const Shape stars = BodyStars(c);
        if (!stars.commands().empty()) bm.DrawShape(stars);
    };
}

// Background tile: 599 x 519 drawn four times so the 8-pixel seam on the right and bottom repeats
// the tile's start, then darkened. The art is rendered once and stamped four times at whole-pixel
// offsets, which gives the same pixels at a quarter of the cost.
auto BackgroundTilePainter(platform::AssetLibrary& assets) {
    const ArtPlacement tile_at = TilePlacement(assets.Bounds("BackGroundImg"));
    return [&assets, tile_at](Bitmap& bm) {
        const std::unique_ptr<Bitmap> tile = assets.TakePicture("BackGroundImg", tile_at);
        for (const platform::Point p : {platform::Point{0, 0}, {599, 0}, {0, 519}, {599, 519}})
            bm.Draw(*tile, Matrix2D::Translation(p.x, p.y), 1, false);
        platform::ColorTransform ct;
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0.6;
        ct.redOffset = ct.greenOffset = ct.blueOffset = 4;
        bm.ApplyColorTransform(bm.rect(), ct);
    };
}

}  // namespace

// =============================================================================================
// [SECTION] menu art

// Every picture, registered group by group; the order of registration is the order of the
// atlas, so it stays as written here.
void MyBussPutta::DrawTextures() {
    DrawMenuArt();
    // The rate prompt is asked once per start, right after the menu art.
    if (Buss::rateGame) Buss::rateGame->ShowRate();
    DrawArtLayouts();
    DrawVectorShapes();
    DrawPixelTextures();
    DrawBulbsAndAccessories();
    DrawBackgroundTile();
}

void MyBussPutta::DrawMenuArt() {
    // At the screen's density, so that on large screens they are as sharp as the name bar. Drawn
    // denser than one texel per unit they go to sheet 1, which has the room; the menu's first
    // frame then shows both sheets.
    const int sheet = art_k > 1 ? 1 : 0;
    logo_t = CreateBitmapsFromLibrary("TitleLogo", art_k, sheet);
    changeskin_t = CreateBitmapsFromLibrary("SelectSnakeBtn", art_k, sheet);
    privacy_t = CreateBitmapsFromLibrary("Privacy", art_k, sheet);
    playonline_t = CreateBitmapsFromLibrary("MultiplayerBtn", kPlayButtonScale * art_k, sheet);
    playoffline_t = CreateBitmapsFromLibrary("SinglePlayerBtn", kPlayButtonScale * art_k, sheet);
    restorepurchases_t = CreateBitmapsFromLibrary("RestoreInapBtn", art_k, sheet);
}

// =============================================================================================
// [SECTION] art layouts

void MyBussPutta::DrawArtLayouts() {
    settings_t = LoadArtBitmap("settingsBtn", SettingsIconPlacement(pf.assets.Bounds("settingsBtn")));
    settings_t->name = "settings_t";

    // Settings panel pictures: the art enlarged at the top-left, its caption below it.
    const auto panel_picture = [this](const char* asset, double scale, const char* caption, const char* name) {
        const platform::Rect b = pf.assets.Bounds(asset);
        CheckSize(pf.assets.PathOf(asset), PanelWidth(b, scale), PanelHeight(b, scale));
        const ArtPlacement place = PanelPlacement(b, scale);
        platform::TextField tf;
        tf.format.font = "Arial";
        tf.format.size = 35;
        tf.format.color = 0xFFFFFF;
        tf.format.bold = false;
        tf.format.align = platform::TextAlign::Center;
        tf.wordWrap = true;
        tf.multiline = true;
        tf.width = place.width - 24;
        tf.height = 400;
        tf.SetText(caption);
        const Matrix2D at = Matrix2D::Translation(0, place.height - (tf.textHeight() + 10));
        TextureRecord* t = LoadArtBitmap(asset, place, 1, [tf, at](Bitmap& bm) { bm.DrawText(tf, at); });
        t->name = name;
        return t;
    };
    sfa_t = panel_picture("Select_arrowBtn", kArrowPanelScale, "Arrow Control", "sfa_t");
    sfj_t = panel_picture("Select_joystickBtn", kJoystickPanelScale, "Joystick Control", "sfj_t");

    {
        const platform::Rect b = pf.assets.Bounds("PowerBtn");
        CheckSize(pf.assets.PathOf("PowerBtn"), std::trunc(b.width), std::trunc(b.height));
        boost_t = LoadArtBitmap("PowerBtn", BoostPlacement(b));
        boost_t->name = "boost_t";
    }

    // Joystick base and knob, then the flip button right after them.
    joystick_bg_t =
        RegisterPainted(*this, Blank{168, 168}, DiscPainter(84, 84, 64, 0x808080), "joystick_bg_t");
    joystick_t =
        RegisterPainted(*this, Blank{128, 128}, DiscPainter(64, 64, 48, 0xFFFFFF), "joystick_t");
    flippa_t = CreateBitmapsFromLibrary("FlipControlsBtn");
}

// =============================================================================================
// [SECTION] vector shapes

void MyBussPutta::DrawVectorShapes() {
    sbg_t = RegisterPainted(*this, Blank{32, 32, false, 0xFF201838u}, Unpainted, "sbg_t", 0, 4);
    arrow_t = RegisterPainted(*this, Blank{84, 84}, FingerArrowPainter(), "arrow_t");
    next_t = RegisterPainted(
        *this, Blank{128, 128}, [s = NextTriangle()](Bitmap& bm) { bm.DrawShape(s); }, "next_t");
    lbg_t = RegisterPainted(
        *this, Blank{64, 64}, [s = MenuBackdrop()](Bitmap& bm) { bm.DrawShape(s); }, "lbg_t", 0, 1);
    border_t = RegisterPainted(*this, Blank{64, 16, true, 0xFF440000u}, Unpainted, "border_t", 0, 2);
    eye_t = RegisterPainted(*this, Blank{32, 32}, DiscPainter(16, 16, 16, 0xFFFFFF), "eye_t");
    antenna_segment_t = RegisterPainted(
        *this, Blank{54, 20}, [s = AntennaLink()](Bitmap& bm) { bm.DrawShape(s); }, "antenna_segment_t", 0,
        1);
    alert_t = RegisterPainted(*this, Blank{84, 84}, AlertBadgePainter(), "alert_t");
    connect_spinner_t = RegisterPainted(*this, Blank{170, 170}, SpinnerPainter(), "connect_spinner_t");
}

// =============================================================================================
// [SECTION] pixel textures

void MyBussPutta::DrawPixelTextures() {
    ksmc_t = RegisterPainted(*this, Blank{110, 110}, PaintShadowRing, "ksmc_t");

    constexpr int n = kBodyDisc;
    const std::shared_ptr<BodyTables> tables = MakeBodyTables();
    kmc_ts.assign(kPaletteSize, std::vector<TextureRecord*>(kShades, nullptr));
    kmc_add_ts.assign(kPaletteSize, nullptr);
    for (int c = 0; c < kPaletteSize; ++c) {
        const auto shade = BodyShadePainter(tables, c, double(rrs[c]), double(ggs[c]), double(bbs[c]));
        for (int j = 0; j < kShades; ++j)
            kmc_ts[c][j] = RegisterPainted(
                *this, Blank{n, n}, [shade, j](Bitmap& bm) { shade(bm, j); },
                "kmc_ts[" + std::to_string(c) + "][" + std::to_string(j) + "]");
        // Glow: the darkest shade with a 16-pixel margin for the additive halo's scale. Its job
        // paints that shade again rather than wait for the job that paints it.
        kmc_add_ts[c] = RegisterPainted(
            *this, Blank{96, 96},
            [shade](Bitmap& glow) {
                Bitmap shade6(n, n);
                shade(shade6, kShades - 1);
                glow.CopyPixels(shade6, shade6.rect(), {16, 16});
            },
            "kmc_add_ts[" + std::to_string(c) + "]");
    }
}

// =============================================================================================
// [SECTION] bulbs and accessories

void MyBussPutta::DrawBulbsAndAccessories() {
    // Antenna bulbs: the icon's origin at (21, 21) of a 100 x 100 bitmap.
    playbulb_ts.assign(kBulbCount + 1, nullptr);
    for (int i = 1; i <= kBulbCount; ++i) {
        const std::string name = "Icon" + std::to_string(i);
        playbulb_ts[i] = LoadArtBitmap(name, BulbPlacement());
    }
    playbulb_t = playbulb_ts[1];
    pwdbulb_t = playbulb_ts[2];
    kwkbulb_t = playbulb_ts[3];

    // Accessories: the picture's origin at the top-left of its box, on sheet 1.
    DesignItem_ts.assign(kAccessoryArtCount + 1, nullptr);
    for (int i = 1; i <= kAccessoryArtCount; ++i) {
        DesignItem_ts[i] = LoadArtBitmap("DesignItem" + std::to_string(i), AccessoryPlacement(i), 1);
    }
}

// =============================================================================================
// [SECTION] background

void MyBussPutta::DrawBackgroundTile() {
    // The longest job of all: it goes ahead of the pictures still waiting.
    bgp_t = RegisterPainted(*this, Blank{607, 527, false, 0xFF080808u}, BackgroundTilePainter(pf.assets),
                            "bgp_t", 0, 1, /*first=*/true);
}

// =============================================================================================
// [SECTION] pictures ahead

std::vector<platform::PictureAhead> MyBussPutta::PicturesAhead() {
    using Placed = std::optional<ArtPlacement>;
    std::vector<platform::PictureAhead> list;
    const auto add = [&list](std::string asset, std::function<Placed(const Rect&)> place) {
        list.push_back({std::move(asset), std::move(place), /*atlas=*/true});
    };
    // The slowest first: the background tile.
    add("BackGroundImg", [](const Rect& b) -> Placed { return TilePlacement(b); });
    const auto library = [](double scale) {
        return [scale](const Rect& b) -> Placed {
            const ArtPlacement at = LibraryPlacement(b, scale);
            if (!UsableSize(at.width, at.height)) return std::nullopt;
            return at;
        };
    };
    for (const char* asset : {"TitleLogo", "SelectSnakeBtn", "Privacy", "RestoreInapBtn", "FlipControlsBtn"})
        add(asset, library(1));
    add("MultiplayerBtn", library(kPlayButtonScale));
    add("SinglePlayerBtn", library(kPlayButtonScale));
    add("settingsBtn", [](const Rect& b) -> Placed { return SettingsIconPlacement(b); });
    const auto panel = [](double scale) {
        return [scale](const Rect& b) -> Placed {
            if (!UsableSize(PanelWidth(b, scale), PanelHeight(b, scale))) return std::nullopt;
            return PanelPlacement(b, scale);
        };
    };
    add("Select_arrowBtn", panel(kArrowPanelScale));
    add("Select_joystickBtn", panel(kJoystickPanelScale));
    add("PowerBtn", [](const Rect& b) -> Placed {
        if (!UsableSize(std::trunc(b.width), std::trunc(b.height))) return std::nullopt;
        return BoostPlacement(b);
    });
    for (int i = 1; i <= kBulbCount; ++i)
        add("Icon" + std::to_string(i), [](const Rect&) -> Placed { return BulbPlacement(); });
    for (int i = 1; i <= kAccessoryArtCount; ++i)
        add("DesignItem" + std::to_string(i), [i](const Rect&) -> Placed { return AccessoryPlacement(i); });
    return list;
}

// =============================================================================================
// [SECTION] food textures

void MyBussPutta::DrawFoodTextures() {
    static constexpr double kFoodDiameters[] = {23};
    per_color_imgs.assign(kPaletteSize, MyBussRangudi{});
    for (int c = 0; c < kPaletteSize; ++c) {
        MyBussRangudi& r = per_color_imgs[c];
        r.cs = (rrs[c] << 16) | (ggs[c] << 8) | bbs[c];
        for (double diameter : kFoodDiameters) {
            const int side = static_cast<int>(std::ceil(2 * diameter + 24));
            r.textures.push_back(RegisterPainted(
                *this, Blank{side, side},
                DiscPainter(side / 2.0, side / 2.0, diameter / 2, static_cast<uint32_t>(r.cs)),
                "food " + std::to_string(c)));
            r.fws.push_back(side);
            r.fhs.push_back(side);
            r.fw2s.push_back(side / 2.0);
            r.fh2s.push_back(side / 2.0);
        }
    }
}

// =============================================================================================
// [SECTION] images

void MyBussPutta::CreateImages() {
    const auto centred = [this](const TextureRecord* t) {
        platform::Image* ii = NewImage(t->texture);
        ii->AlignPivotCentre();
        return ii;
    };
    const auto additive = [](platform::Image* ii) {
        ii->blendMode = platform::BlendMode::Add;
        return ii;
    };

    arrow_ii = NewImage(arrow_t->texture);
    arrow_ii->pivotX = 1;
    arrow_ii->pivotY = arrow_t->texture.height / 2;
    arrow_add_ii = additive(NewImage(arrow_t->texture));
    arrow_add_ii->pivotX = 1;
    arrow_add_ii->pivotY = arrow_t->texture.height / 2;

    for (MyBussRangudi& r : per_color_imgs) {
        r.imgs.clear();
        for (size_t i = 0; i < r.textures.size(); ++i) {
            platform::Image* ii = additive(NewImage(r.textures[i]->texture));
            ii->pivotX = static_cast<float>(r.fw2s[i]);
            ii->pivotY = static_cast<float>(r.fh2s[i]);
            r.imgs.push_back(ii);
        }
    }

    lbg_ii = NewImage(lbg_t->texture);
    border_ii = NewImage(border_t->texture);
    border_ii->pivotY = border_t->texture.height / 2;
    eye_ii = centred(eye_t);

    playbulb_iis.assign(kBulbCount + 1, nullptr);
    for (int i = 1; i <= kBulbCount; ++i) {
        platform::Image* ii = NewImage(playbulb_ts[i]->texture);
        ii->pivotX = 0.2f * ii->texture.width;
        ii->pivotY = 0.5f * ii->texture.height;
        playbulb_iis[i] = ii;
    }
    playbulb_ii = playbulb_iis[1];
    pwdbulb_ii = playbulb_iis[2];
    kwkbulb_ii = playbulb_iis[3];

    antenna_segment_ii = NewImage(antenna_segment_t->texture);
    antenna_segment_ii->pivotX = 10.5f;
    antenna_segment_ii->pivotY = antenna_segment_t->texture.height / 2;
    antenna_width = antenna_segment_ii->width() - 21;

    DesignItem_iis.assign(kAccessoryArtCount + 1, nullptr);
    for (int i = 1; i <= kAccessoryArtCount; ++i) {
        const AccessoryBox box = BoxOf(i);
        platform::Image* ii = NewImage(DesignItem_ts[i]->texture);
        ii->pivotX = static_cast<float>(box.pivot_x);
        ii->pivotY = box.h / 2.0f;
        DesignItem_iis[i] = ii;
    }

    ksmc_ii = centred(ksmc_t);
    kmc_iis.assign(kPaletteSize, std::vector<platform::Image*>(kShades, nullptr));
    kmc_add_iis.assign(kPaletteSize, nullptr);
    for (int c = 0; c < kPaletteSize; ++c) {
        for (int j = 0; j < kShades; ++j) kmc_iis[c][j] = centred(kmc_ts[c][j]);
        kmc_add_iis[c] = additive(centred(kmc_add_ts[c]));
    }

    // Glyphs: the pivot is the corner of the text box, 6 pixels inside the bitmap.
    for (Myubussperu& g : chars) {
        if (!g.t) continue;
        g.ii = NewImage(g.t->texture);
        g.ii->pivotX = 6;
        g.ii->pivotY = 6;
        g.eii = NewImage(g.et->texture);
        g.eii->pivotX = 6;
        g.eii->pivotY = 6;
    }
}
