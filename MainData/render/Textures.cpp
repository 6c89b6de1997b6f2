// Every picture of the game, drawn once at start-up and queued for the atlas, and the images made
// from them once the atlas is built.
//
// Index:
//   helpers            registration with a name, checked art sizes, discs, the accessory boxes
//   menu art           DrawTextures: the six menu pictures, then the rate prompt
//   art layouts        settings icon, settings panel pictures, boost, joystick, flip button
//   vector shapes      panel backdrop, arrow, next, menu backdrop, border, eye, antenna link,
//                      alert badge, connection spinner
//   pixel textures     shadow ring, body shades (gold blend, stars), glows
//   bulbs, accessories, background
//   food textures      DrawFoodTextures
//   images             CreateImages
//
// DrawTextures registers in this order: menu art, rate prompt, settings icon, settings panel
// pictures, boost, joystick base and knob, flip button, the other vector shapes, shadow, bodies
// with their glows, bulbs, accessories, background tile.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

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
// helpers

TextureRecord* Register(MyBussPutta& g, std::unique_ptr<Bitmap> bm, std::string name, int sheet = 0,
                        int inset = 0) {
    TextureRecord* t = g.LoadBitmaps(std::move(bm), sheet);
    t->name = std::move(name);
    t->inset = inset;
    return t;
}

// A bitmap sized from an art asset's measurements; art that would make an empty or oversized
// picture stops start-up naming its file rather than leaving a hole in the atlas.
std::unique_ptr<Bitmap> ArtBitmap(const platform::SvgAsset& art, double w, double h) {
    if (!(w >= 1 && h >= 1 && w <= MyBussPutta::kSheetSize && h <= MyBussPutta::kSheetSize))
        throw platform::FatalError("art asset " + art.path() + " has an unusable size");
    return std::make_unique<Bitmap>(static_cast<int>(w), static_cast<int>(h));
}

std::unique_ptr<Bitmap> Disc(int w, int h, double cx, double cy, double radius, uint32_t rgb) {
    auto bm = std::make_unique<Bitmap>(w, h);
    Shape s;
    s.BeginFill(rgb);
    s.DrawCircle(cx, cy, radius);
    s.EndFill();
    bm->DrawShape(s);
    return bm;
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

}  // namespace

// =============================================================================================
// menu art

