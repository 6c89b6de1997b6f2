// Offscreen bitmaps in the web build: the pixels live here, in the program's memory, in the same
// premultiplied ARGB32 layout as on the desktop, so the shared per-pixel work (bitmap_pixels.cpp)
// runs on them unchanged. Vector shapes, text and art are painted by the page's canvas into a
// scratch area the size of what is drawn, read back and laid over the pixels; bitmaps are drawn
// into bitmaps here.
//
// Index
//   [Bitmap]        life cycle on plain memory
//   [Painting]      the drawing list, the touched area, the read-back laid over the pixels
//   [Drawing]       bitmaps (sampled here), shapes (a canvas painter for the ShapePlayer), art
//   [Export]        PNG in and out (stb)

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/shape_path.h"
#include "platform/svg.h"
#include "platform/web/web_canvas.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>

// Paints `n` numbers of a drawing list at `list` into a w x h scratch area whose top-left corner
// is the device pixel (x0, y0), and writes its straight-alpha RGBA bytes to `out`.
EM_JS(void, noodle_paint_list, (const double* list, int n, int x0, int y0, int w, int h, uint8_t* out), {
    NoodlePictures.paint(HEAPF64.subarray(list >> 3, (list >> 3) + n), x0, y0, w, h, HEAPU8, out);
});

namespace platform {

using namespace drawing;

// =============================================================================================
// [SECTION] Bitmap

Bitmap::Bitmap(int width, int height, bool transparent, uint32_t fill_argb)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent) {
    // In a 32-bit size_t the product can wrap: 65536 x 65536 gives 0. Dividing back by the height
    // exposes that, and the height test keeps the division away from zero.
    const size_t n = static_cast<size_t>(width_) * height_;
    if (height_ > 0 && n / height_ != static_cast<size_t>(width_))
        throw FatalError("cannot make a " + std::to_string(width_) + " x " + std::to_string(height_) + " bitmap");
    // At least one element is allocated, so even an empty bitmap has a non-null buffer. The
    // trailing parentheses zero it, which is transparent black.
    pixels_ = new (std::nothrow) uint32_t[std::max<size_t>(n, 1)]();
    if (!pixels_)
        throw FatalError("cannot make a " + std::to_string(width_) + " x " + std::to_string(height_) +
                         " bitmap: out of memory");
    stride_ = width_;
    // An opaque bitmap takes any fill at full alpha: 0x00FF0000 becomes 0xFFFF0000. A fill whose
    // alpha is still 0 needs no pass, as the buffer is already zeroed.
    if (!transparent_) fill_argb |= 0xFF000000u;
    if (fill_argb >> 24) FillRect(rect(), fill_argb);
}

Bitmap::~Bitmap() { delete[] pixels_; }

// Takes over the buffer without copying pixels. The source is left with a null buffer and zero
// sizes, so its destructor deletes nothing and the drawing methods return early on it.
Bitmap::Bitmap(Bitmap&& o) noexcept
    : pixels_(o.pixels_), width_(o.width_), height_(o.height_), stride_(o.stride_), transparent_(o.transparent_),
      pending_dirty_(o.pending_dirty_) {
    o.pixels_ = nullptr;
    o.width_ = o.height_ = o.stride_ = 0;
}

// Swapping hands this bitmap's old buffer to the other object, whose destructor frees it; nothing
// is released here.
Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
    if (this != &o) {
        std::swap(pixels_, o.pixels_);
        std::swap(width_, o.width_);
        std::swap(height_, o.height_);
        std::swap(stride_, o.stride_);
        std::swap(transparent_, o.transparent_);
        std::swap(pending_dirty_, o.pending_dirty_);
    }
    return *this;
}

// =============================================================================================
// [SECTION] Painting

