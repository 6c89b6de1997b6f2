// Timed input scripts: any bytes either parse or give one line naming the line, and a parsed
// script hands every event out exactly once, frame by frame, in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Script script;
    std::string error;
    if (!script.Parse(text, &error)) {
        if (error.rfind("line ", 0) != 0 || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    // Replay: every frame that has events, in increasing order, then one past the last.
    const auto& events = script.events();
    size_t handed = 0;
    long previous = -1;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].frame == previous) continue;
        if (events[i].frame < previous) std::abort();  // not ordered by frame
        previous = events[i].frame;
        for (const platform::ScriptEvent& e : script.EventsOf(previous)) {
            if (e.frame != previous || &e != &events[handed]) std::abort();
            if (e.kind == platform::ScriptEvent::Kind::Shot && e.text.empty()) std::abort();
            ++handed;
        }
    }
    if (handed != events.size()) std::abort();
    if (!script.EventsOf(previous + 1).empty()) std::abort();
    return 0;
}
