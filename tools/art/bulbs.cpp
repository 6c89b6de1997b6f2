// Antenna bulbs: 82 glossy emblems, each drawn in a 58 x 58 box. The game draws a bulb's box at
// (21, 21) of a 100 x 100 bitmap and hangs it from the antenna by the bitmap's point (20, 50), just left
// of the emblem's middle, so an emblem should read well whichever way it turns. On screen a bulb is
// only about 21 units across at the smallest snake size: every emblem is one bold shape with a few
// large details, outlined in ink and lit by the shared gloss.
//
// Index
//   [SECTION] Helpers
//   [SECTION] Gems and stars
//   [SECTION] Sky
//   [SECTION] Plants and flowers
//   [SECTION] Fruit and sweets
//   [SECTION] Creatures
//   [SECTION] Things
//   [SECTION] Table
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>

#include "pictures.h"

namespace art {
namespace {

// Builds the antenna emblems as SVG drawings. AddBulbs walks the kBulbs table in order, gives each
// entry a fresh Doc, sets its outline width d.sw, opens a shrinking group, runs the entry's
// drawing function and moves the result into the caller's list. The drawing functions share no
// changing state beyond the Doc they are handed. They add shapes back to front, so the order of
// calls is the stacking order: moving a line can hide a detail or bare a joint. Those that open a
// rotated or clipped group close it again before they return, since whatever follows would
// otherwise land inside it.
constexpr double kPi = std::numbers::pi;
constexpr double kC = 29;  // centre of the 58 x 58 box
// On screen a bulb is its natural size times 0.36 (at the smallest snake).
constexpr double kBulbScale = 0.36;

// [SECTION] Helpers ------------------------------------------------------------------------------

// Thin ink line for inner details.
void Detail(Doc& d, const Path& p, double factor = 0.55) {
    // The width is a share of d.sw and not a fixed number, so inner lines stay in proportion when
    // the outline width changes.
    Line(d, p, kInk, d.sw * factor);
}

// The caller must end the group with d.Close(). Whatever is added before that turns with it. In
// SVG, y points down, so a positive angle turns clockwise on screen.
void OpenRotated(Doc& d, double deg, double cx = kC, double cy = kC) {
    d.Open("transform=\"rotate(" + Num(deg) + " " + Num(cx) + " " + Num(cy) + ")\"");
}

// Polygon with its corners rounded off by radius r (r smaller than half of every side).
Path RoundPoly(const std::vector<double>& xy, double r) {
    // The list holds x, y pairs, so n is the number of corners. No two neighbouring corners may
    // coincide, as toward() divides by the distance between them.
    size_t n = xy.size() / 2;
    Path p;
    // The loop makes one pass more than there are corners. The extra pass comes back to corner 0
    // and draws the last straight edge to the starting point.
    for (size_t i = 0; i <= n; ++i) {
        size_t k = i % n, prev = (k + n - 1) % n, next = (k + 1) % n;
        double x = xy[2 * k], y = xy[2 * k + 1];
        // Gives the point at distance r from this corner along the edge to corner j. With corner
        // (3, 50), neighbour (55, 50) and r = 5 the length is 52 and the point is (8, 50).
        auto toward = [&](size_t j) {
            double dx = xy[2 * j] - x, dy = xy[2 * j + 1] - y, len = std::hypot(dx, dy);
            return std::pair{x + dx / len * r, y + dy / len * r};
        };
        // The point towards the previous corner is where the straight edge arrives, and the one
        // towards the next corner is where the curve leaves. The corner itself serves as the
        // curve's control point, so the outline bends without touching it.
        auto [ax, ay] = toward(prev);
        auto [bx, by] = toward(next);
        if (i == 0)
            p.M(ax, ay);
        else
            p.L(ax, ay);
        // Skipped on the extra pass, because corner 0 was already curved on the first one.
        if (i < n) p.Q(x, y, bx, by);
    }
    return p.Z();
}

// A closed outline symmetric about the box's middle line: from (kC, y) along `half`, cubic
// segments given as two control points and an end point (the last end on the middle line), then
// back to the start along the mirror image of `half`.
Path Symmetric(double y, std::initializer_list<std::array<double, 6>> half) {
    Path p;
    p.M(kC, y);
    for (const auto& c : half) p.C(c[0], c[1], c[2], c[3], c[4], c[5]);
    // To run a cubic backwards its two control points swap places and its end becomes the point
    // where it began. Mirroring then turns every x into 58 - x, so the segments must be taken last
    // to first.
    for (auto it = std::rbegin(half); it != std::rend(half); ++it) {
        const auto& c = *it;
        // A segment stores no start point, so it is read from the end of the segment before it, or
        // from (kC, y) for the first one. In the skin of Avocado the second segment {50, 40, 46,
        // 55, kC, 55} starts at (45, 26), so its mirror image is C(12, 55, 8, 40, 13, 26).
        const double x0 = it + 1 == std::rend(half) ? kC : (*(it + 1))[4];
        const double y0 = it + 1 == std::rend(half) ? y : (*(it + 1))[5];
        p.C(2 * kC - c[2], c[3], 2 * kC - c[0], c[1], 2 * kC - x0, y0);
    }
    return p.Z();
}

// The tilt is fixed at -35, so highlights made through here lean alike. Emblems that need another
// tilt call Gloss themselves, as EmeraldCut does with 0.
void StdGloss(Doc& d, double cx = 19, double cy = 17, double rx = 10, double ry = 6) {
    Gloss(d, cx, cy, rx, ry, -35);
}

// Crescent: the disc (cx, cy, R) minus the disc (ox, oy, r).
Path Crescent(double cx, double cy, double R, double ox, double oy, double r) {
    // The two centres must differ, since the direction between them is divided by their distance.
    // (ux, uy) points from the first centre to the second and (nx, ny) stands at right angles to
    // it.
    double dx = ox - cx, dy = oy - cy, dist = std::hypot(dx, dy);
    double ux = dx / dist, uy = dy / dist, nx = -uy, ny = ux;
    // a is the distance from the first centre to the chord through both crossing points, and h is
    // half that chord. For Moon the centres are 13.6 apart, which gives a = 15.07 and h = 19.95.
    // The clamp at 0 keeps the root real when the circles do not cross; both points then coincide.
    double a = (R * R - r * r + dist * dist) / (2 * dist), h = std::sqrt(std::max(0.0, R * R - a * a));
    double p1x = cx + a * ux + h * nx, p1y = cy + a * uy + h * ny;
    double p2x = cx + a * ux - h * nx, p2y = cy + a * uy - h * ny;
    // Half the angle of the cutting disc's edge that lies inside the first disc, measured from the
    // direction back to the first centre. Above a right angle that edge is more than half a circle
    // and needs the large-arc flag. For Moon dist - a is -1.47, so beta is about 94 degrees and
    // the flag is set.
    double beta = std::atan2(h, dist - a);
    Path p;
    p.M(p1x, p1y);
    // The outer edge is drawn as the large arc, which fits while a is positive, that is, while the
    // chord lies on the cutting disc's side of the first centre. The second arc sweeps the
    // opposite way, so it returns along the hollow side.
    p.A(R, R, 0, true, true, p2x, p2y);
    p.A(r, r, 0, beta > kPi / 2, false, p1x, p1y);
    return p.Z();
}

// Faceted cut: outer polygon, a smaller table polygon, and quads between them shaded alternately.
void Faceted(Doc& d, int n, double r_out, double r_in, double a0, Rgb c, double cx = kC, double cy = kC,
             double sy = 1) {
    // Corner i of a ring of radius r, squashed vertically by sy. i may equal n: the angle is then
    // a full turn further on and gives corner 0 again, which the last facet relies on.
    auto P = [&](double r, int i) {
        double a = a0 + 2 * kPi * i / n;
        return std::pair{cx + r * std::cos(a), cy + sy * r * std::sin(a)};
    };
    const auto ring = [&](double r) {
        std::vector<double> xy;
        for (int i = 0; i < n; ++i) {
            auto [x, y] = P(r, i);
            xy.push_back(x);
            xy.push_back(y);
        }
        return xy;
    };
    Path rim;
    rim.Poly(ring(r_out));
    // The whole gem is laid down first and the facets are painted over it. They cover the inside
    // of the outline, which is why the rim is drawn again at the end.
    Solid(d, rim, c);
    for (int i = 0; i < n; ++i) {
        auto [ax, ay] = P(r_out, i);
        auto [bx, by] = P(r_out, i + 1);
        auto [cx2, cy2] = P(r_in, i + 1);
        auto [dx, dy] = P(r_in, i);
        Path q;
        // The corners go along the outer edge and back along the inner one. In any other order the
        // quad would cross itself.
        q.Poly({ax, ay, bx, by, cx2, cy2, dx, dy});
        double a = a0 + 2 * kPi * (i + 0.5) / n;
        double light = -std::cos(a + kPi / 4);  // brighter toward the top left
        // light runs from -1 to 1, so a facet is lightened by at most 0.45 or darkened by at most
        // 0.35. The minus sign turns a negative light into a positive amount for Darken.
        Rgb shade = light > 0 ? Lighten(c, 0.45 * light) : Darken(c, -0.35 * light);
        Fill(d, q, Css(shade));
        Path edge;
        edge.M(ax, ay).L(dx, dy);
        Detail(d, edge, 0.35);
    }
    Path table;
    table.Poly(ring(r_in));
    // The table goes over the inner ends of the facet edges, so these meet its outline cleanly.
    d.Add("<path d=\"" + table.str() + "\" " + InkedW(Shade(d, Lighten(c, 0.2)), d.sw * 0.35) + "/>");
    Rim(d, rim);
}

// [SECTION] Gems and stars -----------------------------------------------------------------------

void RoundGem(Doc& d, Rgb c) {
    // Starting half a step round, at 22.5 degrees, puts flat sides at the top, bottom, left and
    // right. The corners reach 26 from the middle, which leaves room for the outline inside the
    // box.
    Faceted(d, 8, 26, 13, kPi / 8, c);
    StdGloss(d, 22, 20, 7, 4);
    Spark(d, 38, 16, 2.2);
}

void HexGem(Doc& d, Rgb c) {
    // With six sides a start at 30 degrees puts corners at the very top and bottom, (29, 3) and
    // (29, 55), and leaves the left and right sides upright.
    Faceted(d, 6, 26, 14, kPi / 6, c);
    StdGloss(d, 22, 20, 7, 4);
    Spark(d, 40, 20, 2);
}

void EmeraldCut(Doc& d, Rgb c) {
    Path outer;
    outer.Poly({20, 4, 38, 4, 47, 13, 47, 45, 38, 54, 20, 54, 11, 45, 11, 13});
    Solid(d, outer, c);
    Path mid;
    mid.Poly({23, 12, 35, 12, 39, 16, 39, 42, 35, 46, 23, 46, 19, 42, 19, 16});
    d.Add("<path d=\"" + mid.str() + "\" " + InkedW(Shade(d, Lighten(c, 0.25)), d.sw * 0.4) + "/>");
    Path lines;
    // Eight short lines, one from each outer corner to its partner on the inner polygon. The
    // coordinates are copied from the two polygons above, so a changed corner has to be changed
    // here as well.
    lines.M(20, 4).L(23, 12).M(38, 4).L(35, 12).M(47, 13).L(39, 16).M(47, 45).L(39, 42);
    lines.M(38, 54).L(35, 46).M(20, 54).L(23, 46).M(11, 45).L(19, 42).M(11, 13).L(19, 16);
    Detail(d, lines, 0.4);
    Rim(d, outer);
    Gloss(d, 27, 20, 6, 9, 0);
}

// The crown and the two side facets are painted over the solid shape in lighter and darker tones.
// The middle facet between x 20 and 38 gets no fill of its own and shows the base. The lines come
// after the fills so they cover the seams between tones.
void Diamond(Doc& d, Rgb c) {
    Path outer;
    outer.Poly({16, 9, 42, 9, 54, 23, 29, 53, 4, 23});
    Solid(d, outer, c);
    Path crown;
    crown.Poly({16, 9, 42, 9, 54, 23, 4, 23});
    Fill(d, crown, Css(Lighten(c, 0.35)));
    Path left;
    left.Poly({4, 23, 20, 23, 29, 53});
    Fill(d, left, Css(Lighten(c, 0.15)));
    Path right;
    right.Poly({38, 23, 54, 23, 29, 53});
    Fill(d, right, Css(Darken(c, 0.25)));
    Path lines;
    lines.M(4, 23).L(54, 23).M(16, 9).L(20, 23).L(29, 9).L(38, 23).L(42, 9).M(20, 23).L(29, 53).L(38, 23);
    Detail(d, lines, 0.4);
    Rim(d, outer);
    Gloss(d, 21, 14, 6, 3, -10);
    Spark(d, 44, 14, 2);
}

// The unqualified Drop finds the shape helper from pictures.h because this function stands above
// the local Drop emblem. Placed below it, the call would see the emblem function instead and fail
// to compile.
void PearGem(Doc& d, Rgb c) {
    Path drop = Drop(kC, 36, 17, 33);
    Solid(d, drop, c);
    Path lines;
    lines.M(kC, 3).L(22, 36).L(kC, 53).L(36, 36).Z().M(12, 36).L(22, 36).M(36, 36).L(46, 36);
    Detail(d, lines, 0.4);
    Path left;
    left.Poly({kC, 3, 22, 36, kC, 53});
    Fill(d, left, Css(Lighten(c, 0.35)), 0.6);
    Rim(d, drop);
    Gloss(d, 22, 28, 4, 8, 20);
}

void Trillion(Doc& d, Rgb c) {
    // Rounding by 5 replaces the sharp corner (55, 50) with a curve between (50, 50) and about
    // (52.5, 45.7). The three spokes below therefore aim at points one unit or so inside the sharp
    // corners.
    Path tri = RoundPoly({kC, 4, 55, 50, 3, 50}, 5);
    Solid(d, tri, c);
    Path inner;
    inner.Poly({kC, 20, 42, 42, 16, 42});
    d.Add("<path d=\"" + inner.str() + "\" " + InkedW(Shade(d, Lighten(c, 0.3)), d.sw * 0.4) + "/>");
    Path lines;
    lines.M(kC, 5).L(kC, 20).M(54, 49).L(42, 42).M(4, 49).L(16, 42);
    Detail(d, lines, 0.4);
    Gloss(d, 24, 26, 4, 8, 30);
}

// The light left half is a simple block that overruns the heart, so it is clipped to it. The
// outline follows once the clip is closed. Like Drop in PearGem, the unqualified Heart works
// because the local Heart emblem is declared further down.
void FacetHeart(Doc& d, Rgb c) {
    Path h = Heart(kC, 30, 50);
    Solid(d, h, c);
    OpenClip(d, h);
    Path left;
    left.Poly({0, 0, kC, 19, kC, 56, 0, 56});
    Fill(d, left, Css(Lighten(c, 0.3)), 0.55);
    d.Close();
    Path lines;
    lines.M(kC, 19).L(kC, 54).M(8, 15).L(kC, 32).L(50, 15).M(4, 26).L(kC, 32).L(54, 26);
    Detail(d, lines, 0.4);
    Rim(d, h);
    StdGloss(d, 17, 16, 8, 4);
}

void StarEmblem(Doc& d, Rgb c) {
    // The first point faces straight up at -90 degrees. The centre is at 31 and not 29 because a
    // five-pointed star reaches 27 up but only 27 x cos 36 = 21.8 down: it spans y 4 to 52.8,
    // close to the middle of the box.
    Path s = Star(kC, 31, 5, 27, 12, -kPi / 2);
    Solid(d, s, c);
    Path in = Star(kC, 31, 5, 14, 6.5, -kPi / 2);
    Fill(d, in, Css(Lighten(c, 0.4)), 0.8);
    StdGloss(d, 22, 22, 7, 4);
}

void Coin(Doc& d, Rgb c) {
    InkDot(d, kC, kC, 26, Darken(c, 0.1));
    Path face;
    face.Circle(kC, kC, 19);
    d.Add("<path d=\"" + face.str() + "\" " + InkedW(Shade(d, Lighten(c, 0.15)), d.sw * 0.5) + "/>");
    Path s = Star(kC, 30, 5, 12, 5.5, -kPi / 2);
    d.Add("<path d=\"" + s.str() + "\" " + InkedW(Css(Darken(c, 0.25)), d.sw * 0.4) + "/>");
    StdGloss(d, 18, 15, 9, 5);
}

void Pearl(Doc& d) {
    Path clam;
    clam.M(4, 38).Q(kC, 60, 54, 38).Q(44, 48, kC, 48).Q(14, 48, 4, 38).Z();
    Path shell;
    shell.M(3, 37).C(6, 58, 52, 58, 55, 37).Z();
    Solid(d, shell, Hex(0xFF9CC2));
    Path ribs;
    // The five ribs end at the inner sixths of the shell's width of 52, from x = 11.7 to 46.3. The
    // missing first and last steps would fall on the shell's own edge.
    for (int i = 1; i < 6; ++i) {
        double x = 3 + 52.0 * i / 6;
        ribs.M(kC, 52).L(x, 40);
    }
    Detail(d, ribs, 0.35);
    Path pearl;
    // Drawn after the shell so that it lies in it. It reaches down to y = 44 and covers the upper
    // end of the middle rib.
    pearl.Circle(kC, 26, 18);
    d.Add("<path d=\"" + pearl.str() + "\" " + Inked(d, Shade(d, Hex(0xF4EEF8))) + "/>");
    Path sheen;
    // The sheen's centre is 6.4 away from the pearl's. With its radius of 11 it ends 17.4 out,
    // inside the pearl's 18, so it needs no clip.
    sheen.Circle(33, 31, 11);
    Fill(d, sheen, Glow(d, Hex(0xB8D8FF), 0.5));
    Gloss(d, 22, 18, 8, 5, -35, 1);
}

void DiscoBall(Doc& d) {
    Path string;
    string.M(kC, 3).L(kC, 7);
    Line(d, string, kInk, 2.2);
    Path ball = InkDot(d, kC, 31, 24, Hex(0xB8C4D8));
    OpenClip(d, ball);
    // A fixed seed gives the same sparkle pattern on each run. The colour draw happens just for
    // tiles that are kept, so changing the chance or the loop bounds also reshuffles the tiles
    // that follow.
    Rng rng(75);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 9; ++col) {
            if (!rng.Chance(0.35)) continue;
            // Tiles are 5 wide on a step of 6, which leaves a gap of 1 between them. Odd rows
            // shift by half a step: row 1 begins at x = 8 and row 0 at x = 5.
            double y = 7 + row * 6, x = 5 + col * 6 + (row % 2) * 3;
            Path tile;
            tile.Poly({x, y, x + 5, y, x + 5, y + 5, x, y + 5});
            Fill(d, tile, rng.Chance(0.5) ? "#ffffff" : "#e7a8ff", 0.75);
        }
    }
    Path grid;
    for (int i = 1; i < 8; ++i) grid.M(0, 7 + i * 6).L(58, 7 + i * 6);
    // The upright lines bulge outwards more the further they are from the middle, which makes the
    // disc look round. For i = 2 the line is 15 from the middle at its ends and 18 halfway down.
    for (int i = -3; i <= 3; ++i) grid.M(kC + i * 7.5, 7).Q(kC + i * 10.5, 31, kC + i * 7.5, 55);
    Detail(d, grid, 0.3);
    // The clip ends before the outline is drawn. Inside it, the half of the outline that lies
    // beyond the ball's edge would be cut away.
    d.Close();
    Rim(d, ball);
    StdGloss(d, 20, 20, 8, 5);
    Spark(d, 40, 20, 2.4);
}

