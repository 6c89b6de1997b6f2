// The drawing every build shares: recording of vector shapes and their replay into paths, and
// the per-pixel work on bitmaps (pixel access, fills, colour transforms, pixel and channel copies,
// the drop shadow, the export for textures). What paints paths, pictures and text into the
// pixels lives with each build's painter (bitmap.cpp for Cairo).
//
// Index
//   [Pixels]        rectangle clipping
//   [Shape]         recording of vector commands
//   [ShapePlayer]   commands to fill paths and outline runs
//   [Bitmap]        per-pixel access, fills, colour transforms, pixel and channel copies
//   [Drop shadow]   the blurred, offset, tinted copy of the alpha under the picture
//   [Export]        premultiplied RGBA for textures
//
// Pixels stay premultiplied ARGB32 (0xAARRGGBB native integers); the per-pixel paths work on
// whole rows with inline arithmetic and lookup tables, since start-up builds a few hundred bitmaps.

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <optional>

#include "platform/bitmap.h"
#include "platform/shape_path.h"

namespace platform {

using namespace drawing;

// =============================================================================================
// [SECTION] Pixels

namespace {

constexpr double kPi = std::numbers::pi;

// Pixel rectangle [x0, x1) x [y0, y1), edges rounded to the nearest pixel boundary.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

inline int RoundEdge(double v) {
    // The negated tests also catch NaN, which becomes the lower limit. The limits keep the cast
    // within int, and leave the difference of two edges at no more than 2000000000, which still
    // fits.
    if (!(v > -1e9)) return -1000000000;
    if (!(v < 1e9)) return 1000000000;
    // Halves round upwards: 2.5 gives 3 and -2.5 gives -2. Rectangles that share an edge therefore
    // meet without a gap or an overlap.
    return static_cast<int>(std::floor(v + 0.5));
}

PixelRect ClipToBitmap(const Rect& r, int width, int height) {
    // Both edges are rounded, not the width: x = 0.4 with width 0.2 has edges at 0.4 and 0.6,
    // which become 0 and 1, so one pixel column is covered.
    PixelRect p{RoundEdge(r.x), RoundEdge(r.y), RoundEdge(r.x + r.width), RoundEdge(r.y + r.height)};
    // A rectangle wholly outside ends with x1 <= x0 or y1 <= y0, so callers must test empty()
    // before using the edges.
    p.x0 = std::max(p.x0, 0);
    p.y0 = std::max(p.y0, 0);
    p.x1 = std::min(p.x1, width);
    p.y1 = std::min(p.y1, height);
    return p;
}

// Source and destination of a copy, clipped to both bitmaps.
struct CopyArea {
    int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
};

// Turns a copy request into a source corner, a destination corner and a size that lie inside both
// bitmaps. A width or height of 0 means there is nothing to copy.
CopyArea ClipCopy(const Rect& src_rect, Point dest, int src_w, int src_h, int dst_w, int dst_h) {
    CopyArea c{RoundEdge(src_rect.x), RoundEdge(src_rect.y), RoundEdge(dest.x), RoundEdge(dest.y),
               RoundEdge(src_rect.x + src_rect.width) - RoundEdge(src_rect.x),
               RoundEdge(src_rect.y + src_rect.height) - RoundEdge(src_rect.y)};
    // Cutting the start on one side moves the other side by the same amount, so pixels keep their
    // pairing. With s = -3, d = 5, len = 10 the start becomes s = 0, d = 8, len = 7; sizes of 20
    // for the source and 12 for the destination then cut len to 4.
    const auto clip_axis = [](int& s, int& d, int& len, int s_size, int d_size) {
        if (s < 0) len += s, d -= s, s = 0;
        if (d < 0) len += d, s -= d, d = 0;
        len = std::min({len, s_size - s, d_size - d});
        if (len < 0) len = 0;
    };
    clip_axis(c.sx, c.dx, c.w, src_w, dst_w);
    clip_axis(c.sy, c.dy, c.h, src_h, dst_h);
    return c;
}

// Gives the channel's bit position in 0xAARRGGBB. The enum values are single bits, but a
// combination of them is not accepted: it asserts, and with asserts off counts as Alpha.
int ChannelShift(Channel c) {
    switch (c) {
        case Channel::Red: return 16;
        case Channel::Green: return 8;
        case Channel::Blue: return 0;
        case Channel::Alpha: return 24;
    }
    assert(false && "CopyChannel takes exactly one channel");
    return 24;
}

}  // namespace

// =============================================================================================
// [SECTION] Shape

using Op = Shape::Command::Op;

// These are defaulted here rather than in the header because Command is only declared there, and
// the vector needs the complete type to copy or destroy its elements.
Shape::Shape() = default;
Shape::~Shape() = default;
Shape::Shape(const Shape&) = default;
Shape& Shape::operator=(const Shape&) = default;

void Shape::BeginFill(uint32_t rgb, double alpha) {
    Command c;
    c.op = Op::BeginFill;
    c.rgb = rgb;
    c.alpha = alpha;
    commands_.push_back(std::move(c));
}

void Shape::BeginGradientFill(const Gradient& g) {
    Command c;
    c.op = Op::BeginGradientFill;
    // The gradient is copied, so later changes by the caller do not reach the recording. Copies of
    // the Shape share this one immutable object.
    c.gradient = std::make_shared<const Gradient>(g);
    commands_.push_back(std::move(c));
}

void Shape::EndFill() {
    Command c;
    c.op = Op::EndFill;
    commands_.push_back(std::move(c));
}

void Shape::LineStyle(double width, uint32_t rgb, double alpha, JointStyle joints, double miter_limit,
                      CapsStyle caps) {
    Command c;
    c.op = Op::LineStyle;
    // Line styles reuse the coordinate array: v[0] is the width and v[1] the miter limit, which is
    // how ShapePlayer::Step reads them back.
    c.v[0] = width;
    c.v[1] = miter_limit;
    c.rgb = rgb;
    c.alpha = alpha;
    c.joints = joints;
    c.caps = caps;
    commands_.push_back(std::move(c));
}

void Shape::LineGradientStyle(double width, const Gradient& g) {
    Command c;
    c.op = Op::LineGradientStyle;
    c.v[0] = width;
    c.gradient = std::make_shared<const Gradient>(g);
    commands_.push_back(std::move(c));
}

static void PushPoints(std::vector<Shape::Command>& cmds, Op op, std::initializer_list<double> v) {
    Shape::Command c;
    c.op = op;
    // c.v has to hold the longest list passed in, the six numbers of CubicCurveTo.
    std::copy(v.begin(), v.end(), c.v);
    cmds.push_back(std::move(c));
}

void Shape::MoveTo(double x, double y) { PushPoints(commands_, Op::MoveTo, {x, y}); }
void Shape::LineTo(double x, double y) { PushPoints(commands_, Op::LineTo, {x, y}); }
void Shape::CurveTo(double cx, double cy, double x, double y) { PushPoints(commands_, Op::CurveTo, {cx, cy, x, y}); }
void Shape::CubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    PushPoints(commands_, Op::CubicCurveTo, {c1x, c1y, c2x, c2y, x, y});
}
void Shape::DrawCircle(double x, double y, double radius) { PushPoints(commands_, Op::Circle, {x, y, radius}); }
void Shape::DrawEllipse(double x, double y, double width, double height) {
    PushPoints(commands_, Op::Ellipse, {x, y, width, height});
}
void Shape::DrawRect(double x, double y, double width, double height) {
    PushPoints(commands_, Op::Rect, {x, y, width, height});
}
void Shape::DrawRoundRect(double x, double y, double width, double height, double radius) {
    PushPoints(commands_, Op::RoundRect, {x, y, width, height, radius});
}
void Shape::Clear() { commands_.clear(); }

