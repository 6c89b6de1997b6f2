// Head accessories seen from above. Each picture is drawn in "head units": the origin is the centre
// of the snake's head as the game places the picture, +x points where the snake is heading and one
// unit is the head's radius. The conversion into each accessory's own box (its size, pivot x and scale
// from the accessory table) is done once per picture, so every piece sits on the head the same way
// and its outline comes out at the same on-screen weight. The eyes are at (0.41, +-0.41) with radius
// 0.41; pieces worn on top keep clear of them where they can.
//
// Index
//   [SECTION] Helpers
//   [SECTION] Hats
//   [SECTION] Hair, ears and horns
//   [SECTION] Wings, capes and tails
//   [SECTION] Faces
//   [SECTION] Table
#include <algorithm>
#include <cmath>
#include <numbers>

#include "accessory_boxes.h"
#include "pictures.h"

namespace art {
namespace {

constexpr double kPi = std::numbers::pi;

// [SECTION] Helpers ------------------------------------------------------------------------------

const Rgb kWhite{255, 255, 255};
// Crown, WitchHat, PirateHat and Mortarboard all take this colour, so changing it recolours all
// four.
const Rgb kGold = Hex(0xFFC93C);

// Mirror a drawing across the heading line: f(s) is called with s = -1 (left) and +1 (right).
template <class F>
void Both(F f) {
    // The left copy goes into the drawing first, so where the two halves meet near y = 0 the right
    // one lies on top. A callback must multiply each y by s itself, and leave x alone.
    f(-1.0);
    f(1.0);
}

// Tapered horn or ear: from a base centred at (bx, by) of half-width w, bending through (cx, cy) to a
// tip at (tx, ty).
Path Horn(double bx, double by, double w, double cx, double cy, double tx, double ty) {
    // The base-to-control direction sets how the base is turned: (nx, ny) is that direction
    // rotated a quarter turn and scaled to w. The control point must differ from the base centre,
    // or len is 0 and the coordinates stop being numbers. For the right Viking horn, base (-0.45,
    // 0.6) and control (-0.45, 1.55) give (nx, ny) = (-0.2, 0), so the base corners land at x =
    // -0.65 and -0.25.
    double dx = cx - bx, dy = cy - by, len = std::hypot(dx, dy);
    double nx = -dy / len * w, ny = dx / len * w;
    Path p;
    // One side runs from base corner to tip and the other comes back. The control points are
    // offset by only 0.7 of the base offset, which makes the horn narrow steadily instead of
    // staying thick until just before the tip.
    p.M(bx + nx, by + ny)
        .Q(cx + nx * 0.7, cy + ny * 0.7, tx, ty)
        .Q(cx - nx * 0.7, cy - ny * 0.7, bx - nx, by - ny)
        .Z();
    return p;
}

// Wavy band along a polyline: used for flowing hair and flames.
Path Flow(const std::vector<double>& xy) {
    // The list is a start point followed by groups of four numbers, the control and end point of
    // one curve, so its length should be 2 + 4k. A shorter remainder at the end is dropped by the
    // loop test. Callers repeat the start point as the last end point, so the closing edge is a
    // curve too and Z adds no visible straight line.
    Path p;
    p.M(xy[0], xy[1]);
    for (size_t i = 2; i + 3 < xy.size(); i += 4) p.Q(xy[i], xy[i + 1], xy[i + 2], xy[i + 3]);
    return p.Z();
}

// [SECTION] Hats ---------------------------------------------------------------------------------

void TopHat(Doc& d) {
    // Seen from above and a little behind: the brim, then the tall crown leaning back toward the tail.
    InkDot(d, -0.44, 0, 0.74, Hex(0x3A3550));
    // x0 and x1 are the centres of the crown's lower and upper circles. The upper one is further
    // back, which gives the lean.
    const double r = 0.42, x0 = -0.42, x1 = -0.8;
    Path crown;
    // Each chord is 0.84 long, exactly twice r, so both arcs are half circles and the sweep flag
    // alone decides which way they bulge. The result is a rounded bar from x = 0 at the front to x
    // = -1.22 at the back.
    crown.M(x0, -r).L(x1, -r).A(r, r, 0, false, false, x1, r).L(x0, r).A(r, r, 0, false, false, x0, -r).Z();
    d.Add("<path d=\"" + crown.str() + "\" " + Inked(d, LGrad(d, Hex(0x4A4466), Hex(0x1E1A30), 0, 0, 0, 1)) +
          "/>");
    Path band;
    // Here the two sweep flags differ because the arcs run in opposite directions, yet both must
    // bulge forward. That keeps the band 0.12 deep along x over its whole width, following the
    // front of the crown.
    band.M(x0 - 0.08, -r)
        .A(r, r, 0, false, true, x0 - 0.08, r)
        .L(x0 - 0.2, r)
        .A(r, r, 0, false, false, x0 - 0.2, -r)
        .Z();
    Flat(d, band, Hex(0xE53950));
    InkDot(d, x1, 0, r, Hex(0x2E2A44));
    Gloss(d, x1 - 0.05, -0.2, 0.22, 0.09, -30);
}

void ChefHat(Doc& d) {
    Path band;
    band.Ellipse(-0.4, 0, 0.3, 0.78);
    Solid(d, band, Hex(0xE8ECF4));
    Path puff;
    const int n = 7;
    const double cx = -0.98;
    // The loop runs to n inclusive: i = 0 only sets the start point, and the n later steps each
    // add one lobe ending on a joint. The control point sits at the half-step angle and further
    // out, which makes the puff. At i = 4 the joints are at x = -1.57 and the control at -1.93, so
    // that lobe peaks at about -1.75.
    for (int i = 0; i <= n; ++i) {
        double a = 2 * kPi * i / n;
        double x = cx + 0.66 * std::cos(a), y = 0.7 * std::sin(a);
        if (i == 0)
            puff.M(x, y);
        else {
            double am = 2 * kPi * (i - 0.5) / n;
            puff.Q(cx + 0.95 * std::cos(am), 1.02 * std::sin(am), x, y);
        }
    }
    puff.Z();
    Solid(d, puff, kWhite);
    Path pleats;
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        // Pleats use the same angles as the joints between lobes, and stop at 0.58 and 0.6, short
        // of the joints at 0.66 and 0.7, so they look like creases running into the notches.
        pleats.M(cx + 0.18 * std::cos(a), 0.18 * std::sin(a)).L(cx + 0.58 * std::cos(a), 0.6 * std::sin(a));
    }
    Line(d, pleats, Hex(0xB8C0D8), d.sw * 0.9);
    Gloss(d, -1.15, -0.3, 0.26, 0.1, -30);
}

void VikingHelmet(Doc& d) {
    // The horns and their rings come before the dome, which then covers the horn bases and makes
    // them seem to grow from under the helmet.
    Both([&](double s) {
        Path horn = Horn(-0.45, s * 0.6, 0.2, -0.45, s * 1.55, -1.35, s * 1.95);
        d.Add("<path d=\"" + horn.str() + "\" " +
              Inked(d, LGrad(d, Hex(0xFFF3D6), Hex(0xD9B98A), 0, 0, 1, 1)) + "/>");
        Path ring;
        ring.M(-0.62, s * 0.72).Q(-0.45, s * 0.82, -0.26, s * 0.74);
        Line(d, ring, Hex(0x9A7A4A), d.sw * 1.2);
    });
    Path dome = InkDot(d, -0.36, 0, 0.68, Hex(0xA9B4C8));
    Path ridge;
    // The ridge is longer than the dome at both ends, which spans x = -1.04 to 0.32. The clip cuts
    // it to the round edge, and Rim runs after the clip is closed so that the outline lies over
    // the ridge ends.
    ridge.M(0.4, 0).L(-1.1, 0);
    OpenClip(d, dome);
    InkLine(d, ridge, Hex(0xD4A23A), 0.16);
    d.Close();
    Rim(d, dome);
    // The angles leave wider gaps around 0 and pi, where the ridge runs, so no rivet lands on it.
    for (double a : {0.5, 1.2, 1.9, 2.6, 3.7, 4.4, 5.1, 5.8})
        Dot(d, -0.35 + 0.58 * std::cos(a), 0.58 * std::sin(a), 0.045, kInk);
    Gloss(d, -0.55, -0.3, 0.22, 0.1, -30);
}

void Crown(Doc& d) {
    // A ring of gold round the head with its points splayed outward; the eyes look out from inside.
    const double cx = 0.36;
    Path crown;
    const int n = 7;
    // Each step adds a point at radius 1.0 between two valleys at 0.88. The last valley falls back
    // on the start, so the outline is already complete when Z closes it.
    for (int i = 0; i < n; ++i) {
        double a0 = 2 * kPi * i / n, am = a0 + kPi / n, a1 = a0 + 2 * kPi / n;
        if (i == 0) crown.M(cx + 0.88 * std::cos(a0), 0.88 * std::sin(a0));
        crown.L(cx + 1.0 * std::cos(am), 1.0 * std::sin(am));
        crown.L(cx + 0.88 * std::cos(a1), 0.88 * std::sin(a1));
    }
    // The circle is a second subpath of the same shape, and the even-odd fill in SolidEO turns it
    // into a hole. With a plain nonzero fill the hole would depend on the winding directions.
    crown.Z().Circle(cx, 0, 0.7);
    SolidEO(d, crown, kGold);
    const uint32_t gems[3] = {0xE53935, 0x2E86F0, 0x2FCB55};
    // Beads sit at half steps, just inside the points, while gems sit at whole steps, midway
    // between the hole at 0.7 and the valleys at 0.88. Seven gems cycling through three colours
    // leave i = 6 and i = 0, which are neighbours, with the same one.
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * (i + 0.5) / n;
        InkDot(d, cx + 0.94 * std::cos(a), 0.94 * std::sin(a), 0.05, Hex(0xFFF3A0));
        double b = 2 * kPi * i / n;
        InkDot(d, cx + 0.79 * std::cos(b), 0.79 * std::sin(b), 0.055, Hex(gems[i % 3]));
    }
    Gloss(d, cx - 0.35, -0.72, 0.26, 0.06, -35);
}

