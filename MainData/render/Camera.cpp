// The drawing pass: camera, food batches, snakes, arena border, score text.
//
// Index:
//   ReCreate
#include "MainData/MyBussPutta.h"

// =============================================================================================
// ReCreate

void MyBussPutta::ReCreate() {}
