// Small SVG writer for the art generator: colours, path strings, documents and the shared look
// (one outline colour, one outline weight on screen, one shading and one highlight style).
//
// Index
//   [SECTION] Numbers and colours
//   [SECTION] Path builder
//   [SECTION] Document
//   [SECTION] House style helpers
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace art {

// [SECTION] Numbers and colours ------------------------------------------------------------------

// Formats a coordinate with at most three decimals, without trailing zeros, never "-0".
std::string Num(double v);

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..255
};

Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
inline Rgb Lighten(Rgb c, double t) {
    return Mix(c, {255, 255, 255}, t);
}
inline Rgb Darken(Rgb c, double t) {
    return Mix(c, {0, 0, 0}, t);
}
std::string Css(Rgb c);  // "#rrggbb"

// The one outline colour of every picture: a near-black violet.
inline const Rgb kInk = Hex(0x150F22);
// Outline weight as seen on the 480-unit-tall screen; each picture converts it with its display scale.
inline constexpr double kOutlineOnScreen = 1.3;

// Deterministic generator so the same sources always give the same files.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next();
    double Uniform();                    // [0, 1)
    double Range(double lo, double hi);  // [lo, hi)
    int Int(int n);                      // 0 .. n-1
    bool Chance(double p) { return Uniform() < p; }

  private:
    uint64_t s_;
};

// [SECTION] Path builder -------------------------------------------------------------------------

class Path {
  public:
    Path& M(double x, double y);
    Path& L(double x, double y);
    Path& H(double x);
    Path& V(double y);
    Path& Q(double cx, double cy, double x, double y);
    Path& C(double c1x, double c1y, double c2x, double c2y, double x, double y);
    Path& A(double rx, double ry, double rot, bool large, bool sweep, double x, double y);
    Path& Z();
    Path& Raw(std::string_view s);
    // Closed polygon through the points (x0, y0, x1, y1, ...).
    Path& Poly(const std::vector<double>& xy);
    // Full circle and ellipse as two arcs, so they can join other sub-paths (holes with evenodd).
    Path& Circle(double cx, double cy, double r);
    Path& Ellipse(double cx, double cy, double rx, double ry);
    Path& RoundRect(double x, double y, double w, double h, double r);
    const std::string& str() const { return d_; }
    static Path Of(std::string_view d) {
        Path p;
        p.Raw(d);
        return p;
    }

  private:
    std::string d_;
};

// Star with n points: outer radius ro, inner radius ri, first point at angle a0 (radians, 0 = +x).
Path Star(double cx, double cy, int n, double ro, double ri, double a0);
// Regular polygon with n corners.
Path Ngon(double cx, double cy, int n, double r, double a0);
// Heart whose bounding box is centred at (cx, cy), about w wide.
Path Heart(double cx, double cy, double w);
// Drop pointing up (tip at the top), round part centred at (cx, cy) with radius r, tip at height h above.
Path Drop(double cx, double cy, double r, double h);
// Leaf-shaped lens from (x0, y0) to (x1, y1), bulging by w on each side.
Path Lens(double x0, double y0, double x1, double y1, double w);

// [SECTION] Document -----------------------------------------------------------------------------

class Doc {
  public:
    // An SVG of natural size w x h with viewBox "vx vy w h".
    Doc(double w, double h, double vx = 0, double vy = 0);

    std::string NewId(std::string_view stem);
    void Def(const std::string& s) {
        defs_ += s;
        defs_ += '\n';
    }
    void Add(const std::string& s);
    void Open(const std::string& attrs);  // <g attrs>
    void Close();                         // </g>
    std::string Text() const;

    double w, h, vx, vy;
    double sw = 2;  // outline width in this picture's own units

    // Cache of gradient ids keyed by their definition so repeated colours share one gradient.
    std::map<std::string, std::string> gradient_ids;

  private:
    std::string defs_, body_;
    int next_id_ = 1;
    int depth_ = 1;
};

// [SECTION] House style helpers ------------------------------------------------------------------

// Radial "lit from the top left" fill: light highlight, the base colour, a darker rim.
std::string Shade(Doc& d, Rgb base);
// Vertical gradient from top to bottom colour, over each shape's own box.
std::string VGrad(Doc& d, Rgb top, Rgb bottom);
// Linear gradient along an arbitrary direction in the shape's box (x1,y1)-(x2,y2), 0..1.
std::string LGrad(Doc& d, Rgb a, Rgb b, double x1, double y1, double x2, double y2);
// Radial glow: colour at the centre fading to transparent at the rim.
std::string Glow(Doc& d, Rgb c, double opacity);

// Attribute text for a shape filled with `fill` and outlined in ink at the picture's outline width.
std::string Inked(const Doc& d, const std::string& fill);
// Same with a chosen outline width (for the thin inner details).
std::string InkedW(const std::string& fill, double sw);

// Shapes in the house style.
void Solid(Doc& d, const Path& p, Rgb base);                                    // shaded fill + ink outline
void SolidEO(Doc& d, const Path& p, Rgb base);                                  // same, even-odd fill (holes)
void Flat(Doc& d, const Path& p, Rgb c);                                        // flat fill + ink outline
void Fill(Doc& d, const Path& p, const std::string& fill, double opacity = 1);  // no outline
void Line(Doc& d, const Path& p, Rgb c, double width, double opacity = 1);      // round stroke only
// Inked line: an ink stroke with a coloured stroke inside it (ropes, stems, bands).
void InkLine(Doc& d, const Path& p, Rgb c, double width);
// Outline only, drawn over clipped inner parts so the rim stays crisp.
void Rim(Doc& d, const Path& p);
// A disc without outline.
void Dot(Doc& d, double x, double y, double r, Rgb c);
// A shaded disc with the ink outline, as Solid draws every inked shape; returns its path (for a rim
// drawn later, or a clip).
Path InkDot(Doc& d, double x, double y, double r, Rgb c);
// Opens a group clipped to the shape; close it with d.Close().
void OpenClip(Doc& d, const Path& p);
// The shared glossy highlight: a soft white lens, brightest at its top.
void Gloss(Doc& d, double cx, double cy, double rx, double ry, double rot_deg = 0, double opacity = 0.85);
// A small round sparkle dot.
void Spark(Doc& d, double cx, double cy, double r, double opacity = 0.9);
// A blur filter covering the whole picture; returns its id.
std::string Blur(Doc& d, double deviation);
// Gear with `teeth` teeth between radii ri and ro and a round hole of radius hole (0 for none).
Path Gear(double cx, double cy, int teeth, double ro, double ri, double hole, double a0 = 0);
// Snake pieces shared by the menu pictures: a body along a path and a head looking along `angle`.
void SnakeBody(Doc& d, const Path& p, double radius, Rgb c);
void SnakeHead(Doc& d, double cx, double cy, double r, double angle, Rgb c);

}  // namespace art