void Halo(Doc& d) {
    Path glow;
    glow.Ellipse(-0.36, 0, 0.74, 0.98);
    Fill(d, glow, Glow(d, Hex(0xFFF3A0), 0.5));
    Path ring;
    // The second ellipse is the hole, again through the even-odd fill, leaving a ring 0.18 wide
    // along x and 0.2 wide along y.
    ring.Ellipse(-0.36, 0, 0.68, 0.88).Ellipse(-0.36, 0, 0.5, 0.68);
    SolidEO(d, ring, Hex(0xFFE14D));
    Gloss(d, -0.6, -0.62, 0.22, 0.07, -30);
}

void PropellerBeanie(Doc& d) {
    Path cap = InkDot(d, -0.04, 0, 0.53, Hex(0xFF4F6E));
    OpenClip(d, cap);
    Path segs;
    // Three wedges of 60 degrees start at 0, 120 and 240 degrees, so the cap's own colour shows
    // between them as the other three segments. Their corners reach 0.6, beyond the cap's 0.53
    // radius, and rely on the clip to be trimmed.
    for (int i = 0; i < 3; ++i) {
        double a = 2 * kPi * i / 3;
        segs.M(-0.05, 0)
            .L(-0.05 + 0.6 * std::cos(a), 0.6 * std::sin(a))
            .L(-0.05 + 0.6 * std::cos(a + kPi / 3), 0.6 * std::sin(a + kPi / 3))
            .Z();
    }
    Fill(d, segs, Css(Hex(0xFFD21F)));
    d.Close();
    Rim(d, cap);
    Path blades;
    // The second blade is the first one turned by half a turn about the hub at (-0.05, 0), not
    // mirrored: each point (x, y) becomes (-0.1 - x, -y), so (0.16, -1.0) becomes (-0.26, 1.0).
    // Change both lines together to keep the twist of a propeller.
    blades.M(-0.05, 0).C(0.12, -0.25, 0.16, -1.0, -0.05, -1.1).C(-0.24, -1.0, -0.2, -0.25, -0.05, 0).Z();
    blades.M(-0.05, 0).C(-0.22, 0.25, -0.26, 1.0, -0.05, 1.1).C(0.14, 1.0, 0.1, 0.25, -0.05, 0).Z();
    Solid(d, blades, Hex(0x4FC3FF));
    InkDot(d, -0.05, 0, 0.1, Hex(0x2FCB55));
    Gloss(d, -0.28, -0.3, 0.16, 0.07, -40);
}

void CowboyHat(Doc& d) {
    const Rgb felt = Hex(0xC07A3A), dark = Hex(0x8A5228);
    Path brim;
    brim.Ellipse(-0.32, 0, 0.9, 0.8);
    Solid(d, brim, felt);
    // The sides of the brim curl up: lighter rolls along both long edges.
    Both([&](double s) {
        Path roll;
        // Both curves share their end points and differ only in the control's y. A quadratic curve
        // reaches halfway to its control, so the outer edge peaks at 0.715 and the inner at 0.595,
        // leaving a crescent that thins out to nothing at the ends.
        roll.M(0.4, s * 0.45).Q(-0.32, s * 0.98, -1.05, s * 0.45).Q(-0.32, s * 0.74, 0.4, s * 0.45).Z();
        Solid(d, roll, Lighten(felt, 0.25));
    });
    Path crown;
    crown.M(0.22, 0)
        .C(0.18, -0.42, -0.6, -0.5, -0.82, -0.3)
        .Q(-0.96, 0, -0.82, 0.3)
        .C(-0.6, 0.5, 0.18, 0.42, 0.22, 0)
        .Z();
    Solid(d, crown, dark);
    Path dent;
    dent.M(0.05, 0).Q(-0.35, 0.06, -0.72, 0);
    Line(d, dent, Darken(dark, 0.45), d.sw * 1.4);
    // A small red feather tucked into the hat band at the side.
    Path feather = Lens(-0.3, -0.4, -1.02, -0.6, 0.11);
    Solid(d, feather, Hex(0xE53935));
    Gloss(d, -0.35, -0.22, 0.26, 0.08, -10);
}

