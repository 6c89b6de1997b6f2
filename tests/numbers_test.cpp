// Numbers as text: the game's own writer and reader must give, byte for byte, what the standard
// library's std::to_chars and std::from_chars give on this build, so traces and store files stay
// the same on the builds whose library lacks them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/numbers.h"

using platform::NumberStyle;
using platform::ReadNumber;
using platform::WriteNumber;

namespace {

// Returns exactly the characters between buf and r.ptr: the writer ends no string with a zero, so
// the pointer is the only mark of length. The 400 characters leave room for fixed style, where
// 5e-324 alone takes 326: "0.", 323 zeros and the 5.
std::string Ours(double v, NumberStyle style) {
    char buf[400];
    const auto r = WriteNumber(buf, buf + sizeof buf, v, style);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

// Shortest goes to the to_chars overload without a format, which picks fixed or scientific,
// whichever gives fewer characters. Passing a format here would compare against a different rule.
std::string Library(double v, NumberStyle style) {
    char buf[400];
    const auto r = style == NumberStyle::Fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                                               : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Copies the bits instead of casting a pointer, which would break the aliasing rules. Random bits
// can also form infinities and NaNs, so callers filter with isfinite.
double FromBits(uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Values where shortest printing is hard: powers of two (lopsided intervals), the ends of the
// range, subnormals, whole numbers around 2^53 and the switch between fixed and scientific.
std::vector<double> EdgeValues() {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it becomes 9007199254740992.
    // The two values near 2.225e-308 are the smallest normal number and the largest subnormal
    // beside it.
    std::vector<double> v = {0.0, -0.0, 1.0, -1.0, 0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 5e-324, 1e-323,
                             2.2250738585072014e-308, 2.2250738585072009e-308,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::epsilon(), 9007199254740992.0, 9007199254740993.0,
                             1e15, 1e16, 1e17, 1e20, 1e21, 1e22, 1e23, 123456.0, 1234567.0, 0.000001, 0.0000001,
                             0.0001, 1e-5, 5e-5, 21558.0, 3.14, 5.39, 0.42, 1200.0, 16.667, 1.7976931348623157e308};
    // Covers each power of two a double can hold, from the smallest subnormal up. At e = -1074 the
    // neighbour towards zero is 0 itself.
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), -p});
    }
    // std::pow may be off in the last bit for some exponents. That does no harm, since both
    // writers receive the same double.
    for (int e = -30; e <= 30; ++e) {
        const double p = std::pow(10.0, e);
        v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), 5 * p, 9.5 * p});
    }
    // Thirty whole numbers around 2^53, moved to around 2^63 by an exact multiplication. Odd ones
    // above 2^53 round in the cast, so some values repeat: ...993 becomes ...992.
    for (int64_t i = 9007199254740980; i < 9007199254741010; ++i) v.push_back(static_cast<double>(i) * 1024);
    return v;
}

