// One food batch: the quad batch holding the settled pellets of one sector cell. Batches are
// never destroyed; a batch that no cell uses may be given to another cell.
#pragma once

#include <memory>

#include "platform/scene.h"

struct MyBusstems {
    std::unique_ptr<platform::QuadBatch> batch;  // child of food_layer, placed at (xx, yy)
    int sx = 0, sy = 0;                          // the cell it serves
    int xx = 0, yy = 0, xx2 = 0, yy2 = 0;        // cell bounds in world units
    int count = 0;                               // settled pellets in it
    bool regenerating = false;                   // a pellet left it: the drawing rebuilds it
    bool shown = false;                          // currently visible
    bool used = false;                           // assigned to a cell
};