// =============================================================================================
// [SECTION] ShapePlayer

namespace drawing {

void ShapePlayer::Play(const std::vector<Shape::Command>& commands) {
    for (const Shape::Command& c : commands) Step(c);
    // Paints what is still held back: a fill without an EndFill, and outlines drawn after the last
    // fill change.
    Flush();
}

void ShapePlayer::Step(const Shape::Command& c) {
    const double* v = c.v;
    switch (c.op) {
        case Op::BeginFill:
            // The path so far belongs to the previous fill, so it must be painted before fill_ is
            // replaced.
            Flush();
            fill_ = Paint{c.rgb, c.alpha, nullptr};
            break;
        case Op::BeginGradientFill:
            Flush();
            // The colour 0 and alpha 1 are only placeholders, since each gradient stop brings its
            // own colour and alpha.
            fill_ = Paint{0, 1, c.gradient};
            break;
        case Op::EndFill:
            Flush();
            fill_.reset();
            break;
        case Op::LineStyle:
            if (c.v[0] > 0) SetLine(LineSettings{v[0], Paint{c.rgb, c.alpha, nullptr}, c.joints, v[1], c.caps});
            else SetLine(std::nullopt);
            break;
        case Op::LineGradientStyle:
            if (c.v[0] > 0) {
                // Starts from the last visible style to keep its joints, miter limit and caps;
                // only the width and the paint are replaced.
                LineSettings s = last_line_;
                s.width = v[0];
                s.paint = Paint{0, 1, c.gradient};
                SetLine(s);
            } else {
                SetLine(std::nullopt);
            }
            break;
        case Op::MoveTo:
            // The open sub-paths must end while pen_ still holds their last point, because the
            // closing test compares it with the start. No segment is written for the move itself:
            // Add writes one when something is drawn, so repeated moves leave no trace.
            EndSubPaths();
            pen_ = {v[0], v[1]};
            break;
        case Op::LineTo: Add(Segment::Line, {{v[0], v[1]}}); break;
        case Op::CurveTo: {
            // The quadratic's control point, raised to the two controls of a cubic.
            const Point p0 = pen_, q{v[0], v[1]}, p{v[2], v[3]};
            // Each control lies two thirds of the way from an end point to q, which reproduces the
            // quadratic exactly. From (0, 0) with q = (3, 3) to (6, 0) the controls are (2, 2) and
            // (4, 2).
            Add(Segment::Cubic, {{p0.x + 2.0 / 3 * (q.x - p0.x), p0.y + 2.0 / 3 * (q.y - p0.y)},
                                 {p.x + 2.0 / 3 * (q.x - p.x), p.y + 2.0 / 3 * (q.y - p.y)},
                                 p});
            break;
        }
        case Op::CubicCurveTo: Add(Segment::Cubic, {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}}); break;
        case Op::Circle: Ellipse(v[0], v[1], v[2], v[2]); break;
        // The command stores a top-left corner and a size, while Ellipse wants a centre and radii:
        // 10, 20, 40, 20 becomes centre (30, 30) with radii 20 and 10.
        case Op::Ellipse: Ellipse(v[0] + v[2] / 2, v[1] + v[3] / 2, v[2] / 2, v[3] / 2); break;
        case Op::Rect: RoundRect(v[0], v[1], v[2], v[3], 0); break;
        case Op::RoundRect: RoundRect(v[0], v[1], v[2], v[3], v[4]); break;
    }
}

