// Stored numbers: a text is read as a number only when it is exactly that number's own text, and
// every finite number's text reads back as the same number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "MainData/MyBussPutta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<double> v = MyBussPutta::ReadStoredNumber(text)) {
        if (!std::isfinite(*v) || MyBussPutta::NumberText(*v) != text) std::abort();
    }
    if (size >= sizeof(double)) {
        double d = 0;
        std::memcpy(&d, data, sizeof d);
        const std::string written = MyBussPutta::NumberText(d);
        const std::optional<double> back = MyBussPutta::ReadStoredNumber(written);
        if (std::isfinite(d) != back.has_value()) std::abort();
        if (back && *back != d) std::abort();  // -0 reads back as 0, which compares equal
    }
    return 0;
}
