// Offscreen bitmaps on Cairo image surfaces: their life cycle, and the painting of bitmaps,
// recorded shapes and SVG art into them under a matrix; PNG in and out.
//
// Index
//   [Bitmap]        life cycle on a Cairo surface
//   [Drawing]       bitmaps, shapes (a Cairo painter for the ShapePlayer) and SVG art
//   [Export]        PNG in and out
// The per-pixel work and the replay of shapes are shared with the web build (bitmap_pixels.cpp);
// Bitmap::DrawText lives with the fonts in text.cpp.

#include "platform/bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/fatal.h"
#include "platform/shape_path.h"
#include "platform/svg.h"

namespace platform {

using namespace drawing;

namespace {

// Loads m into the context in place of its current matrix and returns false when nothing can be
// drawn with it. Cairo puts a context into an error state on a matrix it cannot invert, so callers
// skip the drawing instead. Scales of 1e-7 by 1e-7 give a determinant of 1e-14 and are refused; a
// NaN or infinite entry among a to d fails the isfinite test on the determinant.
bool SetMatrix(cairo_t* cr, const Matrix2D& m) {
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12 || !std::isfinite(m.tx) || !std::isfinite(m.ty)) return false;
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
    return true;
}

// A drawing context on a bitmap; the surface is flushed when it closes so the rows are current.
class Canvas {
public:
    // surface_ is declared before cr_ and so is initialised first, which cairo_create relies on.
    // Going through surface() also hands earlier direct row writes to Cairo before it draws.
    explicit Canvas(Bitmap& b) : surface_(b.surface()), cr_(cairo_create(surface_)) {}
    ~Canvas() {
        cairo_destroy(cr_);
        cairo_surface_flush(surface_);
    }
    // A copy would destroy the same context a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* get() const { return cr_; }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace

// =============================================================================================
// [SECTION] Bitmap

Bitmap::Bitmap(int width, int height, bool transparent, uint32_t fill_argb)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), transparent_(transparent) {
    // Negative sizes were clamped to 0 in the initialiser list, so they give an empty bitmap
    // rather than a Cairo error.
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(surface_));
        // The destructor does not run when a constructor throws, so the failed surface is released
        // here, after its status text has been copied.
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        throw FatalError("cannot make a " + std::to_string(width_) + " x " + std::to_string(height_) +
                         " bitmap: " + why);
    }
    // Cairo gives the stride in bytes and may pad rows. Row steps are counted in uint32 pixels, so
    // width_ must not be used as the distance between rows.
    stride_ = cairo_image_surface_get_stride(surface_) / 4;
    pixels_ = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
    // An opaque bitmap gets alpha 255 whatever the caller passed, so it is always filled: with the
    // default fill of 0 it starts black, not clear.
    if (!transparent_) fill_argb |= 0xFF000000u;
    // A new Cairo surface is already cleared to transparent black.
    if (fill_argb >> 24) FillRect(rect(), fill_argb);
}

Bitmap::~Bitmap() {
    if (surface_) cairo_surface_destroy(surface_);
}

// The source is left as an empty 0 x 0 bitmap without a surface, so its destructor releases
// nothing and the drawing methods return on the zero size.
Bitmap::Bitmap(Bitmap&& o) noexcept
    : surface_(o.surface_), pixels_(o.pixels_), width_(o.width_), height_(o.height_), stride_(o.stride_), transparent_(o.transparent_),
      pending_dirty_(o.pending_dirty_) {
    o.surface_ = nullptr;
    o.pixels_ = nullptr;
    o.width_ = o.height_ = o.stride_ = 0;
}

// Swapping hands the old surface to o, whose destructor releases it later.
Bitmap& Bitmap::operator=(Bitmap&& o) noexcept {
    if (this != &o) {
        std::swap(surface_, o.surface_);
        std::swap(pixels_, o.pixels_);
        std::swap(width_, o.width_);
        std::swap(height_, o.height_);
        std::swap(stride_, o.stride_);
        std::swap(transparent_, o.transparent_);
        std::swap(pending_dirty_, o.pending_dirty_);
    }
    return *this;
}

