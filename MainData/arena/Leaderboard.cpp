// The simulated leaderboard and rank.
//
// Index:
//   cast               BuildLeaderboardCast
#include "MainData/MyBussPutta.h"

// =============================================================================================
// cast

void MyBussPutta::BuildLeaderboardCast() {
    LoadNicknames();
    // Next: the fifty cast entries and fake_me, drawn out of fake_names.
}
