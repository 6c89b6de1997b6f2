// The command line: any arguments (NUL-separated in the input) either parse or give one line of
// error, never a crash; values that parse are within their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string_view> args;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && args.size() < 64) {
        const size_t nul = rest.find('\0');
        args.push_back(rest.substr(0, nul));
        rest.remove_prefix(nul == std::string_view::npos ? rest.size() : nul + 1);
    }
    const platform::OptionsResult r = platform::ParseOptions(args);
    if (!r.ok()) {
        if (r.error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const platform::Options& o = r.options;
    if (o.width < o.height || o.height <= 0 || o.width > 16384) std::abort();
    if (o.frames && *o.frames < 0) std::abort();
    if (o.fixedStepMs && !(std::isfinite(*o.fixedStepMs) && *o.fixedStepMs >= 0)) std::abort();
    if (o.startTimeMs && !platform::IsCalendarTime(*o.startTimeMs)) std::abort();
    return 0;
}
