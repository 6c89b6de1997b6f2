// The benchmarks' entry point: every bench/*.cpp registers its benchmarks with Google Benchmark.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
