// Offscreen bitmaps and the vector drawing the game's pictures are made with (Cairo underneath on
// the desktop, the browser's canvas in the web build).
//
// A Bitmap is 32-bit ARGB, premultiplied in memory (Cairo's ARGB32), fully transparent when made
// unless a fill is given. Colours in this API are 0xRRGGBB with a separate alpha 0..1, or
// 0xAARRGGBB (not premultiplied) for per-pixel access.
//
// Vector pictures are recorded into a Shape (fills, gradients, outlines, lines, curves, circles,
// rounded rectangles) and drawn into a bitmap under a matrix, anti-aliased.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

class SvgAsset;
class TextField;

// [SECTION] vector shapes ----------------------------------------------------------------------

enum class GradientType : uint8_t { Linear, Radial };
enum class JointStyle : uint8_t { Miter, Round, Bevel };
enum class CapsStyle : uint8_t { None, Round, Square };

// Gradient box: the gradient runs across this rectangle (linear: left to right, rotated by
// `rotation`; radial: centred in the box, radius = half the box width, scaled to its height).
struct GradientBox {
    double x = 0, y = 0, width = 1, height = 1;
    double rotation = 0;  // radians; pi/2 makes a linear gradient run top to bottom
};

struct Gradient {
    GradientType type = GradientType::Linear;
    std::vector<uint32_t> colors;  // 0xRRGGBB
    std::vector<double> alphas;    // 0..1
    std::vector<double> ratios;    // 0..255, ascending
    GradientBox box;
};

// A recorded vector picture, replayed by Bitmap::DrawShape. Commands keep their order; a fill or
// line style applies to the path drawn after it until the next EndFill / style change.
// A fill closes each of its sub-paths (the closing edge gets no outline) and is painted when it
// ends, with the outlines drawn during it on top. Overlapping sub-paths of one fill add up
// (non-zero winding): a circle inside a rectangle of the same fill does not punch a hole.
// An outline that returns to its starting point is joined there rather than capped. The pen
// starts at (0, 0); circles, ellipses and rectangles are closed sub-paths of their own.
class Shape {
public:
    void BeginFill(uint32_t rgb, double alpha = 1);
    void BeginGradientFill(const Gradient& g);
    void EndFill();
    // width 0 or negative: no outline. The miter limit is the longest miter allowed, in line
    // widths, before the joint is bevelled.
    void LineStyle(double width, uint32_t rgb = 0, double alpha = 1, JointStyle joints = JointStyle::Round,
                   double miter_limit = 3, CapsStyle caps = CapsStyle::Round);
    // An outline painted with a gradient; joints, miter limit and caps stay those of the last
    // LineStyle (round by default).
    void LineGradientStyle(double width, const Gradient& g);
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double cx, double cy, double x, double y);  // quadratic
    void CubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void DrawCircle(double x, double y, double radius);
    void DrawEllipse(double x, double y, double width, double height);
    void DrawRect(double x, double y, double width, double height);
    // Corner radius, clamped to half the shorter side.
    void DrawRoundRect(double x, double y, double width, double height, double radius);
    void Clear();

    struct Command;
    const std::vector<Command>& commands() const { return commands_; }
    ~Shape();
    Shape();
    Shape(const Shape&);
    Shape& operator=(const Shape&);

private:
    std::vector<Command> commands_;
};

// Per-channel colour transform: new = old x multiplier + offset, on non-premultiplied values
// 0..255, rounded down and clamped.
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
};

enum class Channel : uint8_t { Red = 1, Green = 2, Blue = 4, Alpha = 8 };

// [SECTION] bitmaps ----------------------------------------------------------------------------

class Bitmap {
public:
    // fill_argb is 0xAARRGGBB, not premultiplied; transparent = false forces full opacity.
    Bitmap(int width, int height, bool transparent = true, uint32_t fill_argb = 0);
    ~Bitmap();
    Bitmap(Bitmap&&) noexcept;
    Bitmap& operator=(Bitmap&&) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Rect rect() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }

    // Per-pixel access, 0xAARRGGBB not premultiplied. Out-of-range reads give 0; writes are ignored.
    uint32_t GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, uint32_t argb);
    // Raw premultiplied ARGB32 rows (Cairo layout: native-endian uint32 0xAARRGGBB per pixel) for
    // loops that touch every pixel. Taking a writable row marks the bitmap changed; MarkDirty()
    // does the same for writes through a row pointer kept from earlier.
    uint32_t* Row(int y);
    const uint32_t* Row(int y) const;
    void MarkDirty();
    // Clears the rows from y down to transparent black for good and gives the whole pages among
    // them back to the system (they read as zeros until written again): the unused bottom of a
    // texture sheet, which costs no memory that way. The pixels read the same either way.
    void ReleaseRowsFrom(int y);

    void FillRect(const Rect& r, uint32_t argb);  // replaces the pixels, no blending
    void ApplyColorTransform(const Rect& r, const ColorTransform& ct);
    // Copies pixels from src (replacing), clipped to both bitmaps.
    void CopyPixels(const Bitmap& src, const Rect& src_rect, Point dest);
    // Copies one channel of src into a channel of this bitmap (e.g. alpha from a mask).
    void CopyChannel(const Bitmap& src, const Rect& src_rect, Point dest, Channel src_channel,
                     Channel dest_channel);

    // Composites over the current pixels.
    void Draw(const Bitmap& src, const Matrix2D& m = {}, double alpha = 1, bool smoothing = true);
    void DrawShape(const Shape& shape, const Matrix2D& m = {});
    void DrawSvg(const SvgAsset& svg, const Matrix2D& m = {}, bool smoothing = true);
    void DrawText(const TextField& field, const Matrix2D& m = {});

    // Soft shadow of the current picture under it (a drop-shadow filter): offset by `distance`
    // along `angle` (radians, 0 = right, pi/2 = down), blurred by a box blur of blur_x x blur_y
    // repeated `quality` times, alpha x strength clamped, tinted rgb at `alpha`.
    void ApplyDropShadow(double distance, double angle, uint32_t rgb, double alpha, double blur_x,
                         double blur_y, double strength, int quality);

    // Premultiplied RGBA8 copy of the pixels, row-major, top row first (bytes R, G, B, A in
    // memory), as textures want them.
    std::vector<uint32_t> ToPremultipliedRGBA() const;
    bool WritePng(const std::string& path) const;  // straight alpha, as PNG stores it
    static Bitmap ReadPng(const std::string& path);  // 0 x 0 bitmap when unreadable

    // False for a bitmap made opaque: every operation keeps its pixels fully opaque.
    bool transparent() const { return transparent_; }
    // The Cairo surface, with pending direct writes (Row, SetPixel32) handed to Cairo first.
    // Code drawing into it must call cairo_surface_flush() before the pixels are read again.
    cairo_surface_t* surface() const;

private:
    void ForceOpaque(int x0, int y0, int x1, int y1);
    cairo_surface_t* surface_ = nullptr;  // the desktop's Cairo surface holding the pixels
    uint32_t* pixels_ = nullptr;          // the first row
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;  // in uint32 pixels
    bool transparent_ = true;
    mutable bool pending_dirty_ = false;  // rows written directly since Cairo last saw them
};

}  // namespace platform