// Cairo may keep its own view of the pixels, so direct writes have to be announced before it uses
// the surface again. The flag is mutable because this happens in const calls too, such as
// WritePng.
cairo_surface_t* Bitmap::surface() const {
    if (pending_dirty_ && surface_) {
        cairo_surface_mark_dirty(surface_);
        pending_dirty_ = false;
    }
    return surface_;
}

// =============================================================================================
// [SECTION] Drawing

void Bitmap::Draw(const Bitmap& src, const Matrix2D& m, double alpha, bool smoothing) {
    if (&src == this) {
        // Cairo cannot read a surface while drawing into it.
        Bitmap copy(width_, height_);
        // The copy is a transparent bitmap, so the pixels arrive with their alpha unchanged. The
        // nested Draw sees a different source object and therefore does not recurse again.
        copy.CopyPixels(*this, rect(), {0, 0});
        Draw(copy, m, alpha, smoothing);
        return;
    }
    if (src.width_ == 0 || src.height_ == 0 || width_ == 0 || height_ == 0) return;
    Canvas canvas(*this);
    cairo_t* cr = canvas.get();
    if (!SetMatrix(cr, m)) return;
    // Cairo ties a source to the matrix in force when it is set, so SetMatrix has to come first
    // for the picture to be placed by m.
    cairo_set_source_surface(cr, src.surface(), 0, 0);
    // The filter belongs to the source pattern, not to the context, so it can only be chosen once
    // the source is set.
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, std::clamp(alpha, 0.0, 1.0));
}

void Bitmap::DrawSvg(const SvgAsset& svg, const Matrix2D& m, bool smoothing) {
    if (width_ == 0 || height_ == 0) return;
    Canvas canvas(*this);
    if (!SetMatrix(canvas.get(), m)) return;
    svg.Render(canvas.get(), smoothing);
}

namespace {

// Gradient space and box: see GradientToBox.
cairo_pattern_t* MakeGradient(const Gradient& g) {
    // The three lists are read in step, so the shortest one sets the number of stops. With no stop
    // at all the result is null and the caller paints nothing.
    const size_t n = std::min({g.colors.size(), g.alphas.size(), g.ratios.size()});
    if (n == 0) return nullptr;
    const GradientBox& b = g.box;
    const Matrix2D to_box = GradientToBox(b);
    const double det = to_box.a * to_box.d - to_box.b * to_box.c;
    const auto add_stop = [](cairo_pattern_t* p, double offset, uint32_t rgb, double alpha) {
        cairo_pattern_add_color_stop_rgba(p, offset, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                                          (rgb & 0xFF) / 255.0, std::clamp(alpha, 0.0, 1.0));
    };
    // Written as a negated comparison so that a NaN determinant also takes this branch and never
    // reaches the inversion below.
    if (!(std::abs(det) > 1e-12)) {
        // A flat box shows only the last colour, as a padded gradient seen from outside would.
        const uint32_t c = g.colors[n - 1];
        return cairo_pattern_create_rgba(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                         std::clamp(g.alphas[n - 1], 0.0, 1.0));
    }
    // Gradients are built in a fixed unit space, linear from -1 to 1 and radial with radius 1; the
    // pattern matrix below fits them to the box.
    cairo_pattern_t* p = g.type == GradientType::Linear ? cairo_pattern_create_linear(-1, 0, 1, 0)
                                                        : cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    // Ratios run 0..255 and Cairo offsets 0..1, so a ratio of 51 becomes offset 0.2.
    for (size_t i = 0; i < n; ++i) add_stop(p, std::clamp(g.ratios[i] / 255.0, 0.0, 1.0), g.colors[i], g.alphas[i]);
    // A Cairo pattern matrix maps from user space to pattern space, the opposite direction to
    // to_box, hence the inverse.
    const Matrix2D inv = to_box.Inverted();
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
    cairo_pattern_set_matrix(p, &cm);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    return p;
}

// Paints the replayed shape with Cairo.
class CairoPainter : public ShapePainter {
public:
    explicit CairoPainter(cairo_t* cr) : cr_(cr) {}