void ShapePlayer::SetLine(std::optional<LineSettings> s) {
    // Must run before line_ changes, since the closing segment belongs to the old run. The fill's
    // sub-path stays open, so an outline can change style halfway round one filled figure.
    EndRunSubPath();
    line_ = s;
    if (s) {
        last_line_ = *s;
        // Each style gets its own run, because one stroke call can paint with only one style.
        // While line_ is set, runs_ is never empty, and Add and AddClosed rely on that when they
        // call back().
        runs_.push_back(Run{*s, {}});
    }
}

// One drawing segment from the pen; starts the sub-paths that are not open yet.
void ShapePlayer::Add(Segment::Kind kind, std::initializer_list<Point> pts) {
    // pts holds one point for a line and three for a cubic, with the end point last.
    Segment seg{kind, {}};
    std::copy(pts.begin(), pts.end(), seg.p);
    if (fill_) {
        // Fill and outline open their sub-paths separately, each with a move to the pen, because a
        // style change or a new fill can end one without the other.
        if (!fill_open_) fill_path_.push_back(Segment{Segment::Move, {pen_}}), fill_open_ = true;
        fill_path_.push_back(seg);
    }
    if (line_) {
        std::vector<Segment>& segs = runs_.back().segs;
        if (!run_open_) segs.push_back(Segment{Segment::Move, {pen_}}), run_start_ = pen_, run_open_ = true;
        segs.push_back(seg);
    }
    // Comes last because the opening moves above need the pen's position before this segment.
    pen_ = *(pts.end() - 1);
}

