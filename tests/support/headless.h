// Options of an SDL host run headless in process, as the SDL tests and the benchmarks start one.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/options.h"

namespace test_support {

// Headless on a width x height stage, with a fixed seed and start time, offline unless `online`,
// and its stores in `store_dir` (made here if missing).
platform::Options HeadlessOptions(const std::filesystem::path& store_dir, int width = 800, int height = 480,
                                  uint64_t seed = 1, bool online = false);

}  // namespace test_support
