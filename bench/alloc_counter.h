// Heap allocations of the whole benchmark program: the program's own operator new counts every
// call, so a benchmark can read how many allocations a stretch of frames made.
#pragma once

// Allocations made since the program started.
long long HeapAllocations();