// [SECTION] Sky ----------------------------------------------------------------------------------

void Sun(Doc& d) {
    // The valleys between the rays lie 18 from the middle and the face has radius 16, so a narrow
    // band of the ray colour stays visible around it.
    Path rays = Star(kC, kC, 12, 27, 18, -kPi / 2);
    Solid(d, rays, Hex(0xFF9F1C));
    InkDot(d, kC, kC, 16, Hex(0xFFE23D));
    Path smile;
    smile.M(22, 32).Q(kC, 38, 36, 32);
    // A quadratic curve goes only halfway to its control point: the smile drops from y = 32 to 35,
    // not to 38.
    Line(d, smile, kInk, 2.2);
    Dot(d, 23.5, 25, 2.2, kInk);
    Dot(d, 34.5, 25, 2.2, kInk);
    StdGloss(d, 23, 19, 6, 3);
}

void Moon(Doc& d, Rgb c) {
    // The cutting disc is offset up and to the right, so the moon opens that way. The star is
    // added afterwards because it overlaps the lower horn.
    Path m = Crescent(27, 30, 25, 38, 22, 20);
    Solid(d, m, c);
    Path s = Star(44, 40, 5, 8, 3.5, -kPi / 2);
    d.Add("<path d=\"" + s.str() + "\" " + InkedW(Css(Lighten(c, 0.5)), d.sw * 0.6) + "/>");
    Gloss(d, 13, 24, 4, 8, 15);
}

// The ring is drawn as two half ellipses with the ball between them, so it passes behind the
// planet above and in front of it below. Both arcs sweep clockwise: left to right goes over the
// top, right to left comes back underneath. The two groups must turn by the same angle, or the
// halves no longer meet at the sides.
void Planet(Doc& d, Rgb body, Rgb ring) {
    OpenRotated(d, -22);
    Path back;
    back.M(5, kC).A(24, 7.5, 0, false, true, 53, kC);
    InkLine(d, back, ring, 4.5);
    d.Close();
    Path ball = InkDot(d, kC, kC, 17, body);
    OpenClip(d, ball);
    Path band;
    band.M(8, 24).Q(kC, 30, 50, 22);
    Line(d, band, Darken(body, 0.25), 4, 0.6);
    d.Close();
    OpenRotated(d, -22);
    Path front;
    front.M(53, kC).A(24, 7.5, 0, false, true, 5, kC);
    InkLine(d, front, ring, 4.5);
    d.Close();
    Gloss(d, 22, 20, 6, 4, -35);
}

void Globe(Doc& d) {
    Path ball = InkDot(d, kC, kC, 25, Hex(0x2F7BFF));
    OpenClip(d, ball);
    // Both land masses are closed parts of one path, so a single element gives them their fill and
    // thin outline. The clip trims what reaches past the ball.
    Path land;
    land.M(10, 14)
        .C(18, 8, 28, 12, 26, 20)
        .C(24, 27, 30, 30, 26, 37)
        .C(22, 44, 14, 40, 12, 32)
        .C(10, 26, 4, 22, 10, 14)
        .Z();
    land.M(36, 8)
        .C(44, 8, 54, 16, 52, 26)
        .C(46, 24, 42, 30, 44, 38)
        .C(46, 46, 38, 52, 34, 46)
        .C(30, 40, 38, 34, 34, 26)
        .C(32, 18, 30, 12, 36, 8)
        .Z();
    d.Add("<path d=\"" + land.str() + "\" " + InkedW(Shade(d, Hex(0x46D66A)), d.sw * 0.45) + "/>");
    d.Close();
    Rim(d, ball);
    StdGloss(d, 19, 16, 9, 5);
}

void Galaxy(Doc& d, Rgb c) {
    Path halo;
    halo.Circle(kC, kC, 27);
    Fill(d, halo, Glow(d, c, 0.8));
    for (int arm = 0; arm < 2; ++arm) {
        Path p;
        for (int i = 0; i <= 24; ++i) {
            // Each arm winds 1.82 x pi, about 328 degrees, while its radius grows from 4 to 26.
            // The second arm starts half a turn later. The vertical factor 0.8 tilts the disc, so
            // the arms reach 20.8 at most above or below the middle.
            double t = i / 24.0, a = arm * kPi + t * 2.6 * kPi / 2 * 1.4, r = 4 + 22 * t;
            double x = kC + r * std::cos(a), y = kC + r * std::sin(a) * 0.8;
            if (i == 0)
                p.M(x, y);
            else
                p.L(x, y);
        }
        // Three strokes of falling width on the same path make an outlined, lit band: 9 under 6
        // leaves 1.5 of ink on either side.
        Line(d, p, kInk, 9);
        Line(d, p, c, 6);
        Line(d, p, Lighten(c, 0.6), 2.4);
    }
    Path core;
    core.Circle(kC, kC, 8);
    d.Add("<path d=\"" + core.str() + "\" " + Inked(d, Shade(d, Hex(0xFFF4C8))) + "/>");
    Spark(d, 10, 12, 1.8);
    Spark(d, 48, 46, 1.6);
    Spark(d, 46, 10, 1.3);
}

