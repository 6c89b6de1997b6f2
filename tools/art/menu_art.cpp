// Menu and interface pictures: the title, the pill buttons of the main menu, the settings gear buttons,
// the steering-style pictures of the settings panel, the boost and flip buttons and the loading screen.
//
// Index
//   [SECTION] Shared pieces
//   [SECTION] Title
//   [SECTION] Menu buttons
//   [SECTION] Settings buttons
//   [SECTION] Steering pictures
//   [SECTION] In-game buttons
//   [SECTION] Loading screen
//   [SECTION] Entry
#include <algorithm>
#include <cmath>
#include <numbers>

#include "pictures.h"

namespace art {
namespace {

constexpr double kPi = std::numbers::pi;

const Rgb kWhite{255, 255, 255};
const Rgb kGreen = Hex(0x2FCB55);
const Rgb kBlue = Hex(0x2E86F0);
const Rgb kViolet = Hex(0x9152F2);
const Rgb kSlate = Hex(0x4A5878);
const Rgb kBoost = Hex(0xFF8A1E);
const Rgb kSnakeGreen = Hex(0x6CF03C);

// [SECTION] Shared pieces ------------------------------------------------------------------------

// White label whose cap height is centred on cy, with a soft ink shadow under it.
void Label(Doc& d, const GlyphFont& f, const std::string& text, double size, double cx, double cy,
           double tracking = 0) {
    double base = cy + 0.36 * size;
    TextOutline shadow = f.Centred(text, size, cx, base + size * 0.07, tracking);
    Fill(d, Path::Of(shadow.d), Css(kInk), 0.45);
    TextOutline t = f.Centred(text, size, cx, base, tracking);
    d.Add("<path d=\"" + t.d + "\" fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"" + Num(size * 0.025) +
          "\" stroke-linejoin=\"round\"/>");
}

// A soft shadow of a shape, dropped by dy and blurred.
void DropShadow(Doc& d, const Path& p, double opacity, double blur) {
    std::string id = Blur(d, blur);
    d.Add("<path d=\"" + p.str() + "\" fill=\"" + Css(kInk) + "\" opacity=\"" + Num(opacity) +
          "\" filter=\"url(#" + id + ")\"/>");
}

// The face of a menu button: gentle vertical gradient, ink rim, light bevel and the shared gloss on top.
void ButtonFace(Doc& d, double x, double y, double w, double h, double r, Rgb accent) {
    Path shadow;
    shadow.RoundRect(x + 2, y + h * 0.06, w - 4, h, r);
    DropShadow(d, shadow, 0.6, h * 0.032);
    Path face;
    face.RoundRect(x, y, w, h, r);
    d.Add("<path d=\"" + face.str() + "\" " + Inked(d, VGrad(d, Lighten(accent, 0.22), Darken(accent, 0.3))) +
          "/>");
    Path bevel;
    double in = std::max(3.0, h * 0.045);
    bevel.RoundRect(x + in, y + in, w - 2 * in, h - 2 * in, std::max(0.0, r - in));
    Line(d, bevel, Lighten(accent, 0.55), std::max(1.5, h * 0.022), 0.45);
    Gloss(d, x + w / 2, y + h * 0.27, w / 2 - r * 0.62, h * 0.19, 0, 0.6);
}

Path Globe(double cx, double cy, double r) {
    Path p;
    p.Circle(cx, cy, r);
    p.Ellipse(cx, cy, r * 0.45, r);
    p.M(cx - r, cy).L(cx + r, cy);
    p.M(cx - r * 0.86, cy - r * 0.5).L(cx + r * 0.86, cy - r * 0.5);
    p.M(cx - r * 0.86, cy + r * 0.5).L(cx + r * 0.86, cy + r * 0.5);
    return p;
}

// Lightning bolt filling roughly a box of w x h centred at (cx, cy).
Path Bolt(double cx, double cy, double w, double h) {
    auto X = [&](double u) { return cx + (u - 0.5) * w; };
    auto Y = [&](double v) { return cy + (v - 0.5) * h; };
    Path p;
    p.Poly({X(0.62), Y(0.0), X(0.08), Y(0.58), X(0.45), Y(0.58), X(0.3), Y(1.0), X(0.92), Y(0.36), X(0.54),
            Y(0.36), X(0.78), Y(0.0)});
    return p;
}

// [SECTION] Title --------------------------------------------------------------------------------

Doc TitleLogo(const GlyphFont& f) {
    Doc d(500, 124);
    d.sw = kOutlineOnScreen;
    const double tracking = 2, swell = 5, base = 72;
    const std::string a = "Noodle", b = "March";
    // As large as the box allows, leaving room for the swollen rim.
    double size = 80, gap = 20;
    double wide = f.InkWidth(a, size, tracking) + gap + f.InkWidth(b, size, tracking);
    size *= std::min(1.0, (500 - 2 * (swell + 2 * d.sw) - 8) / wide);
    double wa = f.InkWidth(a, size, tracking), wb = f.InkWidth(b, size, tracking);
    double total = wa + gap + wb;
    double xa = 250 - total / 2 + wa / 2, xb = 250 + total / 2 - wb / 2;
    TextOutline ta = f.Centred(a, size, xa, base, tracking), tb = f.Centred(b, size, xb, base, tracking);
    TextOutline sa = f.Centred(a, size, xa, base + 5, tracking),
                sb = f.Centred(b, size, xb, base + 5, tracking);

    // Snake running under the letters, its head at the right end.
    const double curve[3][8] = {{44, 104, 90, 88, 120, 122, 170, 106},
                                {170, 106, 220, 90, 250, 122, 300, 106},
                                {300, 106, 340, 94, 370, 114, 404, 106}};
    // The snake is a chain of shaded discs, as the snakes in the arena are, growing toward the head.
    auto bez = [&](const double* c, int k, double t) {
        double u = 1 - t;
        return u * u * u * c[k] + 3 * u * u * t * c[k + 2] + 3 * u * t * t * c[k + 4] + t * t * t * c[k + 6];
    };
    Path tongue;
    tongue.M(440, 100).L(452, 98).L(458, 92).M(452, 98).L(459, 102);
    Line(d, tongue, kInk, 4.4);
    Line(d, tongue, Hex(0xFF3D6E), 2.2);
    const int per_piece = 16, n = 3 * per_piece;
    // One ink silhouette under all discs, then the discs themselves without outlines.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i <= n; ++i) {
            const double* c = curve[std::min(2, i / per_piece)];
            double t = (i == n) ? 1.0 : double(i % per_piece) / per_piece;
            double r = 6 + 4.5 * i / n;
            Path disc;
            disc.Circle(bez(c, 0, t), bez(c, 1, t), pass == 0 ? r + d.sw : r);
            Fill(d, disc, pass == 0 ? Css(kInk) : Shade(d, (i / 4) % 2 ? Hex(0x3FD94A) : kSnakeGreen));
        }
    }
    SnakeHead(d, 420, 101, 15, -0.18, kSnakeGreen);