void WitchHat(Doc& d) {
    Path brim;
    brim.Ellipse(-0.55, 0, 0.64, 0.98);
    Solid(d, brim, Hex(0x6A3FC8));
    // The cone starts and ends symmetrically at y = -0.5 and 0.5, but its tip droops to the right
    // on purpose, ending at (-2.26, 0.45). It cannot be built with Both.
    Path cone;
    cone.M(-0.2, -0.5)
        .C(-0.7, -0.58, -1.45, -0.35, -1.85, 0.2)
        .Q(-2.05, 0.55, -2.26, 0.45)
        .Q(-1.95, 0.25, -1.62, 0.46)
        .C(-1.2, 0.55, -0.6, 0.56, -0.2, 0.5)
        .Z();
    Solid(d, cone, Hex(0x7E52E0));
    Path band;
    band.M(-0.3, -0.52).Q(-0.4, 0, -0.3, 0.52);
    InkLine(d, band, Hex(0x2FCB55), 0.14);
    Path buckle;
    // The band's middle lies at x = -0.35, halfway to its control point, and the buckle is centred
    // on about that spot. It has a stroke but no fill, so the green band shows through the frame.
    buckle.RoundRect(-0.43, -0.13, 0.17, 0.26, 0.03);
    d.Add("<path d=\"" + buckle.str() + "\" fill=\"none\" stroke=\"" + Css(kGold) + "\" stroke-width=\"" +
          Num(d.sw * 0.9) + "\"/>");
    Gloss(d, -0.75, -0.55, 0.24, 0.08, -10);
}

void PirateHat(Doc& d) {
    // A tricorne: one corner forward, the brim turned up along the three sides.
    Path hat;
    hat.M(0.38, 0).Q(-0.22, -0.42, -1.12, -1.08).Q(-0.88, 0, -1.12, 1.08).Q(-0.22, 0.42, 0.38, 0).Z();
    Solid(d, hat, Hex(0x2E2A40));
    Path trim;
    // The trim follows the hat's three edges a little inside them. It is left open at the front,
    // where its ends stop 0.04 apart.
    trim.M(0.22, -0.02).Q(-0.28, -0.38, -1.0, -0.9).Q(-0.78, 0, -1.0, 0.9).Q(-0.28, 0.38, 0.22, 0.02);
    Line(d, trim, kGold, d.sw * 1.2);
    Path crown;
    crown.Ellipse(-0.62, 0, 0.3, 0.42);
    d.Add("<path d=\"" + crown.str() + "\" " + InkedW(Shade(d, Hex(0x3A3550)), d.sw * 0.7) + "/>");
    Path bones;
    bones.M(-0.78, -0.16).L(-0.46, 0.16).M(-0.78, 0.16).L(-0.46, -0.16);
    Line(d, bones, kWhite, 0.07);
    Dot(d, -0.62, 0, 0.1, kWhite);
    Gloss(d, -0.5, -0.45, 0.22, 0.06, -42);
}

void Mortarboard(Doc& d) {
    Path board;
    board.Poly({-0.02, 0, -0.95, -0.93, -1.88, 0, -0.95, 0.93});
    Solid(d, board, Hex(0x2E2A40));
    Path tassel;
    tassel.M(-0.95, 0).Q(-1.25, 0.35, -1.45, 0.6);
    InkLine(d, tassel, kGold, 0.07);
    // The tuft's base is centred on the tassel's end point, (-1.45, 0.6), so moving one means
    // moving the other. The button is added last to cover the start of the cord.
    Path tuft = Horn(-1.45, 0.6, 0.1, -1.55, 0.72, -1.7, 0.86);
    Solid(d, tuft, kGold);
    InkDot(d, -0.95, 0, 0.09, kGold);
    Gloss(d, -0.95, -0.45, 0.3, 0.08, -45);
}

void SantaHat(Doc& d) {
    // The order matters here: the drooping tip goes first, then the bobble over its end, then the
    // dome, and last the fur ring. The ring covers radii 0.52 to 0.78, which hides both the dome's
    // edge at 0.66 and the corners where the tip joins it.
    Path tip;
    tip.M(-0.6, -0.6).C(-1.1, -0.55, -1.55, -0.1, -1.85, 0.42).Q(-1.4, 0.62, -0.6, 0.6).Z();
    Solid(d, tip, Hex(0xE53935));
    InkDot(d, -1.9, 0.46, 0.26, kWhite);
    InkDot(d, -0.5, 0, 0.66, Hex(0xF04848));
    Path fur;
    fur.Circle(-0.5, 0, 0.78).Circle(-0.5, 0, 0.52);
    SolidEO(d, fur, kWhite);
    Gloss(d, -0.62, -0.16, 0.16, 0.08, -30);
}

void Sombrero(Doc& d) {
    const double cx = -0.72;
    InkDot(d, cx, 0, 1.0, Hex(0xF2C24A));
    Path zig;
    // Even steps lie at radius 0.84 and odd ones at 0.7, giving twelve points. Step 24 is even and
    // repeats step 0, so the line meets itself without Z; an odd count would end at the wrong
    // radius and leave a break.
    for (int i = 0; i <= 24; ++i) {
        double a = 2 * kPi * i / 24, r = (i % 2) ? 0.7 : 0.84;
        double x = cx + r * std::cos(a), y = r * std::sin(a);
        if (i == 0)
            zig.M(x, y);
        else
            zig.L(x, y);
    }
    Line(d, zig, Hex(0xE53935), d.sw * 1.3);
    InkDot(d, cx, 0, 0.44, Hex(0xE0A82E));
    Path band;
    // The band has the same radius as the crown dot above it, so its stroke covers that dot's
    // outline instead of leaving a second ring beside it.
    band.Circle(cx, 0, 0.44);
    Line(d, band, Hex(0x2FCB55), d.sw * 1.6);
    Gloss(d, cx - 0.15, -0.16, 0.18, 0.07, -30);
}

void MushroomCap(Doc& d) {
    const double cx = -0.65;
    InkDot(d, cx, 0, 0.92, Hex(0xFF3B3B));
    // Each entry is an offset from the cap's centre and a radius. The first names std::tuple
    // because the list's element type is deduced from it; the bare ones then convert. There is no
    // clip here, so a spot must fit by itself: the one at (0.0, -0.75) with radius 0.09 reaches
    // 0.84, inside the cap's 0.92.
    for (auto [x, y, r] : {std::tuple{0.0, 0.0, 0.2},
                           {0.38, -0.5, 0.14},
                           {-0.45, -0.4, 0.16},
                           {-0.3, 0.5, 0.15},
                           {0.45, 0.42, 0.13},
                           {0.0, -0.75, 0.09},
                           {-0.72, 0.05, 0.1}})
        Dot(d, cx + x, y, r, kWhite);
    Gloss(d, cx - 0.25, -0.5, 0.26, 0.09, -35);
}

// [SECTION] Hair, ears and horns -----------------------------------------------------------------

