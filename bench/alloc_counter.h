// Heap allocations made through operator new anywhere in the benchmark program since it started.
// The counting operator new lives with the host's benchmarks (bench/host_bench.cpp).
#pragma once

long long BenchHeapAllocations();
