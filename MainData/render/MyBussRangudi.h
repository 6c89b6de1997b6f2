// The food pictures of one palette colour: one texture and one image per food size. Made once at
// start-up; pellets of that colour stamp the image of their size into their sector's batch.
#pragma once

#include <vector>

#include "platform/scene.h"

struct TextureRecord;

struct MyBussRangudi {
    int cs = 0;                             // the palette colour, 0xRRGGBB
    std::vector<TextureRecord*> textures;   // one per food size
    std::vector<platform::Image*> imgs;     // same order; additive, pivot at the bitmap centre
    std::vector<double> fws, fhs;           // bitmap width and height per size
    std::vector<double> fw2s, fh2s;         // their halves: the pivot
};