void SunCloud(Doc& d) {
    // The sun comes first, so that the cloud hides its lower part.
    Path rays = Star(36, 20, 10, 19, 13, 0);
    Solid(d, rays, Hex(0xFF9F1C));
    InkDot(d, 36, 20, 11, Hex(0xFFE23D));
    Path c;
    c.M(10, 50)
        .C(2, 50, 2, 39, 10, 38)
        .C(10, 29, 22, 27, 26, 34)
        .C(29, 27, 41, 28, 40, 37)
        .C(47, 37, 49, 50, 41, 50)
        .Z();
    Solid(d, c, Hex(0xF2F7FF));
    Gloss(d, 18, 36, 7, 3, -10);
}

void Rainbow(Doc& d) {
    const uint32_t bands[5] = {0xFF3B3B, 0xFF9F1C, 0xFFE23D, 0x46D66A, 0x3F8CFF};
    const double band = 4, r_out = 22, cy = 42;
    // The bands are centred at radii 22, 18, 14, 10 and 6, so r_mid = 14 is the middle one. One
    // ink stroke there, 20 wide plus d.sw on both sides, lies under all five and shows just at the
    // outer and inner edge.
    double r_mid = r_out - 2 * band;
    Path outline;
    outline.M(kC - r_mid, cy).A(r_mid, r_mid, 0, false, true, kC + r_mid, cy);
    Line(d, outline, kInk, 5 * band + 2 * d.sw);
    for (int i = 0; i < 5; ++i) {
        double r = r_out - i * band;
        Path arc;
        arc.M(kC - r, cy).A(r, r, 0, false, true, kC + r, cy);
        // The extra 0.3 makes neighbouring bands overlap slightly, so no ink shows through the
        // seams.
        d.Add("<path d=\"" + arc.str() + "\" fill=\"none\" stroke=\"" + Css(Hex(bands[i])) +
              "\" stroke-width=\"" + Num(band + 0.3) + "\"/>");
    }
    // The bands end bluntly at y = 42. The two clouds cover those ends, so they must come after
    // the arcs.
    for (double x : {14.0, 44.0}) {
        Path puff;
        puff.M(x - 8, 51)
            .C(x - 12, 51, x - 12, 43, x - 6, 43)
            .C(x - 5, 37, x + 3, 36, x + 5, 41)
            .C(x + 10, 40, x + 11, 51, x + 6, 51)
            .Z();
        Solid(d, puff, Hex(0xFFFFFF));
    }
    Gloss(d, 14, 24, 6, 3, -50);
}

void Bolt(Doc& d, Rgb c) {
    Path p;
    p.Poly({35, 2, 8, 32, 25, 32, 18, 56, 50, 22, 32, 22, 42, 2});
    Solid(d, p, c);
    Gloss(d, 30, 14, 3, 8, 35);
}

void Drop(Doc& d, Rgb c) {
    // The art:: prefix is needed because this function's own name hides the shape helper of the
    // same name.
    Path p = art::Drop(kC, 36, 18, 33);
    Solid(d, p, c);
    Gloss(d, 21, 35, 4, 8, 15);
    Spark(d, 34, 44, 2.2, 0.7);
}

void Snowflake(Doc& d, Rgb c) {
    Path arms;
    for (int i = 0; i < 6; ++i) {
        // (ux, uy) runs along the arm and (vx, vy) across it. The first arm points straight down
        // and the others follow at 60-degree steps, so there are arms pointing straight up and
        // down.
        double a = kPi / 2 + i * kPi / 3, ux = std::cos(a), uy = std::sin(a), vx = -uy, vy = ux;
        arms.M(kC, kC).L(kC + ux * 21, kC + uy * 21);
        double bx = kC + ux * 13, by = kC + uy * 13;
        // The side twigs form a V whose point is 13 along the arm and whose ends are 19 along and
        // 7 to either side.
        arms.M(bx + vx * 7 + ux * 6, by + vy * 7 + uy * 6)
            .L(bx, by)
            .L(bx - vx * 7 + ux * 6, by - vy * 7 + uy * 6);
    }
    // The six arms are one path, so the ink goes down completely before the colour. Drawn arm by
    // arm, the ink of a later arm would cut across an earlier one near the middle.
    Line(d, arms, kInk, 5.5 + 2 * d.sw * 0.8);
    Line(d, arms, c, 5.5);
    Line(d, arms, Lighten(c, 0.7), 1.8, 0.8);
    // The hub covers the point where the arms cross.
    Path hub = Ngon(kC, kC, 6, 7, kPi / 6);
    d.Add("<path d=\"" + hub.str() + "\" " + InkedW(Shade(d, Lighten(c, 0.3)), d.sw * 0.6) + "/>");
}

// [SECTION] Plants and flowers -------------------------------------------------------------------

void Clover(Doc& d) {
    Path stem;
    stem.M(kC, kC).Q(37, 42, 44, 50);
    InkLine(d, stem, Hex(0x1E9E3A), 3.5);
    for (int i = 0; i < 4; ++i) {
        // The leaf is drawn above the middle and turned by 45, 135, 225 and 315 degrees, so the
        // four leaves lie on the diagonals. The stem was drawn before them and vanishes beneath.
        OpenRotated(d, 45 + 90 * i);
        Path leaf = Heart(kC, 16.5, 24);
        Solid(d, leaf, Hex(0x35D04A));
        d.Close();
    }
    Path vein;
    vein.M(kC - 6, kC - 6).L(kC + 6, kC + 6).M(kC + 6, kC - 6).L(kC - 6, kC + 6);
    Line(d, vein, Hex(0x1E9E3A), 1.6, 0.8);
    StdGloss(d, 15, 15, 6, 3);
}

void Flower(Doc& d, Rgb petal, Rgb heart, int n, double len, double wid) {
    for (int i = 0; i < n; ++i) {
        OpenRotated(d, 360.0 * i / n);
        Path p;
        // The petal's centre is len above the middle and its half height is 0.95 x len, so it
        // stops just short of the middle and reaches 1.95 x len outwards. With len = 12 the tip is
        // 23.4 from the centre. The disc drawn later hides the inner ends, where petals overlap.
        p.Ellipse(kC, kC - len, wid, len * 0.95);
        Solid(d, p, petal);
        d.Close();
    }
    InkDot(d, kC, kC, n > 6 ? 9 : 8.5, heart);
    Gloss(d, 26, 25, 4, 2.5, -35);
}

void Sakura(Doc& d) {
    for (int i = 0; i < 5; ++i) {
        OpenRotated(d, 72.0 * i);
        Path p;
        // The petal starts and ends in the middle of the box. Its outer edge has two tips at y = 3
        // and a notch at y = 7 between them.
        p.M(kC, kC).C(18, 22, 17, 6, 25, 3).L(kC, 7).L(33, 3).C(41, 6, 40, 22, kC, kC).Z();
        Solid(d, p, Hex(0xFF8DC7));
        d.Close();
    }
    InkDot(d, kC, kC, 6, Hex(0xFFE14D));
    for (int i = 0; i < 5; ++i) {
        // The offset of 36 degrees is half the petal step, so the dots fall between the petals.
        double a = -kPi / 2 + kPi / 5 + i * 2 * kPi / 5;
        Dot(d, kC + 10 * std::cos(a), kC + 10 * std::sin(a), 1.6, Hex(0xC2185B));
    }
}

void Rose(Doc& d) {
    for (int s : {-1, 1}) {
        Path leaf = Lens(kC, 44, kC + s * 24, 52, 5);
        Solid(d, leaf, Hex(0x3FBF5A));
    }
    InkDot(d, kC, 26, 21, Hex(0xFF4F8B));
    Path swirl;
    // One unbroken curve that starts in the middle of the bloom and winds outwards, each piece
    // picking up where the last one ended.
    swirl.M(kC, 26)
        .C(33, 24, 33, 20, kC, 19)
        .C(22, 19, 21, 28, 26, 32)
        .C(32, 36, 40, 32, 40, 24)
        .C(40, 14, 30, 9, 22, 12)
        .C(12, 16, 11, 30, 16, 37);
    Line(d, swirl, Darken(Hex(0xFF4F8B), 0.45), 2.4);
    StdGloss(d, 20, 15, 7, 3.5);
}

void Lotus(Doc& d, Rgb c) {
    const double angles[5] = {-50, -26, 0, 26, 50};
    // The outer petals are drawn first and the upright one last, so each petal overlaps its outer
    // neighbour.
    for (int i : {0, 4, 1, 3, 2}) {
        OpenRotated(d, angles[i], kC, 50);
        // Petals shorten as they lean out: the tip sits at y = 8 for the upright one, 14.2 at 26
        // degrees and 20 at 50 degrees, before the turn about the common base (29, 50).
        Path petal = Lens(kC, 50, kC, 8 + std::fabs(angles[i]) * 0.24, 9);
        Solid(d, petal, i == 2 ? Lighten(c, 0.2) : c);
        d.Close();
    }
    Path water;
    water.M(6, 52).Q(kC, 46, 52, 52);
    // The green line is drawn over the point where the petals meet.
    InkLine(d, water, Hex(0x3FBF5A), 3.5);
    Gloss(d, 26, 24, 3, 7, 0);
}

void Leaf(Doc& d, Rgb c) {
    Path leaf = Lens(6, 52, 52, 6, 17);
    Solid(d, leaf, c);
    Path veins;
    veins.M(6, 52).L(44, 14);
    for (int i = 1; i <= 3; ++i) {
        // The point moves along the leaf's axis from (6, 52) to (52, 6), at t = 0.32, 0.54 and
        // 0.76. The two side veins, (-2, -11) and (11, 2), are mirror images of each other in that
        // axis, so both halves of the leaf match.
        double t = 0.22 * i + 0.1, x = 6 + 46 * t, y = 52 - 46 * t;
        veins.M(x, y).L(x - 2, y - 11).M(x, y).L(x + 11, y + 2);
    }
    Line(d, veins, Darken(c, 0.4), 1.8);
    Gloss(d, 20, 24, 3, 8, 45);
}

void PineTree(Doc& d) {
    Path trunk;
    trunk.RoundRect(24.5, 44, 9, 11, 1.5);
    Solid(d, trunk, Hex(0x9A5B2E));
    // The tiers are drawn from the bottom up so that each one overlaps the tier below. Their tops
    // are at y = 28, 17 and 6 and each is 17 high on a step of 11, which gives an overlap of 6.
    for (int i = 2; i >= 0; --i) {
        double top = 6 + i * 11, half = 12 + i * 6;
        Path tier;
        tier.Poly({kC, top, kC + half, top + 17, kC - half, top + 17});
        Solid(d, tier, Hex(0x2FAF55));
    }
    Path star = Star(kC, 7, 5, 6, 2.6, -kPi / 2);
    d.Add("<path d=\"" + star.str() + "\" " + InkedW(Css(Hex(0xFFE14D)), d.sw * 0.6) + "/>");
    Dot(d, 22, 36, 2.2, Hex(0xFF4F6E));
    Dot(d, 36, 26, 2.2, Hex(0x4FC3FF));
    Dot(d, 38, 44, 2.2, Hex(0xFFE14D));
}