    // Letters: a dropped ink extrusion, an ink rim, then the swollen coloured letters and their gloss.
    std::string heavy = "stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    for (const TextOutline* t : {&sa, &sb})
        d.Add("<path d=\"" + t->d + "\" fill=\"" + Css(kInk) + "\" stroke=\"" + Css(kInk) +
              "\" stroke-width=\"" + Num(swell + 2 * d.sw) + "\" " + heavy + "/>");
    for (const TextOutline* t : {&ta, &tb})
        d.Add("<path d=\"" + t->d + "\" fill=\"" + Css(kInk) + "\" stroke=\"" + Css(kInk) +
              "\" stroke-width=\"" + Num(swell + 2 * d.sw) + "\" " + heavy + "/>");
    std::string ga = VGrad(d, Hex(0xE4FF5C), Hex(0x22C25A));
    std::string gb = VGrad(d, Hex(0xFFE14D), Hex(0xFF4F7B));
    d.Add("<path d=\"" + ta.d + "\" fill=\"" + ga + "\" stroke=\"" + ga + "\" stroke-width=\"" + Num(swell) +
          "\" " + heavy + "/>");
    d.Add("<path d=\"" + tb.d + "\" fill=\"" + gb + "\" stroke=\"" + gb + "\" stroke-width=\"" + Num(swell) +
          "\" " + heavy + "/>");
    std::string clip = d.NewId("clip");
    d.Def("<clipPath id=\"" + clip + "\"><path d=\"" + ta.d + " " + tb.d + "\"/></clipPath>");
    double top = std::min(ta.y0, tb.y0);
    d.Open("clip-path=\"url(#" + clip + ")\"");
    Gloss(d, 250, top + 8, 260, 20, 0, 0.75);
    d.Close();
    return d;
}

