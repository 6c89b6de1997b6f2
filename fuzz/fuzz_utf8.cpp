// UTF-8 stepping over any bytes: forward steps always advance and end on the last byte, every
// decoded value is a character or the invalid mark, and stepping back from each boundary lands
// on the boundary before it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace utf8 = platform::utf8;
    const std::string_view s(reinterpret_cast<const char*>(data), size);
    std::vector<size_t> boundaries = {0};
    for (size_t i = 0; i < s.size();) {
        const size_t before = i;
        const char32_t cp = utf8::Next(s, i);
        if (i <= before || i > before + 4 || i > s.size()) std::abort();
        if (cp != utf8::kInvalidCodePoint && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) std::abort();
        if (cp == utf8::kInvalidCodePoint && i != before + 1) std::abort();
        boundaries.push_back(i);
    }
    if (boundaries.back() != s.size()) std::abort();
    for (size_t k = boundaries.size() - 1; k > 0; --k)
        if (utf8::Previous(s, boundaries[k]) != boundaries[k - 1]) std::abort();
    if (utf8::Previous(s, 0) != 0) std::abort();
    return 0;
}
