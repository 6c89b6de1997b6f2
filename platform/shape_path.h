// The parts of drawing that do not depend on what paints the pixels: premultiplied pixel
// arithmetic, and the replay of a Shape's commands into fill paths and outline runs, handed to
// a painter (Cairo on the desktop, the browser's canvas in the web build).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "platform/bitmap.h"

namespace platform {

struct Shape::Command {
    enum class Op : uint8_t {
        BeginFill,
        BeginGradientFill,
        EndFill,
        LineStyle,
        LineGradientStyle,
        MoveTo,
        LineTo,
        CurveTo,
        CubicCurveTo,
        Circle,
        Ellipse,
        Rect,
        RoundRect,
    };
    Op op = Op::EndFill;
    double v[6] = {};
    uint32_t rgb = 0;
    double alpha = 1;
    JointStyle joints = JointStyle::Round;
    CapsStyle caps = CapsStyle::Round;
    std::shared_ptr<const Gradient> gradient;  // shared between copies of a shape: never changed
};

}  // namespace platform

namespace platform::drawing {

// [SECTION] premultiplied pixels ----------------------------------------------------------------

// Exact round(c * a / 255) for c, a in 0..255.
inline uint32_t MulDiv255(uint32_t c, uint32_t a) {
    const uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t Premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    return (a << 24) | (MulDiv255((argb >> 16) & 0xFF, a) << 16) | (MulDiv255((argb >> 8) & 0xFF, a) << 8) |
           MulDiv255(argb & 0xFF, a);
}

// 16.16 reciprocals: round(c * 255 / a) = (c * kUnpremul[a] + 0x8000) >> 16.
constexpr std::array<uint32_t, 256> MakeUnpremulTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
}
inline constexpr std::array<uint32_t, 256> kUnpremul = MakeUnpremulTable();

inline uint32_t UnpremulChannel(uint32_t c, uint32_t a) {
    return std::min<uint32_t>(255, (c * kUnpremul[a] + 0x8000) >> 16);
}

inline uint32_t Unpremultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    return (a << 24) | (UnpremulChannel((p >> 16) & 0xFF, a) << 16) | (UnpremulChannel((p >> 8) & 0xFF, a) << 8) |
           UnpremulChannel(p & 0xFF, a);
}

// A matrix a picture can be drawn under: finite and not flat.
inline bool UsableMatrix(const Matrix2D& m) {
    const double det = m.a * m.d - m.b * m.c;
    return std::isfinite(det) && std::abs(det) >= 1e-12 && std::isfinite(m.tx) && std::isfinite(m.ty);
}

// [SECTION] shapes ------------------------------------------------------------------------------

struct Paint {
    uint32_t rgb = 0;
    double alpha = 1;
    std::shared_ptr<const Gradient> gradient;  // set: paints with the gradient instead of rgb
};

struct LineSettings {
    double width = 0;
    Paint paint;
    JointStyle joints = JointStyle::Round;
    double miter_limit = 3;
    CapsStyle caps = CapsStyle::Round;
};

struct Segment {
    enum Kind : uint8_t { Move, Line, Cubic, Close } kind;
    Point p[3];
};

// Gradient space: x from -1 to 1 across a linear gradient, the unit circle for a radial one.
// The box maps it as translate(box centre) * scale(width / 2, height / 2) * rotate(rotation),
// so a rotated linear gradient still ends on the box's edges.
inline Matrix2D GradientToBox(const GradientBox& b) {
    return Matrix2D::Translation(b.x + b.width / 2, b.y + b.height / 2) * Matrix2D::Scaling(b.width / 2, b.height / 2) *
           Matrix2D::Rotation(b.rotation);
}

// What paints the replayed shape: each fill with its paint, then each outline run with its style.
class ShapePainter {
public:
    virtual ~ShapePainter() = default;
    virtual void Fill(const std::vector<Segment>& path, const Paint& paint) = 0;
    virtual void Stroke(const std::vector<Segment>& path, const LineSettings& style) = 0;
};

// Replays a shape's commands. Geometry goes to two recordings: the fill's path and the outline
// runs (one per line style in force), so that the fill can close sub-paths the outline leaves
// open, and outlines land on top of the fill they were drawn with.
class ShapePlayer {
public:
    explicit ShapePlayer(ShapePainter& painter) : painter_(painter) {}

    void Play(const std::vector<Shape::Command>& commands);

private:
    void Step(const Shape::Command& c);
    void SetLine(std::optional<LineSettings> s);
    void Add(Segment::Kind kind, std::initializer_list<Point> pts);
    void AddClosed(const std::vector<Segment>& figure);
    static void AppendArc(std::vector<Segment>& out, double cx, double cy, double rx, double ry, double a0, double a1);
    void Ellipse(double cx, double cy, double rx, double ry);
    void RoundRect(double x, double y, double w, double h, double r);
    void EndRunSubPath();
    void EndSubPaths();
    void Flush();

    struct Run {
        LineSettings style;
        std::vector<Segment> segs;
    };

    ShapePainter& painter_;
    std::optional<Paint> fill_;
    std::optional<LineSettings> line_;
    LineSettings last_line_;
    std::vector<Segment> fill_path_;
    std::vector<Run> runs_;
    Point pen_;
    Point run_start_;
    bool fill_open_ = false;
    bool run_open_ = false;
};

}  // namespace platform::drawing
