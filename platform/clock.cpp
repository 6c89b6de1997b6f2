/*
 * Turns system time into fractional milliseconds and a seed into a repeatable stream: Seed fills
 * the state, NextBits steps it once per draw.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {

double SystemClock::Now() const {
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

void SeededRandom::Seed(uint64_t seed) {
    for (auto& s : s_) {
        // Four distinct inputs to a one-to-one mix give at most one zero word, never the all-zero
        // state that would yield only zeros.
        uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s = z ^ (z >> 31);
    }
}

// k must be 1 to 63; a 64-bit shift is undefined.
static inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t SeededRandom::NextBits() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    // Saved before s_[1] changes below.
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

double SeededRandom::Next() {
    // 53 random bits give every double of [0, 1) on a 2^-53 grid; 1.0 is never returned.
    return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

}  // namespace platform
