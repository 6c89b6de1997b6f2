// The bitmap font: one glyph texture per printable character, drawn once at start-up, and text
// laid out by stamping tinted, scaled glyph images into a quad batch.
//
// Index:
//   glyphs             DrawGlyphs
//   layout             DisplayTexts
#include <cassert>
#include <cmath>

#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/text.h"

namespace {

constexpr int kFirstGlyph = 32, kLastGlyph = 126;

inline bool HasGlyph(unsigned char c) { return c >= kFirstGlyph && c <= kLastGlyph; }

}  // namespace

// =============================================================================================
// glyphs

void MyBussPutta::DrawGlyphs() {
    chsz = 52;
    platform::TextField tf;
    tf.format.font = "Arial";
    tf.format.size = chsz;
    tf.format.color = 0xFFFFFF;
    tf.format.bold = false;
    tf.multiline = false;
    tf.wordWrap = false;
    tf.width = 4000;
    tf.height = 300;

    std::string all;
    for (int c = kFirstGlyph; c <= kLastGlyph; ++c) all += static_cast<char>(c);
    tf.SetText(all);
    chars_lh = tf.textHeight();

    tf.width = 400;
    // A character's advance is measured between two bars, so it carries the spacing it has next
    // to a neighbour rather than its bare outline width.
    tf.SetText("||");
    const double bars = tf.textWidth();
    const int bh = static_cast<int>(std::ceil(chars_lh + 12));
    for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
        const std::string ch(1, static_cast<char>(c));
        tf.SetText("|" + ch + "|");
        const double a = tf.textWidth() - bars;
        const int bw = static_cast<int>(std::ceil(a + 12));
        auto bm = std::make_unique<platform::Bitmap>(bw, bh);
        tf.SetText(ch);
        bm->DrawText(tf, platform::Matrix2D::Translation(6, 6));

        Myubussperu& g = chars[c];
        g.sz = chsz;
        g.w = c == ' ' ? bw - 11 : bw - 12;
        g.t = LoadBitmaps(std::move(bm), 0);
        g.t->name = "glyph " + std::to_string(c);
        g.ii = nullptr;  // made with the other images once the atlas exists
    }
}

// =============================================================================================
// layout

MyBussPutta::DisplayTextsResult MyBussPutta::DisplayTexts(const std::string& text, platform::QuadBatch* batch,
                                                          double x, double y, double size, int colour,
                                                          double alpha, int align, double max_width) {
    assert(batch && "DisplayTexts needs a batch");
    const double s = size / chsz;
    double o = 0;
    if (align == 1 || align == 2) {
        const double share = align == 1 ? 0.5 : 1;
        for (const char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            if (HasGlyph(c)) o -= share * chars[c].w * s;
        }
    }

    double drawn = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (!HasGlyph(c)) continue;
        const Myubussperu& g = chars[c];
        assert(g.ii && "DisplayTexts before the glyph images exist");
        platform::Image& ii = *g.ii;
        ii.color = static_cast<uint32_t>(colour) & 0xFFFFFF;
        ii.x = static_cast<float>(x + o);
        ii.y = static_cast<float>(y);
        ii.SetScale(static_cast<float>(s));
        ii.alpha = static_cast<float>(alpha);
        o += g.w * s;
        // The cut is measured from x with the alignment offset included.
        if (o >= max_width) break;
        drawn += g.w * s;
        // Twice, so a soft edge of coverage c shows as 1 - (1 - c)^2: small text stays solid.
        batch->AddImage(ii);
        batch->AddImage(ii);
    }
    return {drawn, chars_lh * s};
}
