// Numbers as text, the same on every build: the shortest text that reads back to the same double,
// and its reader. Traces and store files are compared byte for byte between runs and builds, so
// the game writes and reads doubles only through these two.
//
// WriteNumber writes exactly what std::to_chars(first, last, value) and
// std::to_chars(first, last, value, std::chars_format::fixed) write; ReadNumber reads what
// std::from_chars(first, last, value) reads (decimal text, "inf", "infinity", "nan", optional
// leading '-'). Some standard libraries lack the floating-point forms of those two, hence these.
#pragma once

#include <charconv>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace platform {

enum class NumberStyle {
    Shortest,  // fixed or scientific, whichever is shorter ("0.25", "1e+21", "1.5e-07")
    Fixed,     // never an exponent ("1000000", "0.0000015")
};

// Writes value into [first, last). On success ptr is one past the text and ec is std::errc();
// when the text does not fit, ptr is last and ec is std::errc::value_too_large.
std::to_chars_result WriteNumber(char* first, char* last, double value,
                                 NumberStyle style = NumberStyle::Shortest);

// Reads the longest number at first. ec is std::errc::invalid_argument when there is none
// (value untouched), std::errc::result_out_of_range when its magnitude is too large or too
// small for a double (value untouched); ptr is one past the number's text.
std::from_chars_result ReadNumber(const char* first, const char* last, double& value);

// The whole of `text` as one number: a double as ReadNumber reads it, an integer as
// std::from_chars reads it. False for empty text, text left after the number, or a number out of
// the type's range.
template <typename T>
bool ReadWhole(std::string_view text, T* out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        r = ReadNumber(text.data(), end, *out);
    } else {
        r = std::from_chars(text.data(), end, *out);
    }
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace platform
