// The bitmap font: one glyph texture per printable character, drawn once at start-up, and text
// laid out by stamping tinted, scaled glyph images into a quad batch.
//
// Index:
//   glyphs             DrawGlyphs
//   layout             DisplayTexts
#include <cassert>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/text.h"

namespace {

constexpr int kFirstGlyph = 32, kLastGlyph = 126;
constexpr double kEdgeAlpha = 0.6;  // the dark edge of text over the world

inline bool HasGlyph(unsigned char c) { return c >= kFirstGlyph && c <= kLastGlyph; }

}  // namespace

// =============================================================================================
// [SECTION] glyphs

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
    // Measured here, before any glyph is drawn: drawing and measuring take turns at the font.
    int widths[kLastGlyph + 1] = {};
    for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
        tf.SetText("|" + std::string(1, static_cast<char>(c)) + "|");
        widths[c] = static_cast<int>(std::ceil(tf.textWidth() - bars + 12));
    }
    struct Glyph {
        TextureRecord* t;
        TextureRecord* et;
        int w;
    };
    std::vector<Glyph> glyphs;
    for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
        const int bw = widths[c];
        Myubussperu& g = chars[c];
        g.sz = chsz;
        g.w = c == ' ' ? bw - 11 : bw - 12;
        g.t = LoadBitmapLater(0, bw, bh);
        g.t->name = "glyph " + std::to_string(c);
        g.et = LoadBitmapLater(0, bw, bh);
        g.et->name = "edged glyph " + std::to_string(c);
        g.ii = g.eii = nullptr;  // made with the other images once the atlas exists
        glyphs.push_back({g.t, g.et, bw});
    }
    // One job draws them all: the font serves one text at a time, and workers waiting for it
    // would idle while other pictures wait for them. It is the longest job and the last to be
    // added, so it goes ahead of the others.
    DrawPicture([tf, glyphs, bh]() mutable {
        for (size_t i = 0; i < glyphs.size(); ++i) {
            auto bm = std::make_unique<platform::Bitmap>(glyphs[i].w, bh);
            tf.SetText(std::string(1, static_cast<char>(kFirstGlyph + static_cast<int>(i))));
            bm->DrawText(tf, platform::Matrix2D::Translation(6, 6));
            // The edged twin: the character over a soft dark halo that stays inside the 6-pixel
            // margin. Tinting keeps the halo dark, whatever the text's colour.
            auto edged = std::make_unique<platform::Bitmap>(glyphs[i].w, bh);
            edged->Draw(*bm);
            edged->ApplyDropShadow(1.5, std::numbers::pi / 2, 0x000000, kEdgeAlpha, 5, 5, 2, 2);
            glyphs[i].t->bm = std::move(bm);
            glyphs[i].et->bm = std::move(edged);
        }
    }, /*first=*/true);
}

// =============================================================================================
// [SECTION] layout

MyBussPutta::DisplayTextsResult MyBussPutta::DisplayTexts(const std::string& text, platform::QuadBatch* batch,
                                                          double x, double y, double size, int colour,
                                                          double alpha, int align, double max_width, bool edged) {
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
        assert(g.ii && g.eii && "DisplayTexts before the glyph images exist");
        platform::Image& ii = edged ? *g.eii : *g.ii;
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
