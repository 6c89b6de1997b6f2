// Snake motion: the step that turns, moves and lays the body of one snake per frame.
//
// Index:
//   StepSnake
#include "MainData/MyBussPutta.h"

// =============================================================================================
// StepSnake

void MyBussPutta::StepSnake(int index) {}