void MyBussPutta::DrawTextures() {
    logo_t = CreateBitmapsFromLibrary("TitleLogo");
    changeskin_t = CreateBitmapsFromLibrary("SelectSnakeBtn");
    privacy_t = CreateBitmapsFromLibrary("Privacy");
    playonline_t = CreateBitmapsFromLibrary("MultiplayerBtn", 0.9);
    playoffline_t = CreateBitmapsFromLibrary("SinglePlayerBtn", 0.9);
    restorepurchases_t = CreateBitmapsFromLibrary("RestoreInapBtn");
    // The rate prompt is asked once per start, right after the menu art.
    if (Buss::rateGame) Buss::rateGame->ShowRate();

    // =========================================================================================
    // art layouts

    {  // Settings icon: the art's bottom centre on the bottom centre of a 220 x 220 box.
        const platform::SvgAsset& art = pf.assets.Get("settingsBtn");
        const platform::Rect b = art.bounds();
        Matrix2D m = Matrix2D::Translation(-b.x - b.width / 2, -b.y - b.height);
        m.Translate(110, 220);
        auto bm = std::make_unique<Bitmap>(220, 220);
        bm->DrawSvg(art, m, true);
        settings_t = Register(*this, std::move(bm), "settings_t");
    }

    // Settings panel pictures: the art enlarged at the top-left, its caption below it.
    const auto panel_picture = [this](const char* asset, double scale, const char* caption, const char* name) {
        const platform::SvgAsset& art = pf.assets.Get(asset);
        const platform::Rect b = art.bounds();
        auto bm = ArtBitmap(art, std::ceil(b.width * scale + 70), std::ceil(b.height * scale) + 70);
        Matrix2D m = Matrix2D::Translation(-b.x, -b.y);
        m.Scale(scale, scale);
        bm->DrawSvg(art, m, true);
        platform::TextField tf;
        tf.format.font = "Arial";
        tf.format.size = 35;
        tf.format.color = 0xFFFFFF;
        tf.format.bold = false;
        tf.format.align = platform::TextAlign::Center;
        tf.wordWrap = true;
        tf.multiline = true;
        tf.width = bm->width() - 24;
        tf.height = 400;
        tf.SetText(caption);
        bm->DrawText(tf, Matrix2D::Translation(0, bm->height() - (tf.textHeight() + 10)));
        return Register(*this, std::move(bm), name, 1);
    };
    sfa_t = panel_picture("Select_arrowBtn", 2, "Arrow Control", "sfa_t");
    sfj_t = panel_picture("Select_joystickBtn", 2.3, "Joystick Control", "sfj_t");

    {  // Boost button at natural size; the bitmap is the art's size cut to whole pixels.
        const platform::SvgAsset& art = pf.assets.Get("PowerBtn");
        const platform::Rect b = art.bounds();
        auto bm = ArtBitmap(art, std::trunc(b.width), std::trunc(b.height));
        bm->DrawSvg(art, Matrix2D::Translation(-b.x, -b.y), true);
        boost_t = Register(*this, std::move(bm), "boost_t");
    }

    // Joystick base and knob, then the flip button right after them.
    joystick_bg_t = Register(*this, Disc(168, 168, 84, 84, 64, 0x808080), "joystick_bg_t");
    joystick_t = Register(*this, Disc(128, 128, 64, 64, 48, 0xFFFFFF), "joystick_t");
    flippa_t = CreateBitmapsFromLibrary("FlipControlsBtn");

    // =========================================================================================
    // vector shapes

    sbg_t = Register(*this, std::make_unique<Bitmap>(32, 32, false, 0xFF201838u), "sbg_t", 0, 4);

    {  // Finger arrow pointing along +x: a black rim drawn first, the white arrow over it.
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
        auto bm = std::make_unique<Bitmap>(84, 84);
        Shape rim;
        rim.LineStyle(9, 0x000000, 1, platform::JointStyle::Miter, 16);
        rim.BeginFill(0xFFFFFF);
        outline(rim);
        rim.EndFill();
        bm->DrawShape(rim, Matrix2D::Translation(10, 10));
        Shape face;
        face.BeginFill(0xFFFFFF);
        outline(face);
        face.EndFill();
        bm->DrawShape(face, Matrix2D::Translation(10, 10));
        arrow_t = Register(*this, std::move(bm), "arrow_t");
    }

    {  // Next and previous skin: a white triangle pointing right.
        auto bm = std::make_unique<Bitmap>(128, 128);
        Shape s;
        s.BeginFill(0xFFFFFF);
        s.MoveTo(6, 42);
        s.LineTo(6, 85);
        s.LineTo(64, 64);
        s.EndFill();
        bm->DrawShape(s);
        next_t = Register(*this, std::move(bm), "next_t");
    }

    {  // Menu backdrop: radial gradient of radius 42 about the centre, stretched by the layout.
        auto bm = std::make_unique<Bitmap>(64, 64);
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
        bm->DrawShape(s);
        lbg_t = Register(*this, std::move(bm), "lbg_t", 0, 1);
    }

    border_t = Register(*this, std::make_unique<Bitmap>(64, 16, true, 0xFF440000u), "border_t", 0, 2);
    eye_t = Register(*this, Disc(32, 32, 16, 16, 16, 0xFFFFFF), "eye_t");

    {  // Antenna link: a capsule lit across its middle.
        auto bm = std::make_unique<Bitmap>(54, 20);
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
        bm->DrawShape(s);
        antenna_segment_t = Register(*this, std::move(bm), "antenna_segment_t", 0, 1);
    }

    {  // Attention badge: a red disc with a white exclamation mark.
        auto bm = Disc(84, 84, 42, 42, 30, 0xFF3030);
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
        bm->DrawShape(s, m);
        alert_t = Register(*this, std::move(bm), "alert_t");
    }

    {  // Waiting spinner: a curved arrow over 0.8 of a half turn, and the same turned by pi.
        auto bm = std::make_unique<Bitmap>(170, 170);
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
        bm->DrawShape(s, Matrix2D::Translation(85, 85));
        Matrix2D half_turn = Matrix2D::Translation(-85, -85);
        half_turn.Rotate(kPi);
        half_turn.Translate(85, 85);
        bm->Draw(*bm, half_turn, 1, true);
        connect_spinner_t = Register(*this, std::move(bm), "connect_spinner_t");
    }

    // =========================================================================================
    // pixel textures

    {  // Shadow: a soft black ring of radius 29 about (55, 60), fading over 20 pixels each way.
        auto bm = std::make_unique<Bitmap>(110, 110);
        for (int y = 0; y < 110; ++y) {
            uint32_t* row = bm->Row(y);
            for (int x = 0; x < 110; ++x) {
                const double d = std::sqrt(double((x - 55) * (x - 55) + (y - 60) * (y - 60)));
                const double a = std::floor(255 * (1 - std::min(1.0, std::abs(d - 29) * 0.05)));
                row[x] = static_cast<uint32_t>(a) << 24;  // black: premultiplied colour is 0
            }
        }
        ksmc_t = Register(*this, std::move(bm), "ksmc_t");
    }

    // Body shades. The disc's coverage is drawn once and reused as every shade's opacity; the
    // brightness k of a pixel before its shade factor and the gold weight of colour 24 depend
    // only on the pixel, so they are computed once too.
    {
        constexpr int n = 64;
        const std::unique_ptr<Bitmap> disc = Disc(n, n, 32, 32, 32, 0xFFFFFF);
        std::vector<uint8_t> cover(n * n);
        std::vector<double> k0(n * n), gold(n * n);
        for (int y = 0; y < n; ++y) {
            const uint32_t* row = disc->Row(y);
            for (int x = 0; x < n; ++x) {
                const int i = y * n + x;
                cover[i] = static_cast<uint8_t>(row[x] >> 24);
                const double dx = x - 32, dy = y - 32;
                const double k = std::sqrt(std::clamp(1 - std::abs(dy) / 32, 0.0, 1.0));
                const double k2 = std::clamp(1 - std::sqrt(dx * dx + dy * dy) / 66, 0.0, 1.0);
                k0[i] = (k + k2) / 2;
                const double e = std::sqrt((0.5 * dx) * (0.5 * dx) + dy * dy) / 32;
                gold[i] = std::min(1.0, std::pow(1.05 * e, 4));
            }
        }

        kmc_ts.assign(kPaletteSize, std::vector<TextureRecord*>(kShades, nullptr));
        kmc_add_ts.assign(kPaletteSize, nullptr);
        for (int c = 0; c < kPaletteSize; ++c) {
            const Shape stars = BodyStars(c);
            const bool starry = !stars.commands().empty();
            Bitmap* shade6 = nullptr;
            for (int j = 0; j < kShades; ++j) {
                const double f = 1.22 - 0.44 * j / 6;
                auto bm = std::make_unique<Bitmap>(n, n);
                for (int y = 0; y < n; ++y) {
                    uint32_t* row = bm->Row(y);
                    for (int x = 0; x < n; ++x) {
                        const int i = y * n + x;
                        const uint32_t a = cover[i];
                        if (a == 0) {
                            row[x] = 0;
                            continue;
                        }
                        double r = rrs[c], g = ggs[c], b = bbs[c];
                        if (c == 24) {  // gold toward the rim
                            const double e = gold[i];
                            r += (1.2 * 255 - r) * e;
                            g += (1.2 * 192 - g) * e;
                            b += (1.2 * 64 - b) * e;
                        }
                        const double k = k0[i] * f;
                        // v x k is never negative, so truncation is the floor (and much cheaper).
                        const auto channel = [k](double v) {
                            return std::min<uint32_t>(255, static_cast<uint32_t>(v * k));
                        };
                        row[x] = (a << 24) | (Premul(channel(r), a) << 16) | (Premul(channel(g), a) << 8) |
                                 Premul(channel(b), a);
                    }
                }
                if (starry) bm->DrawShape(stars);
                if (j == kShades - 1) shade6 = bm.get();
                kmc_ts[c][j] = Register(*this, std::move(bm),
                                        "kmc_ts[" + std::to_string(c) + "][" + std::to_string(j) + "]");
            }
            // Glow: the darkest shade with a 16-pixel margin for the additive halo's scale.
            auto glow = std::make_unique<Bitmap>(96, 96);
            glow->CopyPixels(*shade6, shade6->rect(), {16, 16});
            kmc_add_ts[c] = Register(*this, std::move(glow), "kmc_add_ts[" + std::to_string(c) + "]");
        }
    }

    // =========================================================================================
    // bulbs, accessories, background

    // Antenna bulbs: the icon's origin at (21, 21) of a 100 x 100 bitmap.
    playbulb_ts.assign(kBulbCount + 1, nullptr);
    for (int i = 1; i <= kBulbCount; ++i) {
        const std::string name = "Icon" + std::to_string(i);
        auto bm = std::make_unique<Bitmap>(100, 100);
        bm->DrawSvg(pf.assets.Get(name), Matrix2D::Translation(21, 21), true);
        playbulb_ts[i] = Register(*this, std::move(bm), name);
    }
    playbulb_t = playbulb_ts[1];
    pwdbulb_t = playbulb_ts[2];
    kwkbulb_t = playbulb_ts[3];

    // Accessories: the picture's origin at the top-left of its box, on sheet 1.
    DesignItem_ts.assign(kAccessoryArtCount + 1, nullptr);
    for (int i = 1; i <= kAccessoryArtCount; ++i) {
        const std::string name = "DesignItem" + std::to_string(i);
        const AccessoryBox box = BoxOf(i);
        auto bm = std::make_unique<Bitmap>(box.w, box.h);
        bm->DrawSvg(pf.assets.Get(name), Matrix2D{}, true);
        DesignItem_ts[i] = Register(*this, std::move(bm), name, 1);
    }

    {  // Background tile: 599 x 519 drawn four times so the 8-pixel seam on the right and bottom
       // repeats the tile's start, then darkened. The art is rendered once and stamped four
       // times at whole-pixel offsets, which gives the same pixels at a quarter of the cost.
        const platform::SvgAsset& art = pf.assets.Get("BackGroundImg");
        const platform::Rect b = art.bounds();
        Bitmap tile(std::clamp(static_cast<int>(std::ceil(b.width)), 1, 607),
                    std::clamp(static_cast<int>(std::ceil(b.height)), 1, 527));
        tile.DrawSvg(art, Matrix2D::Translation(-b.x, -b.y), true);
        auto bm = std::make_unique<Bitmap>(607, 527, false, 0xFF080808u);
        for (const platform::Point p : {platform::Point{0, 0}, {599, 0}, {0, 519}, {599, 519}})
            bm->Draw(tile, Matrix2D::Translation(p.x, p.y), 1, false);
        platform::ColorTransform ct;
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 0.6;
        ct.redOffset = ct.greenOffset = ct.blueOffset = 4;
        bm->ApplyColorTransform(bm->rect(), ct);
        bgp_t = Register(*this, std::move(bm), "bgp_t", 0, 1);
    }
}

// =============================================================================================
// food textures

void MyBussPutta::DrawFoodTextures() {
    static constexpr double kFoodDiameters[] = {23};
    per_color_imgs.assign(kPaletteSize, MyBussRangudi{});
    for (int c = 0; c < kPaletteSize; ++c) {
        MyBussRangudi& r = per_color_imgs[c];
        r.cs = (rrs[c] << 16) | (ggs[c] << 8) | bbs[c];
        for (double diameter : kFoodDiameters) {
            const int side = static_cast<int>(std::ceil(2 * diameter + 24));
            auto bm = Disc(side, side, side / 2.0, side / 2.0, diameter / 2, static_cast<uint32_t>(r.cs));
            r.textures.push_back(Register(*this, std::move(bm), "food " + std::to_string(c)));
            r.fws.push_back(side);
            r.fhs.push_back(side);
            r.fw2s.push_back(side / 2.0);
            r.fh2s.push_back(side / 2.0);
        }
    }
}

// =============================================================================================
// images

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
    }
}
