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
#include <system_error>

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

}  // namespace platform
