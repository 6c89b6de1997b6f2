// Readable names for table-driven test cases: letters and digits only, as GoogleTest wants.
#pragma once

#include <cctype>
#include <string>

inline std::string TestName(const std::string& text) {
    std::string out;
    bool upper = true;
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            out += upper ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            upper = false;
        } else {
            upper = true;
        }
    }
    return out.empty() ? "Empty" : out;
}