// [SECTION] Menu buttons -------------------------------------------------------------------------

enum class Icon { kGlobe, kPlay };

Doc PlayButton(const GlyphFont& f, const std::string& text, Rgb accent, Icon icon) {
    Doc d(340, 112);
    d.sw = kOutlineOnScreen / 0.9;
    const double x = 8, y = 4, w = 324, h = 90, r = 45;
    ButtonFace(d, x, y, w, h, r, accent);
    double icx = x + r, icy = y + h / 2;
    Path disc;
    disc.Circle(icx, icy, r - 10);
    d.Add("<path d=\"" + disc.str() + "\" " + InkedW(Css(Darken(accent, 0.35)), d.sw) + "/>");
    if (icon == Icon::kGlobe) {
        Line(d, Globe(icx, icy, 20), kWhite, 4);
    } else {
        Path tri;
        tri.Poly({icx - 9, icy - 17, icx + 17, icy, icx - 9, icy + 17});
        d.Add("<path d=\"" + tri.str() +
              "\" fill=\"#ffffff\" stroke=\"#ffffff\" stroke-width=\"6\" "
              "stroke-linejoin=\"round\"/>");
    }
    // The label is centred in the room right of the icon, shrunk to fit it.
    double room_x0 = x + 2 * r - 4, room_x1 = x + w - 22;
    double size = std::min(34.0, 34.0 * (room_x1 - room_x0) / f.InkWidth(text, 34));
    Label(d, f, text, size, (room_x0 + room_x1) / 2, icy);
    return d;
}

Doc SelectSnakeBtn(const GlyphFont& f) {
    // The box touches the screen's bottom-right corner, so the button keeps a margin on those sides.
    Doc d(120, 100);
    d.sw = kOutlineOnScreen;
    const double x = 6, y = 4, w = 100, h = 80, r = 24;
    ButtonFace(d, x, y, w, h, r, kViolet);
    Path body;
    body.M(24, 42).C(34, 22, 46, 52, 58, 34).C(64, 25, 72, 28, 76, 30);
    SnakeBody(d, body, 6, Hex(0xFFC53D));
    SnakeHead(d, 83, 31, 11, -0.15, Hex(0xFFC53D));
    Label(d, f, "Skins", 22, x + w / 2, 66);
    return d;
}

Doc PrivacyLink(const GlyphFont& f) {
    Doc d(180, 56);
    d.sw = kOutlineOnScreen / 0.55;
    Path pill;
    // Sits near the top-right corner: the pill leaves a margin on the right.
    pill.RoundRect(4, 5, 162, 46, 23);
    d.Add("<path d=\"" + pill.str() + "\" " + Inked(d, VGrad(d, Hex(0x3A4560), Hex(0x222A3C))) + "/>");
    Gloss(d, 85, 15, 60, 7, 0, 0.35);
    Label(d, f, "Privacy Policy", 21, 85, 28);
    return d;
}

