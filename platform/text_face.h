// What the text layout needs of a font face, whoever reads the font: glyph lookup with unscaled
// advances and the face's vertical metrics, in font units. Each build provides FaceFor and
// FontLock (text.cpp with FreeType on the desktop, the web build's own font reader).
#pragma once

#include <mutex>
#include <string_view>

#include "platform/text.h"
#include "platform/utf8.h"

namespace platform::text_detail {

struct Glyph {
    unsigned index = 0;  // 0: nothing to draw (not in the font, or a control character)
    double advance = 0;  // font units
};

class GlyphFace {
public:
    virtual ~GlyphFace() = default;
    virtual Glyph Lookup(char32_t cp) = 0;

    double units_per_em = 1;
    double ascender = 0;   // font units above the baseline
    double descender = 0;  // font units below the baseline, positive
};

// Characters that are never drawn nor advanced, whatever the font holds.
inline bool Undrawable(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == utf8::kInvalidCodePoint;
}

// The face serving a format; loads the shipped fonts when none are loaded yet. Call with the
// font lock held.
GlyphFace& FaceFor(const TextFormat& format);

// Held by every entry point that reaches a face. Recursive: drawing measures its own lines.
std::recursive_mutex& FontLock();

// Calls fn(glyph, byte_begin, byte_end) for each character of the text, drawable or not.
template <typename Fn>
void ForEachChar(GlyphFace& face, std::string_view text, Fn&& fn) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t begin = i;
        const char32_t cp = utf8::Next(text, i);
        fn(face.Lookup(cp), begin, i);
    }
}

inline double AdvanceUnits(GlyphFace& face, std::string_view text) {
    double sum = 0;
    ForEachChar(face, text, [&](Glyph g, size_t, size_t) { sum += g.advance; });
    return sum;
}

}  // namespace platform::text_detail
