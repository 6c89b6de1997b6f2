// Failures that stop start-up: a missing or malformed asset. Thrown while the game is being
// built and caught by the host, which prints the one-line message and exits with code 1.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform
