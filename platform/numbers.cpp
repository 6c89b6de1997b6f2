// Shortest round-trip numbers. The digits come from the C library's correctly rounded printf and
// strtod: for a count of significant digits, the nearest decimal of that many digits is tried,
// then its neighbour on the other side of the value (near a power of two the interval of texts
// that read back is lopsided, and the nearest decimal may fall outside it while the neighbour is
// inside). The fewest digits that read back give the shortest text, the nearest of its length.
//
// [digits] shortest digits of a double   [write] fixed and scientific text   [read] the reader
#include "platform/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// ---------------------------------------------------------------------------------------------
// [SECTION] digits

// A positive finite double as d[0].d[1]d[2]... x 10^exp.
struct Decimal {
    char d[20] = {};
    int n = 0;    // significant digits, 1..17
    int exp = 0;  // decimal exponent of the first digit
};

double ReadBack(const Decimal& x) {
    char text[40];
    std::memcpy(text, x.d, x.n);
    std::snprintf(text + x.n, sizeof text - x.n, "e%d", x.exp - x.n + 1);
    return std::strtod(text, nullptr);
}

// The nearest decimal with `digits` significant digits.
Decimal Nearest(double v, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
    Decimal x;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p != '.') x.d[x.n++] = *p;
    }
    x.exp = std::atoi(p + 1);
    return x;
}

// The decimal one unit in the last place above or below x, with as many digits.
Decimal Step(Decimal x, int direction) {
    int i = x.n - 1;
    if (direction > 0) {
        while (i >= 0 && x.d[i] == '9') x.d[i--] = '0';
        if (i < 0) {  // 99.9 -> 100: one digit longer in front, keep the count
            x.d[0] = '1';
            ++x.exp;
        } else {
            ++x.d[i];
        }
    } else {
        while (i >= 0 && x.d[i] == '0') x.d[i--] = '9';
        --x.d[i];          // x is positive, so some digit is not zero
        if (x.d[0] == '0') {  // 100 -> 099: the leading digit goes, a 9 comes in at the end
            std::memmove(x.d, x.d + 1, x.n - 1);
            x.d[x.n - 1] = '9';
            --x.exp;
        }
    }
    return x;
}

// The decimal of `digits` significant digits that reads back to v, when one does.
bool ReadsBack(double v, int digits, Decimal* out) {
    const Decimal nearest = Nearest(v, digits);
    const double back = ReadBack(nearest);
    if (back == v) return *out = nearest, true;
    const Decimal other = Step(nearest, back < v ? 1 : -1);
    if (ReadBack(other) == v) return *out = other, true;
    return false;
}

// If some decimal of n digits reads back, one of n + 1 digits does too, so the shortest length
// is found by bisection; 17 digits always read back.
Decimal Shortest(double v) {
    Decimal best = Nearest(v, 17);
    int lo = 1, hi = 17;  // the shortest length is in [lo, hi]; best has hi digits
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        Decimal x;
        if (ReadsBack(v, mid, &x)) {
            best = x;
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return best;
}

// Trailing zeros carry no information once the exponent is known.
void TrimZeros(Decimal& x) {
    while (x.n > 1 && x.d[x.n - 1] == '0') --x.n;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] write

int ScientificLength(const Decimal& x) {
    const int e = std::abs(x.exp);
    const int exp_digits = e >= 100 ? 3 : 2;
    return x.n + (x.n > 1 ? 1 : 0) + 2 + exp_digits;
}

int FixedLength(const Decimal& x) {
    if (x.exp >= 0) return x.n <= x.exp + 1 ? x.exp + 1 : x.n + 1;
    return 2 + (-x.exp - 1) + x.n;
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

std::string Scientific(const Decimal& x) {
    std::string s(1, x.d[0]);
    if (x.n > 1) {
        s += '.';
        s.append(x.d + 1, x.n - 1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", x.exp < 0 ? '-' : '+', std::abs(x.exp));
    return s + exp;
}

// A whole number is written with every digit of the double's exact value, as printf writes it:
// the shortest digits followed by zeros may name a different integer.
std::string Fixed(const Decimal& x, double v) {
    if (x.exp >= x.n - 1) {
        char digits[320];  // the largest double has 309 digits before the point
        std::snprintf(digits, sizeof digits, "%.0f", v);
        return digits;
    }
    if (x.exp >= 0) {
        std::string s(x.d, x.exp + 1);
        s += '.';
        s.append(x.d + x.exp + 1, x.n - x.exp - 1);
        return s;
    }
    std::string s = "0.";
    s.append(-x.exp - 1, '0');
    s.append(x.d, x.n);
    return s;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] read

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether [p, last) starts with `word` in any case.
bool StartsWith(const char* p, const char* last, const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (Lower(p[i]) != word[i]) return false;
    }
    return true;
}

}  // namespace

std::to_chars_result WriteNumber(char* first, char* last, double value, NumberStyle style) {
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else if (value == 0) {
        text = std::signbit(value) ? "-0" : "0";
    } else {
        Decimal x = Shortest(std::fabs(value));
        TrimZeros(x);
        if (value < 0) text = "-";
        // Shortest style: the shorter of the two forms, fixed when they are as long.
        const bool fixed = style == NumberStyle::Fixed || FixedLength(x) <= ScientificLength(x);
        text += fixed ? Fixed(x, std::fabs(value)) : Scientific(x);
    }
    return Put(first, last, text);
}

std::from_chars_result ReadNumber(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;

    if (StartsWith(p, last, "inf")) {
        p += StartsWith(p, last, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {p, std::errc()};
    }
    if (StartsWith(p, last, "nan")) {
        p += 3;
        // An optional "(chars)" of letters, digits and underscores belongs to the number.
        if (p < last && *p == '(') {
            const char* q = p + 1;
            while (q < last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
            if (q < last && *q == ')') p = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {p, std::errc()};
    }

    const char* digits_start = p;
    bool any_digit = false, nonzero = false;
    for (; p < last && IsDigit(*p); ++p) any_digit = true, nonzero |= *p != '0';
    if (p < last && *p == '.') {
        ++p;
        for (; p < last && IsDigit(*p); ++p) any_digit = true, nonzero |= *p != '0';
    }
    if (!any_digit) return {first, std::errc::invalid_argument};
    // An exponent counts only when it has digits: "1e" is the number 1 followed by "e".
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        if (q < last && IsDigit(*q)) {
            while (q < last && IsDigit(*q)) ++q;
            p = q;
        }
    }

    const std::string text(negative ? digits_start - 1 : digits_start, p);
    const double v = std::strtod(text.c_str(), nullptr);
    if (std::isinf(v) || (v == 0 && nonzero)) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

}  // namespace platform
