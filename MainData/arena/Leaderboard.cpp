// The simulated leaderboard and rank.
//
// Index:
//   cast               BuildLeaderboardCast
//   score text         DrawScoreText
#include "MainData/MyBussPutta.h"

// =============================================================================================
// cast

void MyBussPutta::BuildLeaderboardCast() {
    LoadNicknames();
    // Next: the fifty cast entries and fake_me, drawn out of fake_names.
}

// =============================================================================================
// score text

void MyBussPutta::DrawScoreText() {}