// A closed figure of its own (circle, rectangle); the pen ends back at its start.
void ShapePlayer::AddClosed(const std::vector<Segment>& figure) {
    // Figures bring their own opening move, so the paths under way must be ended first and the
    // open flags stay false. A LineTo after the figure starts a new sub-path at the figure's first
    // point.
    EndSubPaths();
    if (fill_) {
        fill_path_.insert(fill_path_.end(), figure.begin(), figure.end());
        fill_path_.push_back(Segment{Segment::Close, {}});
    }
    if (line_) {
        std::vector<Segment>& segs = runs_.back().segs;
        segs.insert(segs.end(), figure.begin(), figure.end());
        segs.push_back(Segment{Segment::Close, {}});
    }
    pen_ = figure.front().p[0];
}

void ShapePlayer::AppendArc(std::vector<Segment>& out, double cx, double cy, double rx, double ry, double a0,
                      double a1) {
    // A cubic follows an arc closely only up to about a quarter turn, so longer arcs are split.
    // The small subtraction absorbs rounding error: a full turn divided by a quarter turn gives 4
    // parts, not 5.
    const int parts = std::max(1, static_cast<int>(std::ceil(std::abs(a1 - a0) / (kPi / 2) - 1e-9)));
    const double step = (a1 - a0) / parts;
    // The handle length, as a fraction of the radius, that makes the cubic match the arc at its
    // ends and middle; about 0.5523 for a quarter turn.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < parts; ++i) {
        const double t0 = a0 + step * i, t1 = t0 + step;
        const double c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
        // Only the curve is appended, so the path must already stand at angle a0. Angles grow from
        // right towards down, because y points down in bitmaps.
        out.push_back(Segment{Segment::Cubic,
                              {{cx + rx * (c0 - k * s0), cy + ry * (s0 + k * c0)},
                               {cx + rx * (c1 + k * s1), cy + ry * (s1 - k * c1)},
                               {cx + rx * c1, cy + ry * s1}}});
    }
}

void ShapePlayer::Ellipse(double cx, double cy, double rx, double ry) {
    // A zero, negative or NaN radius adds nothing, and it leaves the pen and any open sub-path as
    // they were.
    if (!(rx > 0) || !(ry > 0)) return;
    std::vector<Segment> fig{Segment{Segment::Move, {{cx + rx, cy}}}};
    AppendArc(fig, cx, cy, rx, ry, 0, 2 * kPi);
    AddClosed(fig);
}

void ShapePlayer::RoundRect(double x, double y, double w, double h, double r) {
    if (!(w > 0) || !(h > 0)) return;
    // A 100 x 40 rectangle with radius 30 gets 20, which turns the short sides into half circles.
    // The size check above guarantees that the upper limit is not below 0.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    std::vector<Segment> fig{Segment{Segment::Move, {{x + r, y}}}};
    const auto line = [&](double px, double py) { fig.push_back(Segment{Segment::Line, {{px, py}}}); };
    // Walks clockwise from the left end of the top edge. Each line ends where the next corner arc
    // begins; with r = 0 the lines meet at the corners and no arcs are added.
    line(x + w - r, y);
    if (r > 0) AppendArc(fig, x + w - r, y + r, r, r, -kPi / 2, 0);
    line(x + w, y + h - r);
    if (r > 0) AppendArc(fig, x + w - r, y + h - r, r, r, 0, kPi / 2);
    line(x + r, y + h);
    if (r > 0) AppendArc(fig, x + r, y + h - r, r, r, kPi / 2, kPi);
    line(x, y + r);
    if (r > 0) AppendArc(fig, x + r, y + r, r, r, kPi, 3 * kPi / 2);
    AddClosed(fig);
}

