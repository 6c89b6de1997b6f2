// Noodle March in a web browser: the page hands its query string over as the command line
// (seed, fixed-step-ms, start-time, online, size), the host opens the canvas's WebGL context and
// the entry runs on requestAnimationFrame. The page reads the trace of the last frame and the
// number of frames through noodle_trace and noodle_frame.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <string>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/options.h"
#include "platform/web/web_host.h"

EM_JS(void, noodle_js_fail, (const char* text), { window.noodlePage.message(UTF8ToString(text)); });

namespace {

// Everything lives for as long as the page does.
struct Game {
    explicit Game(const platform::Options& options) : host(options), entry(host.platform()) {}
    platform::WebHost host;
    Buss entry;
    std::string trace;  // the trace line of the last finished frame
};

Game* g_game = nullptr;

}  // namespace

int main(int argc, char** argv) {
    const platform::OptionsResult parsed = platform::ParseOptions(argc, argv);
    if (!parsed.ok()) {
        noodle_js_fail(("Bad address: " + parsed.error).c_str());
        return 2;
    }
    try {
        g_game = new Game(parsed.options);
    } catch (const std::exception& e) {
        noodle_js_fail(e.what());
        return 1;
    }
    g_game->host.SetFrameCallback([](long frame, double t) {
        if (!g_game->entry.MainBuss) return;
        g_game->trace = g_game->entry.MainBuss->TraceLine(frame, t, g_game->host.dialogs().OpenTitle());
    });
    g_game->host.Start();
    return 0;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* noodle_trace() { return g_game ? g_game->trace.c_str() : ""; }

EMSCRIPTEN_KEEPALIVE int noodle_frame() { return g_game ? static_cast<int>(g_game->host.frame()) : 0; }

EMSCRIPTEN_KEEPALIVE void noodle_hold(int frames) {
    if (g_game) g_game->host.HoldAt(frames);
}

// Mean cost in ms of the frames run since the last call (benchmarks).
EMSCRIPTEN_KEEPALIVE double noodle_frame_cost() {
    long frames = 0;
    return g_game ? g_game->host.TakeFrameCost(&frames) : 0;
}

}  // extern "C"