    void Fill(const std::vector<Segment>& path, const Paint& paint) override {
        if (!SetSource(paint)) return;
        EmitPath(path);
        // Uses Cairo's default non-zero winding rule, which Shape promises for overlapping
        // sub-paths, and clears the path afterwards.
        cairo_fill(cr_);
    }

    void Stroke(const std::vector<Segment>& path, const LineSettings& style) override {
        if (!SetSource(style.paint)) return;
        EmitPath(path);
        // The width is in the shape's own units: the matrix is still set when the stroke is
        // painted, so outlines scale with the picture.
        cairo_set_line_width(cr_, style.width);
        cairo_set_line_join(cr_, style.joints == JointStyle::Miter   ? CAIRO_LINE_JOIN_MITER
                                 : style.joints == JointStyle::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                     : CAIRO_LINE_JOIN_ROUND);
        cairo_set_miter_limit(cr_, std::max(1.0, style.miter_limit));
        cairo_set_line_cap(cr_, style.caps == CapsStyle::None     ? CAIRO_LINE_CAP_BUTT
                                : style.caps == CapsStyle::Square ? CAIRO_LINE_CAP_SQUARE
                                                                  : CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr_);
    }

private:
    void EmitPath(const std::vector<Segment>& segs) {
        cairo_new_path(cr_);
        for (const Segment& s : segs) {
            switch (s.kind) {
                case Segment::Move: cairo_move_to(cr_, s.p[0].x, s.p[0].y); break;
                case Segment::Line: cairo_line_to(cr_, s.p[0].x, s.p[0].y); break;
                case Segment::Cubic:
                    cairo_curve_to(cr_, s.p[0].x, s.p[0].y, s.p[1].x, s.p[1].y, s.p[2].x, s.p[2].y);
                    break;
                case Segment::Close: cairo_close_path(cr_); break;
            }
        }
    }

    // Returns false only for a gradient without stops; Fill and Stroke then skip the path.
    bool SetSource(const Paint& p) {
        if (p.gradient) {
            cairo_pattern_t* pattern = MakeGradient(*p.gradient);
            if (!pattern) return false;
            cairo_set_source(cr_, pattern);
            // The context holds its own reference to the pattern, so the one from MakeGradient is
            // given up here.
            cairo_pattern_destroy(pattern);
        } else {
            cairo_set_source_rgba(cr_, ((p.rgb >> 16) & 0xFF) / 255.0, ((p.rgb >> 8) & 0xFF) / 255.0,
                                  (p.rgb & 0xFF) / 255.0, std::clamp(p.alpha, 0.0, 1.0));
        }
        return true;
    }

    cairo_t* cr_;
};

}  // namespace

void Bitmap::DrawShape(const Shape& shape, const Matrix2D& m) {
    if (width_ == 0 || height_ == 0 || shape.commands().empty()) return;
    Canvas canvas(*this);
    // Returning early is fine for the surface, since the Canvas destructor still closes the
    // context and flushes.
    if (!SetMatrix(canvas.get(), m)) return;
    CairoPainter painter(canvas.get());
    ShapePlayer(painter).Play(shape.commands());
}

// =============================================================================================
// [SECTION] Export

bool Bitmap::WritePng(const std::string& path) const {
    if (width_ == 0 || height_ == 0) return false;
    return cairo_surface_write_to_png(surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Bitmap Bitmap::ReadPng(const std::string& path) {
    // Cairo returns a surface object even on failure, with the error in its status, so both paths
    // have to destroy it.
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return Bitmap(0, 0);
    }
    // Whatever the file's format (grey, RGB, palette), the bitmap is ARGB32.
    Bitmap b(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
    {
        // The inner scope closes the context, and so flushes the pixels, before png is released
        // and b is returned.
        Canvas canvas(b);
        cairo_set_source_surface(canvas.get(), png, 0, 0);
        // Replaces the destination pixels, alpha included, instead of blending over them.
        cairo_set_operator(canvas.get(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(canvas.get());
    }
    cairo_surface_destroy(png);
    return b;
}

}  // namespace platform