namespace web {

// Grows the touched box, in device pixels, to hold the point with `pad` on each side. PaintOver
// later paints and reads back only this box, so whatever a recorded item covers beyond it is cut
// off.
void DrawList::Touch(Point p, double pad) {
    min_x = std::min(min_x, p.x - pad);
    min_y = std::min(min_y, p.y - pad);
    max_x = std::max(max_x, p.x + pad);
    max_y = std::max(max_y, p.y + pad);
}

// Source-over of straight-alpha R, G, B, A bytes onto premultiplied pixels. Nothing is clipped
// here: the w x h area at (x0, y0) must lie inside the bitmap, as PaintOver makes sure.
void CompositeOver(Bitmap& bm, const uint8_t* rgba, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y) {
        uint32_t* row = bm.Row(y0 + y) + x0;
        const uint8_t* src = rgba + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, src += 4) {
            const uint32_t a = src[3];
            if (a == 0) continue;
            const uint32_t s = Premultiply((a << 24) | (uint32_t{src[0]} << 16) | (uint32_t{src[1]} << 8) | src[2]);
            if (a == 255) {
                row[x] = s;
                continue;
            }
            // Each channel is source + destination * (255 - a) / 255. White at alpha 128 over
            // opaque black gives 128 in the colours and 128 + 127 = 255 in alpha, so 0xFF808080.
            // The cap at 255 keeps a rounding excess from carrying into the next channel.
            const uint32_t d = row[x], k = 255 - a;
            const auto ch = [&](int shift) {
                return std::min<uint32_t>(255, ((s >> shift) & 0xFF) + MulDiv255((d >> shift) & 0xFF, k)) << shift;
            };
            row[x] = ch(24) | ch(16) | ch(8) | ch(0);
        }
    }
}

// Paints the recorded list over the bitmap in one trip to the page. It closes the list with End,
// so a list is meant for one call, after all its recording is done.
void PaintOver(Bitmap& bm, DrawList& list) {
    if (list.empty() || bm.width() == 0 || bm.height() == 0) return;
    // Written as negated comparisons so that a NaN bound also returns here, before it could be
    // converted to an integer.
    if (!(list.min_x <= list.max_x) || !(list.min_y <= list.max_y)) return;
    // Rounds outwards to whole pixels and clips to the bitmap: a box from 3.2 to 10.1 covers
    // columns 3 to 10, or 3 to 7 in a bitmap 8 wide.
    const int x0 = static_cast<int>(std::max(0.0, std::floor(list.min_x)));
    const int y0 = static_cast<int>(std::max(0.0, std::floor(list.min_y)));
    const int x1 = static_cast<int>(std::min<double>(bm.width(), std::ceil(list.max_x)));
    const int y1 = static_cast<int>(std::min<double>(bm.height(), std::ceil(list.max_y)));
    if (x1 <= x0 || y1 <= y0) return;
    list.Push(Op::End);
    const int w = x1 - x0, h = y1 - y0;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    const std::vector<double>& v = list.values();
    noodle_paint_list(v.data(), static_cast<int>(v.size()), x0, y0, w, h, out.data());
    // Over opaque pixels the result stays opaque, as it does in Cairo.
    CompositeOver(bm, out.data(), x0, y0, w, h);
}

}  // namespace web

// =============================================================================================
// [SECTION] Drawing

namespace {

// Bilinear (or nearest) sample of premultiplied pixels at a point in pixel-centre coordinates;
// outside the bitmap is transparent.
inline void Sample(const Bitmap& src, double sx, double sy, bool smooth, float out[4]) {
    // Adds one pixel's channels, weighted by k, in the order A, R, G, B. A pixel outside the
    // bitmap adds nothing, which makes smoothed edges fade out instead of repeating the border.
    const auto fetch = [&](int x, int y, float k) {
        if (x < 0 || y < 0 || x >= src.width() || y >= src.height() || k == 0) return;
        const uint32_t p = src.Row(y)[x];
        out[0] += k * (p >> 24);
        out[1] += k * ((p >> 16) & 0xFF);
        out[2] += k * ((p >> 8) & 0xFF);
        out[3] += k * (p & 0xFF);
    };
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!smooth) {
        fetch(static_cast<int>(std::floor(sx + 0.5)), static_cast<int>(std::floor(sy + 0.5)), 1);
        return;
    }
    // Floor, not truncation, matters left of and above the first pixel: sx = -0.25 gives column -1
    // with tx = 0.75, so column 0 counts for 0.75 and the missing column for nothing.
    const double fx = std::floor(sx), fy = std::floor(sy);
    const float tx = static_cast<float>(sx - fx), ty = static_cast<float>(sy - fy);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    fetch(x, y, (1 - tx) * (1 - ty));
    fetch(x + 1, y, tx * (1 - ty));
    fetch(x, y + 1, (1 - tx) * ty);
    fetch(x + 1, y + 1, tx * ty);
}

}  // namespace

