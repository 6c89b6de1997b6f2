// One food pellet.
#pragma once

#include <memory>

struct MyBuss;
struct MyBusstems;

struct Mydtem {
    double xx = 0, yy = 0;  // rest position
    double rx = 0, ry = 0;  // drawn position (the rest position except while eaten)
    int sx = 0, sy = 0;     // sector cell, set by the creator
    MyBusstems* food_batch = nullptr;  // the batch holding its settled image, or null
    double sz = 0;          // size 2..16.5
    int cv = 0;             // palette index 0..34
    int cv2 = 0;            // image index within the colour's image set
    double rsp = 1;         // grow-in speed: 1, or 2 for food shed by boosting or dying snakes
    double fr = 0;          // grow-in progress 0..1; 1 when settled
    double rad = 0;         // drawn radius factor
    double lrrad = 0;       // radius factor at the last update; start of the eaten animation
    bool eaten = false;
    // The eater. Held while the pellet flies, so it keeps flying toward a snake that died meanwhile;
    // cleared when the pellet is removed.
    std::shared_ptr<MyBuss> eaten_by;
    double eaten_fr = 0;    // progress of the eaten animation 0..1
};