void Cactus(Doc& d) {
    Path pot;
    pot.Poly({14, 44, 44, 44, 40, 56, 18, 56});
    Solid(d, pot, Hex(0xE0733A));
    Path arms;
    // Both arms start on the trunk's middle line, run outwards and turn up. The body is drawn
    // later and hides their inner ends; it also overlaps the rim of the pot by 2.
    arms.M(kC, 30).H(14).V(18).M(kC, 26).H(44).V(14);
    Line(d, arms, kInk, 9 + 2 * d.sw);
    Line(d, arms, Hex(0x2FAF55), 9);
    Path body;
    body.RoundRect(22, 5, 14, 41, 7);
    Solid(d, body, Hex(0x3CC46A));
    Path ribs;
    ribs.M(kC, 10).V(42);
    Line(d, ribs, Darken(Hex(0x3CC46A), 0.35), 1.6);
    Path flower = Star(kC, 6, 5, 5, 2.5, -kPi / 2);
    d.Add("<path d=\"" + flower.str() + "\" " + InkedW(Css(Hex(0xFF5FA8)), d.sw * 0.5) + "/>");
}

void Mushroom(Doc& d) {
    Path stalk;
    stalk.M(20, 32).L(38, 32).Q(40, 52, 34, 54).L(24, 54).Q(18, 52, 20, 32).Z();
    Solid(d, stalk, Hex(0xF6E7D0));
    Path cap;
    // The cap is drawn over the stalk: its lower edge sags to y = 37 in the middle, while the
    // stalk begins at 32. The spots below are not clipped, so a moved spot has to stay inside the
    // cap by its own position.
    cap.M(4, 34).C(2, 12, 56, 12, 54, 34).Q(kC, 40, 4, 34).Z();
    Solid(d, cap, Hex(0xFF3B3B));
    Dot(d, 18, 22, 4.5, Hex(0xFFFFFF));
    Dot(d, 34, 18, 4, Hex(0xFFFFFF));
    Dot(d, 44, 28, 3, Hex(0xFFFFFF));
    Dot(d, 27, 31, 2.5, Hex(0xFFFFFF));
}

void Acorn(Doc& d) {
    Path nut;
    nut.M(12, 26).C(12, 46, 24, 52, kC, 56).C(34, 52, 46, 46, 46, 26).Z();
    Solid(d, nut, Hex(0xD98E44));
    Path cap;
    // The cap covers the flat top of the nut at y = 26.
    cap.M(6, 28).C(4, 12, 54, 12, 52, 28).Q(kC, 34, 6, 28).Z();
    Solid(d, cap, Hex(0x8A5A2B));
    Path hatch;
    hatch.M(14, 20).L(20, 28).M(24, 17).L(28, 30).M(34, 17).L(32, 30).M(44, 20).L(40, 29);
    Detail(d, hatch, 0.35);
    Path stem;
    stem.M(kC, 16).Q(30, 8, 36, 5);
    InkLine(d, stem, Hex(0x6B4020), 3);
    Gloss(d, 20, 36, 3, 6, 15);
}

void Avocado(Doc& d) {
    Path skin = Symmetric(3, {{40, 3, 42, 16, 45, 26}, {50, 40, 46, 55, kC, 55}});
    Solid(d, skin, Hex(0x2E7D32));
    Path flesh = Symmetric(8, {{37, 8, 38, 18, 40, 27}, {44, 39, 41, 50, kC, 50}});
    d.Add("<path d=\"" + flesh.str() + "\" " + InkedW(Shade(d, Hex(0xD4F08A)), d.sw * 0.4) + "/>");
    InkDot(d, kC, 36, 10, Hex(0x8D5524));
    Gloss(d, 25, 32, 4, 3, -35);
}

// [SECTION] Fruit and sweets ---------------------------------------------------------------------

void Orange(Doc& d) {
    InkDot(d, kC, 32, 23, Hex(0xFF9A1A));
    for (auto [x, y] : {std::pair{20.0, 38.0}, {34.0, 44.0}, {40.0, 32.0}, {26.0, 28.0}, {16.0, 30.0}})
        Dot(d, x, y, 1.1, Darken(Hex(0xFF9A1A), 0.3));
    Path leaf = Lens(kC, 10, 46, 3, 5);
    Solid(d, leaf, Hex(0x3FBF5A));
    InkDot(d, kC, 10, 2.5, Hex(0x6B4020));
    StdGloss(d, 20, 22, 7, 4);
}

void Apple(Doc& d, Rgb c) {
    Path stem;
    stem.M(kC, 15).Q(30, 10, 32, 7);
    // Stem and leaf come before the fruit, so the foot of the stem disappears into the dip at the
    // top of the apple.
    InkLine(d, stem, Hex(0x6B4020), 2.8);
    Path leaf = Lens(32, 9, 46, 5, 4.5);
    Solid(d, leaf, Hex(0x3FBF5A));
    Path apple;
    apple.M(kC, 15)
        .C(22, 8, 5, 9, 5, 28)
        .C(5, 45, 17, 55, 24, 54)
        .C(27, 53, 31, 53, 34, 54)
        .C(41, 55, 53, 45, 53, 28)
        .C(53, 9, 36, 8, kC, 15)
        .Z();
    Solid(d, apple, c);
    StdGloss(d, 16, 24, 5, 8);
}

void Pear(Doc& d) {
    Path stem;
    stem.M(kC, 10).Q(30, 7, 33, 6);
    InkLine(d, stem, Hex(0x6B4020), 2.8);
    Path pear = Symmetric(9, {{36, 9, 37, 18, 39, 24}, {42, 32, 50, 36, 49, 45}, {48, 53, 40, 56, kC, 56}});
    Solid(d, pear, Hex(0xC6E23A));
    Path leaf = Lens(31, 7, 44, 9, 4);
    Solid(d, leaf, Hex(0x3FBF5A));
    Gloss(d, 20, 40, 4, 7, 15);
}

void Citrus(Doc& d, Rgb rind, Rgb flesh) {
    Path outer = InkDot(d, kC, kC, 25, rind);
    Path inner;
    inner.Circle(kC, kC, 20);
    Fill(d, inner, Css(Lighten(flesh, 0.6)));
    for (int i = 0; i < 8; ++i) {
        // Each segment gives up 0.09 radians at both ends. Neighbours are thus about 10 degrees
        // apart, roughly 3 units at radius 18, and the pale disc beneath shows through as the skin
        // between them.
        double a0 = i * kPi / 4 + 0.09, a1 = (i + 1) * kPi / 4 - 0.09;
        Path seg;
        seg.M(kC + 3 * std::cos((a0 + a1) / 2), kC + 3 * std::sin((a0 + a1) / 2));
        seg.L(kC + 18 * std::cos(a0), kC + 18 * std::sin(a0));
        seg.A(18, 18, 0, false, true, kC + 18 * std::cos(a1), kC + 18 * std::sin(a1)).Z();
        d.Add("<path d=\"" + seg.str() + "\" fill=\"" + Shade(d, flesh) + "\" stroke=\"" +
              Css(Lighten(flesh, 0.7)) + "\" stroke-width=\"1\" stroke-linejoin=\"round\"/>");
    }
    Rim(d, outer);
    StdGloss(d, 19, 17, 8, 4);
}

void Kiwi(Doc& d) {
    InkDot(d, kC, kC, 25, Hex(0x8D6E4A));
    Path flesh;
    flesh.Circle(kC, kC, 21);
    Fill(d, flesh, Shade(d, Hex(0x7ED321)));
    Path core;
    core.Ellipse(kC, kC, 7, 5);
    Fill(d, core, Css(Hex(0xF4F9D8)));
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        Path seed;
        seed.Ellipse(0, 0, 1.2, 2.4);
        // The seed is drawn upright around the origin; SVG applies the rightmost transform first,
        // so it is turned and then moved into place. The extra 90 degrees points its long axis
        // away from the middle. The ring is 11 wide and 9 high, to go with the oval core.
        d.Add("<path d=\"" + seed.str() + "\" fill=\"" + Css(kInk) + "\" transform=\"translate(" +
              Num(kC + 11 * std::cos(a)) + " " + Num(kC + 9 * std::sin(a)) + ") rotate(" +
              Num(a * 180 / kPi + 90) + ")\"/>");
    }
    StdGloss(d, 19, 17, 8, 4);
}

void Watermelon(Doc& d) {
    Path rind;
    // The straight edge is 54 long, twice the radius, so the arc is exactly a half circle hanging
    // below it. The flesh repeats this with radius 22 on the same edge, which leaves 5 of rind
    // along the curve.
    rind.M(2, 18).L(56, 18).A(27, 27, 0, false, true, 2, 18).Z();
    Solid(d, rind, Hex(0x2FAF55));
    Path flesh;
    flesh.M(7, 18).L(51, 18).A(22, 22, 0, false, true, 7, 18).Z();
    d.Add("<path d=\"" + flesh.str() + "\" " + InkedW(Shade(d, Hex(0xFF4057)), d.sw * 0.4) + "/>");
    for (auto [x, y] : {std::pair{18.0, 25.0}, {29.0, 31.0}, {40.0, 25.0}, {24.0, 36.0}, {34.0, 36.0}}) {
        Path seed = art::Drop(x, y, 1.8, 4);
        Fill(d, seed, Css(kInk));
    }
    Gloss(d, 16, 22, 5, 2.5, 20);
}

void Grapes(Doc& d) {
    Path stem;
    stem.M(kC, 12).Q(30, 8, 33, 6);
    InkLine(d, stem, Hex(0x6B4020), 2.8);
    Path leaf = Lens(31, 9, 47, 10, 5);
    Solid(d, leaf, Hex(0x3FBF5A));
    // Listed from the lowest grape to the top row, so the upper rows overlap the lower ones. The
    // rows are 11 to 12 apart, less than a grape's width of 16.
    const double pts[6][2] = {{29, 48}, {22.5, 37}, {35.5, 37}, {16, 25}, {29, 25}, {42, 25}};
    for (auto& p : pts) {
        InkDot(d, p[0], p[1], 8, Hex(0x8A4DFF));
        Gloss(d, p[0] - 2.5, p[1] - 3, 3, 1.8, -35);
    }
}

void Cherries(Doc& d) {
    Path stems;
    // Both stems are one path and share the upper end (34, 6), where the leaf begins. Their lower
    // ends lie inside the cherries, which are drawn over them.
    stems.M(17, 40).Q(20, 20, 34, 6).M(41, 38).Q(38, 20, 34, 6);
    InkLine(d, stems, Hex(0x3FBF5A), 2.6);
    Path leaf = Lens(34, 6, 50, 8, 4.5);
    Solid(d, leaf, Hex(0x3FBF5A));
    for (auto [x, y] : {std::pair{16.0, 43.0}, {41.0, 41.0}}) {
        InkDot(d, x, y, 11.5, Hex(0xFF2E4D));
        Gloss(d, x - 4, y - 4, 4, 2.5, -35);
    }
}

void Strawberry(Doc& d) {
    // This outline starts at the bottom tip, and the half that is written out is the left one.
    // Symmetric supplies the right side on the way back down.
    Path berry = Symmetric(56, {{14, 48, 5, 32, 8, 20}, {12, 12, 22, 14, kC, 16}});
    Solid(d, berry, Hex(0xFF3B4E));
    for (auto [x, y] :
         {std::pair{18.0, 26.0}, {29.0, 28.0}, {40.0, 26.0}, {23.0, 38.0}, {35.0, 38.0}, {29.0, 47.0}})
        Dot(d, x, y, 1.5, Hex(0xFFF0A0));
    // Turning the star by 36 degrees from upright makes one leaf point straight down over the
    // berry.
    Path leaves = Star(kC, 14, 5, 12, 4.5, -kPi / 2 + kPi / 5);
    Solid(d, leaves, Hex(0x3FBF5A));
    StdGloss(d, 17, 24, 4, 6);
}

void Pumpkin(Doc& d) {
    Path stem;
    stem.M(kC, 17).Q(28, 11, 33, 9);
    InkLine(d, stem, Hex(0x4E7A2A), 4);
    // The side lobes come first and the middle one last, so it lies in front of both and covers
    // the foot of the stem.
    for (auto [x, rx] : {std::pair{16.0, 13.0}, {42.0, 13.0}, {kC, 14.0}}) {
        Path lobe;
        lobe.Ellipse(x, 36, rx, 19);
        Solid(d, lobe, Hex(0xFF8A1E));
    }
    StdGloss(d, 24, 26, 4, 6);
}