void LongHair(Doc& d) {
    const Rgb hair = Hex(0xFFD54F);
    // The hair covers the back of the head; locks flow from it and end in soft points.
    Path cap;
    cap.M(0.2, -0.92)
        .Q(-0.5, -1.02, -1.0, -0.8)
        .L(-1.0, 0.8)
        .Q(-0.5, 1.02, 0.2, 0.92)
        .Q(-0.22, 0.55, -0.3, 0)
        .Q(-0.22, -0.55, 0.2, -0.92)
        .Z();
    Solid(d, cap, hair);
    // The columns are the root's y, the tip's x and the tip's y. Roots are 0.3 to 0.34 apart while
    // each lock is 0.48 wide at its root, so neighbours overlap and no gap opens between them.
    const double locks[5][3] = {{-0.64, -1.96, -0.76},
                                {-0.34, -2.0, -0.4},
                                {0.0, -1.94, 0.02},
                                {0.34, -2.0, 0.44},
                                {0.64, -1.96, 0.78}};
    // Outer locks are drawn first and the middle one last, so the overlaps step up evenly towards
    // the centre from both sides. The odd-numbered locks are slightly darker to tell them apart.
    for (int i : {0, 4, 1, 3, 2}) {
        double y = locks[i][0], tx = locks[i][1], ty = locks[i][2];
        Path lock;
        lock.M(-0.6, y - 0.24)
            .C(-1.1, y - 0.34, -1.5, ty + 0.1, tx, ty)
            .C(-1.55, ty + 0.3, -1.1, y + 0.3, -0.6, y + 0.24)
            .Z();
        Solid(d, lock, i % 2 ? Darken(hair, 0.08) : hair);
    }
    Path strands;
    strands.M(-0.3, -0.55).Q(-0.6, -0.62, -0.95, -0.6).M(-0.3, 0.55).Q(-0.6, 0.62, -0.95, 0.6);
    Line(d, strands, Darken(hair, 0.4), d.sw * 0.9);
    Gloss(d, -0.45, -0.4, 0.26, 0.08, -10);
}

void Ponytail(Doc& d) {
    const Rgb hair = Hex(0xA0522D);
    Path base;
    base.Ellipse(-0.57, 0, 0.44, 0.72);
    Solid(d, base, hair);
    Path tail;
    tail.M(-0.95, -0.24)
        .C(-1.3, -0.5, -1.7, -0.34, -1.74, 0.04)
        .C(-1.76, 0.32, -1.6, 0.46, -1.46, 0.4)
        .C(-1.38, 0.32, -1.3, 0.22, -0.95, 0.24)
        .Z();
    Solid(d, tail, hair);
    Path tie;
    // The tie comes after the base and the tail and is taller than the tail's root, 0.3 against
    // 0.24 to each side, so it hides the seam between them.
    tie.Ellipse(-0.97, 0, 0.11, 0.3);
    Solid(d, tie, Hex(0xFF5FA8));
    Path strands;
    strands.M(-1.12, -0.12).Q(-1.45, -0.26, -1.66, -0.05).M(-1.12, 0.12).Q(-1.4, 0.1, -1.6, 0.3);
    strands.M(-0.2, -0.45).Q(-0.5, -0.55, -0.85, -0.22).M(-0.2, 0.45).Q(-0.5, 0.55, -0.85, 0.22);
    Line(d, strands, Darken(hair, 0.35), d.sw * 0.9);
    Gloss(d, -0.55, -0.35, 0.22, 0.08, -20);
}

void SpikyHair(Doc& d) {
    Path p;
    // The outline goes from the left front round the back to the right front, alternating spike
    // tips with notches, and the second half repeats the first with y negated in reverse order. An
    // edit to a point on one side needs the same edit on the other. The last two curves form the
    // front hairline.
    p.M(-0.1, -0.96)
        .Q(-0.5, -1.2, -0.95, -1.42)
        .Q(-0.9, -1.15, -1.0, -0.95)
        .Q(-1.3, -1.1, -1.7, -1.16)
        .Q(-1.45, -0.85, -1.38, -0.62)
        .Q(-1.75, -0.7, -2.12, -0.64)
        .Q(-1.75, -0.38, -1.58, -0.22)
        .Q(-2.0, -0.12, -2.36, 0)
        .Q(-2.0, 0.12, -1.58, 0.22)
        .Q(-1.75, 0.38, -2.12, 0.64)
        .Q(-1.75, 0.7, -1.38, 0.62)
        .Q(-1.45, 0.85, -1.7, 1.16)
        .Q(-1.3, 1.1, -1.0, 0.95)
        .Q(-0.9, 1.15, -0.95, 1.42)
        .Q(-0.5, 1.2, -0.1, 0.96)
        .Q(-0.45, 0.5, -0.5, 0)
        .Q(-0.45, -0.5, -0.1, -0.96)
        .Z();
    d.Add("<path d=\"" + p.str() + "\" " + Inked(d, LGrad(d, Hex(0x7FD0FF), Hex(0x1A5FD8), 1, 0, 0, 0)) +
          "/>");
    Path streaks;
    streaks.M(-0.7, -0.5)
        .Q(-1.1, -0.6, -1.5, -0.55)
        .M(-0.75, 0)
        .L(-1.7, 0)
        .M(-0.7, 0.5)
        .Q(-1.1, 0.6, -1.5, 0.55);
    Line(d, streaks, Hex(0xCFEFFF), d.sw * 1.1, 0.8);
}

void BunnyEars(Doc& d) {
    Both([&](double s) {
        Path ear;
        ear.M(-0.25, s * 0.22)
            .C(-0.85, s * 0.2, -1.8, s * 0.6, -2.05, s * 1.0)
            .C(-1.85, s * 1.28, -0.95, s * 1.05, -0.3, s * 0.66)
            .Z();
        Solid(d, ear, Hex(0xF4F0FA));
        Path inner;
        inner.M(-0.5, s * 0.38)
            .C(-1.0, s * 0.4, -1.65, s * 0.7, -1.82, s * 0.98)
            .C(-1.65, s * 1.1, -1.0, s * 0.92, -0.5, s * 0.58)
            .Z();
        Fill(d, inner, Css(Hex(0xFF9ED0)));
    });
    Gloss(d, -1.0, -0.7, 0.34, 0.06, 22);
}

void CatEars(Doc& d) {
    Both([&](double s) {
        Path ear;
        ear.M(0.22, s * 0.62).Q(-0.3, s * 1.15, -0.95, s * 1.2).Q(-0.78, s * 0.6, -0.5, s * 0.22).Z();
        Solid(d, ear, Hex(0x5A5470));
        Path inner;
        inner.M(0.05, s * 0.6).Q(-0.35, s * 0.98, -0.76, s * 1.02).Q(-0.64, s * 0.62, -0.45, s * 0.36).Z();
        Fill(d, inner, Css(Hex(0xFF9ED0)));
    });
}

void DevilHorns(Doc& d) {
    Both([&](double s) {
        Path horn = Horn(0.0, s * 0.52, 0.22, -0.9, s * 1.45, -2.25, s * 1.4);
        d.Add("<path d=\"" + horn.str() + "\" " +
              Inked(d, LGrad(d, Hex(0xFF4A3A), Hex(0x7A0E1E), 1, 0, 0, 0)) + "/>");
    });
    // A mirrored gloss needs its angle negated as well as its y, or the right highlight would lie
    // across the horn instead of along it.
    Gloss(d, -0.6, -0.95, 0.3, 0.06, 40);
    Gloss(d, -0.6, 0.95, 0.3, 0.06, -40);
}