// An outline that came back to where it started is joined there, not capped.
void ShapePlayer::EndRunSubPath() {
    // The tolerance allows for rounding in computed coordinates. The close segment makes the
    // painter put a joint at the start point, where two separate caps would otherwise show.
    if (run_open_ && line_ && std::abs(pen_.x - run_start_.x) < 1e-9 && std::abs(pen_.y - run_start_.y) < 1e-9)
        runs_.back().segs.push_back(Segment{Segment::Close, {}});
    run_open_ = false;
}

void ShapePlayer::EndSubPaths() {
    EndRunSubPath();
    fill_open_ = false;  // Cairo's fill closes every sub-path by itself
}

// Paints the fill recorded so far, then the outlines drawn with it.
void ShapePlayer::Flush() {
    // Ending the sub-paths first lets a finished outline receive its closing segment before it is
    // painted.
    EndSubPaths();
    if (fill_ && !fill_path_.empty()) painter_.Fill(fill_path_, *fill_);
    // Runs are painted in the order their styles were set, so later outlines cover earlier ones. A
    // style that was set but never used has no segments and is skipped.
    for (const Run& run : runs_)
        if (!run.segs.empty()) painter_.Stroke(run.segs, run.style);
    fill_path_.clear();
    runs_.clear();
    // The line style outlasts the fill, so a fresh run is opened for it; without one the next
    // segment would call back() on an empty vector.
    if (line_) runs_.push_back(Run{*line_, {}});
}

}  // namespace drawing

// =============================================================================================
// [SECTION] Bitmap

uint32_t* Bitmap::Row(int y) {
    assert(y >= 0 && y < height_ && "row outside the bitmap");
    // The caller may write through the pointer, so the surface is marked as changed up front;
    // surface() tells Cairo later. The const overload leaves the flag alone.
    pending_dirty_ = true;
    return pixels_ + static_cast<size_t>(y) * stride_;
}

const uint32_t* Bitmap::Row(int y) const {
    assert(y >= 0 && y < height_ && "row outside the bitmap");
    return pixels_ + static_cast<size_t>(y) * stride_;
}

void Bitmap::ReleaseRowsFrom(int y) {
    y = std::max(y, 0);
    if (y >= height_) return;
    // Going through Row also marks the bitmap changed, which covers the clearing done below.
    auto* const begin = reinterpret_cast<unsigned char*>(Row(y));
    // Computed from pixels_ because Row(height_) would fail its assertion.
    auto* const end = reinterpret_cast<unsigned char*>(pixels_ + static_cast<size_t>(stride_) * height_);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Private anonymous pages dropped this way come back zero-filled; the part pages at both
    // ends are cleared by hand.
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so only whole pages inside the range are dropped.
    // With 4096-byte pages and a range from 5000 to 20000, the pages from 8192 to 16384 go, and
    // 3192 bytes before and 3616 after are cleared by hand.
    auto* const first = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page);
    auto* const last = reinterpret_cast<unsigned char*>(reinterpret_cast<uintptr_t>(end) / page * page);
    // A range without a whole page, or a refused madvise, falls through to the plain memset, so
    // the rows read as zeros in each case.
    if (last > first && madvise(first, static_cast<size_t>(last - first), MADV_DONTNEED) == 0) {
        std::memset(begin, 0, static_cast<size_t>(first - begin));
        std::memset(last, 0, static_cast<size_t>(end - last));
        return;
    }
#endif
    std::memset(begin, 0, static_cast<size_t>(end - begin));
}

void Bitmap::MarkDirty() { pending_dirty_ = true; }

uint32_t Bitmap::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Unpremultiply(Row(y)[x]);
}

void Bitmap::SetPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Alpha is forced before premultiplying, so the colour is stored at full strength instead of
    // being darkened by the alpha passed in.
    if (!transparent_) argb |= 0xFF000000u;
    Row(y)[x] = Premultiply(argb);
}

void Bitmap::FillRect(const Rect& r, uint32_t argb) {
    const PixelRect p = ClipToBitmap(r, width_, height_);
    if (p.empty()) return;
    if (!transparent_) argb |= 0xFF000000u;
    const uint32_t v = Premultiply(argb);
    for (int y = p.y0; y < p.y1; ++y) std::fill(Row(y) + p.x0, Row(y) + p.x1, v);
}

