// Snakes: creation, growth tables, length easing and the score.
//
// Index:
//   growth tables      SetMotionSpeed
//   score              Score
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

// =============================================================================================
// growth tables

void MyBussPutta::SetMotionSpeed(int n) {
    if (mscps == n) return;
    mscps = n;
    fmlts.clear();
    fpsls.clear();
    for (int i = 0; i <= n; ++i) {
        fmlts.push_back(i < n ? std::pow(1 - static_cast<double>(i) / n, 2.25) : fmlts[n - 1]);
        fpsls.push_back(i == 0 ? 0 : fpsls[i - 1] + 1 / fmlts[i - 1]);
    }
    // Lengths past n look up the last values.
    const double last_m = fmlts.back(), last_p = fpsls.back();
    fmlts.insert(fmlts.end(), 2048, last_m);
    fpsls.insert(fpsls.end(), 2048, last_p);
}

// =============================================================================================
// score

int MyBussPutta::Score(int sct, double fam) const {
    if (fmlts.empty()) return 0;
    const int k = std::clamp(sct, 0, static_cast<int>(fmlts.size()) - 1);
    return static_cast<int>(std::floor((fpsls[k] + fam / fmlts[k] - 1) * 15 - 5));
}
