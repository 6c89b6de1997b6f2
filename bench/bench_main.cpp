// Entry point of the benchmark program while no other benchmark file brings one: the host's
// benchmarks define their own main (they count allocations around it). Delete this file once
// bench/host_bench.cpp is in the tree.
#include <benchmark/benchmark.h>

#if !__has_include("bench/host_bench.cpp")
BENCHMARK_MAIN();
#endif