// [SECTION] Settings buttons ---------------------------------------------------------------------

// Round slate button with a white gear; `size` is the picture's side.
Doc GearButton(double size, double display_scale) {
    Doc d(size, size);
    d.sw = kOutlineOnScreen / display_scale;
    double c = size / 2, r = size * 0.41;
    Path shadow;
    shadow.Circle(c, c + size * 0.03, r);
    DropShadow(d, shadow, 0.6, size * 0.018);
    Path disc;
    disc.Circle(c, c - size * 0.01, r);
    d.Add("<path d=\"" + disc.str() + "\" " + Inked(d, VGrad(d, Lighten(kSlate, 0.25), Darken(kSlate, 0.3))) +
          "/>");
    Path bevel;
    bevel.Circle(c, c - size * 0.01, r - size * 0.04);
    Line(d, bevel, Lighten(kSlate, 0.6), size * 0.02, 0.4);
    Path gear = Gear(c, c - size * 0.01, 8, r * 0.72, r * 0.54, r * 0.22, kPi / 8);
    std::string g = "fill=\"#ffffff\" fill-rule=\"evenodd\" stroke=\"" + Css(kInk) + "\" stroke-width=\"" +
                    Num(d.sw) + "\" stroke-linejoin=\"round\"";
    d.Add("<path d=\"" + gear.str() + "\" " + g + "/>");
    Gloss(d, c, c - r * 0.55, r * 0.7, r * 0.3, 0, 0.55);
    return d;
}

// [SECTION] Steering pictures --------------------------------------------------------------------

// The settings panel shows these at 0.8 of their natural size, with the caption under them.
constexpr double kSelectW = 200, kSelectH = 178;

// The finger-arrow shape of the steering indicator, pointing along +x from (x, y), `len` long.
Path FingerArrow(double x, double y, double len, double angle) {
    const double pts[7][2] = {{6, 0.33}, {6, 0.67}, {32, 0.62}, {32, 0.9}, {58, 0.5}, {32, 0.1}, {32, 0.38}};
    double s = len / 52, c = std::cos(angle), n = std::sin(angle);
    std::vector<double> xy;
    for (auto& p : pts) {
        double u = (p[0] - 6) * s, v = (p[1] - 0.5) * 64 * s;
        xy.push_back(x + u * c - v * n);
        xy.push_back(y + u * n + v * c);
    }
    Path path;
    path.Poly(xy);
    return path;
}

void SmallBoost(Doc& d, double cx, double cy, double r) {
    Path disc;
    disc.Circle(cx, cy, r);
    Solid(d, disc, kBoost);
    Path bolt = Bolt(cx, cy, r * 0.95, r * 1.35);
    d.Add("<path d=\"" + bolt.str() + "\" " + InkedW("#fff6d0", d.sw * 0.8) + "/>");
    Gloss(d, cx, cy - r * 0.5, r * 0.6, r * 0.3, 0, 0.6);
}

// A touch ripple where the finger rests.
void Touch(Doc& d, double cx, double cy) {
    Path ring;
    ring.Circle(cx, cy, 19);
    Line(d, ring, kWhite, 3, 0.35);
    Path disc;
    disc.Circle(cx, cy, 11);
    d.Add("<path d=\"" + disc.str() + "\" fill=\"#ffffff\" opacity=\"0.85\" stroke=\"" + Css(kInk) +
          "\" stroke-width=\"" + Num(d.sw) + "\"/>");
}

