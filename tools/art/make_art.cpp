// Writes every art asset of the game as an SVG file named after the asset.
//
//   make_art <output folder> <bold TrueType font>
//
// The output depends only on these sources and the font, so running it again reproduces the committed
// files byte for byte.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "pictures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_art <output folder> <bold .ttf font>\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    try {
        art::GlyphFont bold(argv[2]);
        std::vector<art::Picture> pictures;
        art::AddMenuArt(pictures, bold);
        art::AddWorldArt(pictures);
        art::AddBulbs(pictures);
        art::AddAccessories(pictures);

        std::filesystem::create_directories(dir);
        std::set<std::string> names;
        for (const art::Picture& p : pictures) {
            if (!names.insert(p.name).second) {
                std::fprintf(stderr, "make_art: picture %s made twice\n", p.name.c_str());
                return 1;
            }
            std::ofstream f(dir / (p.name + ".svg"), std::ios::binary);
            f << p.doc.Text();
            if (!f) {
                std::fprintf(stderr, "make_art: cannot write %s\n", (dir / (p.name + ".svg")).c_str());
                return 1;
            }
        }
        // Files left over from an older set of pictures would be loaded by nobody; remove them.
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path().extension() == ".svg" && !names.count(e.path().stem().string()))
                std::filesystem::remove(e.path());
        }
        std::printf("make_art: wrote %zu pictures to %s\n", pictures.size(), dir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_art: %s\n", e.what());
        return 1;
    }
    return 0;
}
