// One finger of arrow steering: the arrow a touch drags around the screen centre. Positions are
// design units relative to the screen centre.
#pragma once

struct MyBussVelu {
    int touch_id = 0;         // the touch that drives it
    double xx = 0, yy = 0;    // arrow position
    double rx = 0, ry = 0;    // drawn position, easing toward xx, yy
    double ofx = 0, ofy = 0;  // arrow position when the touch began
    double sx = 0, sy = 0;    // touch position when the touch began
    double avx = 0, avy = 0;  // unit direction a released arrow flies off in
    double a = 0;             // opacity 0..0.85
    bool dead = false;        // its touch ended: the arrow fades out
    double dead_fr = 0;       // fly-off progress of a released arrow
    bool accel = false;       // the player moves at boost speed (current finger only)
    double accel_a = 0;       // strength of the boost highlight 0..1
    double accel_fr = 0;      // phase of the highlight's pulse
};