// Works backwards: each destination pixel in reach is mapped through the inverse matrix and
// sampled from the source, so enlarging leaves no holes. Colours are premultiplied throughout, so
// one factor scales all four channels.
void Bitmap::Draw(const Bitmap& src, const Matrix2D& m, double alpha, bool smoothing) {
    if (&src == this) {
        // Reads and writes would overlap.
        Bitmap copy(width_, height_);
        copy.CopyPixels(*this, rect(), {0, 0});
        Draw(copy, m, alpha, smoothing);
        return;
    }
    if (src.width_ == 0 || src.height_ == 0 || width_ == 0 || height_ == 0 || !UsableMatrix(m)) return;
    const float k = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    if (k <= 0) return;
    // The destination pixels the source can reach.
    double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
    // An affine matrix turns the source rectangle into a parallelogram, so its four corners are
    // enough to bound it, even when rotated or mirrored.
    for (const Point c : {Point{0, 0}, Point{double(src.width_), 0}, Point{0, double(src.height_)},
                          Point{double(src.width_), double(src.height_)}}) {
        const Point p = m.Apply(c.x, c.y);
        min_x = std::min(min_x, p.x), min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x), max_y = std::max(max_y, p.y);
    }
    // One pixel of margin, because smoothed samples just outside the outline still catch part of
    // the edge pixels. Corners spanning 2.3 to 7.6 scan columns 1 to 8, as x1 is exclusive.
    const int x0 = static_cast<int>(std::max(0.0, std::floor(min_x - 1)));
    const int y0 = static_cast<int>(std::max(0.0, std::floor(min_y - 1)));
    const int x1 = static_cast<int>(std::min<double>(width_, std::ceil(max_x + 1)));
    const int y1 = static_cast<int>(std::min<double>(height_, std::ceil(max_y + 1)));
    const Matrix2D inv = m.Inverted();
    float s[4];
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = Row(y);
        for (int x = x0; x < x1; ++x) {
            // The destination pixel's centre goes through the inverse, then half a pixel comes off
            // to suit Sample's coordinates. With the identity matrix, x = 4 becomes 4.5 and then
            // 4.0, which hits source pixel 4 exactly, without blur.
            const Point p = inv.Apply(x + 0.5, y + 0.5);
            Sample(src, p.x - 0.5, p.y - 0.5, smoothing, s);
            const float a = s[0] * k;
            if (a <= 0) continue;
            const uint32_t d = row[x];
            // The share of the old pixel that shows through. Opaque white at alpha 0.5 over opaque
            // black: a = 127.5 and under = 0.5, so colours become 128 and alpha 127.5 + 127.5 =
            // 255.
            const float under = 1 - a / 255.0f;
            const auto ch = [&](float v, int shift) {
                const float r = v * k + ((d >> shift) & 0xFF) * under;
                return std::min<uint32_t>(255, static_cast<uint32_t>(r + 0.5f)) << shift;
            };
            row[x] = ch(s[0], 24) | ch(s[1], 16) | ch(s[2], 8) | ch(s[3], 0);
        }
    }
    // An opaque bitmap must hold alpha 255 in each pixel, and the blend's rounding might leave
    // less. Colours are unpremultiplied first because at full alpha the stored colour is the
    // straight one.
    if (!transparent_) {
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = Row(y);
            for (int x = x0; x < x1; ++x) row[x] = Unpremultiply(row[x]) | 0xFF000000u;
        }
    }
}