void Donut(Doc& d) {
    Path dough;
    // Two circles in one path with the even-odd rule leave a real hole of radius 7.5, through
    // which the background shows.
    dough.Circle(kC, kC, 25).Circle(kC, kC, 7.5);
    SolidEO(d, dough, Hex(0xE0A15A));
    Path icing;
    const int n = 14;
    for (int i = 0; i <= n; ++i) {
        // The radius alternates between 19.5 and 22.5, which gives the icing its wavy edge. n has
        // to be even: the last pass, i = n, must get the same radius as i = 0 for the edge to
        // close.
        double a = 2 * kPi * i / n, r = 20 + ((i % 2) ? 2.5 : -0.5);
        double x = kC + r * std::cos(a), y = kC + r * std::sin(a);
        if (i == 0)
            icing.M(x, y);
        else
            icing.Q(kC + (r + 3) * std::cos(a - kPi / n), kC + (r + 3) * std::sin(a - kPi / n), x, y);
    }
    // The icing's hole has radius 10 against 7.5 in the dough, so a ring of dough stays visible
    // inside.
    icing.Z().Circle(kC, kC, 10);
    d.Add("<path d=\"" + icing.str() + "\" fill-rule=\"evenodd\" " +
          InkedW(Shade(d, Hex(0xFF6FB5)), d.sw * 0.6) + "/>");
    Rng rng(17);
    const uint32_t sprinkles[4] = {0xFFFFFF, 0x4FC3FF, 0xFFE14D, 0x7CFF6B};
    for (int i = 0; i < 10; ++i) {
        // Sprinkles are 36 degrees apart and move by at most 0.2 radians, about 11 degrees, so
        // neighbours cannot swap places. The random numbers are drawn in the order angle, radius,
        // tilt, and a changed order gives another pattern.
        double a = 2 * kPi * i / 10 + rng.Range(-0.2, 0.2), r = rng.Range(13, 18);
        double x = kC + r * std::cos(a), y = kC + r * std::sin(a), t = rng.Range(0, kPi);
        Path s;
        s.M(x - 2 * std::cos(t), y - 2 * std::sin(t)).L(x + 2 * std::cos(t), y + 2 * std::sin(t));
        Line(d, s, Hex(sprinkles[i % 4]), 1.8);
    }
    Gloss(d, 18, 16, 7, 3, -35);
}

void Cookie(Doc& d) {
    Path c;
    Rng rng(56);
    for (int i = 0; i <= 18; ++i) {
        // The first and last points keep the full radius of 25, so the ragged outline closes
        // without a step. Points in between are pulled in by up to 2.2.
        double a = 2 * kPi * i / 18, r = 25 - (i % 18 == 0 ? 0 : rng.Range(0, 2.2));
        if (i == 18) r = 25;
        double x = kC + r * std::cos(a), y = kC + r * std::sin(a);
        if (i == 0)
            c.M(x, y);
        else
            c.L(x, y);
    }
    c.Z();
    Solid(d, c, Hex(0xE2A65C));
    for (auto [x, y] : {std::pair{20.0, 20.0},
                        {36.0, 17.0},
                        {40.0, 33.0},
                        {24.0, 38.0},
                        {31.0, 27.0},
                        {14.0, 31.0},
                        {33.0, 45.0}}) {
        // The chip's own x doubles as its turning angle, so the chips do not all lie the same way.
        Path chip = Ngon(x, y, 5, 3.3, x);
        Fill(d, chip, Css(Hex(0x5A3316)));
    }
    StdGloss(d, 19, 15, 7, 3);
}

void Cupcake(Doc& d) {
    Path wrap;
    wrap.Poly({12, 32, 46, 32, 41, 55, 17, 55});
    Solid(d, wrap, Hex(0x4FC3FF));
    Path pleats;
    // The pleats divide the wide top edge (34) and the narrow bottom edge (24) into the same five
    // parts, so they lean with the sides. The first one runs from x = 18.8 to 21.8.
    for (int i = 1; i < 5; ++i) pleats.M(12 + 34.0 * i / 5, 33).L(17 + 24.0 * i / 5, 54);
    Detail(d, pleats, 0.4);
    Path cream;
    cream.M(8, 33)
        .C(2, 24, 10, 17, 16, 20)
        .C(16, 10, 30, 8, 34, 14)
        .C(40, 10, 50, 16, 46, 22)
        .C(54, 24, 54, 34, 48, 34)
        .Z();
    Solid(d, cream, Hex(0xFF8DC7));
    InkDot(d, 33, 8, 5, Hex(0xFF2E4D));
    Dot(d, 31.5, 6.5, 1.5, Hex(0xFFFFFF));
    Gloss(d, 19, 22, 5, 2.5, -20);
}

void IceCream(Doc& d) {
    Path cone;
    cone.Poly({15, 30, 43, 30, kC, 56});
    Solid(d, cone, Hex(0xE8B06A));
    Path waffle;
    waffle.M(19, 34).L(34, 50).M(26, 32).L(39, 42).M(39, 34).L(24, 50).M(32, 32).L(19, 42);
    // Some waffle lines end outside the cone, such as the one to (34, 50), so the clip trims them.
    OpenClip(d, cone);
    Detail(d, waffle, 0.4);
    d.Close();
    Path scoop;
    scoop.M(12, 31)
        .C(6, 20, 16, 8, kC, 8)
        .C(42, 8, 52, 20, 46, 31)
        .C(42, 36, 38, 30, 35, 34)
        .C(32, 38, 26, 38, 23, 33)
        .C(19, 37, 14, 36, 12, 31)
        .Z();
    Solid(d, scoop, Hex(0xFF9ED0));
    InkDot(d, kC, 7, 4.5, Hex(0xFF2E4D));
    Gloss(d, 20, 17, 5, 3, -35);
}

void Lollipop(Doc& d) {
    Path stick;
    stick.M(33, 30).L(46, 50);
    InkLine(d, stick, Hex(0xFFFFFF), 4);
    InkDot(d, 26, 25, 21, Hex(0x2EE6F0));
    Path spiral;
    for (int i = 0; i <= 40; ++i) {
        // 4.2 x pi is 2.1 turns, during which the radius grows from 2 to 19. That is about 8.1 per
        // turn, nearly twice the stroke width of 4.2, so stripe and gap come out about equally
        // wide.
        double t = i / 40.0, a = t * 4.2 * kPi, r = 2 + 17 * t;
        double x = 26 + r * std::cos(a), y = 25 + r * std::sin(a);
        if (i == 0)
            spiral.M(x, y);
        else
            spiral.L(x, y);
    }
    Line(d, spiral, Hex(0xFF3DF0), 4.2);
    Path rim;
    rim.Circle(26, 25, 21);
    // The spiral's stroke ends right at the edge of the candy, so the outline is drawn once more
    // on top.
    Rim(d, rim);
    StdGloss(d, 17, 15, 7, 3.5);
}

void Peppermint(Doc& d, Rgb c) {
    for (int s : {-1, 1}) {
        Path twist;
        twist.Poly({kC + s * 14, kC, kC + s * 27, kC - 10, kC + s * 27, kC + 10});
        Solid(d, twist, Lighten(c, 0.5));
    }
    Path candy = InkDot(d, kC, kC, 17, Hex(0xFFFFFF));
    OpenClip(d, candy);
    // Three coloured wedges of 60 degrees with white left between them. Both sides of a wedge bend
    // by the same 0.5 radians, which gives the swirl. The wedges reach radius 18 on a candy of 17,
    // and the clip cuts them flush.
    for (int i = 0; i < 6; i += 2) {
        double a0 = i * kPi / 3, a1 = (i + 1) * kPi / 3;
        Path wedge;
        wedge.M(kC, kC).Q(kC + 14 * std::cos(a0 - 0.5), kC + 14 * std::sin(a0 - 0.5), kC + 18 * std::cos(a0),
                          kC + 18 * std::sin(a0));
        wedge.A(18, 18, 0, false, true, kC + 18 * std::cos(a1), kC + 18 * std::sin(a1));
        wedge.Q(kC + 14 * std::cos(a1 - 0.5), kC + 14 * std::sin(a1 - 0.5), kC, kC).Z();
        Fill(d, wedge, Css(c));
    }
    d.Close();
    Rim(d, candy);
    Gloss(d, 23, 21, 5, 3, -35);
}

void Pizza(Doc& d) {
    Path slice;
    slice.M(10, 14).Q(kC, 5, 48, 14).L(kC, 55).Z();
    Solid(d, slice, Hex(0xFFD54F));
    Path crust;
    // The same curve as the upper edge of the slice, drawn again as a thick line. Change both
    // together.
    crust.M(10, 14).Q(kC, 5, 48, 14);
    InkLine(d, crust, Hex(0xD98E44), 6);
    for (auto [x, y, r] : {std::tuple{22.0, 22.0, 5.0}, {37.0, 24.0, 4.5}, {29.0, 38.0, 4.5}})
        InkDot(d, x, y, r, Hex(0xE53935));
    Gloss(d, 20, 30, 2.5, 6, 20);
}

// [SECTION] Creatures ----------------------------------------------------------------------------

void Bee(Doc& d) {
    // The wings come before the body, which covers their lower ends. Each is turned about its own
    // centre, so x and the pivot in the transform must stay the same.
    for (auto [x, rot] : {std::pair{24.0, -20.0}, {38.0, 20.0}}) {
        Path wing;
        wing.Ellipse(x, 15, 8, 11);
        d.Add("<path d=\"" + wing.str() + "\" transform=\"rotate(" + Num(rot) + " " + Num(x) + " 15)\" " +
              Inked(d, "#e8f6ff") + " fill-opacity=\"0.9\"/>");
    }
    Path body;
    body.Ellipse(32, 35, 19, 14);
    Solid(d, body, Hex(0xFFD21F));
    OpenClip(d, body);
    Path stripes;
    // The stripes run from y = 18 to 52, past the body's 21 to 49, so that the clip gives them
    // ends that follow its curve.
    stripes.M(30, 18).V(52).M(41, 18).V(52);
    Line(d, stripes, kInk, 5);
    d.Close();
    Rim(d, body);
    Path sting;
    sting.Poly({50, 32, 56, 35, 50, 38});
    Fill(d, sting, Css(kInk));
    InkDot(d, 13, 34, 8.5, Hex(0x3A2A4A));
    Dot(d, 10, 32, 2.2, Hex(0xFFFFFF));
    Path ant;
    ant.M(11, 27).Q(6, 20, 4, 20).M(15, 26).Q(14, 19, 10, 16);
    Line(d, ant, kInk, 1.8);
    Gloss(d, 30, 27, 7, 3, -10);
}

void Butterfly(Doc& d, Rgb c) {
    // s mirrors the wings: the x offsets are multiplied by -1 and then by 1. The lower wing is
    // drawn after the upper one, and the body comes last to hide the seam in the middle.
    for (int s : {-1, 1}) {
        Path upper;
        upper.M(kC, 27)
            .C(kC + s * 8, 8, kC + s * 26, 0, kC + s * 26, 16)
            .C(kC + s * 26, 26, kC + s * 14, 30, kC, 29)
            .Z();
        Solid(d, upper, c);
        Path lower;
        lower.M(kC, 30)
            .C(kC + s * 18, 30, kC + s * 24, 42, kC + s * 16, 50)
            .C(kC + s * 8, 55, kC + s * 2, 44, kC, 32)
            .Z();
        Solid(d, lower, Lighten(c, 0.2));
        InkDot(d, kC + s * 16, 15, 4, Hex(0xFFFFFF));
        InkDot(d, kC + s * 12, 42, 2.6, Hex(0xFFE14D));
    }
    Path body;
    body.Ellipse(kC, 31, 3.5, 16);
    Flat(d, body, Hex(0x3A2A4A));
    Path ant;
    ant.M(28, 16).Q(24, 8, 20, 6).M(30, 16).Q(34, 8, 38, 6);
    Line(d, ant, kInk, 1.8);
}

