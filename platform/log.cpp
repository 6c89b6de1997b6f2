#include "platform/log.h"

#include <cstdio>
#include <string>

namespace platform {

static LogSink& Sink() {
    static LogSink sink;
    return sink;
}

void LogDebug(std::string_view line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "[noodlemarch] %.*s\n", static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) {
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

}  // namespace platform