// Compares both styles for each value and counts every difference, so the last check fails even
// for those that were not printed.
void ExpectSameText(const std::vector<double>& values) {
    int mismatches = 0;
    for (double x : values) {
        for (NumberStyle style : {NumberStyle::Shortest, NumberStyle::Fixed}) {
            const std::string ours = Ours(x, style), lib = Library(x, style);
            // The count goes up only when the texts differ, because && stops early. After ten
            // reports it still counts but stays quiet, which keeps a broad failure readable.
            if (ours != lib && ++mismatches <= 10) {
                ADD_FAILURE() << "value " << Library(x, NumberStyle::Shortest) << " style "
                              << static_cast<int>(style) << ": ours " << ours << ", library " << lib;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace

TEST(Numbers, EdgeValuesWriteAsTheLibraryWritesThem) { ExpectSameText(EdgeValues()); }

TEST(Numbers, RandomDoublesWriteAsTheLibraryWritesThem) {
    // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
    std::mt19937_64 rng(20261224);
    std::vector<double> values;
    for (int i = 0; i < 40000; ++i) {
        const double v = FromBits(rng());
        // About one pattern in 2048 has all exponent bits set and is an infinity or NaN. Those are
        // dropped here and have their own test.
        if (std::isfinite(v)) values.push_back(v);
    }
    // Game-like values: few decimals, moderate size, and results of arithmetic on them.
    std::uniform_int_distribution<int> small(-100000, 100000);
    for (int i = 0; i < 20000; ++i) {
        // Gives -100 to 100 in thousandths: 1234 becomes 1.234. The fabs in the next line keeps
        // negative values from turning into NaN under the root.
        const double a = small(rng) / 1000.0;
        values.insert(values.end(), {a, a * 16.667, a / 7, std::sqrt(std::fabs(a)) * 21600});
    }
    ExpectSameText(values);
}

TEST(Numbers, NaNAndInfinityWriteAsTheLibraryWritesThem) {
    ExpectSameText({std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL});
}

TEST(Numbers, TooSmallABufferIsReportedAsTheLibraryReportsIt) {
    char buf[4];
    // 12345 needs five characters and the buffer has four. On failure the pointer is the buffer's
    // end, so it must not be taken as the length of a text; check ec first.
    const auto r = WriteNumber(buf, buf + sizeof buf, 12345.0);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(Numbers, EveryWrittenNumberReadsBackToItself) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 50000; ++i) {
        const double v = FromBits(rng());
        if (!std::isfinite(v)) continue;
        char buf[400];
        const auto w = WriteNumber(buf, buf + sizeof buf, v);
        double back = 0;
        const auto r = ReadNumber(buf, w.ptr, back);
        ASSERT_EQ(r.ec, std::errc());
        // The reader must stop exactly where the writer stopped, so no character is left over.
        ASSERT_EQ(r.ptr, w.ptr);
        // Compares bits rather than values, because -0.0 == 0.0 would hide a lost sign.
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << std::string(buf, w.ptr);
    }
}

TEST(Numbers, TextsReadAsTheLibraryReadsThem) {
    // Many of these stop early instead of failing: "1e+" reads 1 and stops before the e, "0x10"
    // reads 0 and stops at the x, and "1.5e3x" reads 1500. Leading blanks and a plus sign are
    // refused.
    const char* texts[] = {"0", "-0", "7", "07", "7.0", "1.5", "-2.25", ".5", "-.5", "1.", "1.e5", "1e5", "1E5",
                           "1e+5", "1e-5", "1e", "1e+", "1e-x", "1.5e3x", "  1", "+1", "-", ".", "", "e5",
                           "0x10", "1e400", "-1e400", "1e-400", "2e-324", "3e-324", "4.9e-324", "1e-310",
                           "inf", "-inf", "INF", "infinity", "Infinity", "infinit", "INFx", "nan", "-nan",
                           "NaN", "nan(123)", "nan(ab_c)x", "nan(", "nan(a b)", "21558.0", "16.667",
                           "123456789012345678901234567890", "0.000000000000000000000000000001",
                           "2.2250738585072011e-308", "1.7976931348623158e308", "1.7976931348623159e308",
                           "9007199254740993", "12,5", "1_000"};
    for (const char* t : texts) {
        const char* end = t + std::strlen(t);
        // Both start at 42 because from_chars leaves its target alone on failure. A reader that
        // wrote something on a failed read would then differ.
        double ours = 42, lib = 42;
        const auto a = ReadNumber(t, end, ours);
        const auto b = std::from_chars(t, end, lib);
        EXPECT_EQ(a.ptr - t, b.ptr - t) << '"' << t << '"';
        EXPECT_EQ(a.ec, b.ec) << '"' << t << '"';
        // A NaN never equals itself and its payload bits may differ, so only being NaN and the
        // sign are compared.
        if (std::isnan(lib)) {
            EXPECT_TRUE(std::isnan(ours)) << t;
            EXPECT_EQ(std::signbit(ours), std::signbit(lib)) << t;
        } else {
            EXPECT_EQ(std::memcmp(&ours, &lib, sizeof ours), 0) << '"' << t << "\" ours " << ours << " library " << lib;
        }
    }
}