void Ladybug(Doc& d) {
    Path head;
    head.Circle(kC, 12, 10);
    Flat(d, head, Hex(0x2A2238));
    Dot(d, 25, 9, 2, Hex(0xFFFFFF));
    Dot(d, 33, 9, 2, Hex(0xFFFFFF));
    // Drawn after the head, so that the wing cases cover its lower half.
    InkDot(d, kC, 34, 21, Hex(0xFF2E3D));
    Path split;
    split.M(kC, 14).V(55);
    Line(d, split, kInk, 2.4);
    for (auto [x, y, r] : {std::tuple{19.0, 28.0, 4.0},
                           {39.0, 28.0, 4.0},
                           {20.0, 42.0, 3.4},
                           {38.0, 42.0, 3.4},
                           {kC - 7, 51.0, 0.0}})
        if (r > 0) Dot(d, x, y, r, kInk);
    StdGloss(d, 18, 25, 5, 3);
}

void Fish(Doc& d, Rgb c) {
    Path tail;
    // The tail begins at x = 40, inside the body that ends at 45, and is drawn first so the joint
    // is hidden.
    tail.Poly({40, kC, 56, 14, 53, kC, 56, 44});
    Solid(d, tail, Darken(c, 0.15));
    Path body;
    body.M(3, kC).C(12, 10, 34, 10, 45, kC).C(34, 48, 12, 48, 3, kC).Z();
    Solid(d, body, c);
    OpenClip(d, body);
    Path stripes;
    stripes.M(22, 10).Q(26, kC, 22, 48).M(32, 10).Q(36, kC, 32, 48);
    Line(d, stripes, Hex(0xFFFFFF), 3, 0.8);
    d.Close();
    Rim(d, body);
    InkDot(d, 12, 25, 4, Hex(0xFFFFFF));
    Dot(d, 11, 25, 2, kInk);
    Path fin;
    fin.M(22, 18).Q(26, 6, 34, 16);
    InkLine(d, fin, Darken(c, 0.1), 2.5);
    Gloss(d, 20, 19, 7, 2.5, -8);
}

void Turtle(Doc& d) {
    for (auto [x, y, rot] :
         {std::tuple{12.0, 18.0, -40.0}, {46.0, 18.0, 40.0}, {14.0, 46.0, 40.0}, {44.0, 46.0, -40.0}}) {
        Path flip;
        flip.Ellipse(x, y, 5, 9);
        d.Add("<path d=\"" + flip.str() + "\" transform=\"rotate(" + Num(rot) + " " + Num(x) + " " + Num(y) +
              ")\" " + Inked(d, Shade(d, Hex(0x8BD36A))) + "/>");
    }
    Path head;
    head.Ellipse(kC, 9.5, 5.5, 5.5);
    Solid(d, head, Hex(0x8BD36A));
    Path shell;
    shell.Ellipse(kC, 32, 19, 21);
    Solid(d, shell, Hex(0x2A9D6A));
    // This turn puts hexagon corners at the top and bottom, (29, 24) and (29, 40), and at about 7
    // to either side. The six lines that follow start at those corners, so they depend on the
    // hexagon's centre, size and turn. The clip ends them at the shell's edge.
    Path plates = Ngon(kC, 32, 6, 8, kPi / 6);
    plates.M(kC, 24)
        .L(kC, 11)
        .M(kC + 7, 28)
        .L(46, 22)
        .M(kC + 7, 36)
        .L(46, 42)
        .M(kC, 40)
        .L(kC, 53)
        .M(kC - 7, 36)
        .L(12, 42)
        .M(kC - 7, 28)
        .L(12, 22);
    OpenClip(d, shell);
    Line(d, plates, Lighten(Hex(0x2A9D6A), 0.5), 2.2);
    d.Close();
    Rim(d, shell);
    Gloss(d, 21, 22, 5, 3, -35);
}

void Frog(Doc& d) {
    for (double x : {16.0, 42.0}) {
        // These discs are the eye bumps. They are drawn before the head so that it cuts them off
        // below; the white eyes go on after it.
        InkDot(d, x, 19, 10, Hex(0x5BD94A));
    }
    Path head;
    head.Ellipse(kC, 36, 26, 17);
    Solid(d, head, Hex(0x5BD94A));
    for (double x : {16.0, 42.0}) {
        InkDot(d, x, 18, 6, Hex(0xFFFFFF));
        Dot(d, x + 1, 19, 3, kInk);
    }
    Path smile;
    smile.M(16, 38).Q(kC, 48, 42, 38);
    Line(d, smile, kInk, 2.4);
    Dot(d, 11, 38, 3, Hex(0xFF8DB0));
    Dot(d, 47, 38, 3, Hex(0xFF8DB0));
    Gloss(d, 20, 29, 6, 2.5, -10);
}

void Alien(Doc& d) {
    Path head = Symmetric(3, {{48, 3, 55, 16, 53, 28}, {51, 42, 38, 55, kC, 55}});
    Solid(d, head, Hex(0x7DFF5A));
    for (int s : {-1, 1}) {
        Path eye;
        eye.Ellipse(kC + s * 11, 30, 7, 11);
        // The angle's sign follows s, so the tops of the eyes lean towards each other. The
        // highlights sit 2 to the left in both eyes, because the light does not mirror.
        d.Add("<path d=\"" + eye.str() + "\" transform=\"rotate(" + Num(s * -30) + " " + Num(kC + s * 11) +
              " 30)\" " + Inked(d, Css(Hex(0x1A1228))) + "/>");
        Dot(d, kC + s * 11 - 2, 26, 2.2, Hex(0xFFFFFF));
    }
    Path mouth;
    mouth.M(25, 46).Q(kC, 48, 33, 46);
    Line(d, mouth, kInk, 1.8);
    StdGloss(d, 18, 13, 7, 3.5);
}

void Ghost(Doc& d) {
    Path g;
    // The hem alternates between control points at y = 46 and 58 around the line y = 52. As a
    // curve goes halfway to its control point, the waves run between 49 and 55.
    g.M(8, 52)
        .L(8, 26)
        .C(8, 2, 50, 2, 50, 26)
        .L(50, 52)
        .Q(46, 46, 42, 52)
        .Q(38, 58, 34, 52)
        .Q(30, 46, 26, 52)
        .Q(22, 58, 18, 52)
        .Q(13, 46, 8, 52)
        .Z();
    Solid(d, g, Hex(0xE6DEFF));
    Path eyes;
    eyes.Ellipse(21, 24, 4, 6).Ellipse(37, 24, 4, 6);
    Fill(d, eyes, Css(kInk));
    Path mouth;
    mouth.Ellipse(kC, 36, 4, 4.5);
    Fill(d, mouth, Css(kInk));
    Dot(d, 14, 32, 3, Hex(0xFF9ED0));
    Dot(d, 44, 32, 3, Hex(0xFF9ED0));
    StdGloss(d, 19, 12, 6, 3);
}

void Jellyfish(Doc& d, Rgb c) {
    Path tent;
    for (int i = 0; i < 4; ++i) {
        // Four tentacles at x = 15, 24.3, 33.6 and 42.9. They start at y = 30, just above the
        // dome's lower edge, and the dome is drawn over their upper ends.
        double x = 15 + i * 9.3;
        tent.M(x, 30).Q(x - 5, 36, x, 42).Q(x + 5, 47, x, 51);
    }
    InkLine(d, tent, Lighten(c, 0.3), 3);
    Path dome;
    dome.M(4, 31)
        .C(4, 4, 54, 4, 54, 31)
        .Q(49, 36, 44, 31)
        .Q(39, 36, 34, 31)
        .Q(29, 36, 24, 31)
        .Q(19, 36, 14, 31)
        .Q(9, 36, 4, 31)
        .Z();
    Solid(d, dome, c);
    Dot(d, 21, 22, 2.3, kInk);
    Dot(d, 37, 22, 2.3, kInk);
    Path smile;
    smile.M(26, 25).Q(kC, 28, 32, 25);
    Line(d, smile, kInk, 1.6);
    StdGloss(d, 18, 14, 7, 3);
}

void Paw(Doc& d, Rgb c) {
    Path pad = Symmetric(27, {{40, 27, 48, 40, 44, 48}, {40, 55, 33, 50, kC, 50}});
    Solid(d, pad, c);
    for (auto [x, y, rot] :
         {std::tuple{9.0, 25.0, -25.0}, {21.0, 13.0, -8.0}, {37.0, 13.0, 8.0}, {49.0, 25.0, 25.0}}) {
        Path toe;
        toe.Ellipse(x, y, 6, 8);
        d.Add("<path d=\"" + toe.str() + "\" transform=\"rotate(" + Num(rot) + " " + Num(x) + " " + Num(y) +
              ")\" " + Inked(d, Shade(d, c)) + "/>");
    }
    Gloss(d, 24, 35, 6, 3, -15);
}

void Shell(Doc& d, Rgb c) {
    Path ears;
    ears.Poly({20, 46, 10, 52, 14, 56, 44, 56, 48, 52, 38, 46});
    Solid(d, ears, Darken(c, 0.1));
    Path fan;
    fan.M(kC, 54).L(6, 30).C(4, 16, 16, 4, kC, 4).C(42, 4, 54, 16, 52, 30).Z();
    Solid(d, fan, c);
    Path ribs;
    for (int i = 1; i < 6; ++i) {
        // Angles from 210 to 330 degrees lie in the upper half, as y points down. The five ribs
        // fan out from the hinge at (29, 52) to a circle around (29, 30).
        double a = kPi + kPi * i / 6;
        ribs.M(kC, 52).L(kC + 25 * std::cos(a), 30 + 25 * std::sin(a));
    }
    OpenClip(d, fan);
    Line(d, ribs, Darken(c, 0.35), 1.8);
    d.Close();
    Gloss(d, 19, 17, 6, 3, -35);
}

// [SECTION] Things -------------------------------------------------------------------------------

void Heart(Doc& d, Rgb c) {
    // Qualified for the same reason as in Drop: the name of this emblem hides the shape helper.
    Path h = art::Heart(kC, 30, 50);
    Solid(d, h, c);
    StdGloss(d, 17, 17, 8, 4.5);
    Spark(d, 40, 16, 2.2);
}

void Flame(Doc& d) {
    Path outer;
    outer.M(kC, 2)
        .C(33, 14, 47, 20, 47, 36)
        .C(47, 48, 39, 56, kC, 56)
        .C(19, 56, 11, 48, 11, 37)
        .C(11, 28, 16, 23, 20, 19)
        .C(20, 27, 22, 31, 25, 31)
        .C(22, 22, 24, 12, kC, 2)
        .Z();
    // Written out here because the fill is a vertical gradient from one colour to another, not the
    // shading of a single colour.
    d.Add("<path d=\"" + outer.str() + "\" " + Inked(d, VGrad(d, Hex(0xFF7A1A), Hex(0xE5232E))) + "/>");
    Path inner;
    inner.M(kC, 22)
        .C(32, 30, 39, 34, 39, 42)
        .C(39, 49, 34, 52, kC, 52)
        .C(24, 52, 19, 49, 19, 43)
        .C(19, 37, 25, 34, kC, 22)
        .Z();
    d.Add("<path d=\"" + inner.str() + "\" " + InkedW(VGrad(d, Hex(0xFFF3A0), Hex(0xFFC21A)), d.sw * 0.4) +
          "/>");
    Gloss(d, 20, 34, 3, 7, 15, 0.6);
}

void Shield(Doc& d, Rgb c) {
    Path s;
    s.M(kC, 3).L(52, 10).C(52, 33, 45, 46, kC, 56).C(13, 46, 6, 33, 6, 10).Z();
    Solid(d, s, c);
    Path trim;
    trim.M(kC, 9).L(46, 14).C(46, 32, 40, 43, kC, 50).C(18, 43, 12, 32, 12, 14).Z();
    Line(d, trim, Hex(0xFFD54F), 2.4);
    Path star = Star(kC, 28, 5, 12, 5.2, -kPi / 2);
    d.Add("<path d=\"" + star.str() + "\" " + InkedW(Shade(d, Hex(0xFFD54F)), d.sw * 0.6) + "/>");
    Gloss(d, 18, 18, 4, 8, 10);
}

