// Text in the embedded font in the web build. The font files are read here (stb_truetype): the
// same unscaled advances and vertical metrics as the desktop reads with FreeType, so text is laid
// out to the same fractions of a pixel, and the glyphs are the font's own outlines, unhinted,
// filled by the page's canvas like any other path, as the desktop fills them with Cairo.
//
// Index
//   [Fonts]        the two faces from the bytes the page fetched (or the files), glyph lookup
//   [Drawing]      Bitmap::DrawText
//
// The web build has no threads; the font lock is kept for the shared layout's sake.

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/text.h"
#include "platform/text_face.h"
#include "platform/web/web_canvas.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

// The bytes of a font file the page fetched before the game started: their length, copied to
// `out` when it is not null; -1 when the page holds no such file.
EM_JS(int, noodle_font_bytes, (const char* name, uint8_t* out), {
    const bytes = NoodlePictures.font(UTF8ToString(name));
    if (!bytes) return -1;
    if (out) HEAPU8.set(bytes, out);
    return bytes.length;
});

namespace platform {

using namespace text_detail;

// =============================================================================================
// [SECTION] Fonts

namespace {

struct Outline {
    bool loaded = false;
    std::vector<stbtt_vertex> vertices;
};

struct Face : GlyphFace {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    std::unordered_map<char32_t, Glyph> glyphs;
    std::unordered_map<unsigned, Outline> outlines;

    Glyph Lookup(char32_t cp) override {
        auto it = glyphs.find(cp);
        if (it == glyphs.end()) it = glyphs.emplace(cp, Load(cp)).first;
        return it->second;
    }

    Glyph Load(char32_t cp) const {
        if (Undrawable(cp) || cp > 0x10FFFF) return {};
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (index <= 0) return {};
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        return {static_cast<unsigned>(index), static_cast<double>(advance)};
    }

    const std::vector<stbtt_vertex>& OutlineOf(unsigned index) {
        Outline& o = outlines[index];
        if (!o.loaded) {
            stbtt_vertex* v = nullptr;
            const int n = stbtt_GetGlyphShape(&info, static_cast<int>(index), &v);
            if (v && n > 0) o.vertices.assign(v, v + n);
            stbtt_FreeShape(&info, v);
            o.loaded = true;
        }
        return o.vertices;
    }
};

struct FontSet {
    std::string dir;
    std::unique_ptr<Face> regular;
    std::unique_ptr<Face> bold;
};

FontSet& Fonts() {
    static FontSet fonts;
    return fonts;
}

uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// The file's bytes: those the page fetched, else the file itself.
std::vector<uint8_t> FontFileBytes(const std::string& dir, const std::string& name) {
    const int n = noodle_font_bytes(name.c_str(), nullptr);
    std::vector<uint8_t> bytes;
    if (n >= 0) {
        bytes.resize(static_cast<size_t>(n));
        noodle_font_bytes(name.c_str(), bytes.data());
        return bytes;
    }
    std::ifstream in(dir + "/" + name, std::ios::binary);
    if (!in) throw FatalError("cannot read font file " + dir + "/" + name);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

std::unique_ptr<Face> LoadFace(const std::string& dir, const std::string& name) {
    const std::string path = dir + "/" + name;
    auto face = std::make_unique<Face>();
    face->bytes = FontFileBytes(dir, name);
    if (face->bytes.empty() || stbtt_GetFontOffsetForIndex(face->bytes.data(), 0) < 0 ||
        !stbtt_InitFont(&face->info, face->bytes.data(), stbtt_GetFontOffsetForIndex(face->bytes.data(), 0)))
        throw FatalError("cannot read font file " + path);
    if (face->info.head <= 0 || face->info.glyf <= 0)
        throw FatalError("font file " + path + " holds no scalable font");
    const int upem = BigEndian16(face->info.data + face->info.head + 18);
    if (upem == 0) throw FatalError("font file " + path + " holds no scalable font");
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);  // the hhea table's
    face->units_per_em = upem;
    face->ascender = ascent;
    face->descender = -static_cast<double>(descent);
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
    // Both faces load before either replaces the current ones, so a failure leaves them intact.
    std::unique_ptr<Face> regular = LoadFace(font_dir, "LiberationSans-Regular.ttf");
    std::unique_ptr<Face> bold = LoadFace(font_dir, "LiberationSans-Bold.ttf");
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
    const double scale = field.format.size / face.units_per_em;
    const double ascent = field.ascent(), line_height = field.lineHeight();
    web::DrawList list;
    list.Transform(m);
    list.Push(web::Op::BeginPath);
    bool any = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        double x = lines[i].x;
        const double baseline = static_cast<double>(i) * line_height + ascent;
        ForEachChar(face, lines[i].text, [&](Glyph g, size_t, size_t) {
            if (g.index != 0) {
                // Font units, y up, to the field's space, y down.
                const auto at = [&](double ux, double uy) { return Point{x + ux * scale, baseline - uy * scale}; };
                for (const stbtt_vertex& v : face.OutlineOf(g.index)) {
                    const Point p = at(v.x, v.y);
                    switch (v.type) {
                        case STBTT_vmove:
                            if (any) list.Push(web::Op::ClosePath);
                            list.Push(web::Op::MoveTo);
                            list.Push({p.x, p.y});
                            break;
                        case STBTT_vline:
                            list.Push(web::Op::LineTo);
                            list.Push({p.x, p.y});
                            break;
                        case STBTT_vcurve: {
                            const Point c = at(v.cx, v.cy);
                            list.Push(web::Op::QuadTo);
                            list.Push({c.x, c.y, p.x, p.y});
                            list.Touch(m.Apply(c.x, c.y), 1.5);
                            break;
                        }
                        case STBTT_vcubic: {
                            const Point c1 = at(v.cx, v.cy), c2 = at(v.cx1, v.cy1);
                            list.Push(web::Op::CubicTo);
                            list.Push({c1.x, c1.y, c2.x, c2.y, p.x, p.y});
                            list.Touch(m.Apply(c1.x, c1.y), 1.5);
                            list.Touch(m.Apply(c2.x, c2.y), 1.5);
                            break;
                        }
                    }
                    list.Touch(m.Apply(p.x, p.y), 1.5);
                    any = true;
                }
            }
            x += g.advance * scale;
        });
    }
    if (!any) return;
    list.Push(web::Op::ClosePath);
    const uint32_t c = field.format.color;
    list.Push(web::Op::FillSolid);
    list.Push({double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF), 1.0});
    web::PaintOver(*this, list);
}

}  // namespace platform
