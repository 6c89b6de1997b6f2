// The bench program: every benchmark, then the verdict of each performance goal.
#include <benchmark/benchmark.h>

#include "bench/verdict.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintVerdicts();
    return 0;
}
