// The browser half of the pictures test: starts the game on the test platform (no window, jobs on
// the caller's thread as in the browser) so that start-up draws and packs every texture with the
// browser's picture backends, then hands the page both atlas sheets and their index, as the
// desktop's contact sheet tool writes them.
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/test_platform.h"

namespace {

struct Sheet {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;  // premultiplied, bytes R, G, B, A
};

std::vector<Sheet> g_sheets;
std::string g_index;  // one line per texture: name, sheet, x, y, width, height

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE int atlas_sheet_count() { return static_cast<int>(g_sheets.size()); }
EMSCRIPTEN_KEEPALIVE int atlas_sheet_width(int i) { return g_sheets.at(i).width; }
EMSCRIPTEN_KEEPALIVE int atlas_sheet_height(int i) { return g_sheets.at(i).height; }
EMSCRIPTEN_KEEPALIVE const uint32_t* atlas_sheet_pixels(int i) { return g_sheets.at(i).rgba.data(); }
EMSCRIPTEN_KEEPALIVE const char* atlas_index() { return g_index.c_str(); }
}

int main() {
    try {
        platform::TestPlatform tp(800, 480);
        tp.workers.inline_jobs = true;
        const auto t0 = std::chrono::steady_clock::now();
        Buss entry(tp.platform());
        tp.Frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const MyBussPutta* game = entry.MainBuss;
        if (!game) throw std::runtime_error("the game did not start");
        for (const auto& s : game->texture_sheets) g_sheets.push_back({s->width(), s->height(), s->ToPremultipliedRGBA()});
        for (const auto& t : game->textures) {
            g_index += (t->name.empty() ? "?" : t->name) + " " + std::to_string(t->sheet) + " " +
                       std::to_string(static_cast<int>(t->r.x)) + " " + std::to_string(static_cast<int>(t->r.y)) + " " +
                       std::to_string(static_cast<int>(t->r.width)) + " " +
                       std::to_string(static_cast<int>(t->r.height)) + "\n";
        }
        EM_ASM({ window.atlasDone = {ms: $0}; }, ms);
    } catch (const std::exception& e) {
        EM_ASM({ window.atlasDone = {error: UTF8ToString($0)}; }, e.what());
    }
    return 0;
}
