// One character of the bitmap font: its advance at the font's drawing size and the shared image
// every use of the character stamps into a quad batch.
#pragma once

#include "platform/scene.h"

struct TextureRecord;

struct Myubussperu {
    double w = 0;                 // advance in pixels at size sz
    double sz = 0;                // the size the glyph was drawn at (chsz)
    TextureRecord* t = nullptr;   // sheet 0; holds the source bitmap until the atlas build
    platform::Image* ii = nullptr;  // pivot (6, 6): the text box's corner inside the bitmap
    // The same character with a soft dark edge around it, for text over the moving world (score,
    // rank, leaderboard, names): white on white pellets and snakes stays readable.
    TextureRecord* et = nullptr;
    platform::Image* eii = nullptr;
};
