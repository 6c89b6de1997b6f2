/*
 * Fills the options of a headless run from the arguments, pins the start time to a constant, and
 * creates the store folder, missing parents included, before returning.
 */
#include "tests/support/headless.h"

namespace test_support {

platform::Options HeadlessOptions(const std::filesystem::path& store_dir, int width, int height, uint64_t seed,
                                  bool online) {
    platform::Options o;
    o.headless = true;
    o.width = width;
    o.height = height;
    o.seed = seed;
    o.online = online;
    o.startTimeMs = 1760000000000.0;
    o.storeDir = store_dir.string();
    std::filesystem::create_directories(store_dir);
    return o;
}

}  // namespace test_support
