// The yardsticks of the start-up and memory benchmarks: the least a program can do to show one
// frame. SDL, a window, an OpenGL ES 2.0 context, one cleared frame presented and finished, exit.
// Prints the moments its GL context was ready and that frame was presented, as the game does
// under NOODLE_TIMING=1, and its peak resident memory. Offscreen unless SDL_VIDEODRIVER says otherwise.
//
//   bare_window [--size WxH] [--samples N] [--game-config] [--probe]
//
//   --size WxH      the window's size (default 800x480)
//   --samples N     ask for N-sample multisampling, once (default 0: none)
//   --game-config   the game's other window settings too: 8-bit colour, no depth or stencil
//                   buffer, a hidden window, no swap interval
//   --probe         step down from 16 samples until the driver agrees, as the game once did
//   [W H]           the old form of --size
#include <SDL.h>
#include <SDL_opengles2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool ParseSize(const char* text, int* w, int* h) {
    return std::sscanf(text, "%dx%d", w, h) == 2 && *w > 0 && *h > 0;
}

// Peak resident memory in KiB (VmHWM: unlike getrusage's, it leaves out the memory of a parent
// that spawned us with vfork).
long PeakRssKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

int Usage() {
    std::fprintf(stderr, "usage: bare_window [--size WxH] [--samples N] [--game-config] [--probe]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    int width = 800, height = 480, samples = 0;
    bool game_config = false, probe = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            if (!ParseSize(argv[++i], &width, &height)) return Usage();
        } else if (!std::strcmp(argv[i], "--samples") && i + 1 < argc) {
            samples = std::atoi(argv[++i]);
            if (samples < 0) return Usage();
        } else if (!std::strcmp(argv[i], "--game-config")) {
            game_config = true;
        } else if (!std::strcmp(argv[i], "--probe")) {
            probe = true;
        } else if (i + 1 < argc && std::atoi(argv[i]) > 0 && std::atoi(argv[i + 1]) > 0) {
            width = std::atoi(argv[i]), height = std::atoi(argv[i + 1]);
            ++i;
        } else {
            return Usage();
        }
    }
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<int> tries = {samples};
    if (probe) tries = {16, 8, 4, 2, 0};
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    for (int n : tries) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        if (game_config) {
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        }
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, n > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, n);
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window && (context = SDL_GL_CreateContext(window))) break;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!context) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    const auto context_at = std::chrono::steady_clock::now();
    if (game_config) SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    SDL_GL_SwapWindow(window);
    const auto shown = std::chrono::steady_clock::now();
    const auto ns = [](std::chrono::steady_clock::time_point t) {
        using std::chrono::nanoseconds;
        return static_cast<long long>(std::chrono::duration_cast<nanoseconds>(t.time_since_epoch()).count());
    };
    std::fprintf(stderr,
                 "bare_window timing: first_frame_ms=%.1f context_at_ns=%lld first_frame_at_ns=%lld "
                 "peak_rss_kb=%ld\n",
                 std::chrono::duration<double, std::milli>(shown - start).count(), ns(context_at), ns(shown),
                 PeakRssKb());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
