// UTF-8 stepping shared by the text layout and the text input. Malformed sequences decode as
// one byte each, reported as kInvalidCodePoint, so callers can skip them and never loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Decodes the code point starting at byte `i` and advances `i` past it.
inline char32_t Next(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F;
    else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F;
    else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07;
    else {
        ++i;
        return kInvalidCodePoint;
    }
    if (i + extra >= s.size()) {  // truncated sequence
        ++i;
        return kInvalidCodePoint;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kInvalidCodePoint;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalidCodePoint;
    }
    i += extra + 1;
    return cp;
}

// Byte index of the start of the code point before byte `i` (0 stays 0).
inline size_t Previous(std::string_view s, size_t i) {
    if (i == 0) return 0;
    size_t k = i - 1;
    // Step over at most three continuation bytes; a stray one counts as a character.
    for (int n = 0; n < 3 && k > 0 && (static_cast<uint8_t>(s[k]) & 0xC0) == 0x80; ++n) --k;
    size_t probe = k;
    Next(s, probe);
    return probe == i ? k : i - 1;
}

}  // namespace platform::utf8