void UnicornHorn(Doc& d) {
    Both([&](double s) {
        Path ear;
        ear.M(0.0, s * 0.6).Q(-0.3, s * 1.05, -0.66, s * 1.12).Q(-0.6, s * 0.6, -0.4, s * 0.3).Z();
        Solid(d, ear, Hex(0xF4F0FA));
        Path inner;
        inner.M(-0.12, s * 0.62).Q(-0.35, s * 0.92, -0.56, s * 0.96).Q(-0.53, s * 0.64, -0.4, s * 0.46).Z();
        Fill(d, inner, Css(Hex(0xFF9ED0)));
    });
    const uint32_t mane[4] = {0xFF5FA8, 0xC38BFF, 0x4FC3FF, 0x7CFF9A};
    // The mane dots step back by 0.12 and swing to either side of the heading line. With a radius
    // of 0.19 each one partly covers the one before it.
    for (int i = 0; i < 4; ++i) {
        InkDot(d, -0.1 - i * 0.12, (i % 2 ? 0.1 : -0.1), 0.19, Hex(mane[i]));
    }
    Path horn;
    horn.M(0.42, -0.27).L(1.74, 0).L(0.42, 0.27).Q(0.32, 0, 0.42, -0.27).Z();
    d.Add("<path d=\"" + horn.str() + "\" " + Inked(d, LGrad(d, Hex(0xFFF6D0), Hex(0xFFB84D), 0, 0, 1, 0)) +
          "/>");
    Path spiral;
    for (double x : {0.66, 0.92, 1.18, 1.44}) {
        // This is the horn's half-width at x: 0.27 at the base, x = 0.42, falling in a straight
        // line to 0 at the tip, x = 1.74, over a length of 1.32. At x = 0.66 it gives 0.22 and at
        // x = 1.44 about 0.06. These numbers repeat the horn path above and must change with it.
        double hw = 0.27 * (1.74 - x) / 1.32;
        spiral.M(x - 0.08, -hw).Q(x, 0, x + 0.08, hw);
    }
    Line(d, spiral, Hex(0xE0861A), d.sw * 1.1);
    Gloss(d, 0.9, -0.08, 0.34, 0.05, 0);
}

void Antlers(Doc& d) {
    Both([&](double s) {
        Path beam;
        beam.M(-0.15, s * 0.55).Q(-0.7, s * 1.35, -1.6, s * 1.32).Q(-2.2, s * 1.3, -2.55, s * 1.1);
        Path tines;
        tines.M(-0.72, s * 1.16).Q(-0.72, s * 1.45, -0.52, s * 1.6);
        tines.M(-1.38, s * 1.33).Q(-1.45, s * 1.5, -1.3, s * 1.62);
        tines.M(-2.0, s * 1.3).Q(-2.2, s * 1.45, -2.25, s * 1.6);
        tines.M(-2.3, s * 1.22).Q(-2.5, s * 1.36, -2.6, s * 1.34);
        // Both dark strokes go down before either coloured one. Each is wider than its colour by
        // sw on both sides, which leaves an outline, and the later colours cover the ink where
        // tines meet the beam, so the antler reads as one piece. Finishing one part before the
        // other would leave a dark line across every joint.
        Line(d, beam, kInk, 0.24 + 2 * d.sw);
        Line(d, tines, kInk, 0.16 + 2 * d.sw);
        Line(d, tines, Hex(0xC8955A), 0.16);
        Line(d, beam, Hex(0xC8955A), 0.24);
        Line(d, beam, Hex(0xE8C08A), 0.08, 0.8);
    });
}

void LionMane(Doc& d) {
    // Tufts round the back and the sides of the head; the face stays open at the front.
    const double cx = -0.5, rx = 1.62, ry = 1.08;
    const int n = 12;
    // The angles run from 72 to 288 degrees by way of the back, leaving 144 degrees open at the
    // face. Twelve tufts make each one 18 degrees wide.
    const double a0 = 0.4 * kPi, a1 = 1.6 * kPi;
    Path mane;
    // Gives the point at angle a on the mane's ellipse, with k scaling its distance from the
    // centre: 1.0 is the outline, more lies outside it and less inside.
    auto at = [&](double a, double k) { return std::pair{cx + rx * k * std::cos(a), ry * k * std::sin(a)}; };
    for (int i = 0; i <= n; ++i) {
        double a = a0 + (a1 - a0) * i / n;
        auto [x, y] = at(a, 1.0);
        if (i == 0) {
            mane.M(x, y);
            continue;
        }
        // The control point belongs to the tuft just being closed, so it lies half a step back
        // from a, at 1.1 times the ellipse, which makes the edge bulge between joints.
        auto [qx, qy] = at(a - (a1 - a0) / n / 2, 1.1);
        mane.Q(qx, qy, x, y);
    }
    // The inner edge returns from the left end through (-0.3, 0) to the exact start point, which
    // is computed again from a0 so that it still fits if the ellipse or the angles change.
    mane.Q(-0.1, -0.6, -0.3, 0).Q(-0.1, 0.6, at(a0, 1.0).first, at(a0, 1.0).second).Z();
    d.Add("<path d=\"" + mane.str() + "\" " + Inked(d, LGrad(d, Hex(0xFFB347), Hex(0xC0641E), 1, 0, 0, 0)) +
          "/>");
    Path strands;
    for (int i = 1; i < 8; ++i) {
        double a = a0 + (a1 - a0) * i / 8;
        auto [x0, y0] = at(a, 0.55);
        auto [x1, y1] = at(a, 0.88);
        strands.M(x0, y0).L(x1, y1);
    }
    Line(d, strands, Darken(Hex(0xC0641E), 0.3), d.sw * 1.1);
}

void FlameHair(Doc& d) {
    // Every second pair after the start is a point on the outline, and the pairs between are
    // controls. The longest tongue ends at (-3.3, 0.15). The final curve bends back around (-0.32,
    // 0) to leave the face free.
    Path outer = Flow({0.0,  -0.75, -0.8, -0.95, -1.4, -0.72, -1.8,  -0.85, -2.3, -0.5, -2.0, -0.32,
                       -2.7, -0.1,  -2.3, 0.05,  -3.3, 0.15,  -2.4,  0.35,  -2.5, 0.6,  -1.8, 0.58,
                       -1.6, 0.85,  -0.8, 0.95,  0.0,  0.75,  -0.32, 0,     0.0,  -0.75});
    d.Add("<path d=\"" + outer.str() + "\" " + Inked(d, LGrad(d, Hex(0xFF3D1E), Hex(0xFFB020), 1, 0, 0, 0)) +
          "/>");
    Path inner = Flow({-0.3, -0.42, -0.9, -0.55, -1.5, -0.28, -1.9, -0.2,  -2.4, 0.1,  -1.9,
                       0.25, -1.5,  0.38, -0.9,  0.5,  -0.3,  0.42, -0.55, 0,    -0.3, -0.42});
    d.Add("<path d=\"" + inner.str() + "\" fill=\"" + LGrad(d, Hex(0xFFE14D), Hex(0xFFF6C8), 1, 0, 0, 0) +
          "\"/>");
}

// [SECTION] Wings, capes and tails ---------------------------------------------------------------