Doc SelectArrow() {
    Doc d(kSelectW, kSelectH);
    // Drawn on a 180 x 160 grid and scaled up to the picture's size.
    const double k = kSelectW / 180;
    d.sw = kOutlineOnScreen / (0.8 * k);
    d.Open("transform=\"scale(" + Num(k) + ")\"");
    Path panel;
    panel.RoundRect(4, 4, 172, 152, 26);
    d.Add("<path d=\"" + panel.str() + "\" " + Inked(d, VGrad(d, Hex(0x3B3270), Hex(0x1E1838))) + "/>");
    Path body;
    body.M(24, 132).C(40, 104, 64, 132, 78, 108).C(86, 94, 84, 86, 88, 82);
    SnakeBody(d, body, 9, kSnakeGreen);
    SnakeHead(d, 94, 76, 15, -0.75, kSnakeGreen);
    Path arrow = FingerArrow(108, 60, 34, -0.72);
    d.Add("<path d=\"" + arrow.str() + "\" fill=\"#ffffff\" stroke=\"" + Css(kInk) + "\" stroke-width=\"" +
          Num(d.sw * 2.4) + "\" stroke-linejoin=\"round\" paint-order=\"stroke\"/>");
    Touch(d, 146, 32);
    SmallBoost(d, 150, 128, 16);
    d.Close();
    return d;
}

Doc SelectJoystick() {
    Doc d(kSelectW, kSelectH);
    // Drawn on a 180 x 160 grid and scaled up to the picture's size.
    const double k = kSelectW / 180;
    d.sw = kOutlineOnScreen / (0.78 * k);
    d.Open("transform=\"scale(" + Num(k) + ")\"");
    Path panel;
    panel.RoundRect(4, 4, 172, 152, 26);
    d.Add("<path d=\"" + panel.str() + "\" " + Inked(d, VGrad(d, Hex(0x3B3270), Hex(0x1E1838))) + "/>");
    Path body;
    body.M(96, 62).C(106, 44, 120, 58, 130, 42).C(134, 36, 134, 32, 138, 28);
    SnakeBody(d, body, 7, Hex(0x4FD8FF));
    SnakeHead(d, 143, 24, 11.5, -0.9, Hex(0x4FD8FF));
    double bx = 62, by = 100;
    Path base;
    base.Circle(bx, by, 44);
    d.Add("<path d=\"" + base.str() + "\" fill=\"#808080\" fill-opacity=\"0.55\" stroke=\"" + Css(kInk) +
          "\" stroke-width=\"" + Num(d.sw) + "\"/>");
    Path chev;
    for (int k = 0; k < 4; ++k) {
        double a = k * kPi / 2;
        double cx = bx + 33 * std::cos(a), cy = by + 33 * std::sin(a);
        double ux = std::cos(a), uy = std::sin(a), vx = -uy, vy = ux;
        chev.M(cx - ux * 4 + vx * 6, cy - uy * 4 + vy * 6)
            .L(cx + ux * 3, cy + uy * 3)
            .L(cx - ux * 4 - vx * 6, cy - uy * 4 - vy * 6);
    }
    Line(d, chev, kWhite, 3.2, 0.6);
    double kx = bx + 17, ky = by - 15;
    Path stick;
    stick.M(bx, by).L(kx, ky);
    Line(d, stick, kInk, 8, 0.5);
    Path knob;
    knob.Circle(kx, ky, 21);
    Solid(d, knob, Hex(0xF2F2F7));
    Gloss(d, kx - 2, ky - 9, 12, 6, -20, 0.8);
    SmallBoost(d, 150, 128, 16);
    d.Close();
    return d;
}

// [SECTION] In-game buttons ----------------------------------------------------------------------

Doc PowerBtn() {
    Doc d(300, 300);
    d.sw = kOutlineOnScreen / 0.4;
    const double c = 150;
    Path halo;
    halo.Circle(c, c, 146);
    Fill(d, halo, Glow(d, Hex(0xFFB347), 0.55));
    Path ring;
    ring.Circle(c, c, 128);
    d.Add("<path d=\"" + ring.str() + "\" " + Inked(d, VGrad(d, Hex(0xFFC46B), Hex(0xD2460E))) + "/>");
    Path inner;
    inner.Circle(c, c, 106);
    d.Add("<path d=\"" + inner.str() + "\" " + Inked(d, Shade(d, kBoost)) + "/>");
    Path bolt = Bolt(c + 2, c + 2, 118, 170);
    d.Add("<path d=\"" + bolt.str() + "\" " + Inked(d, VGrad(d, Hex(0xFFFFFF), Hex(0xFFE27A))) + "/>");
    Gloss(d, c, c - 66, 80, 34, 0, 0.65);
    return d;
}

