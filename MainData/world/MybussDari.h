// One body point of a snake.
#pragma once

#include <vector>

struct MybussDari {
    double xx = 0, yy = 0;    // position
    double fx = 0, fy = 0;    // drawing offset: sum of the live displacement entries
    double ebx = 0, eby = 0;  // entry vector: this point minus the newest point when it was laid
    bool dying = false;       // retired tail point, fading out; dying points run from index 0 up
    double da = 0;            // age of a dying point 0..1; removed past 1
    int pid = 0;              // running number given as points are made
    // Displacement entries (x, y, age in double-rate ticks); the first `eiu` are live. The lists
    // keep their storage when entries die, and a pooled point keeps them too.
    int eiu = 0;
    std::vector<double> exs, eys;
    std::vector<int> efs;
};
