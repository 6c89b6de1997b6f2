// Text in the embedded font: FreeType faces shared with Cairo, layout of text fields, and the
// drawing of laid-out text into bitmaps.
//
// Index
//   [Fonts]        loading the two faces, glyph lookup with unscaled advances
//   [Layout]       TextField lines: hard breaks, greedy word wrap, alignment; MeasureTextWidth
//   [Drawing]      Bitmap::DrawText
//
// Advances come from the font's design units without hinting, so a width measured at one size
// scales exactly to any other; glyph outlines are drawn unhinted as Cairo paths at those
// fractional positions.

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
#include <unordered_map>

#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/utf8.h"

namespace platform {

// =============================================================================================
// [Fonts]

namespace {

struct Glyph {
    unsigned index = 0;  // 0: nothing to draw (not in the font, or a control character)
    double advance = 0;  // font units
};

struct Face {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;  // holds the FT_Face and releases it with itself
    double units_per_em = 1;
    double ascender = 0;   // font units above the baseline
    double descender = 0;  // font units below the baseline, positive
    std::array<Glyph, 128> ascii{};
    std::unordered_map<char32_t, Glyph> others;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (cairo) cairo_font_face_destroy(cairo);
    }

    Glyph Lookup(char32_t cp) {
        if (cp < 128) return ascii[cp];
        auto it = others.find(cp);
        if (it == others.end()) it = others.emplace(cp, Load(cp)).first;
        return it->second;
    }

    Glyph Load(char32_t cp) const {
        const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == utf8::kInvalidCodePoint;
        if (control) return {};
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

Face& FaceFor(const TextFormat& format) {
    FontSet& fonts = Fonts();
    if (!fonts.regular) LoadEmbeddedFonts(std::string(NOODLE_ASSET_DIR) + "/fonts");
    return format.bold ? *fonts.bold : *fonts.regular;
}

// Calls fn(glyph, byte_begin, byte_end) for each character of the text, drawable or not.
template <typename Fn>
void ForEachChar(Face& face, std::string_view text, Fn&& fn) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t begin = i;
        const char32_t cp = utf8::Next(text, i);
        fn(face.Lookup(cp), begin, i);
    }
}

double AdvanceUnits(Face& face, std::string_view text) {
    double sum = 0;
    ForEachChar(face, text, [&](Glyph g, size_t, size_t) { sum += g.advance; });
    return sum;
}

}  // namespace

void LoadEmbeddedFonts(const std::string& font_dir) {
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
// [Layout]

double MeasureTextWidth(const TextFormat& format, const std::string& text) {
    Face& face = FaceFor(format);
    return AdvanceUnits(face, text) * format.size / face.units_per_em;
}

double TextField::ascent() const {
    const Face& face = FaceFor(format);
    return face.ascender * format.size / face.units_per_em;
}

double TextField::lineHeight() const {
    const Face& face = FaceFor(format);
    return (face.ascender + face.descender) * format.size / face.units_per_em;
}

void TextField::SetText(std::string text) {
    text_ = std::move(text);
    laid_out_ = false;
}

namespace {

struct Char {
    size_t begin = 0, end = 0;  // bytes in the paragraph
    double advance = 0;         // pixels
    bool space = false;
};

// Greedy wrap of one paragraph: a word joins the line while the line stays within `width`.
void WrapParagraph(Face& face, double scale, std::string_view p, double width, std::vector<TextField::Line>& out) {
    std::vector<Char> chars;
    ForEachChar(face, p, [&](Glyph g, size_t b, size_t e) {
        chars.push_back({b, e, g.advance * scale, e == b + 1 && p[b] == ' '});
    });
    const size_t n = chars.size();
    const double limit = width + 1e-9;
    size_t i = 0;
    do {
        const size_t line_begin = i;
        size_t content_end = i;  // after the last character that belongs on this line
        double run = 0;          // width up to content_end; the spaces at a break never count
        size_t j = i;
        while (j < n) {
            size_t k = j;
            double spaces = 0;
            while (k < n && chars[k].space) spaces += chars[k++].advance;
            size_t e = k;
            double word = 0;
            while (e < n && !chars[e].space) word += chars[e++].advance;
            if (e == k) break;  // only trailing spaces remain: they hang past the line's end
            if (run + spaces + word <= limit) {
                run += spaces + word;
                content_end = j = e;
                continue;
            }
            if (content_end > line_begin) break;  // the word starts the next line
            // The line's first word is wider than the field: it is cut between characters,
            // keeping at least one character per line.
            double r = run + spaces;
            size_t c = k;
            while (c < e && r + chars[c].advance <= limit) r += chars[c++].advance;
            if (c == k) r += chars[c++].advance;
            run = r;
            content_end = c;
            break;
        }
        TextField::Line line;
        if (content_end > line_begin) {
            const size_t b = chars[line_begin].begin, e = chars[content_end - 1].end;
            line.text.assign(p.substr(b, e - b));
            line.width = run;
        }
        out.push_back(std::move(line));
        i = content_end;
        while (i < n && chars[i].space) ++i;
    } while (i < n);
}

}  // namespace

void TextField::Layout() const {
    if (laid_out_ && laid_format_ == format && laid_width_ == width && laid_wrap_ == wordWrap &&
        laid_multiline_ == multiline)
        return;
    lines_.clear();
    Face& face = FaceFor(format);
    const double scale = format.size / face.units_per_em;
    if (!text_.empty()) {
        std::vector<std::string_view> paragraphs;
        const std::string_view all = text_;
        if (!multiline) {
            paragraphs.push_back(all);
        } else {
            size_t start = 0;
            for (size_t i = 0; i < all.size(); ++i) {
                if (all[i] != '\n' && all[i] != '\r') continue;
                paragraphs.push_back(all.substr(start, i - start));
                if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
                start = i + 1;
            }
            paragraphs.push_back(all.substr(start));
        }
        for (std::string_view p : paragraphs) {
            if (multiline && wordWrap) {
                WrapParagraph(face, scale, p, width, lines_);
            } else {
                lines_.push_back(Line{std::string(p), 0, AdvanceUnits(face, p) * scale});
            }
        }
    }
    for (Line& line : lines_) {
        const double room = width - line.width;
        line.x = format.align == TextAlign::Center ? std::max(0.0, room / 2)
                 : format.align == TextAlign::Right ? std::max(0.0, room)
                                                    : 0.0;
    }
    laid_out_ = true;
    laid_format_ = format;
    laid_width_ = width;
    laid_wrap_ = wordWrap;
    laid_multiline_ = multiline;
}

const std::vector<TextField::Line>& TextField::lines() const {
    Layout();
    return lines_;
}

double TextField::textWidth() const {
    double w = 0;
    for (const Line& line : lines()) w = std::max(w, line.width);
    return w;
}

double TextField::textHeight() const { return static_cast<double>(lines().size()) * lineHeight(); }

// =============================================================================================
// [Drawing]

void Bitmap::DrawText(const TextField& field, const Matrix2D& m) {
    const std::vector<TextField::Line>& lines = field.lines();
    if (lines.empty() || width_ == 0 || height_ == 0) return;
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::abs(det) < 1e-12) return;

    Face& face = FaceFor(field.format);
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
