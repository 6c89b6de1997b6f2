// SVG writer of the art generator.
//
// Index
//   [SECTION] Numbers and colours
//   [SECTION] Path builder
//   [SECTION] Shapes
//   [SECTION] Document
//   [SECTION] House style helpers
#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace art {

// [SECTION] Numbers and colours ------------------------------------------------------------------

std::string Num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // For ordinary finite values the three fixed decimals always include a point, which stops the
    // zero loop, so whole numbers keep their own zeros: 100.000 becomes "100." and then "100".
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0004 prints as "-0.000" and is trimmed to "-0", so the sign is
    // dropped here.
    if (s == "-0" || s.empty()) return std::string(1, '0');
    return s;
}

Rgb Hex(uint32_t rgb) {
    return {double((rgb >> 16) & 255), double((rgb >> 8) & 255), double(rgb & 255)};
}

// Blends each channel without rounding or clamping. A t outside 0..1 runs past the end colours,
// and Css pulls such channels back into range.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamping keeps each channel to two hex digits, so the text is exactly seven characters and fits
// buf with its terminator. Shade, LGrad and Glow use this text in their cache keys, so colours
// that round alike share a gradient.
std::string Css(Rgb c) {
    auto ch = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}

uint64_t Rng::Next() {
    // splitmix64: tiny, fast and identical on every platform.
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The largest
    // result is therefore just below 1, which Int relies on.
    return double(Next() >> 11) * (1.0 / 9007199254740992.0);
}
double Rng::Range(double lo, double hi) {
    return lo + (hi - lo) * Uniform();
}
int Rng::Int(int n) {
    // Truncation gives the index: with n = 6, a draw of 0.99 becomes 5.94 and then 5. n should be
    // positive.
    return int(Uniform() * n);
}

// [SECTION] Path builder -------------------------------------------------------------------------

static void Append(std::string& d, char cmd, std::initializer_list<double> v) {
    // The separator goes in only when text is already there, so several sub-paths can be chained
    // on one Path.
    if (!d.empty()) d += ' ';
    d += cmd;
    bool first = true;
    for (double x : v) {
        if (!first) d += ' ';
        d += Num(x);
        first = false;
    }
}

Path& Path::M(double x, double y) {
    Append(d_, 'M', {x, y});
    return *this;
}
Path& Path::L(double x, double y) {
    Append(d_, 'L', {x, y});
    return *this;
}
Path& Path::H(double x) {
    Append(d_, 'H', {x});
    return *this;
}
Path& Path::V(double y) {
    Append(d_, 'V', {y});
    return *this;
}
Path& Path::Q(double cx, double cy, double x, double y) {
    Append(d_, 'Q', {cx, cy, x, y});
    return *this;
}
Path& Path::C(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    Append(d_, 'C', {c1x, c1y, c2x, c2y, x, y});
    return *this;
}
Path& Path::A(double rx, double ry, double rot, bool large, bool sweep, double x, double y) {
    Append(d_, 'A', {rx, ry, rot, large ? 1.0 : 0.0, sweep ? 1.0 : 0.0, x, y});
    return *this;
}
Path& Path::Z() {
    // The space is unconditional because a close is expected to follow at least one drawing
    // command.
    d_ += " Z";
    return *this;
}
Path& Path::Raw(std::string_view s) {
    if (!d_.empty()) d_ += ' ';
    d_ += s;
    return *this;
}
Path& Path::Poly(const std::vector<double>& xy) {
    // The i + 1 bound ignores an unpaired last value. The first point becomes the move and the
    // others become lines.
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        if (i == 0)
            M(xy[0], xy[1]);
        else
            L(xy[i], xy[i + 1]);
    }
    return Z();
}
Path& Path::Circle(double cx, double cy, double r) {
    return Ellipse(cx, cy, r, r);
}
Path& Path::Ellipse(double cx, double cy, double rx, double ry) {
    // An SVG arc whose start and end coincide draws nothing, so the outline goes from the leftmost
    // point over the top to the rightmost and back underneath. Both arcs turn clockwise on screen,
    // which decides how this sub-path combines with others under a fill rule.
    M(cx - rx, cy);
    A(rx, ry, 0, false, true, cx + rx, cy);
    A(rx, ry, 0, false, true, cx - rx, cy);
    return Z();
}
Path& Path::RoundRect(double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so that opposite corners cannot overlap. A 40 x
    // 10 box with r = 20 gets r = 5 and becomes a pill.
    r = std::min({r, w / 2, h / 2});
    M(x + r, y);
    H(x + w - r);
    A(r, r, 0, false, true, x + w, y + r);
    V(y + h - r);
    A(r, r, 0, false, true, x + w - r, y + h);
    H(x + r);
    A(r, r, 0, false, true, x, y + h - r);
    V(y + r);
    A(r, r, 0, false, true, x + r, y);
    return Z();
}

