// Death, game over and restart.
//
// Index:
//   game over          GameOver, RunGameOverReturn
//   restart            RestartBussGame, DisplayIngame
#include "MainData/MyBussPutta.h"

// =============================================================================================
// game over

void MyBussPutta::GameOver() {}

void MyBussPutta::RunGameOverReturn() {}

// =============================================================================================
// restart

void MyBussPutta::RestartBussGame() {}

void MyBussPutta::DisplayIngame() {}
