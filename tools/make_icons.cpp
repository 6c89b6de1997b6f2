// Draws the game's icon in the sizes desktops look for:
//   make_icons <icon.svg> <hicolor folder> <size>...   writes <folder>/<size>x<size>/apps/noodlemarch.png
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/bitmap.h"
#include "platform/svg.h"

// Loads one SVG and, for every size argument, creates that size's folder and writes a freshly
// drawn PNG into it. The first failure ends the run with code 1 and leaves the icons already
// written in place.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons <icon.svg> <hicolor folder> <size>...\n");
        return 2;
    }
    try {
        const auto svg = platform::SvgAsset::Load(argv[1]);
        const platform::Rect b = svg->bounds();
        for (int i = 3; i < argc; ++i) {
            const int size = std::stoi(argv[i]);
            const std::filesystem::path dir =
                std::filesystem::path(argv[2]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            std::filesystem::create_directories(dir);
            platform::Bitmap bm(size, size);
            platform::Matrix2D m = platform::Matrix2D::Translation(-b.x, -b.y);
            // Width and height get their own factors, so bounds of 64 by 32 at size 128 give 2 and
            // 4, and the drawing is stretched to the square.
            m.Scale(size / b.width, size / b.height);
            bm.DrawSvg(*svg, m);
            if (!bm.WritePng((dir / "noodlemarch.png").string())) {
                std::fprintf(stderr, "make_icons: cannot write %s\n", (dir / "noodlemarch.png").c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