// [SECTION] Shapes -------------------------------------------------------------------------------

Path Star(double cx, double cy, int n, double ro, double ri, double a0) {
    std::vector<double> xy;
    for (int i = 0; i < 2 * n; ++i) {
        // The 2n points are pi / n apart and alternate between tips and notches: n = 5 steps by 36
        // degrees, putting a tip every 72. Since y grows downward, angles increase clockwise on
        // screen and a0 = -pi/2 puts a tip at the top.
        double a = a0 + std::numbers::pi * i / n;
        double r = (i % 2 == 0) ? ro : ri;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    Path p;
    p.Poly(xy);
    return p;
}

// r is the distance to the corners, not to the sides. The corners run clockwise on screen from a0,
// so a hexagon with a0 = pi/6 stands on a corner.
Path Ngon(double cx, double cy, int n, double r, double a0) {
    std::vector<double> xy;
    for (int i = 0; i < n; ++i) {
        double a = a0 + 2 * std::numbers::pi * i / n;
        xy.push_back(cx + r * std::cos(a));
        xy.push_back(cy + r * std::sin(a));
    }
    Path p;
    p.Poly(xy);
    return p;
}

Path Heart(double cx, double cy, double w) {
    // Two lobes on top and a point at the bottom; the shape is about 0.9 w tall.
    double s = w / 2;
    // With w = 100 and cy = 0, top is -42 and bottom 48. The notch lies at -20 and the sides are
    // widest at y = -15. The upper control points sit above top because a curve does not reach its
    // controls; the lobes peak at about -41.
    double top = cy - 0.42 * w, bottom = cy + 0.48 * w;
    Path p;
    p.M(cx, top + 0.22 * w);
    p.C(cx - 0.1 * s, top - 0.05 * w, cx - s, top - 0.08 * w, cx - s, top + 0.27 * w);
    p.C(cx - s, top + 0.55 * w, cx - 0.35 * s, bottom - 0.15 * w, cx, bottom);
    p.C(cx + 0.35 * s, bottom - 0.15 * w, cx + s, top + 0.55 * w, cx + s, top + 0.27 * w);
    p.C(cx + s, top - 0.08 * w, cx + 0.1 * s, top - 0.05 * w, cx, top + 0.22 * w);
    return p.Z();
}

Path Drop(double cx, double cy, double r, double h) {
    // The sides touch the circle where the radius is perpendicular to them. For r = 10 and h = 20
    // the angle is 30 degrees, so the contacts lie 8.66 to each side and 5 above the centre. The
    // min keeps asin in its domain when h is less than r.
    double a = std::asin(std::min(1.0, r / h));  // tangent angle from the tip
    double tx = r * std::cos(a), ty = r * std::sin(a);
    Path p;
    p.M(cx, cy - h);
    // This control point lies on the line from the contact point to the tip, so the side comes out
    // straight. Changing only one of the 0.55 and 0.45 factors would bend it.
    p.Q(cx - tx * 0.55, cy - ty - (h - ty) * 0.45, cx - tx, cy - ty);
    // The arc runs from the left contact under the centre to the right one. That is 180 degrees
    // plus twice the angle a, hence the large-arc flag.
    p.A(r, r, 0, true, false, cx + tx, cy - ty);
    p.Q(cx + tx * 0.55, cy - ty - (h - ty) * 0.45, cx, cy - h);
    return p.Z();
}

Path Lens(double x0, double y0, double x1, double y1, double w) {
    double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // (nx, ny) is the chord's normal scaled to 1.35 w. A quadratic curve gets only halfway to its
    // control point, so each side peaks at 0.675 w: 6.75 for w = 10. The end points must differ,
    // because len is a divisor.
    double nx = -dy / len * w * 1.35, ny = dx / len * w * 1.35;
    Path p;
    p.M(x0, y0);
    p.Q(mx + nx, my + ny, x1, y1);
    p.Q(mx - nx, my - ny, x0, y0);
    return p.Z();
}

// [SECTION] Document -----------------------------------------------------------------------------

Doc::Doc(double w_, double h_, double vx_, double vy_) : w(w_), h(h_), vx(vx_), vy(vy_) {}

std::string Doc::NewId(std::string_view stem) {
    // All stems share one counter, so ids are unique within a document but repeat between
    // documents.
    return std::string(stem) + std::to_string(next_id_++);
}

void Doc::Add(const std::string& s) {
    // Elements are kept in call order, which is also paint order: later ones cover earlier ones.
    body_.append(size_t(depth_) * 2, ' ');
    body_ += s;
    body_ += '\n';
}

void Doc::Open(const std::string& attrs) {
    Add("<g " + attrs + ">");
    ++depth_;
}

void Doc::Close() {
    // Stepping back first lines the end tag up with its start tag. Each Close must match an Open,
    // as Text does not balance groups and Add converts depth_ to an unsigned size.
    --depth_;
    Add("</g>");
}

std::string Doc::Text() const {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(w) + "\" height=\"" +
                      Num(h) + "\" viewBox=\"" + Num(vx) + " " + Num(vy) + " " + Num(w) + " " + Num(h) +
                      "\">\n";
    if (!defs_.empty()) out += "<defs>\n" + defs_ + "</defs>\n";
    out += body_;
    out += "</svg>\n";
    return out;
}

// [SECTION] House style helpers ------------------------------------------------------------------

static std::string Cached(Doc& d, const std::string& key, const std::string& stem, const std::string& open,
                          const std::string& stops, const std::string& close) {
    // A hit returns the earlier gradient and ignores the other arguments, so the key has to cover
    // everything that changes the result.
    auto it = d.gradient_ids.find(key);
    if (it != d.gradient_ids.end()) return "url(#" + it->second + ")";
    std::string id = d.NewId(stem);
    d.gradient_ids[key] = id;
    // The callers' stops text begins with the ">" that ends the start tag, which leaves room to
    // put the id in as the last attribute.
    d.Def("<" + open + " id=\"" + id + "\"" + stops + close);
    return "url(#" + id + ")";
}

static std::string Stop(double offset, Rgb c, double opacity = 1) {
    std::string s = "<stop offset=\"" + Num(offset) + "\" stop-color=\"" + Css(c) + "\"";
    if (opacity < 1) s += " stop-opacity=\"" + Num(opacity) + "\"";
    return s + "/>";
}

std::string Shade(Doc& d, Rgb base) {
    std::string stops = ">";
    // A channel of 100 becomes about 185 in the highlight and 62 at the rim. Positions are
    // fractions of the shape's box, so one gradient serves shapes of any size.
    stops += Stop(0, Lighten(base, 0.55)) + Stop(0.45, base) + Stop(1, Darken(base, 0.38));
    return Cached(d, "shade" + Css(base), "s",
                  "radialGradient cx=\"0.4\" cy=\"0.36\" r=\"0.68\" fx=\"0.32\" fy=\"0.26\"", stops,
                  "</radialGradient>");
}

std::string VGrad(Doc& d, Rgb top, Rgb bottom) {
    return LGrad(d, top, bottom, 0, 0, 0, 1);
}

std::string LGrad(Doc& d, Rgb a, Rgb b, double x1, double y1, double x2, double y2) {
    std::string open = "linearGradient x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) +
                       "\" y2=\"" + Num(y2) + "\"";
    std::string stops = ">";
    stops += Stop(0, a) + Stop(1, b);
    // The opening text holds the direction, so the same two colours along another axis get their
    // own gradient.
    return Cached(d, open + Css(a) + Css(b), "l", open, stops, "</linearGradient>");
}

std::string Glow(Doc& d, Rgb c, double opacity) {
    std::string stops = ">";
    // An opacity of 0.8 falls to 0.36 halfway out and to 0 at the edge.
    stops += Stop(0, c, opacity) + Stop(0.5, c, opacity * 0.45) + Stop(1, c, 0);
    return Cached(d, "glow" + Css(c) + Num(opacity), "g", "radialGradient", stops, "</radialGradient>");
}

std::string InkedW(const std::string& fill, double sw) {
    return "fill=\"" + fill + "\" stroke=\"" + Css(kInk) + "\" stroke-width=\"" + Num(sw) +
           "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
}

std::string Inked(const Doc& d, const std::string& fill) {
    return InkedW(fill, d.sw);
}

void Solid(Doc& d, const Path& p, Rgb base) {
    d.Add("<path d=\"" + p.str() + "\" " + Inked(d, Shade(d, base)) + "/>");
}

void SolidEO(Doc& d, const Path& p, Rgb base) {
    d.Add("<path d=\"" + p.str() + "\" fill-rule=\"evenodd\" " + Inked(d, Shade(d, base)) + "/>");
}

void Flat(Doc& d, const Path& p, Rgb c) {
    d.Add("<path d=\"" + p.str() + "\" " + Inked(d, Css(c)) + "/>");
}

// The fill is written as given, so it can be a Css colour or the url(...) text returned by the
// gradient helpers.
void Fill(Doc& d, const Path& p, const std::string& fill, double opacity) {
    std::string s = "<path d=\"" + p.str() + "\" fill=\"" + fill + "\"";
    if (opacity < 1) s += " opacity=\"" + Num(opacity) + "\"";
    d.Add(s + "/>");
}

void Rim(Doc& d, const Path& p) {
    // The stroke straddles the path, so draw it after closing a clip on the same shape; inside the
    // clip its outer half would be cut away.
    d.Add("<path d=\"" + p.str() + "\" fill=\"none\" stroke=\"" + Css(kInk) + "\" stroke-width=\"" +
          Num(d.sw) + "\" stroke-linejoin=\"round\"/>");
}

void Dot(Doc& d, double x, double y, double r, Rgb c) {
    Path p;
    p.Circle(x, y, r);
    Fill(d, p, Css(c));
}

Path InkDot(Doc& d, double x, double y, double r, Rgb c) {
    Path p;
    p.Circle(x, y, r);
    Solid(d, p, c);
    return p;
}

void OpenClip(Doc& d, const Path& p) {
    std::string id = d.NewId("c");
    d.Def("<clipPath id=\"" + id + "\"><path d=\"" + p.str() + "\"/></clipPath>");
    d.Open("clip-path=\"url(#" + id + ")\"");
}

void Line(Doc& d, const Path& p, Rgb c, double width, double opacity) {
    std::string s = "<path d=\"" + p.str() + "\" fill=\"none\" stroke=\"" + Css(c) + "\" stroke-width=\"" +
                    Num(width) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    if (opacity < 1) s += " opacity=\"" + Num(opacity) + "\"";
    d.Add(s + "/>");
}

void InkLine(Doc& d, const Path& p, Rgb c, double width) {
    // The ink goes first and is wider by one outline on each side: width 6 with sw 2 gives a
    // 10-wide stroke, of which 2 stays visible along each edge.
    Line(d, p, kInk, width + 2 * d.sw);
    Line(d, p, c, width);
}

void Gloss(Doc& d, double cx, double cy, double rx, double ry, double rot_deg, double opacity) {
    // One white gradient per document is enough, because the strength and tilt of each highlight
    // are set on its ellipse.
    auto it = d.gradient_ids.find("gloss");
    std::string id;
    if (it == d.gradient_ids.end()) {
        id = d.NewId("gl");
        d.gradient_ids["gloss"] = id;
        d.Def("<linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">" +
              Stop(0, {255, 255, 255}, 0.95) + Stop(0.55, {255, 255, 255}, 0.35) +
              Stop(1, {255, 255, 255}, 0) + "</linearGradient>");
    } else {
        id = it->second;
    }
    std::string s = "<ellipse cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" rx=\"" + Num(rx) + "\" ry=\"" +
                    Num(ry) + "\" fill=\"url(#" + id + ")\"";
    if (opacity < 1) s += " opacity=\"" + Num(opacity) + "\"";
    if (rot_deg != 0) s += " transform=\"rotate(" + Num(rot_deg) + " " + Num(cx) + " " + Num(cy) + ")\"";
    d.Add(s + "/>");
}

void Spark(Doc& d, double cx, double cy, double r, double opacity) {
    std::string s =
        "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) + "\" fill=\"#ffffff\"";
    if (opacity < 1) s += " opacity=\"" + Num(opacity) + "\"";
    d.Add(s + "/>");
}

}  // namespace art

