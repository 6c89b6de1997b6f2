// Debug output of the game. Lines go to stderr unless a sink is installed (tests capture them).
#pragma once

#include <functional>
#include <string_view>

namespace platform {

using LogSink = std::function<void(std::string_view line)>;

void LogDebug(std::string_view line);
// Installs a sink and returns the previous one; an empty sink restores stderr.
LogSink SetLogSink(LogSink sink);

}  // namespace platform