// Opaque bitmaps drop alpha the way a picture without an alpha channel would: the straight
// colour stays, the pixel becomes fully opaque.
void Bitmap::ForceOpaque(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = Row(y);
        // The colour has to be unpremultiplied before the alpha is raised: half-transparent red is
        // stored with red near 64 and would turn dark, while its straight value is near 128.
        for (int x = x0; x < x1; ++x) row[x] = Unpremultiply(row[x]) | 0xFF000000u;
    }
}

void Bitmap::ApplyColorTransform(const Rect& r, const ColorTransform& ct) {
    const PixelRect p = ClipToBitmap(r, width_, height_);
    if (p.empty()) return;
    // A channel has only 256 input values, so the arithmetic is done once per value rather than
    // per pixel. With multiplier 1.5 and offset -20, 100 becomes 130, and 200 gives 280, clamped
    // to 255.
    const auto make_lut = [](double mul, double off) {
        std::array<uint8_t, 256> lut{};
        for (int v = 0; v < 256; ++v) lut[v] = static_cast<uint8_t>(std::clamp(std::floor(v * mul + off), 0.0, 255.0));
        return lut;
    };
    const auto lr = make_lut(ct.redMultiplier, ct.redOffset);
    const auto lg = make_lut(ct.greenMultiplier, ct.greenOffset);
    const auto lb = make_lut(ct.blueMultiplier, ct.blueOffset);
    const auto la = make_lut(ct.alphaMultiplier, ct.alphaOffset);
    // True when alpha cannot change: the bitmap is opaque, or the transform leaves alpha as it is.
    // It allows both shortcuts in the loop.
    const bool keep_alpha = !transparent_ || (ct.alphaMultiplier == 1 && ct.alphaOffset == 0);

    for (int y = p.y0; y < p.y1; ++y) {
        uint32_t* row = Row(y);
        for (int x = p.x0; x < p.x1; ++x) {
            const uint32_t px = row[x];
            const uint32_t a = px >> 24;
            // At alpha 255 the premultiplied and straight colours are equal, so the tables apply
            // directly and both conversions are saved.
            if (a == 255 && keep_alpha) {
                row[x] = 0xFF000000u | (uint32_t{lr[(px >> 16) & 0xFF]} << 16) |
                         (uint32_t{lg[(px >> 8) & 0xFF]} << 8) | lb[px & 0xFF];
                continue;
            }
            if (a == 0 && keep_alpha) continue;  // stays fully transparent whatever its colour
            const uint32_t s = Unpremultiply(px);
            // Clear pixels reach this point when alpha may change, since an alpha offset can make
            // them visible.
            const uint32_t na = keep_alpha ? a : la[a];
            row[x] = Premultiply((na << 24) | (uint32_t{lr[(s >> 16) & 0xFF]} << 16) |
                                 (uint32_t{lg[(s >> 8) & 0xFF]} << 8) | lb[s & 0xFF]);
        }
    }
}

void Bitmap::CopyPixels(const Bitmap& src, const Rect& src_rect, Point dest) {
    const CopyArea c = ClipCopy(src_rect, dest, src.width_, src.height_, width_, height_);
    if (c.w <= 0 || c.h <= 0) return;
    const size_t bytes = static_cast<size_t>(c.w) * 4;
    // Copying within one bitmap downwards must walk the rows bottom-up.
    const bool reverse = &src == this && c.dy > c.sy;
    for (int i = 0; i < c.h; ++i) {
        // Moving rows 0 to 9 down by 5 from the top would overwrite row 5 before it had been read;
        // starting with the last row avoids that.
        const int k = reverse ? c.h - 1 - i : i;
        // memmove, because source and destination overlap within a row when a bitmap is shifted
        // sideways onto itself. The values are copied as stored, premultiplied.
        std::memmove(Row(c.dy + k) + c.dx, src.Row(c.sy + k) + c.sx, bytes);
    }
    // A transparent source may have brought in partial alpha, which an opaque bitmap must not
    // keep.
    if (!transparent_) ForceOpaque(c.dx, c.dy, c.dx + c.w, c.dy + c.h);
}

