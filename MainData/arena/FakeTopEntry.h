// One entry of the simulated leaderboard: a cast member standing for a top player, or the player.
#pragma once

#include <string>

struct FakeTopEntry {
    std::string n;  // name
    double v = 0;   // length in links (a real number): the cast drifts within 75..325
    int cv = 0;     // palette index of the row's colour
};
