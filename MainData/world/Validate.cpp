// Whole-state checks of the world, run after every frame by tests and debug builds. Each check
// names the rule it guards.
#include <cmath>
#include <string>

#include "MainData/MyBussPutta.h"

std::string MyBussPutta::ValidateWorld() const {
    if (foods_cm1 < -1 || foods_cm1 >= static_cast<int>(foods.size()))
        return "foods_cm1 outside the food list";
    for (int i = 0; i < static_cast<int>(foods.size()); ++i) {
        if (i <= foods_cm1 && !foods[i]) return "empty slot " + std::to_string(i) + " below foods_cm1";
        if (i > foods_cm1 && foods[i]) return "pellet in slot " + std::to_string(i) + " above foods_cm1";
    }
    for (const auto& s : snakes) {
        if (!std::isfinite(s->xx) || !std::isfinite(s->yy) || !std::isfinite(s->ang))
            return "snake " + std::to_string(s->id) + " has a position or heading that is not a number";
    }
    return "";
}
