/*
 * Keeps the figures in one process-wide list, which recording updates by name and printing reads
 * without clearing.
 */
#include "bench/verdict.h"

#include <cstdio>
#include <vector>

namespace bench {
namespace {

struct Line {
    std::string figure;
    double value = 0;
    std::string unit;
    double goal = 0;
};

std::vector<Line>& Lines() {
    static std::vector<Line> lines;
    return lines;
}

}  // namespace

void Verdict(const std::string& figure, double value, const std::string& unit, double goal) {
    for (Line& l : Lines()) {
        if (l.figure == figure) {
            l = {figure, value, unit, goal};
            return;
        }
    }
    Lines().push_back({figure, value, unit, goal});
}

void PrintVerdicts() {
    for (const Line& l : Lines()) {
        // Only the text is rounded to four digits: 1000.04 against a goal of 1000 prints as 1000
        // but still counts as over.
        std::printf("bench: %s %.4g %s goal <= %.4g %s\n", l.figure.c_str(), l.value, l.unit.c_str(), l.goal,
                    l.value <= l.goal ? "ok" : "over");
    }
    std::fflush(stdout);
}

}  // namespace bench