void AngelWings(Doc& d) {
    Both([&](double s) {
        Path wing;
        wing.M(-0.55, s * 0.35).C(-0.4, s * 1.2, -0.9, s * 1.95, -1.3, s * 1.98);
        const double scallops[5][2] = {{-1.4, 1.65}, {-1.55, 1.3}, {-1.65, 0.95}, {-1.7, 0.62}, {-1.25, 0.3}};
        // The table holds right-side values of y, and s is applied only when a point is added. px
        // and py carry the end of the previous curve and must start at the wing tip reached above.
        // The first scallop takes the midpoint (-1.35, 1.815), moves it back by 0.3 to x = -1.65
        // and uses that as its control.
        double px = -1.3, py = 1.98;
        for (auto& sc : scallops) {
            double mx = (px + sc[0]) / 2 - 0.3, my = (py + sc[1]) / 2;
            wing.Q(mx, s * my, sc[0], s * sc[1]);
            px = sc[0];
            py = sc[1];
        }
        wing.Q(-0.9, s * 0.2, -0.55, s * 0.35).Z();
        Solid(d, wing, Hex(0xF4F8FF));
        Path feathers;
        feathers.M(-0.75, s * 0.7)
            .Q(-1.1, s * 1.0, -1.35, s * 1.4)
            .M(-0.85, s * 0.5)
            .Q(-1.2, s * 0.7, -1.5, s * 0.85);
        Line(d, feathers, Hex(0xA9C4EE), d.sw * 1.1);
    });
    Gloss(d, -0.7, -1.1, 0.4, 0.1, 70);
}

void BatWings(Doc& d) {
    Both([&](double s) {
        Path wing;
        wing.M(-0.52, s * 0.2)
            .Q(-0.75, s * 1.4, -0.62, s * 2.4)
            .Q(-1.15, s * 2.0, -1.55, s * 2.2)
            .Q(-1.6, s * 1.5, -2.1, s * 1.55)
            .Q(-1.95, s * 0.9, -2.55, s * 0.72)
            .Q(-1.6, s * 0.22, -0.52, s * 0.2)
            .Z();
        Solid(d, wing, Hex(0x6A3FC8));
        Path bones;
        // Three bones fan out from one point near the shoulder, and each stops about 0.1 short of
        // a wing tip, so they follow those points if the membrane is reshaped by hand together
        // with them.
        bones.M(-0.58, s * 0.28)
            .L(-0.66, s * 2.3)
            .M(-0.58, s * 0.28)
            .L(-1.52, s * 2.1)
            .M(-0.58, s * 0.28)
            .L(-2.05, s * 1.48);
        Line(d, bones, Hex(0x3A2280), d.sw * 1.3);
    });
}

void Cape(Doc& d) {
    Path cape;
    cape.M(-0.55, -0.7)
        .C(-1.0, -0.95, -1.5, -1.3, -1.86, -1.45)
        .Q(-1.72, -1.0, -1.86, -0.72)
        .Q(-1.72, -0.36, -1.86, 0)
        .Q(-1.72, 0.36, -1.86, 0.72)
        .Q(-1.72, 1.0, -1.86, 1.45)
        .C(-1.5, 1.3, -1.0, 0.95, -0.55, 0.7)
        .Q(-0.88, 0, -0.55, -0.7)
        .Z();
    d.Add("<path d=\"" + cape.str() + "\" " + Inked(d, LGrad(d, Hex(0xFF3B4E), Hex(0xA8102A), 1, 0, 0, 0)) +
          "/>");
    Path folds;
    folds.M(-0.95, -0.45)
        .Q(-1.4, -0.6, -1.78, -0.86)
        .M(-0.95, 0.45)
        .Q(-1.4, 0.6, -1.78, 0.86)
        .M(-1.0, 0)
        .L(-1.78, 0.02);
    Line(d, folds, Hex(0x8A0C22), d.sw * 1.1);
    Path collar;
    collar.M(-0.5, -0.74).Q(-0.86, 0, -0.5, 0.74);
    InkLine(d, collar, Hex(0xFFD54F), 0.11);
    Gloss(d, -1.2, -0.7, 0.4, 0.07, 25);
}

void Scarf(Doc& d) {
    const Rgb a = Hex(0x2E86F0), b = Hex(0xF4F8FF);
    // Each pair is the tail's y at the neck and at its free end. The two tails differ, so they are
    // listed instead of being mirrored.
    for (auto [y0, y1] : {std::pair{-0.1, -0.55}, {0.15, 0.42}}) {
        Path tail;
        tail.M(-0.95, y0 - 0.12)
            .Q(-1.6, y0 - 0.3, -2.35, y1 - 0.1)
            .L(-2.4, y1 + 0.14)
            .Q(-1.6, y0 + 0.06, -0.95, y0 + 0.14)
            .Z();
        Solid(d, tail, a);
        OpenClip(d, tail);
        Path stripes;
        // Stripes run well past the cloth on both sides and depend on the clip opened just above
        // to cut them to the tail's shape. The clip must be closed before the fringe, which hangs
        // outside that shape.
        for (double x : {-1.35, -1.75, -2.15}) stripes.M(x, -0.8).L(x - 0.05, 0.8);
        Line(d, stripes, b, 0.12);
        d.Close();
        Rim(d, tail);
        Path fringe;
        for (int i = 0; i < 3; ++i) {
            double y = y1 - 0.06 + i * 0.08;
            fringe.M(-2.37, y).L(-2.47, y);
        }
        Line(d, fringe, kInk, d.sw * 0.8);
    }
    Path wrap;
    // The wrap comes after both tails and reaches from about x = -0.79 to -1.19 in the middle,
    // covering the tail roots at -0.95.
    wrap.M(-0.72, -0.92).Q(-0.85, 0, -0.72, 0.92).L(-1.12, 0.88).Q(-1.25, 0, -1.12, -0.88).Z();
    Solid(d, wrap, a);
    OpenClip(d, wrap);
    Path stripes;
    stripes.M(-1.3, -0.5).L(-0.6, -0.5).M(-1.3, 0).L(-0.6, 0).M(-1.3, 0.5).L(-0.6, 0.5);
    Line(d, stripes, b, 0.12);
    d.Close();
    Rim(d, wrap);
}

void PeacockFeather(Doc& d) {
    Path quill;
    // The quill is built first but drawn last, so that it runs over the vane and the eye spot as
    // one unbroken line.
    quill.M(-0.25, 0).Q(-1.2, 0.05, -2.55, 0.02);
    Path vane = Flow({-0.62, 0, -1.4, -0.5, -2.3, -0.42, -2.62, 0.02, -2.3, 0.46, -1.4, 0.5, -0.62, 0});
    Solid(d, vane, Hex(0x22B573));
    Path barbs;
    for (int i = 0; i < 6; ++i) {
        double x = -0.95 - i * 0.22;
        barbs.M(x, 0).L(x - 0.2, -0.4).M(x, 0).L(x - 0.2, 0.4);
    }
    OpenClip(d, vane);
    Line(d, barbs, Hex(0x7CFF9A), d.sw * 0.7);
    d.Close();
    Rim(d, vane);
    Path eye;
    eye.Ellipse(-2.12, 0.01, 0.32, 0.26);
    Solid(d, eye, Hex(0x1FA2FF));
    Path pupil;
    pupil.Ellipse(-2.06, 0.01, 0.15, 0.12);
    Solid(d, pupil, Hex(0x2A1E6E));
    InkLine(d, quill, Hex(0xF4E6C8), 0.05);
}

