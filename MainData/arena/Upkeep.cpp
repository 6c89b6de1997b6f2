// Arena upkeep: the order of the rules of a running game.
//
// Index:
//   rules              RunArenaRules
#include "MainData/MyBussPutta.h"

// =============================================================================================
// rules

void MyBussPutta::RunArenaRules() {}
