// Text in the embedded font on the desktop: FreeType faces shared with Cairo, and the drawing of
// laid-out text into bitmaps. The layout itself is shared with the web build (text_layout.cpp).
//
// Index
//   [Fonts]        loading the two faces, glyph lookup with unscaled advances
//   [Drawing]      Bitmap::DrawText
//
// Advances come from the font's design units without hinting, so a width measured at one size
// scales exactly to any other; glyph outlines are drawn unhinted as Cairo paths at those
// fractional positions.
//
// FreeType faces are not safe to use from two threads at once, and start-up draws captions on
// its workers: every entry point that reaches a face holds one process-wide lock.

#include "platform/text.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/text_face.h"
#include "platform/utf8.h"

namespace platform {

using namespace text_detail;

// =============================================================================================
// [SECTION] Fonts

namespace {

struct Face : GlyphFace {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;  // holds the FT_Face and releases it with itself
    std::array<Glyph, 128> ascii{};
    std::unordered_map<char32_t, Glyph> others;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() override {
        if (cairo) cairo_font_face_destroy(cairo);
    }

    Glyph Lookup(char32_t cp) override {
        if (cp < 128) return ascii[cp];
        auto it = others.find(cp);
        if (it == others.end()) it = others.emplace(cp, Load(cp)).first;
        return it->second;
    }

    Glyph Load(char32_t cp) const {
        if (Undrawable(cp)) return {};
        const FT_UInt index = FT_Get_Char_Index(ft, cp);
        if (index == 0) return {};
        FT_Fixed advance = 0;
        if (FT_Get_Advance(ft, index, FT_LOAD_NO_SCALE, &advance) != 0) return {};
        return {index, static_cast<double>(advance)};
    }
};

struct FontSet {
    FT_Library library = nullptr;
    std::string dir;
    std::unique_ptr<Face> regular;
    std::unique_ptr<Face> bold;
};

FontSet& Fonts() {
    static FontSet fonts;
    return fonts;
}

std::unique_ptr<Face> LoadFace(FT_Library library, const std::string& path) {
    FT_Face ft = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &ft) != 0) throw FatalError("cannot read font file " + path);
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
        FT_Done_Face(ft);
        throw FatalError("font file " + path + " holds no scalable font");
    }
    auto face = std::make_unique<Face>();
    face->ft = ft;
    face->cairo = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    static const cairo_user_data_key_t kFaceKey{};
    const auto done = [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); };
    if (cairo_font_face_set_user_data(face->cairo, &kFaceKey, ft, done) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face->cairo);
        face->cairo = nullptr;
        FT_Done_Face(ft);
        throw FatalError("cannot use font file " + path);
    }
    face->units_per_em = ft->units_per_EM;
    face->ascender = ft->ascender;
    face->descender = -static_cast<double>(ft->descender);
    for (char32_t c = 0; c < 128; ++c) face->ascii[c] = face->Load(c);
    return face;
}

}  // namespace

namespace text_detail {

GlyphFace& FaceFor(const TextFormat& format) {
    FontSet& fonts = Fonts();
    if (!fonts.regular) LoadEmbeddedFonts(std::string(NOODLE_ASSET_DIR) + "/fonts");
    return format.bold ? *fonts.bold : *fonts.regular;
}

}  // namespace text_detail

void LoadEmbeddedFonts(const std::string& font_dir) {
    std::lock_guard<std::recursive_mutex> lock(FontLock());
    FontSet& fonts = Fonts();
    if (fonts.regular && fonts.dir == font_dir) return;
    if (!fonts.library && FT_Init_FreeType(&fonts.library) != 0) throw FatalError("cannot start the font engine");
    // Both faces load before either replaces the current ones, so a failure leaves them intact.
    std::unique_ptr<Face> regular = LoadFace(fonts.library, font_dir + "/LiberationSans-Regular.ttf");
    std::unique_ptr<Face> bold = LoadFace(fonts.library, font_dir + "/LiberationSans-Bold.ttf");
    fonts.regular = std::move(regular);
    fonts.bold = std::move(bold);
    fonts.dir = font_dir;
}

// =============================================================================================
// [SECTION] Drawing

void Bitmap::DrawText(const TextField& field, const Matrix2D& m) {
    std::lock_guard<std::recursive_mutex> lock(FontLock());
    const std::vector<TextField::Line>& lines = field.lines();
    if (lines.empty() || width_ == 0 || height_ == 0) return;
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12) return;

    Face& face = static_cast<Face&>(FaceFor(field.format));
    const double size = field.format.size;
    const double scale = size / face.units_per_em;
    const double ascent = field.ascent(), line_height = field.lineHeight();
    std::vector<cairo_glyph_t> glyphs;
    for (size_t i = 0; i < lines.size(); ++i) {
        double x = lines[i].x;
        const double baseline = static_cast<double>(i) * line_height + ascent;
        ForEachChar(face, lines[i].text, [&](Glyph g, size_t, size_t) {
            if (g.index != 0) glyphs.push_back(cairo_glyph_t{g.index, x, baseline});
            x += g.advance * scale;
        });
    }
    if (glyphs.empty()) return;

    cairo_t* cr = cairo_create(surface());
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
    cairo_set_font_face(cr, face.cairo);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    const uint32_t c = field.format.color;
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
}

}  // namespace platform
