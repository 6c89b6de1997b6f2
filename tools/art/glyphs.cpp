// Glyph outlines through Cairo and FreeType, unhinted so the result does not depend on a pixel grid.
#include "glyphs.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <stdexcept>

#include "svg.h"

namespace art {

// Turns a string into SVG path data by letting Cairo trace each glyph of a FreeType face and then
// walking the traced path. The handles here are made once per font and shared by the outline
// calls, while each call gets its own drawing context. Width measurement and centring both go
// through the same outline routine, so they agree on the ink box.
struct GlyphFont::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cface = nullptr;
    cairo_surface_t* surface = nullptr;
};

GlyphFont::GlyphFont(const std::string& ttf_path) : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->lib) != 0) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(impl_->lib, ttf_path.c_str(), 0, &impl_->face) != 0)
        throw std::runtime_error("cannot open font " + ttf_path);
    impl_->cface = cairo_ft_font_face_create_for_ft_face(impl_->face, 0);
    // Nothing is painted on this surface; it exists because a Cairo context needs a target, and
    // path coordinates may run far past its 4 x 4 pixels.
    impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 4, 4);
}

GlyphFont::~GlyphFont() {
    // Dependents go first: the Cairo face refers to the FT_Face, which in turn belongs to the
    // library.
    cairo_surface_destroy(impl_->surface);
    cairo_font_face_destroy(impl_->cface);
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->lib);
    delete impl_;
}

// The caller owns the returned context and must destroy it.
static cairo_t* Context(cairo_surface_t* surface, cairo_font_face_t* face, double size) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* opt = cairo_font_options_create();
    cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
    // Keeps advances fractional; rounded ones would shift letter spacing with size.
    cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, opt);
    cairo_font_options_destroy(opt);
    return cr;
}

TextOutline GlyphFont::Outline(const std::string& text, double size, double x, double baseline,
                               double tracking) const {
    cairo_t* cr = Context(impl_->surface, impl_->cface, size);
    cairo_new_path(cr);
    double pen = x;
    for (char ch : text) {
        char one[2] = {ch, 0};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, one, &ext);
        cairo_move_to(cr, pen, baseline);
        cairo_text_path(cr, one);
        // With the pen at 10, an advance of 20 and tracking 2, the next letter starts at 32.
        pen += ext.x_advance + tracking;
    }
    TextOutline out;
    cairo_path_extents(cr, &out.x0, &out.y0, &out.x1, &out.y1);
    cairo_path_t* path = cairo_copy_path(cr);
    Path p;
    // An element's length counts its header plus its points: 2 for a move or line, 4 for a curve,
    // 1 for a close.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* e = &path->data[i];
        switch (e->header.type) {
            case CAIRO_PATH_MOVE_TO:
                p.M(e[1].point.x, e[1].point.y);
                break;
            case CAIRO_PATH_LINE_TO:
                p.L(e[1].point.x, e[1].point.y);
                break;
            case CAIRO_PATH_CURVE_TO:
                p.C(e[1].point.x, e[1].point.y, e[2].point.x, e[2].point.y, e[3].point.x, e[3].point.y);
                break;
            case CAIRO_PATH_CLOSE_PATH:
                p.Z();
                break;
        }
    }
    out.d = p.str();
    cairo_path_destroy(path);
    cairo_destroy(cr);
    return out;
}

double GlyphFont::InkWidth(const std::string& text, double size, double tracking) const {
    TextOutline o = Outline(text, size, 0, 0, tracking);
    return o.x1 - o.x0;
}

// Outlines twice: ink spanning 2 to 42 from origin 0 has its middle at 22, so cx 250 starts the
// pen at 228.
TextOutline GlyphFont::Centred(const std::string& text, double size, double cx, double baseline,
                               double tracking) const {
    TextOutline probe = Outline(text, size, 0, 0, tracking);
    double mid = (probe.x0 + probe.x1) / 2;
    return Outline(text, size, cx - mid, baseline, tracking);
}

}  // namespace art
