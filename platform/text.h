// Text set in the embedded font. "Arial" is served by Liberation Sans (metric-compatible),
// shipped in assets/fonts; fonts load once per process.
//
// A TextField lays out its text like a classic text field: the text box starts at the field's
// top-left corner (no gutter), lines are ascent + descent tall, and textWidth/textHeight measure
// the laid-out text (the widest line's advance, the lines' total height).
//
// Metrics are the font's own, unhinted: advances scale exactly with the size (measured at one
// size, text can be placed at any other), ascent and descent are the face's ascender and
// descender as FreeType reports them from the hhea table (for Liberation Sans 0.905 and 0.212
// of the size, Arial's values), and no kerning is applied. Text is UTF-8; characters the font
// lacks, control characters and malformed bytes are skipped (neither drawn nor advanced).
//
// Lines: a single-line field (multiline false) holds all its text on one line. A multiline field
// starts a new line at each "\n", "\r" or "\r\n", and with wordWrap also wherever the next word
// would pass the field's width: lines break at spaces, the spaces at a break are dropped (they
// do not count towards a line's width), and a word wider than the field is broken between
// characters. Lines are aligned inside the field's width, never starting left of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class TextAlign : uint8_t { Left, Center, Right };

struct TextFormat {
    std::string font = "Arial";
    double size = 12;         // pixels
    uint32_t color = 0x000000;  // 0xRRGGBB
    bool bold = false;
    TextAlign align = TextAlign::Left;

    bool operator==(const TextFormat&) const = default;
};

class TextField {
public:
    TextFormat format;
    double width = 100;
    double height = 100;
    bool wordWrap = false;
    bool multiline = false;

    void SetText(std::string text);
    const std::string& text() const { return text_; }

    double textWidth() const;
    double textHeight() const;
    // Lines after wrapping, with the x offset of each inside the field (alignment applied).
    struct Line {
        std::string text;
        double x = 0;
        double width = 0;
    };
    const std::vector<Line>& lines() const;
    double lineHeight() const;  // ascent + descent at this size
    double ascent() const;

private:
    void Layout() const;
    std::string text_;
    mutable bool laid_out_ = false;
    mutable std::vector<Line> lines_;
    mutable TextFormat laid_format_;
    mutable double laid_width_ = -1;
    mutable bool laid_wrap_ = false;
    mutable bool laid_multiline_ = false;
};

// Advance width of a single line of text (no wrapping).
double MeasureTextWidth(const TextFormat& format, const std::string& text);

// Makes the embedded fonts available; the directory holds LiberationSans-Regular.ttf and
// LiberationSans-Bold.ttf. Throws FatalError naming a missing or unreadable file. Called once at
// start-up; later calls with the same directory do nothing. Every font name is served by these
// two faces (bold picks the second). Text measured before any call loads the fonts shipped in
// the build's asset directory.
void LoadEmbeddedFonts(const std::string& font_dir);

}  // namespace platform