// The stem is drawn over the start of the flag, and the note head over the lower end of the stem,
// so neither joint shows.
void Note(Doc& d, Rgb c) {
    Path flag;
    flag.M(33, 9).C(38, 17, 51, 17, 47, 32).C(47, 25, 42, 21, 33, 20);
    InkLine(d, flag, c, 4);
    Path stem;
    stem.M(33, 9).L(33, 44);
    InkLine(d, stem, c, 5);
    Path head;
    head.Ellipse(24, 45, 11, 8);
    d.Add("<path d=\"" + head.str() + "\" transform=\"rotate(-25 24 45)\" " + Inked(d, Shade(d, c)) + "/>");
    Gloss(d, 21, 42, 5, 2.5, -25);
}

void Bell(Doc& d) {
    // The clapper comes first, so the bell hides its upper part and leaves the rest hanging below
    // the edge at y = 46.
    InkDot(d, kC, 50, 5.5, Hex(0xD98E20));
    Path bell;
    bell.M(kC, 6)
        .C(41, 6, 44, 16, 44, 27)
        .C(44, 37, 50, 41, 53, 46)
        .L(5, 46)
        .C(8, 41, 14, 37, 14, 27)
        .C(14, 16, 17, 6, kC, 6)
        .Z();
    Solid(d, bell, Hex(0xFFC93C));
    Path loop;
    loop.Circle(kC, 5, 3.5);
    Rim(d, loop);
    Path band;
    band.M(9, 42).L(49, 42);
    Line(d, band, Darken(Hex(0xFFC93C), 0.35), 2);
    Gloss(d, 22, 20, 3.5, 8, 10);
}

void Crown(Doc& d) {
    Path c;
    c.M(8, 44).L(7, 17).L(18, 28).L(kC, 11).L(40, 28).L(51, 17).L(50, 44).Z();
    Solid(d, c, Hex(0xFFC93C));
    Path band;
    // The band spans y 40 to 51 and covers the straight lower edge of the crown at 44.
    band.RoundRect(6, 40, 46, 11, 3);
    Solid(d, band, Hex(0xF0A91E));
    InkDot(d, kC, 45.5, 3.5, Hex(0xE53935));
    InkDot(d, 16, 45.5, 2.6, Hex(0x2E86F0));
    InkDot(d, 42, 45.5, 2.6, Hex(0x2E86F0));
    for (auto [x, y] : {std::pair{7.0, 15.0}, {kC, 9.0}, {51.0, 15.0}}) InkDot(d, x, y, 3.2, Hex(0xFFF3A0));
    Gloss(d, 20, 30, 3, 6, 20);
}

void Potion(Doc& d, Rgb c) {
    Path flask;
    flask.M(24, 8)
        .L(34, 8)
        .L(34, 21)
        .C(44, 24, 50, 31, 50, 39)
        .C(50, 50, 40, 56, kC, 56)
        .C(18, 56, 8, 50, 8, 39)
        .C(8, 31, 14, 24, 24, 21)
        .Z();
    Solid(d, flask, Hex(0xDDEBFF));
    OpenClip(d, flask);
    Path liquid;
    // The liquid overruns the box on three sides and is cut to the flask by the clip. The control
    // points (15, 30) and (43, 38) lie opposite each other about (29, 34), so the two halves of
    // the wave join without a kink.
    liquid.M(0, 34).Q(15, 30, kC, 34).Q(43, 38, 58, 33).L(58, 58).L(0, 58).Z();
    Fill(d, liquid, Shade(d, c));
    Dot(d, 22, 44, 2.5, Lighten(c, 0.7));
    Dot(d, 33, 40, 1.8, Lighten(c, 0.7));
    Dot(d, 30, 49, 1.4, Lighten(c, 0.7));
    d.Close();
    Rim(d, flask);
    Path cork;
    cork.RoundRect(22, 2, 14, 8, 2);
    Solid(d, cork, Hex(0xB7793E));
    Gloss(d, 17, 33, 3, 7, 20);
}

void Crystals(Doc& d, Rgb c) {
    // An upright bar with a pointed top: x is its middle, w its half width, and the shoulders sit
    // w below the tip. prism(kC, 54, 4, 9, c) spans x 20 to 38 with shoulders at y = 13. The big
    // crystal is drawn last because it overlaps both small ones.
    auto prism = [&](double x, double base, double top, double w, Rgb col) {
        Path p;
        p.Poly({x - w, base, x - w, top + w, x, top, x + w, top + w, x + w, base});
        Solid(d, p, col);
        Path facet;
        facet.M(x, top).L(x, base);
        Line(d, facet, Lighten(col, 0.55), 1.8, 0.8);
    };
    prism(15, 52, 24, 7, Darken(c, 0.1));
    prism(43, 52, 20, 7, Darken(c, 0.05));
    prism(kC, 54, 4, 9, c);
    Path ground;
    ground.M(5, 53).L(53, 53);
    Line(d, ground, kInk, d.sw);
    Gloss(d, 26, 22, 2, 7, 0);
}

void MagicEye(Doc& d, Rgb c) {
    Path eye;
    // The lids reach halfway to their control points, so the eye is open from y = 15.5 to 42.5.
    // The iris spans 16 to 42 and just fits; the clip cuts the outline that passes the lids.
    eye.M(2, kC).Q(kC, 2, 56, kC).Q(kC, 56, 2, kC).Z();
    Solid(d, eye, Hex(0xFFFFFF));
    OpenClip(d, eye);
    Path iris;
    iris.Circle(kC, kC, 13);
    d.Add("<path d=\"" + iris.str() + "\" " + InkedW(Shade(d, c), d.sw * 0.6) + "/>");
    Dot(d, kC, kC, 6, kInk);
    Dot(d, 25, 25, 3, Hex(0xFFFFFF));
    d.Close();
    Rim(d, eye);
}

void YinYang(Doc& d, Rgb c) {
    Path disc = InkDot(d, kC, kC, 25, Hex(0xFFFFFF));
    Path dark;
    // The large arc takes the right half of the disc. The first small arc then adds a lobe on the
    // left of the lower half, and the second, sweeping the other way, cuts one out of the upper
    // half. That is why the upper dot is coloured and the lower one white.
    dark.M(kC, 4)
        .A(25, 25, 0, false, true, kC, 54)
        .A(12.5, 12.5, 0, false, true, kC, kC)
        .A(12.5, 12.5, 0, false, false, kC, 4)
        .Z();
    Fill(d, dark, Shade(d, c));
    Dot(d, kC, 16.5, 4, c);
    Dot(d, kC, 41.5, 4, Hex(0xFFFFFF));
    Rim(d, disc);
    StdGloss(d, 18, 16, 8, 4);
}

void Atom(Doc& d, Rgb c) {
    for (int i = 0; i < 3; ++i) {
        OpenRotated(d, 60.0 * i);
        Path orbit;
        orbit.Ellipse(kC, kC, 23, 8);
        InkLine(d, orbit, c, 2.8);
        d.Close();
    }
    InkDot(d, kC, kC, 8, Hex(0xFF4F8B));
    for (int i = 0; i < 3; ++i) {
        double a = 60.0 * i * kPi / 180, x = kC + 23 * std::cos(a), y = kC + 23 * std::sin(a);
        // The dots sit at the long ends of the orbits, at 0, 60 and 120 degrees. Moving the middle
        // one to the opposite end of its orbit, 240 degrees, spreads them evenly, 120 degrees
        // apart.
        if (i == 1) x = kC - 23 * std::cos(a), y = kC - 23 * std::sin(a);
        InkDot(d, x, y, 3.4, Hex(0xFFE14D));
    }
    Gloss(d, 26, 26, 3, 2, -35);
}

void BeachBall(Doc& d) {
    Path ball = InkDot(d, kC, kC, 25, Hex(0xFFFFFF));
    OpenClip(d, ball);
    const uint32_t gores[3] = {0xFF3B3B, 0x2E86F0, 0xFFD21F};
    for (int i = 0; i < 3; ++i) {
        // Each coloured wedge is 60 degrees wide on a step of 120, so white ones of the same width
        // remain between them.
        double a0 = -kPi / 2 + i * 2 * kPi / 3, a1 = a0 + kPi / 3;
        Path g;
        // The wedges are plain triangles. With corners 30 out, the straight far side is still 30 x
        // cos 30 = 26 from the middle, beyond the ball's 25, so the clip leaves a round edge
        // without gaps.
        g.M(kC, kC)
            .L(kC + 30 * std::cos(a0), kC + 30 * std::sin(a0))
            .L(kC + 30 * std::cos(a1), kC + 30 * std::sin(a1))
            .Z();
        Fill(d, g, Shade(d, Hex(gores[i])));
    }
    d.Close();
    Path seams;
    for (int i = 0; i < 6; ++i) {
        double a = -kPi / 2 + i * kPi / 3;
        seams.M(kC, kC).L(kC + 25 * std::cos(a), kC + 25 * std::sin(a));
    }
    Detail(d, seams, 0.35);
    InkDot(d, kC, kC, 4.5, Hex(0xFFFFFF));
    Rim(d, ball);
    StdGloss(d, 18, 16, 8, 4);
}

void Basketball(Doc& d) {
    Path ball = InkDot(d, kC, kC, 25, Hex(0xFF8A1E));
    Path seams;
    seams.M(kC, 4).L(kC, 54).M(4, kC).L(54, kC).M(12, 10).Q(24, kC, 12, 48).M(46, 10).Q(34, kC, 46, 48);
    // The seams are clipped to the ball, and its outline is then drawn over their ends.
    OpenClip(d, ball);
    Line(d, seams, kInk, 2.2);
    d.Close();
    Rim(d, ball);
    StdGloss(d, 18, 16, 7, 3.5);
}

void TennisBall(Doc& d) {
    Path ball = InkDot(d, kC, kC, 25, Hex(0xD7F23A));
    Path seams;
    seams.M(8, 12).Q(24, kC, 8, 46).M(50, 12).Q(34, kC, 50, 46);
    OpenClip(d, ball);
    Line(d, seams, Hex(0xFFFFFF), 3.2);
    d.Close();
    Rim(d, ball);
    StdGloss(d, 19, 16, 7, 3.5);
}

void SoccerBall(Doc& d) {
    Path ball = InkDot(d, kC, kC, 25, Hex(0xF4F6FA));
    OpenClip(d, ball);
    Path centre = Ngon(kC, kC, 5, 8.5, -kPi / 2);
    Fill(d, centre, Css(Hex(0x2A2238)));
    Path links;
    for (int i = 0; i < 5; ++i) {
        double a = -kPi / 2 + i * 2 * kPi / 5;
        double x = kC + 8.5 * std::cos(a), y = kC + 8.5 * std::sin(a);
        double ox = kC + 23 * std::cos(a), oy = kC + 23 * std::sin(a);
        links.M(x, y).L(kC + 16 * std::cos(a), kC + 16 * std::sin(a));
        // The outer patches are centred 28 from the middle, beyond the ball's radius of 25, and
        // the clip keeps just their inner part. Starting at a + pi turns one corner towards the
        // centre, so its tip lies 19.5 out, in line with the link.
        Path outer = Ngon(kC + 28 * std::cos(a), kC + 28 * std::sin(a), 5, 8.5, a + kPi);
        Fill(d, outer, Css(Hex(0x2A2238)));
        (void)ox;
        (void)oy;
    }
    Detail(d, links, 0.45);
    d.Close();
    Rim(d, ball);
    StdGloss(d, 18, 16, 7, 3.5);
}

