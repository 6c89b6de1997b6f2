// The settings store "NoodleMarch": reads, writes and the deferred flush.
//
// Index:
//   LoadSharedObj / SaveSharedObj
//   flush              deferred (main loop) and immediate (background, quit)
//   stored numbers     the reading rule and the text a number is stored as
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "MainData/MyBussPutta.h"
#include "platform/numbers.h"

// =============================================================================================
// [SECTION] LoadSharedObj / SaveSharedObj

std::string MyBussPutta::LoadSharedObj(const std::string& key) {
    if (!sso) return "";
    // Only text is read back: a value of another kind in a damaged file reads as empty.
    return sso->GetString(key).value_or("");
}

void MyBussPutta::SaveSharedObj(const std::string& key, const std::string& value) {
    if (!sso) return;
    sso->SetString(key, value);
    if (sso_lsmtm == -1) sso_lsmtm = pf.clock.Now();
}

// =============================================================================================
// [SECTION] flush

void MyBussPutta::FlushStoreWhenDue() {
    // Timed from the first pending write, so a steady stream of writes still reaches the disk.
    if (sso_lsmtm != -1 && ctm - sso_lsmtm > 1000) {
        // A failed flush is logged by the store and retried by the next write's deadline.
        if (sso) sso->Flush();
        sso_lsmtm = -1;
    }
}

void MyBussPutta::FlushStoreNow() {
    if (sso && sso->dirty()) sso->Flush();
    sso_lsmtm = -1;
}

// =============================================================================================
// [SECTION] stored numbers

std::string MyBussPutta::NumberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // also for -0
    char buf[64];
    const auto res = platform::WriteNumber(buf, buf + sizeof buf, value);
    std::string s(buf, res.ptr);
    // Shortest round-trip form, written the way a number prints as text: no "e+", an exponent only
    // for very large or very small values.
    const size_t e = s.find('e');
    if (e != std::string::npos) {
        const int exp = std::atoi(s.c_str() + e + 1);
        if (exp >= -6 && exp < 21) {
            const auto fixed = platform::WriteNumber(buf, buf + sizeof buf, value, platform::NumberStyle::Fixed);
            s.assign(buf, fixed.ptr);
        } else {
            // "1e+21", "1.5e-7": a signed exponent without leading zeros.
            const std::string mantissa = s.substr(0, e);
            s = mantissa + (exp < 0 ? "e-" : "e+") + std::to_string(std::abs(exp));
        }
    }
    return s;
}

std::optional<double> MyBussPutta::ReadStoredNumber(const std::string& text) {
    if (text.empty() || text.size() > 64) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    const auto res = platform::ReadNumber(text.data(), end, value);
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(value)) return std::nullopt;
    // Accepted only when the text is exactly how that number is written: "7", not "07" or "7.0".
    if (NumberText(value) != text) return std::nullopt;
    return value;
}