namespace art {

std::string Blur(Doc& d, double deviation) {
    std::string id = d.NewId("blur");
    // The region is the whole view box in picture units, since the default filter region reaches
    // only slightly beyond the shape and would cut off a wide blur. Unlike the gradient helpers,
    // this returns a bare id, and each call adds a new filter.
    d.Def("<filter id=\"" + id + "\" filterUnits=\"userSpaceOnUse\" x=\"" + Num(d.vx) + "\" y=\"" +
          Num(d.vy) + "\" width=\"" + Num(d.w) + "\" height=\"" + Num(d.h) +
          "\"><feGaussianBlur stdDeviation=\"" + Num(deviation) + "\"/></filter>");
    return id;
}

Path Gear(double cx, double cy, int teeth, double ro, double ri, double hole, double a0) {
    std::vector<double> xy;
    double span = 2 * std::numbers::pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        double a = a0 + i * span;
        // Each corner is a radius and an offset in tooth pitches. With 12 teeth the pitch is 30
        // degrees, so a tooth spans 9 degrees either side of its axis at the root and 4.8 at the
        // tip.
        const double corners[4][2] = {{ri, -0.30}, {ro, -0.16}, {ro, 0.16}, {ri, 0.30}};
        for (auto& c : corners) {
            xy.push_back(cx + c[0] * std::cos(a + c[1] * span));
            xy.push_back(cy + c[0] * std::sin(a + c[1] * span));
        }
    }
    Path p;
    p.Poly(xy);
    // The hole winds the same way as the teeth, so it shows only with an even-odd fill such as
    // SolidEO.
    if (hole > 0) p.Circle(cx, cy, hole);
    return p;
}