namespace {

using web::DrawList;
using web::Op;

// Join and cap styles travel as plain numbers in the list of doubles, so the page code that reads
// them has to use the same numbering. Round is the fallback, 1, in both.
double JoinCode(JointStyle j) { return j == JointStyle::Miter ? 0 : j == JointStyle::Bevel ? 2 : 1; }
double CapCode(CapsStyle c) { return c == CapsStyle::None ? 0 : c == CapsStyle::Square ? 2 : 1; }

// Records the replayed shape for the canvas, and the device area it touches.
class CanvasPainter : public ShapePainter {
public:
    // Holds the list by reference, so the list must outlive the painter.
    CanvasPainter(DrawList& list, const Matrix2D& m) : list_(list), m_(m) {
        // The longest a unit of the shape's space becomes on the device.
        scale_ = std::sqrt(std::max(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d));
    }

    // The path goes into the list first, then the fill operation and its operands. Unusable paint
    // is rejected before anything is recorded, so no stray path is left behind.
    void Fill(const std::vector<Segment>& path, const Paint& paint) override {
        if (!PaintUsable(paint)) return;
        EmitPath(path, 1.5);
        if (paint.gradient && !FlatGradient(*paint.gradient)) {
            list_.Push(Op::FillGradient);
            PushGradient(*paint.gradient);
        } else {
            list_.Push(Op::FillSolid);
            PushColor(paint);
        }
    }

    void Stroke(const std::vector<Segment>& path, const LineSettings& style) override {
        if (!PaintUsable(style.paint)) return;
        const double miter = std::max(1.0, style.miter_limit);
        // A miter tip can reach the miter limit times half the width; otherwise 1.5 half widths
        // cover a square cap's corner at about 1.414. Width 4 with miter limit 3 reaches 6 units,
        // which at scale 2 pads by 13.5 pixels.
        const double reach = style.width / 2 * (style.joints == JointStyle::Miter ? miter : 1.5);
        EmitPath(path, reach * scale_ + 1.5);
        const bool gradient = style.paint.gradient && !FlatGradient(*style.paint.gradient);
        // Operand order differs by kind: a solid stroke has its colour before the line settings, a
        // gradient stroke has its stops after them.
        list_.Push(gradient ? Op::StrokeGradient : Op::StrokeSolid);
        if (!gradient) PushColor(style.paint);
        list_.Push({style.width, JoinCode(style.joints), miter, CapCode(style.caps)});
        if (gradient) PushGradient(*style.paint.gradient);
    }

private:
    // A gradient has as many stops as its shortest array. Requiring at least one here is what lets
    // PushColor read stop n - 1.
    static bool PaintUsable(const Paint& p) {
        if (!p.gradient) return true;
        return std::min({p.gradient->colors.size(), p.gradient->alphas.size(), p.gradient->ratios.size()}) > 0;
    }

    // A determinant near zero means the gradient box has collapsed to a line or point. The negated
    // test counts NaN as flat too.
    static bool FlatGradient(const Gradient& g) {
        const Matrix2D to_box = GradientToBox(g.box);
        return !(std::abs(to_box.a * to_box.d - to_box.b * to_box.c) > 1e-12);
    }

    // Coordinates are recorded in the shape's own space under the transform, while the touched box
    // is kept in device pixels, hence the separate m_.Apply calls.
    void EmitPath(const std::vector<Segment>& path, double pad) {
        list_.Transform(m_);
        list_.Push(Op::BeginPath);
        for (const Segment& s : path) {
            switch (s.kind) {
                case Segment::Move:
                    list_.Push(Op::MoveTo);
                    list_.Push({s.p[0].x, s.p[0].y});
                    list_.Touch(m_.Apply(s.p[0].x, s.p[0].y), pad);
                    break;
                case Segment::Line:
                    list_.Push(Op::LineTo);
                    list_.Push({s.p[0].x, s.p[0].y});
                    list_.Touch(m_.Apply(s.p[0].x, s.p[0].y), pad);
                    break;
                case Segment::Cubic:
                    list_.Push(Op::CubicTo);
                    list_.Push({s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, s.p[2].x, s.p[2].y});
                    // A cubic stays within the hull of its start, control and end points, so
                    // touching these bounds the curve without solving for its extremes.
                    for (int i = 0; i < 3; ++i) list_.Touch(m_.Apply(s.p[i].x, s.p[i].y), pad);
                    break;
                case Segment::Close: list_.Push(Op::ClosePath); break;
            }
        }
    }