void Bitmap::CopyChannel(const Bitmap& src, const Rect& src_rect, Point dest, Channel src_channel,
                         Channel dest_channel) {
    const CopyArea c = ClipCopy(src_rect, dest, src.width_, src.height_, width_, height_);
    if (c.w <= 0 || c.h <= 0) return;
    if (dest_channel == Channel::Alpha && !transparent_) return;  // an opaque bitmap has no alpha to set
    const int from = ChannelShift(src_channel), to = ChannelShift(dest_channel);
    // Clears just the target channel's byte: for Green the mask is 0xFFFF00FF.
    const uint32_t keep = ~(0xFFu << to);
    // Copying within one bitmap reads every source row before it may be overwritten.
    const Bitmap* source = &src;
    std::optional<Bitmap> copy;
    if (&src == this) {
        // Only the clipped area is copied, so its rows and columns start at 0, which sx and sy
        // below take into account.
        copy.emplace(c.w, c.h);
        copy->CopyPixels(src, Rect{double(c.sx), double(c.sy), double(c.w), double(c.h)}, {0, 0});
        source = &*copy;
    }
    const int sx = copy ? 0 : c.sx, sy = copy ? 0 : c.sy;
    for (int i = 0; i < c.h; ++i) {
        const uint32_t* srow = source->Row(sy + i) + sx;
        uint32_t* drow = Row(c.dy + i) + c.dx;
        for (int x = 0; x < c.w; ++x) {
            const uint32_t v = (Unpremultiply(srow[x]) >> from) & 0xFF;
            // The channel is exchanged in straight colour and the pixel premultiplied again.
            // Replacing the alpha byte in place would leave colours scaled by the old alpha.
            drow[x] = Premultiply((Unpremultiply(drow[x]) & keep) | (v << to));
        }
    }
}

// =============================================================================================
// [SECTION] Drop shadow

namespace {

// Box filter `size` pixels wide, centred: each tap weighs how much of its pixel lies inside the
// box, so even and fractional sizes stay symmetric. Size 1 or less leaves the line unchanged.
void BoxBlurLine(const float* in, float* out, int n, int step, const std::vector<float>& w) {
    const int half = static_cast<int>(w.size() / 2);
    for (int i = 0; i < n; ++i) {
        float sum = 0;
        // Limits the taps to pixels that exist. What lies beyond the ends counts as zero and the
        // weights are not rescaled, so the shadow fades towards the bitmap's edges.
        const int k0 = std::max(-half, -i), k1 = std::min(half, n - 1 - i);
        // step is the distance between neighbours, 1 along a row and the bitmap width down a
        // column. Input and output must be different buffers, since later pixels still need the
        // unblurred values.
        for (int k = k0; k <= k1; ++k) sum += in[(i + k) * step] * w[k + half];
        out[i * step] = sum;
    }
}

std::vector<float> BoxWeights(double size) {
    const double half = size / 2;
    // Taps needed on each side of the centre. Size 4 gives 2, so five weights: 0.125, 0.25, 0.25,
    // 0.25, 0.125, which add up to 1; the outer pixels lie half inside the box.
    const int taps = static_cast<int>(std::ceil(half - 0.5));
    std::vector<float> w(2 * taps + 1);
    for (int k = -taps; k <= taps; ++k) {
        const double overlap = std::min(k + 0.5, half) - std::max(k - 0.5, -half);
        w[k + taps] = static_cast<float>(std::max(0.0, overlap) / size);
    }
    return w;
}

}  // namespace

