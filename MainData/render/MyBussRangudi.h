// The pellet images of one palette colour: one texture and one image per food size (the game
// has one size, so every list holds one entry).
#pragma once

#include <vector>

namespace platform {
class Image;
}
struct TextureRecord;

struct MyBussRangudi {
    int cs = 0;                              // the palette colour 0xRRGGBB
    std::vector<TextureRecord*> textures;    // one per food size
    std::vector<platform::Image*> imgs;      // same order; additive, pivot at the bitmap centre
    std::vector<double> fws, fhs;            // bitmap width and height per size
    std::vector<double> fw2s, fh2s;          // their halves: the pivot
};
