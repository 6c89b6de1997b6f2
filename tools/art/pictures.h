// The game's pictures, each built as an SVG document named after the art asset it stands for.
#pragma once

#include <string>
#include <vector>

#include "glyphs.h"
#include "svg.h"

namespace art {

struct Picture {
    std::string name;  // asset name, also the file name without ".svg"
    Doc doc;
};

// Title, menu buttons, settings pictures, in-game buttons, loading screen.
void AddMenuArt(std::vector<Picture>& out, const GlyphFont& bold);
// Background tile of the arena.
void AddWorldArt(std::vector<Picture>& out);
// Antenna bulbs Icon1 .. Icon82.
void AddBulbs(std::vector<Picture>& out);
// Head accessories DesignItem1 .. DesignItem38.
void AddAccessories(std::vector<Picture>& out);

}  // namespace art
