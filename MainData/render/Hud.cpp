// The heads-up layer.
//
// Index:
//   BuildHud
#include "MainData/MyBussPutta.h"

// =============================================================================================
// BuildHud

void MyBussPutta::BuildHud() {}