void Dice(Doc& d) {
    // The three faces share the corner (29, 28) and repeat each other's edge points, so a moved
    // corner has to be moved in each face that uses it. Their tones step from white on top to the
    // darkest on the right.
    Path top;
    top.Poly({kC, 4, 53, 16, kC, 28, 5, 16});
    Solid(d, top, Hex(0xFFFFFF));
    Path left;
    left.Poly({5, 16, kC, 28, kC, 55, 5, 42});
    Solid(d, left, Hex(0xE4E0F2));
    Path right;
    right.Poly({53, 16, kC, 28, kC, 55, 53, 42});
    Solid(d, right, Hex(0xC8C2E0));
    Dot(d, kC, 16, 3.2, Hex(0xE53935));
    for (auto [x, y] : {std::pair{11.0, 25.0}, {17.0, 35.0}, {23.0, 45.0}}) Dot(d, x, y, 2.6, kInk);
    for (auto [x, y] : {std::pair{35.0, 33.0}, {47.0, 27.0}, {35.0, 47.0}, {47.0, 40.0}})
        Dot(d, x, y, 2.6, kInk);
}

void Balloon(Doc& d, Rgb c) {
    Path string;
    string.M(kC, 44).Q(24, 50, 30, 56);
    Line(d, string, kInk, 1.8);
    Path knot;
    knot.Poly({kC, 42, 33, 47, 25, 47});
    Solid(d, knot, c);
    // The outline starts at the bottom and goes up the left side. It is drawn after the knot,
    // whose tip at y = 42 lies under the balloon's lower end at 43.
    Path b = Symmetric(43, {{14, 38, 8, 28, 8, 20}, {8, 8, 18, 2, kC, 2}});
    Solid(d, b, c);
    Gloss(d, 19, 14, 4, 7, 20);
}

void Rocket(Doc& d) {
    // The rocket is drawn standing upright, and this group turns it as a whole, flame and window
    // included.
    OpenRotated(d, 40);
    Path flame = art::Drop(kC, 46, 5, 12);
    // The drop's point faces up, so it is turned by 180 degrees about its own centre to trail
    // downwards, ending at y = 58. The round end lies under the body, which is drawn later and
    // ends at y = 46.
    d.Add("<path d=\"" + flame.str() + "\" transform=\"rotate(180 29 46)\" " +
          Inked(d, VGrad(d, Hex(0xFFE14D), Hex(0xFF5A1E))) + "/>");
    for (int s : {-1, 1}) {
        Path fin;
        fin.Poly({kC + s * 8, 30, kC + s * 16, 44, kC + s * 16, 50, kC + s * 6, 44});
        Solid(d, fin, Hex(0xFF3B4E));
    }
    Path body;
    body.M(kC, 2).C(40, 10, 40, 30, 37, 46).L(21, 46).C(18, 30, 18, 10, kC, 2).Z();
    Solid(d, body, Hex(0xF4F6FA));
    InkDot(d, kC, 22, 5.5, Hex(0x4FC3FF));
    Dot(d, 27.5, 20.5, 1.8, Hex(0xFFFFFF));
    d.Close();
}

void Ufo(Doc& d) {
    Path dome;
    dome.M(16, 26).C(16, 8, 42, 8, 42, 26).Z();
    d.Add("<path d=\"" + dome.str() + "\" " + Inked(d, Shade(d, Hex(0x7DFF9A))) + " fill-opacity=\"0.95\"/>");
    Path saucer;
    saucer.Ellipse(kC, 32, 27, 10);
    Solid(d, saucer, Hex(0x8C7BFF));
    // The inner lights sit 3 lower than the outer ones, following the curve of the saucer's front.
    for (double x : {12.0, 22.0, 36.0, 46.0})
        InkDot(d, x, x == 12 || x == 46 ? 32.0 : 35.0, 2.4, Hex(0xFFE14D));
    Path beam;
    beam.Poly({20, 43, 38, 43, 46, 56, 12, 56});
    Fill(d, beam, Glow(d, Hex(0xFFF3A0), 0.8));
    Gloss(d, 24, 15, 4, 3, -35);
}

void Gift(Doc& d, Rgb c) {
    Path box;
    box.RoundRect(8, 24, 42, 31, 3);
    Solid(d, box, c);
    Path lid;
    lid.RoundRect(5, 17, 48, 11, 3);
    Solid(d, lid, Lighten(c, 0.15));
    Path ribbon;
    // The ribbon starts at y = 20, inside the lid, and crosses lid and box in one stroke, so it
    // must come after both.
    ribbon.M(kC, 20).V(50);
    InkLine(d, ribbon, Hex(0xFFD54F), 5);
    for (int s : {-1, 1}) {
        Path loop;
        loop.M(kC, 17).C(kC + s * 4, 4, kC + s * 18, 4, kC + s * 14, 14).Q(kC + s * 10, 18, kC, 17).Z();
        Solid(d, loop, Hex(0xFFD54F));
    }
    Gloss(d, 17, 30, 5, 2.5, 0);
}

// The order matters for the joints: the spark covers the end of the fuse, the cap covers its
// start, and the ball covers the lower part of the cap.
void Bomb(Doc& d) {
    Path fuse;
    fuse.M(38, 14).Q(44, 4, 50, 8);
    InkLine(d, fuse, Hex(0xD9C29A), 2.4);
    Path spark = Star(50, 8, 8, 7, 3, 0);
    d.Add("<path d=\"" + spark.str() + "\" " + InkedW(Css(Hex(0xFFE14D)), d.sw * 0.5) + "/>");
    Path cap;
    cap.Poly({32, 12, 40, 16, 36, 23, 28, 19});
    Solid(d, cap, Hex(0x8C8C9E));
    InkDot(d, 25, 35, 20, Hex(0x505062));
    StdGloss(d, 17, 27, 7, 4);
}

// [SECTION] Table --------------------------------------------------------------------------------

using Draw = void (*)(Doc&);

// Icon numbers in order; the skins that wear them mostly match their body colours.
const Draw kBulbs[82] = {
    /* 1 */ Clover,
    /* 2 */ Orange,
    /* 3 */ [](Doc& d) { Apple(d, Hex(0x9BE24B)); },
    /* 4 */ [](Doc& d) { RoundGem(d, Hex(0x2EE6F0)); },
    /* 5 */ [](Doc& d) { Heart(d, Hex(0xFF5FA8)); },
    /* 6 */ [](Doc& d) { StarEmblem(d, Hex(0x3F7BFF)); },
    /* 7 */ Flame,
    /* 8 */ [](Doc& d) { EmeraldCut(d, Hex(0x1FD15A)); },
    /* 9 */ [](Doc& d) { Citrus(d, Hex(0x5DAA1E), Hex(0xB4E02A)); },
    /* 10 */ [](Doc& d) { Planet(d, Hex(0x7A6CFF), Hex(0x6CF03C)); },
    /* 11 */ BeachBall,
    /* 12 */ [](Doc& d) { Flower(d, Hex(0xFF3DF0), Hex(0xFFE14D), 5, 12, 9.5); },
    /* 13 */ Grapes,
    /* 14 */ [](Doc& d) { MagicEye(d, Hex(0xB03A86)); },
    /* 15 */ Ufo,
    /* 16 */ [](Doc& d) { Flower(d, Hex(0xFFFFFF), Hex(0xFF9A1A), 12, 11, 4.6); },
    /* 17 */ Donut,
    /* 18 */ [](Doc& d) { Crystals(d, Hex(0x8F7BFF)); },
    /* 19 */ Alien,
    /* 20 */ [](Doc& d) { FacetHeart(d, Hex(0x9D6CFF)); },
    /* 21 */ [](Doc& d) { Snowflake(d, Hex(0x8FF4FF)); },
    /* 22 */ Lollipop,
    /* 23 */ [](Doc& d) { Shield(d, Hex(0x2E6BFF)); },
    /* 24 */ [](Doc& d) { Leaf(d, Hex(0x3FBF6A)); },
    /* 25 */ SunCloud,
    /* 26 */ Globe,
    /* 27 */ Sun,
    /* 28 */ [](Doc& d) { Drop(d, Hex(0x2FB8FF)); },
    /* 29 */ Bee,
    /* 30 */ [](Doc& d) { Butterfly(d, Hex(0xFF3DD2)); },
    /* 31 */ IceCream,
    /* 32 */ [](Doc& d) { Moon(d, Hex(0xFFE27A)); },
    /* 33 */ [](Doc& d) { Potion(d, Hex(0xB04DFF)); },
    /* 34 */ Cherries,
    /* 35 */ [](Doc& d) { Note(d, Hex(0x3DFF6A)); },
    /* 36 */ Pumpkin,
    /* 37 */ [](Doc& d) { Shell(d, Hex(0xFFC59A)); },
    /* 38 */ [](Doc& d) { Peppermint(d, Hex(0x2FCB55)); },
    /* 39 */ [](Doc& d) { Bolt(d, Hex(0xFFE23D)); },
    /* 40 */ PineTree,
    /* 41 */ [](Doc& d) { Diamond(d, Hex(0x9FF6FF)); },
    /* 42 */ Cupcake,
    /* 43 */ [](Doc& d) { Atom(d, Hex(0x4FC3FF)); },
    /* 44 */ [](Doc& d) { HexGem(d, Hex(0x22D3C5)); },
    /* 45 */ Rose,
    /* 46 */ [](Doc& d) { Fish(d, Hex(0x3F7BFF)); },
    /* 47 */ Strawberry,
    /* 48 */ Frog,
    /* 49 */ Pear,
    /* 50 */ [](Doc& d) { PearGem(d, Hex(0x8A66FF)); },
    /* 51 */ Bell,
    /* 52 */ Sakura,
    /* 53 */ Cactus,
    /* 54 */ [](Doc& d) { Trillion(d, Hex(0xE0203A)); },
    /* 55 */ [](Doc& d) { YinYang(d, Hex(0x9B3A78)); },
    /* 56 */ Cookie,
    /* 57 */ Turtle,
    /* 58 */ Acorn,
    /* 59 */ Crown,
    /* 60 */ [](Doc& d) { Balloon(d, Hex(0x2FA8FF)); },
    /* 61 */ Ghost,
    /* 62 */ Dice,
    /* 63 */ Mushroom,
    /* 64 */ [](Doc& d) { Coin(d, Hex(0xFFC93C)); },
    /* 65 */ Rocket,
    /* 66 */ Watermelon,
    /* 67 */ TennisBall,
    /* 68 */ [](Doc& d) { Jellyfish(d, Hex(0x4FE3FF)); },
    /* 69 */ [](Doc& d) { Gift(d, Hex(0xFF6FB5)); },
    /* 70 */ [](Doc& d) { Paw(d, Hex(0x3F7BFF)); },
    /* 71 */ Ladybug,
    /* 72 */ Kiwi,
    /* 73 */ Pearl,
    /* 74 */ Basketball,
    /* 75 */ DiscoBall,
    /* 76 */ [](Doc& d) { Lotus(d, Hex(0xFF4FD8)); },
    /* 77 */ SoccerBall,
    /* 78 */ [](Doc& d) { Galaxy(d, Hex(0x9099FF)); },
    /* 79 */ Avocado,
    /* 80 */ Rainbow,
    /* 81 */ Pizza,
    /* 82 */ Bomb,
};

}  // namespace

// Appends to the list and leaves its existing entries alone. The order of kBulbs decides the
// numbers: index 0 becomes Icon1 and index 81 becomes Icon82.
void AddBulbs(std::vector<Picture>& out) {
    // The count has to match the table. kBulbs has a fixed size of 82, so a removed entry would
    // still compile but leave a null pointer at the end, which the call below would follow.
    for (int i = 0; i < 82; ++i) {
        Doc d(58, 58);
        // Must be set before the drawing function runs, since that reads d.sw for its line widths.
        // Dividing by the bulb scale cancels the later shrink to 0.36, so the outline comes out
        // near its on-screen width; the 0.95 group thins it by a further 5 percent.
        d.sw = kOutlineOnScreen / kBulbScale;
        // Emblems are drawn for the full box; a slight shrink keeps outlines and tips off its edges.
        d.Open("transform=\"translate(29 29) scale(0.95) translate(-29 -29)\"");
        kBulbs[i](d);
        d.Close();
        // The drawing is moved into the list, not copied, so d must not be used after this line.
        // The next pass starts with a new one.
        out.push_back({"Icon" + std::to_string(i + 1), std::move(d)});
    }
}

}  // namespace art
