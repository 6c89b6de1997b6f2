// The art files the asset library can find, as each build stores them (a directory on the
// desktop, the pictures fetched by the page in the web build).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Every "<name>.svg" of the directory: (name without ".svg", size in bytes), in no set order.
std::vector<std::pair<std::string, uintmax_t>> ListArtFiles(const std::string& dir);
bool ArtFileExists(const std::string& path);

}  // namespace platform
