// Packs rectangles into a square sheet with a gap between them (skyline packing, stb_rect_pack).
#pragma once

#include <vector>

namespace platform {

struct PackRect {
    int id = 0;       // caller's identifier, reported back
    int width = 0;    // size without the gap
    int height = 0;
    int x = 0;        // filled by PackRects
    int y = 0;
    bool packed = false;
};

// Places every rectangle inside sheet_size x sheet_size without overlap and with at least `gap`
// pixels between any two; order of `rects` is kept. Returns false if some did not fit (their
// `packed` stays false).
bool PackRects(std::vector<PackRect>& rects, int sheet_size, int gap);

}  // namespace platform
