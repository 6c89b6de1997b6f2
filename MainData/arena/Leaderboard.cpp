// The simulated leaderboard and rank.
//
// Index:
//   cast               BuildLeaderboardCast
#include "MainData/MyBussPutta.h"

// =============================================================================================
// cast

void MyBussPutta::BuildLeaderboardCast() {}