void SnakeBody(Doc& d, const Path& p, double radius, Rgb c) {
    // The path is the centre line. Radius 10 with sw 2 gives strokes of 24, 20 and 7, each painted
    // over the last.
    Line(d, p, kInk, 2 * radius + 2 * d.sw);
    Line(d, p, c, 2 * radius);
    Line(d, p, Lighten(c, 0.45), radius * 0.7, 0.7);
}

void SnakeHead(Doc& d, double cx, double cy, double r, double angle, Rgb c) {
    Path head;
    head.Circle(cx, cy, r);
    Solid(d, head, c);
    // (fx, fy) points where the head looks and (sx, sy) is that direction turned by 90 degrees, so
    // the eyes follow any angle.
    double fx = std::cos(angle), fy = std::sin(angle), sx = -fy, sy = fx;
    for (int side : {-1, 1}) {
        double ex = cx + fx * r * 0.38 + sx * side * r * 0.42, ey = cy + fy * r * 0.38 + sy * side * r * 0.42;
        Path eye;
        eye.Circle(ex, ey, r * 0.36);
        d.Add("<path d=\"" + eye.str() + "\" " + InkedW("#ffffff", d.sw * 0.7) + "/>");
        Path pupil;
        // For r = 10 the pupil moves 1.3 forward and has radius 1.9, reaching 3.2 from the eye's
        // centre and so staying within its radius of 3.6.
        pupil.Circle(ex + fx * r * 0.13, ey + fy * r * 0.13, r * 0.19);
        Fill(d, pupil, Css(kInk));
    }
}

}  // namespace art