void Headband(Doc& d) {
    Both([&](double s) {
        Path tail;
        tail.M(-0.62, s * 0.08)
            .Q(-1.3, s * 0.2, -2.14, s * 0.7)
            .Q(-2.0, s * 0.4, -2.16, s * 0.28)
            .Q(-1.4, s * 0.05, -0.62, s * -0.08)
            .Z();
        Solid(d, tail, Hex(0xE53935));
    });
    Path band;
    band.M(-0.05, -0.98).Q(-0.3, 0, -0.05, 0.98).L(-0.33, 0.95).Q(-0.58, 0, -0.33, -0.95).Z();
    Solid(d, band, Hex(0xFF3B3B));
    Path knot;
    knot.Ellipse(-0.62, 0, 0.16, 0.14);
    Solid(d, knot, Hex(0xD32F2F));
    Path plate;
    plate.RoundRect(-0.3, -0.26, 0.16, 0.52, 0.04);
    Solid(d, plate, Hex(0xCFD6E4));
}

void Sprout(Doc& d) {
    Path stem;
    stem.M(-0.4, 0).Q(-0.6, 0.05, -0.75, 0);
    InkLine(d, stem, Hex(0x2FA84F), 0.08);
    // Both leaves start and finish at (-0.75, 0), the end of the stem, so they stay attached only
    // if the three paths are moved together.
    Both([&](double s) {
        Path leaf;
        leaf.M(-0.75, 0)
            .C(-0.4, s * 0.3, -0.55, s * 0.92, -1.05, s * 0.96)
            .C(-1.45, s * 0.75, -1.25, s * 0.2, -0.75, 0)
            .Z();
        Solid(d, leaf, Hex(0x6CE05A));
        Path vein;
        vein.M(-0.78, s * 0.05).Q(-0.9, s * 0.5, -1.05, s * 0.8);
        Line(d, vein, Hex(0x2FA84F), d.sw * 0.9);
    });
    Gloss(d, -0.9, -0.5, 0.16, 0.06, 60);
}

void Bow(Doc& d) {
    Both([&](double s) {
        Path tail;
        // The negative last factor takes the root slightly across the heading line, so the tails
        // leave no slit between them; the knot added at the end hides the crossing and the point
        // where the loops meet.
        tail.M(-0.5, s * 0.05).L(-1.1, s * 0.42).L(-1.0, s * 0.2).L(-1.14, s * 0.1).L(-0.5, s * -0.04).Z();
        Solid(d, tail, Hex(0xE0407E));
        Path loop;
        loop.M(-0.5, 0)
            .C(-0.15, s * 0.3, -0.12, s * 0.82, -0.5, s * 0.82)
            .C(-0.88, s * 0.82, -0.85, s * 0.3, -0.5, 0)
            .Z();
        Solid(d, loop, Hex(0xFF5FA8));
        Dot(d, -0.45, s * 0.58, 0.08, kWhite);
        Dot(d, -0.62, s * 0.36, 0.06, kWhite);
    });
    Path knot;
    knot.Ellipse(-0.5, 0, 0.16, 0.2);
    Solid(d, knot, Hex(0xE0407E));
    Gloss(d, -0.5, -0.55, 0.15, 0.06, 70);
}

void Headphones(Doc& d) {
    Path band;
    band.M(-0.2, -0.78).Q(-0.5, 0, -0.2, 0.78);
    InkLine(d, band, Hex(0x3A3550), 0.12);
    Both([&](double s) {
        Path cup;
        // RoundRect takes a corner and a size, so multiplying the whole y by s would not mirror
        // it. Only the centre, 0.82, is signed, and half the height is then subtracted: the right
        // cup spans 0.69 to 0.95 and the left -0.95 to -0.69. The pad does the same, with its
        // centre 0.03 nearer the head.
        cup.RoundRect(-0.55, s * 0.82 - 0.13, 0.7, 0.26, 0.12);
        Solid(d, cup, Hex(0xFF3DD2));
        Path pad;
        pad.RoundRect(-0.45, s * 0.82 - 0.05 - s * 0.03, 0.5, 0.1, 0.05);
        Fill(d, pad, Css(Hex(0xFFB0EE)));
    });
}

// [SECTION] Faces --------------------------------------------------------------------------------

void Moustache(Doc& d) {
    // A handlebar on the snout: two fat lobes meeting in the middle, their tips curling back.
    const Rgb hair = Hex(0x5A3316);
    Both([&](double s) {
        Path m;
        // The path goes out along the front edge, curls round the tip near (0.3, 1.02) and comes
        // back along the rear edge to the middle.
        m.M(1.06, s * 0.02)
            .C(1.14, s * 0.28, 1.06, s * 0.58, 0.86, s * 0.82)
            .C(0.7, s * 1.02, 0.46, s * 1.14, 0.3, s * 1.02)
            .C(0.2, s * 0.92, 0.28, s * 0.8, 0.38, s * 0.84)
            .C(0.5, s * 0.88, 0.6, s * 0.7, 0.64, s * 0.45)
            .C(0.67, s * 0.25, 0.7, s * 0.08, 0.8, s * 0.02)
            .Z();
        Solid(d, m, hair);
    });
    Gloss(d, 0.95, -0.42, 0.1, 0.22, 25);
    Gloss(d, 0.95, 0.42, 0.1, 0.22, -25);
}

void RoundGlasses(Doc& d) {
    const Rgb frame = Hex(0xE53950);
    Path temples;
    temples.M(0.42, -0.88).L(-0.08, -0.98).M(0.42, 0.88).L(-0.08, 0.98);
    InkLine(d, temples, frame, 0.07);
    Both([&](double s) {
        Path lens;
        lens.Circle(0.45, s * 0.47, 0.42);
        // The glass is nearly clear so that the eyes remain visible. The rim is a dark stroke
        // under a narrower coloured one, which leaves an outline on its inner and outer edges.
        d.Add("<path d=\"" + lens.str() + "\" fill=\"#bfe6ff\" fill-opacity=\"0.3\"/>");
        Line(d, lens, kInk, 0.1 + 2 * d.sw);
        Line(d, lens, frame, 0.1);
        Gloss(d, 0.32, s * 0.47 - 0.16, 0.14, 0.06, -35);
    });
    Path bridge;
    bridge.M(0.6, -0.06).Q(0.68, 0, 0.6, 0.06);
    InkLine(d, bridge, frame, 0.07);
}

void Clown(Doc& d) {
    const uint32_t cols[3] = {0xFF9A1A, 0x4FC3FF, 0x7CFF3A};
    Both([&](double s) {
        // The columns are x, the right-side y and the radius. Later, mostly smaller tufts overlap
        // earlier ones, and both sides get the same colours because the colour follows i and not
        // s.
        const double tufts[5][3] = {{-0.3, 0.82, 0.24},
                                    {0.05, 0.98, 0.22},
                                    {-0.35, 1.07, 0.2},
                                    {0.0, 1.14, 0.16},
                                    {0.28, 1.06, 0.16}};
        for (int i = 0; i < 5; ++i) {
            InkDot(d, tufts[i][0], s * tufts[i][1], tufts[i][2], Hex(cols[i % 3]));
        }
    });
    InkDot(d, 1.05, 0, 0.3, Hex(0xFF2E3D));
    Gloss(d, 0.98, -0.12, 0.1, 0.06, -40);
}

