// Scratch paths for tests. Every test process gets its own folder, so runs that overlap (ctest -j,
// two checkouts testing at once) never share files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path TestTempPath(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("noodlemarch-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}
