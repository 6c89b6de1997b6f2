// Text field layout, shared by every build: hard breaks, greedy word wrap, alignment, and the
// measuring of lines, on the unscaled advances of whichever font reader the build has (see
// text_face.h); and the one font lock every reader's entry points hold.
//
// Index
//   [Layout]       TextField lines: hard breaks, greedy word wrap, alignment; MeasureTextWidth

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/text_face.h"

namespace platform {

using namespace text_detail;

namespace text_detail {

std::recursive_mutex& FontLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace text_detail

// =============================================================================================
// [SECTION] Layout

double MeasureTextWidth(const TextFormat& format, const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(FontLock());
    GlyphFace& face = FaceFor(format);
    return AdvanceUnits(face, text) * format.size / face.units_per_em;
}

double TextField::ascent() const {
    std::lock_guard<std::recursive_mutex> lock(FontLock());
    const GlyphFace& face = FaceFor(format);
    return face.ascender * format.size / face.units_per_em;
}

double TextField::lineHeight() const {
    std::lock_guard<std::recursive_mutex> lock(FontLock());
    const GlyphFace& face = FaceFor(format);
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
void WrapParagraph(GlyphFace& face, double scale, std::string_view p, double width, std::vector<TextField::Line>& out) {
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
    std::lock_guard<std::recursive_mutex> lock(FontLock());
    lines_.clear();
    GlyphFace& face = FaceFor(format);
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

}  // namespace platform
