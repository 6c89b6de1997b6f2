// One drawing segment: a body disc placed along a snake's curve by the snake drawing. Scratch
// records shared by all snakes, reused every frame.
#pragma once

struct MyBussIllu {
    double ang = 0;
    double x = 0, y = 0;
    bool iiv = false;  // inside the body view box
};
