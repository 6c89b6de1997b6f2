// Buttons and touch regions.
//
// Index:
//   pressed look       AnimatePressedButtons
#include "MainData/MyBussPutta.h"

// =============================================================================================
// pressed look

void MyBussPutta::AnimatePressedButtons() {}