void Bitmap::ApplyDropShadow(double distance, double angle, uint32_t rgb, double alpha, double blur_x,
                             double blur_y, double strength, int quality) {
    const int w = width_, h = height_;
    if (w == 0 || h == 0) return;
    // The offset is rounded to whole pixels, so the shadow is moved without resampling. Distance 4
    // at angle pi/2 gives dx = 0 and dy = 4, straight down.
    const int dx = static_cast<int>(std::lround(distance * std::cos(angle)));
    const int dy = static_cast<int>(std::lround(distance * std::sin(angle)));

    // Holds the picture's alpha as 0..1, already moved by the offset. What moves outside the
    // bitmap is dropped before the blur, and the area uncovered stays 0.
    std::vector<float> a(static_cast<size_t>(w) * h, 0.0f), tmp(a.size());
    for (int y = 0; y < h; ++y) {
        const int sy = y - dy;
        if (sy < 0 || sy >= h) continue;
        const uint32_t* row = Row(sy);
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            if (sx >= 0 && sx < w) a[static_cast<size_t>(y) * w + x] = (row[sx] >> 24) / 255.0f;
        }
    }
    // With quality 0 no pass runs and the shadow keeps hard edges.
    const int passes = std::clamp(quality, 0, 15);
    const std::vector<float> wx = BoxWeights(blur_x), wy = BoxWeights(blur_y);
    for (int p = 0; p < passes; ++p) {
        // A box of one pixel or less changes nothing, so that direction is skipped, along with its
        // weights.
        if (blur_x > 1) {
            for (int y = 0; y < h; ++y) BoxBlurLine(&a[size_t(y) * w], &tmp[size_t(y) * w], w, 1, wx);
            // After each swap a holds the newest result and tmp is free to be overwritten, so the
            // code below can read a however many passes ran.
            a.swap(tmp);
        }
        if (blur_y > 1) {
            for (int x = 0; x < w; ++x) BoxBlurLine(&a[x], &tmp[x], h, w, wy);
            a.swap(tmp);
        }
    }

    // The picture stays over its shadow: result = picture + shadow x (1 - picture alpha).
    const float sr = ((rgb >> 16) & 0xFF), sg = ((rgb >> 8) & 0xFF), sb = (rgb & 0xFF);
    const float k = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    const float gain = static_cast<float>(std::max(0.0, strength));
    for (int y = 0; y < h; ++y) {
        uint32_t* row = Row(y);
        for (int x = 0; x < w; ++x) {
            // Strength is applied and capped at 1 before alpha, so alpha remains the upper limit:
            // coverage 0.4 at strength 2 gives 0.8, and alpha 0.5 brings it to 0.4.
            const float sa = std::min(1.0f, a[size_t(y) * w + x] * gain) * k;
            if (sa <= 0) continue;
            const uint32_t px = row[x];
            // The share of the shadow that shows through the picture; under a fully opaque pixel
            // it is 0 and the pixel keeps its value.
            const float under = sa * (1.0f - (px >> 24) / 255.0f);
            // c is already premultiplied, and s * under is the shadow's premultiplied share,
            // rounded to nearest. On a clear pixel with sa = 0.4, a shadow red of 200 adds 80 and
            // the alpha becomes 102. The cap stops a rounded sum from spilling into the next
            // channel.
            const auto mix = [&](uint32_t c, float s) {
                return std::min<uint32_t>(255, c + static_cast<uint32_t>(s * under + 0.5f));
            };
            row[x] = (mix(px >> 24, 255.0f) << 24) | (mix((px >> 16) & 0xFF, sr) << 16) |
                     (mix((px >> 8) & 0xFF, sg) << 8) | mix(px & 0xFF, sb);
        }
    }
    if (!transparent_) ForceOpaque(0, 0, w, h);
}

// =============================================================================================
// [SECTION] Export

std::vector<uint32_t> Bitmap::ToPremultipliedRGBA() const {
    // The output has no row padding: dst advances by width_, while Row steps by stride_.
    std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
    uint32_t* dst = out.data();
    for (int y = 0; y < height_; ++y) {
        const uint32_t* src = Row(y);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = src[x];  // 0xAARRGGBB as a native integer
            if constexpr (std::endian::native == std::endian::little) {
                // Bytes R, G, B, A in memory read back as 0xAABBGGRR.
                dst[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            } else {
                // Here the integer's top byte comes first in memory, so moving alpha from the top
                // to the bottom gives R, G, B, A.
                dst[x] = (p << 8) | (p >> 24);
            }
        }
        dst += width_;
    }
    return out;
}
}  // namespace platform