    // A flat box shows only the last colour, as a padded gradient seen from outside would.
    void PushColor(const Paint& p) {
        uint32_t rgb = p.rgb;
        double alpha = p.alpha;
        if (p.gradient) {
            const Gradient& g = *p.gradient;
            const size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
            rgb = g.colors[n - 1];
            alpha = g.alphas[n - 1];
        }
        list_.Push({double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF),
                    std::clamp(alpha, 0.0, 1.0)});
    }

    // Writes the type, six matrix numbers, the stop count, then five numbers per stop: offset,
    // red, green, blue, alpha. The matrix already includes m_, so it maps the gradient to device
    // pixels.
    void PushGradient(const Gradient& g) {
        const size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
        const Matrix2D gm = m_ * GradientToBox(g.box);
        list_.Push(g.type == GradientType::Linear ? 0 : 1);
        list_.Push({gm.a, gm.b, gm.c, gm.d, gm.tx, gm.ty, double(n)});
        // Stops must not go backwards for the canvas; equal offsets make a hard edge, as in Cairo.
        double last = 0;
        for (size_t i = 0; i < n; ++i) {
            // Ratios 128, 64, 255 become offsets 0.502, 0.502 and 1: the second is raised to the
            // one before it.
            const double offset = std::max(last, std::clamp(g.ratios[i] / 255.0, 0.0, 1.0));
            last = offset;
            const uint32_t c = g.colors[i];
            list_.Push({offset, double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF),
                        std::clamp(g.alphas[i], 0.0, 1.0)});
        }
    }

    DrawList& list_;
    Matrix2D m_;
    double scale_ = 1;
};

}  // namespace

// Playing the commands only records them; pixels change in the single PaintOver call at the end.
void Bitmap::DrawShape(const Shape& shape, const Matrix2D& m) {
    if (width_ == 0 || height_ == 0 || shape.commands().empty() || !UsableMatrix(m)) return;
    DrawList list;
    CanvasPainter painter(list, m);
    ShapePlayer(painter).Play(shape.commands());
    web::PaintOver(*this, list);
}

// The transform is recorded before the art so that it applies to all of it. The touched box comes
// from the art's declared bounds, so anything it paints well outside them is cut off.
void Bitmap::DrawSvg(const SvgAsset& svg, const Matrix2D& m, bool smoothing) {
    if (width_ == 0 || height_ == 0 || !UsableMatrix(m)) return;
    DrawList list;
    list.Transform(m);
    svg.Render(&list, smoothing);
    const Rect b = svg.bounds();
    for (const Point c : {Point{b.x, b.y}, Point{b.right(), b.y}, Point{b.x, b.bottom()}, Point{b.right(), b.bottom()}})
        list.Touch(m.Apply(c.x, c.y), 1);
    web::PaintOver(*this, list);
}

// =============================================================================================
// [SECTION] Export

bool Bitmap::WritePng(const std::string& path) const {
    if (width_ == 0 || height_ == 0) return false;
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = Row(y);
        for (int x = 0; x < width_; ++x) {
            // PNG stores straight alpha in R, G, B, A byte order, so each premultiplied ARGB pixel
            // is converted back and reordered.
            const uint32_t p = Unpremultiply(row[x]);
            uint8_t* o = &rgba[(static_cast<size_t>(y) * width_ + x) * 4];
            o[0] = (p >> 16) & 0xFF, o[1] = (p >> 8) & 0xFF, o[2] = p & 0xFF, o[3] = p >> 24;
        }
    }
    return stbi_write_png(path.c_str(), width_, height_, 4, rgba.data(), width_ * 4) != 0;
}

// The reverse of WritePng. A file that can't be loaded gives a 0 x 0 bitmap, not an exception, so
// callers tell failure by the size.
Bitmap Bitmap::ReadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb expand grey or RGB files, so the loop can count on four
    // bytes per pixel.
    uint8_t* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return Bitmap(0, 0);
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = b.Row(y);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = data + (static_cast<size_t>(y) * w + x) * 4;
            row[x] = Premultiply((uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
        }
    }
    stbi_image_free(data);
    return b;
}

}  // namespace platform
