// Text as outlines: turns a line of text into SVG path data with the font's own glyph outlines, so the
// pictures need no font at run time.
#pragma once

#include <string>

namespace art {

struct TextOutline {
    std::string d;                          // SVG path data
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // ink box of the placed text
};

class GlyphFont {
  public:
    explicit GlyphFont(const std::string& ttf_path);
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // Outline of `text` at `size` units, its ink box centred horizontally on cx and its baseline at y.
    // `tracking` adds that much space between letters.
    TextOutline Centred(const std::string& text, double size, double cx, double baseline,
                        double tracking = 0) const;
    // Width of the ink box of `text` at `size`.
    double InkWidth(const std::string& text, double size, double tracking = 0) const;

  private:
    TextOutline Outline(const std::string& text, double size, double x, double baseline,
                        double tracking) const;

    struct Impl;
    Impl* impl_;
};

}  // namespace art
