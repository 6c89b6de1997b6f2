// Time and randomness: the game reads both only through these interfaces so that tests and
// headless runs are deterministic.
#pragma once

#include <cstdint>

namespace platform {

// The moments the calendar functions can name on every system: the years 1 to 9999, in ms since
// the Unix epoch. A time from outside input (a stored date, --start-time) is checked against them
// before anything converts it to a calendar date or to a whole number.
constexpr double kEarliestCalendarMs = -62135596800000.0;  // 0001-01-01 00:00:00 UTC
constexpr double kLatestCalendarMs = 253402300799999.0;    // 9999-12-31 23:59:59.999 UTC
inline bool IsCalendarTime(double ms) { return ms >= kEarliestCalendarMs && ms <= kLatestCalendarMs; }

// Wall-clock time in milliseconds since the Unix epoch.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// The real system clock.
class SystemClock final : public Clock {
public:
    double Now() const override;
};

// A clock that moves only when told to: headless runs advance it by a fixed step per frame,
// tests set it directly.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start_ms = 0) : now_(start_ms) {}
    double Now() const override { return now_; }
    void Set(double ms) { now_ = ms; }
    void Advance(double ms) { now_ += ms; }

private:
    double now_;
};

// Uniform draws in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double Next() = 0;
};

// xoshiro256** seeded through splitmix64: fast, small state, identical on every platform.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(uint64_t seed) { Seed(seed); }
    void Seed(uint64_t seed);
    double Next() override;
    uint64_t NextBits();

private:
    uint64_t s_[4];
};

}  // namespace platform
