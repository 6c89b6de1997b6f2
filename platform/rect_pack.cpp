// Atlas packing on stb_rect_pack's skyline packer.
//
//   [SECTION] PackRects
#include "platform/rect_pack.h"

#include <cassert>

// Static: the packer stays private to this file, whoever else includes stb.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] PackRects

// The gap is packed as part of each rectangle: every rectangle grows by `gap` to the right and
// below, and the sheet grows by the same amount, so two neighbours are at least `gap` apart while
// a rectangle can still end exactly on the sheet's right or bottom edge.
bool PackRects(std::vector<PackRect>& rects, int sheet_size, int gap) {
    assert(sheet_size >= 0 && gap >= 0 && "sheet size and gap cannot be negative");
    if (gap < 0) gap = 0;
    const int area = sheet_size + gap;

    std::vector<stbrp_rect> boxes;
    boxes.reserve(rects.size());
    bool all_packed = true;
    for (size_t i = 0; i < rects.size(); ++i) {
        PackRect& r = rects[i];
        r.packed = false;
        if (r.width < 0 || r.height < 0) {
            all_packed = false;
            continue;
        }
        // An empty rectangle covers no pixel: it cannot overlap anything.
        if (r.width == 0 || r.height == 0) {
            r.x = r.y = 0;
            r.packed = true;
            continue;
        }
        if (r.width > sheet_size || r.height > sheet_size) {
            all_packed = false;
            continue;
        }
        stbrp_rect box{};
        box.id = static_cast<int>(i);
        box.w = r.width + gap;
        box.h = r.height + gap;
        boxes.push_back(box);
    }
    if (boxes.empty()) return all_packed;

    // One node per column of the sheet is what the packer needs to place every rectangle
    // without rounding widths up.
    std::vector<stbrp_node> nodes(static_cast<size_t>(area));
    stbrp_context context;
    stbrp_init_target(&context, area, area, nodes.data(), area);
    stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BL_sortHeight);
    stbrp_pack_rects(&context, boxes.data(), static_cast<int>(boxes.size()));

    for (const stbrp_rect& box : boxes) {
        PackRect& r = rects[static_cast<size_t>(box.id)];
        if (!box.was_packed) {
            all_packed = false;
            continue;
        }
        r.x = box.x;
        r.y = box.y;
        r.packed = true;
    }
    return all_packed;
}

}  // namespace platform
