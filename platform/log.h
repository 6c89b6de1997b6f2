// Debug output of the game. Lines go to stderr unless a sink is installed (tests capture them).
//
// Each line the platform writes has a name, a LogId; its words are in one table (log.cpp), with
// {} where the line's values go, in order. A test asks which line came, by its name, and looks at
// the values only where they matter.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

enum class LogId : uint8_t {
    Text,  // a line its writer makes whole: the ad service's event lines, word for word

    // stores
    StoreNoLocation,  // store <name>: no usable store location
    StoreUnreadable,  // store <name>: could not read <why>; runs on defaults, file left alone
    StoreDamaged,     // store <name>: not a valid store; the old text is kept beside it
    StoreUnwritable,  // store <name>: could not write <why>
    StoreBadDate,     // store RateGame: the stored date is no date of the calendar

    // host
    HostRandomSeed,      // random seed <n> (--seed <n> replays it)
    HostPageRandomSeed,  // random seed <n> (?seed=<n> replays it), in the browser
    HostMultisampling,   // anti-aliasing: <n>x multisampling
    HostNoMultisampling,
    HostDialog,           // dialog "<title>": <message> [<buttons>], headless
    HostDialogNotShown,   // dialog "<title>" could not be shown: <why>
    HostUrlNotOpened,     // cannot open <url>: <why>
    HostUrlOpened,        // open url: <url>, recorded instead of opened
    HostScriptNoButton,   // script line <n>: no open dialog has a button <n>
    HostStopped,          // stopped: <why>, in the browser
    HostNoFullScreen,     // cannot switch full screen: <why>
    HostPadNotOpened,     // cannot open the game controller: <why>
    HostPad,              // game controller: <name>

    // renderer
    RendererReady,                // renderer: <GL version>, textures up to <n>
    RendererReadyPowerOfTwoMips,  // the same, and mipmaps only for power-of-two sizes
    RendererTextureTooLarge,      // renderer: a <w>x<h> texture cannot be uploaded (limit <n>)
    RendererContextLossSimulated,
    RendererContextLost,      // the browser took the WebGL context away
    RendererContextRestored,  // the browser gave it back: every texture is made again

    kCount
};

// The words of the line `id` with `values` put in for its {} in order.
std::string LogText(LogId id, std::initializer_list<std::string_view> values = {});

// Writes the line `id` (see LogText).
void Log(LogId id, std::initializer_list<std::string_view> values = {});
// Writes a line made whole by its writer (LogId::Text).
void LogDebug(std::string_view line);

using LogSink = std::function<void(LogId id, std::string_view line)>;
// Installs a sink and returns the previous one; an empty sink restores stderr.
LogSink SetLogSink(LogSink sink);

}  // namespace platform
