// Heap allocations of the game's own code anywhere in the benchmark program since it started:
// every operator new, and every malloc, calloc or realloc called straight from the program's
// code. Calls from libraries (the GL driver above all) are counted apart. The counting
// allocators live in bench/alloc_counter.cpp.
#pragma once

long long BenchHeapAllocations();
// The same calls from the libraries: the GL driver, Cairo, SDL and the C++ library's own.
long long BenchLibraryAllocations();
