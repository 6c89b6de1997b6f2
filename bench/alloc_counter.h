// Counts heap allocations made through operator new anywhere in the benchmark binary, so a
// benchmark can report how many a frame makes once the game is warm.
#pragma once

#include <cstdint>

namespace alloc_counter {

// Allocations since the program started.
uint64_t Count();

}  // namespace alloc_counter
