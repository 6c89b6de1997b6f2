// Contact sheet: starts the game on the test platform (no window), lets start-up draw and pack
// every texture, and writes both atlas sheets as packed, so every picture can be looked at at once.
//
//   contact_sheet [output dir]      (default build/contact-sheet)
//
// Writes sheet<N>.png (the sheet itself, transparent where nothing was packed), sheet<N>-view.png
// (the same over a grey checkerboard, so white and additive pictures show) and index.txt (one
// line per texture: name, sheet, x, y, width, height of its region).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/fatal.h"
#include "platform/test_platform.h"

namespace {

// The sheet over a checkerboard of two greys in 16-pixel squares.
platform::Bitmap OnCheckerboard(const platform::Bitmap& sheet) {
    platform::Bitmap view(sheet.width(), sheet.height(), false, 0xFF000000u);
    for (int y = 0; y < view.height(); y += 16)
        for (int x = 0; x < view.width(); x += 16)
            view.FillRect({double(x), double(y), 16, 16}, ((x + y) / 16) % 2 ? 0xFF505050u : 0xFF686868u);
    view.Draw(sheet);
    return view;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : "build/contact-sheet";
    try {
        platform::TestPlatform tp(800, 480);
        const auto t0 = std::chrono::steady_clock::now();
        Buss entry(tp.platform());
        tp.Frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const MyBussPutta* game = entry.MainBuss;
        if (!game) throw platform::FatalError("the game did not start");

        std::filesystem::create_directories(out);
        for (size_t s = 0; s < game->texture_sheets.size(); ++s) {
            const platform::Bitmap& sheet = *game->texture_sheets[s];
            const std::string base = (out / ("sheet" + std::to_string(s))).string();
            if (!sheet.WritePng(base + ".png") || !OnCheckerboard(sheet).WritePng(base + "-view.png"))
                throw platform::FatalError("cannot write " + base + ".png");
        }
        std::ofstream index(out / "index.txt");
        for (const auto& t : game->textures)
            index << (t->name.empty() ? "?" : t->name) << ' ' << t->sheet << ' ' << t->r.x << ' ' << t->r.y << ' '
                  << t->r.width << ' ' << t->r.height << '\n';
        if (!index) throw platform::FatalError("cannot write " + (out / "index.txt").string());

        std::printf("contact sheet: %zu textures on %zu sheets in %s (start-up %.0f ms)\n", game->textures.size(),
                    game->texture_sheets.size(), out.string().c_str(), ms);
        return 0;
    } catch (const platform::FatalError& e) {
        std::fprintf(stderr, "contact_sheet: %s\n", e.what());
        return 1;
    }
}
