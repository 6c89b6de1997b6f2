// Food: pellets, their growing in, their flight into an eater's mouth and their sector batches.
//
// Index:
//   food update        UpdateFood
#include "MainData/MyBussPutta.h"

// =============================================================================================
// food update

void MyBussPutta::UpdateFood() {}
