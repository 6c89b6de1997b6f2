// The verdicts `make bench` ends with: one line per performance goal,
//   bench: <figure-name> <value> <unit> goal <= <goal> ok      (or `over`)
// so a reader, or grep, sees at a glance which goals hold. Benchmarks record their figure once they
// have measured it; the bench program prints every recorded line after all benchmarks have run.
#pragma once

#include <string>

namespace bench {

// Records (or replaces) the verdict of `figure`. `value` and `goal` are in `unit`; the goal holds
// when value <= goal.
void Verdict(const std::string& figure, double value, const std::string& unit, double goal);

// Prints the recorded verdicts in the order they were first recorded.
void PrintVerdicts();

}  // namespace bench