void DuckBill(Doc& d) {
    Path bill;
    bill.M(0.42, -0.66)
        .C(1.0, -0.8, 1.36, -0.5, 1.34, 0)
        .C(1.36, 0.5, 1.0, 0.8, 0.42, 0.66)
        .Q(0.56, 0, 0.42, -0.66)
        .Z();
    Solid(d, bill, Hex(0xFFA726));
    Path nostrils;
    nostrils.Ellipse(0.98, -0.18, 0.08, 0.05).Ellipse(0.98, 0.18, 0.08, 0.05);
    Fill(d, nostrils, Css(kInk));
    Path lip;
    lip.M(0.55, -0.5).Q(0.66, 0, 0.55, 0.5);
    Line(d, lip, Darken(Hex(0xFFA726), 0.4), d.sw);
    Gloss(d, 0.92, -0.4, 0.24, 0.08, 8);
}

void Sunglasses(Doc& d) {
    // Arms and bridge are drawn before the lenses, and their ends lie inside the lens shapes, so
    // the opaque lenses cover the joints.
    Path arms;
    arms.M(0.3, -0.92).L(-0.6, -1.02).M(0.3, 0.92).L(-0.6, 1.02);
    InkLine(d, arms, Hex(0x2A2640), 0.08);
    Path bridge;
    bridge.M(0.62, -0.14).Q(0.72, 0, 0.62, 0.14);
    InkLine(d, bridge, Hex(0x2A2640), 0.09);
    Both([&](double s) {
        Path lens;
        lens.M(0.08, s * 0.16)
            .C(0.02, s * 0.7, 0.3, s * 1.02, 0.6, s * 0.98)
            .C(0.9, s * 0.94, 0.98, s * 0.5, 0.9, s * 0.14)
            .C(0.8, s * 0.02, 0.2, s * 0.0, 0.08, s * 0.16)
            .Z();
        d.Add("<path d=\"" + lens.str() + "\" " +
              InkedW(LGrad(d, Hex(0x6A4FC0), Hex(0x140F22), 0, 0, 1, 1), d.sw * 1.6) + "/>");
        Gloss(d, 0.45, s * 0.42, 0.2, 0.08, s * 55);
    });
}

void Flower(Doc& d) {
    // A hibiscus tucked beside the left eye, with two leaves.
    const double cx = -0.05, cy = -0.72;
    for (int s : {-1, 1}) {
        // Here s does not mirror anything across the head: both leaves start at the same point
        // behind the petals, and s only spreads their tips, to (-0.53, -0.3) and (-0.29, -0.14).
        Path leaf = Lens(cx - 0.05, cy + 0.1, cx - 0.36 + 0.12 * s, cy + 0.5 + 0.08 * s, 0.12);
        Solid(d, leaf, Hex(0x3FBF5A));
    }
    for (int i = 0; i < 5; ++i) {
        // The extra pi / 5 turns the ring of petals so that the one at i = 2 points straight back.
        // Petal centres are about 0.31 apart with a radius of 0.24, so neighbours overlap and the
        // centre dot covers where they crowd together.
        double a = 2 * kPi * i / 5 + kPi / 5;
        InkDot(d, cx + 0.26 * std::cos(a), cy + 0.26 * std::sin(a), 0.24, Hex(0xFF5F8F));
    }
    InkDot(d, cx, cy, 0.13, Hex(0xFFE14D));
    Dot(d, cx - 0.04, cy - 0.04, 0.035, kWhite);
}

// [SECTION] Table --------------------------------------------------------------------------------

using Draw = void (*)(Doc&);

// Ties an item number to the function that draws it. The number is used both to find the item's
// box and to name its picture, so it has to match the box table.
struct Design {
    int item;
    Draw draw;
};

// Items are looked up by number, not by position; the order here only decides the order of the
// pictures that are appended.
const Design kDesigns[] = {
    {1, Headphones},
    {2, Bow},
    {3, AngelWings},
    {4, LongHair},
    {5, DevilHorns},
    {6, Antlers},
    {7, UnicornHorn},
    {8, Cape},
    {9, SpikyHair},
    {10, RoundGlasses},
    {11, BunnyEars},
    {12, Ponytail},
    {13, Scarf},
    {14, Clown},
    {15, TopHat},
    {16, ChefHat},
    {17, VikingHelmet},
    {18, Crown},
    {19, Halo},
    {20, Moustache},
    {21, LionMane},
    {22, Flower},
    {23, PropellerBeanie},
    {24, BatWings},
    {25, Mortarboard},
    {26, CowboyHat},
    {27, DuckBill},
    {28, WitchHat},
    {29, FlameHair},
    {30, CatEars},
    {31, PeacockFeather},
    {32, PirateHat},
    {33, Sunglasses},
    {34, SantaHat},
    {35, Sombrero},
    {36, MushroomCap},
    {37, Headband},
    {38, Sprout},
};

}  // namespace

// Appends one picture per row of kDesigns and leaves what is already in the list alone. The
// drawing functions know nothing of boxes: the transform set up here is what carries their head
// units into each box.
void AddAccessories(std::vector<Picture>& out) {
    for (const Design& design : kDesigns) {
        // Every item in kDesigns needs a row in kAccessoryBoxes, since the result is used straight
        // after the search. The search does not stop at a match, so with duplicate rows the last
        // one counts.
        const AccessoryBox* box = nullptr;
        for (const AccessoryBox& b : kAccessoryBoxes)
            if (b.item == design.item) box = &b;
        Doc d(box->w, box->h);
        // Head units to box pixels: the pivot lies kPivotAhead in front of the head centre, and one head
        // radius is kHeadRadius / scale pixels of the box.
        double unit = kHeadRadius / box->scale;
        // The pivot offset is divided by the scale to get box pixels, then subtracted because
        // forward is +x. Vertically the head is centred in the box.
        double hx = box->pivot_x - kPivotAhead / box->scale, hy = box->h / 2.0;
        // The weight is in head units, because the group's scale also applies to strokes.
        // Multiplied by unit it becomes kOutlineOnScreen / scale box pixels, so the box's scale
        // cancels out once the game applies it. It must be set before draw, which reads it for
        // outlines and detail lines.
        d.sw = kOutlineOnScreen / kHeadRadius;
        // A point is scaled first and then moved, so the drawing's origin lands exactly on (hx,
        // hy). With the two swapped, the offset itself would be scaled.
        d.Open("transform=\"translate(" + Num(hx) + " " + Num(hy) + ") scale(" + Num(unit) + ")\"");
        design.draw(d);
        // Ends the transform group. This only pairs up if each drawing function has closed every
        // clip it opened.
        d.Close();
        out.push_back({"DesignItem" + std::to_string(design.item), std::move(d)});
    }
}

}  // namespace art
