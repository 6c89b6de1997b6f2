// The web build's painter: vector drawing recorded as a list of numbers, painted by the page's
// canvas (platform/web/pictures.js) into a scratch area the size of what is drawn, read back and
// laid over the bitmap's pixels here. Shared by the web bitmap, text and art files.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace platform::web {

// Opcodes of a drawing list (mirrored in pictures.js). Coordinates are in the space of the
// matrix set last; paths are painted with the non-zero rule.
enum class Op : int {
    End = 0,
    Transform = 1,      // a b c d tx ty: the matrix of the path that follows
    BeginPath = 2,
    MoveTo = 3,         // x y
    LineTo = 4,         // x y
    CubicTo = 5,        // c1x c1y c2x c2y x y
    QuadTo = 6,         // cx cy x y
    ClosePath = 7,
    FillSolid = 8,      // r g b alpha (0..255, 0..1)
    StrokeSolid = 9,    // r g b alpha, width join miter_limit cap
    FillGradient = 10,  // gradient (below)
    StrokeGradient = 11,  // width join miter_limit cap, gradient
    // gradient: type (0 linear, 1 radial), the gradient space's matrix a b c d tx ty, n,
    // then n stops of offset (0..1) r g b alpha
    Picture = 12,       // art id, x y width height: the art drawn over that rectangle
};

class DrawList {
public:
    void Push(Op op) { v_.push_back(static_cast<double>(op)); }
    void Push(double x) { v_.push_back(x); }
    void Push(std::initializer_list<double> xs) { v_.insert(v_.end(), xs.begin(), xs.end()); }
    void Transform(const Matrix2D& m) {
        Push(Op::Transform);
        Push({m.a, m.b, m.c, m.d, m.tx, m.ty});
    }
    // Extends the area touched by the drawing (device pixels) by a point, grown by `pad`.
    void Touch(Point p, double pad);
    bool empty() const { return v_.empty(); }
    const std::vector<double>& values() const { return v_; }

    double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;

private:
    std::vector<double> v_;
};

// Paints the list over the bitmap: only the area touched (clipped to the bitmap) is painted and
// read back, then laid over the pixels (source over).
void PaintOver(Bitmap& bm, DrawList& list);

// Lays straight-alpha RGBA bytes (rows of w pixels) over the bitmap at (x0, y0), source over.
void CompositeOver(Bitmap& bm, const uint8_t* rgba, int x0, int y0, int w, int h);

}  // namespace platform::web