Doc FlipControlsBtn() {
    Doc d(90, 90);
    d.sw = kOutlineOnScreen / 0.65;
    Path disc;
    disc.Circle(45, 45, 40);
    d.Add("<path d=\"" + disc.str() + "\" fill=\"" + Css(kInk) +
          "\" fill-opacity=\"0.55\" stroke=\"#ffffff\" "
          "stroke-opacity=\"0.5\" stroke-width=\"" +
          Num(d.sw) + "\"/>");
    // Upper arrow points right, lower arrow points left: the controls swap sides.
    Path top;
    top.Poly({20, 28, 54, 28, 54, 18, 72, 34, 54, 50, 54, 40, 20, 40});
    Path bottom;
    bottom.Poly({70, 50, 36, 50, 36, 40, 18, 56, 36, 72, 36, 62, 70, 62});
    d.Add("<path d=\"" + bottom.str() + "\" " + Inked(d, VGrad(d, Hex(0xFFFFFF), Hex(0xC9D6FF))) + "/>");
    d.Add("<path d=\"" + top.str() + "\" " + Inked(d, VGrad(d, Hex(0xFFFFFF), Hex(0xC9D6FF))) + "/>");
    return d;
}

// [SECTION] Loading screen -----------------------------------------------------------------------

// A snake chasing its own tail round a circle; the game spins it while loading.
Doc Preloader() {
    Doc d(96, 96);
    d.sw = kOutlineOnScreen;
    const double c = 48, ring = 32;
    const int n = 16;
    for (int i = n - 1; i >= 1; --i) {
        double t = double(i) / n;
        double a = -kPi / 2 - t * 1.7 * kPi;
        double r = 8.5 - 5.5 * t;
        Path disc;
        disc.Circle(c + ring * std::cos(a), c + ring * std::sin(a), r);
        Rgb col = Mix(kSnakeGreen, Hex(0x2BD9C4), t);
        d.Add("<path d=\"" + disc.str() + "\" " + Inked(d, Shade(d, col)) + " opacity=\"" + Num(1 - 0.6 * t) +
              "\"/>");
    }
    SnakeHead(d, c, c - ring, 11, 0, kSnakeGreen);
    return d;
}

Doc LoadingText(const GlyphFont& f) {
    Doc d(180, 40);
    d.sw = kOutlineOnScreen;
    Label(d, f, "Loading...", 28, 90, 20, 1);
    return d;
}

}  // namespace

// [SECTION] Entry --------------------------------------------------------------------------------

void AddMenuArt(std::vector<Picture>& out, const GlyphFont& bold) {
    out.push_back({"TitleLogo", TitleLogo(bold)});
    out.push_back({"SelectSnakeBtn", SelectSnakeBtn(bold)});
    out.push_back({"Privacy", PrivacyLink(bold)});
    out.push_back({"MultiplayerBtn", PlayButton(bold, "Multiplayer", kGreen, Icon::kGlobe)});
    out.push_back({"SinglePlayerBtn", PlayButton(bold, "Single Player", kBlue, Icon::kPlay)});
    out.push_back({"RestoreInapBtn", GearButton(88, 1)});
    out.push_back({"settingsBtn", GearButton(200, 1)});
    out.push_back({"Select_arrowBtn", SelectArrow()});
    out.push_back({"Select_joystickBtn", SelectJoystick()});
    out.push_back({"PowerBtn", PowerBtn()});
    out.push_back({"FlipControlsBtn", FlipControlsBtn()});
    out.push_back({"Preloader", Preloader()});
    out.push_back({"Text1", LoadingText(bold)});
}

}  // namespace art
