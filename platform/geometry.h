// Small geometry types shared by the scene, the bitmaps and the layout.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
};

// Axis-aligned rectangle: left/top corner and size.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Edges count as inside.
    bool Contains(double px, double py) const { return px >= x && px <= right() && py >= y && py <= bottom(); }
    Rect Union(const Rect& o) const {
        if (empty() && width == 0 && height == 0 && x == 0 && y == 0) return o;
        const double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
};

// 2D affine transform, column-vector convention: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Matrix2D {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix2D Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix2D Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix2D Rotation(double r) {
        const double cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Point Apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }

    // this * o: applies o first, then this.
    Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Appends a transform applied after this one (the Flash-style "translate/scale/rotate").
    Matrix2D& Translate(double x, double y) { return *this = Translation(x, y) * *this; }
    Matrix2D& Scale(double sx, double sy) { return *this = Scaling(sx, sy) * *this; }
    Matrix2D& Rotate(double r) { return *this = Rotation(r) * *this; }

    Matrix2D Inverted() const {
        const double det = a * d - b * c;
        if (det == 0) return {};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace platform
