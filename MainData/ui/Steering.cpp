// Touch steering: the three control modes, boost and flip, the joystick and the finger arrows.
//
// Index:
//   settings           ReadSteeringSettings
//   touches            TouchBegin, TouchMove, TouchEnd
//   controls           BuildControls, ShowGameControls
//   main loop          FadeBoostButton, MarkCurrentFingerBoost, UpdateFingers
//   drawing            DrawFingerArrows
#include <cmath>

#include "MainData/MyBussPutta.h"

// =============================================================================================
// settings

void MyBussPutta::ReadSteeringSettings() {
    // Only the whole numbers 1 to 3 are modes; anything else keeps arrow steering.
    const std::optional<double> mode = ReadStoredNumber(LoadSharedObj("control_mode"));
    if (mode && *mode >= 1 && *mode <= 3 && *mode == std::floor(*mode)) control_mode = static_cast<int>(*mode);
    flipped_controls = LoadSharedObj("flipped_controls") == "yes";
}

// =============================================================================================
// touches

void MyBussPutta::TouchBegin(const platform::TouchEvent& e) {}

void MyBussPutta::TouchMove(const platform::TouchEvent& e) {}

void MyBussPutta::TouchEnd(const platform::TouchEvent& e) {}

// =============================================================================================
// controls

void MyBussPutta::BuildControls() {}

// Extension point for the game start: which controls the current mode shows.
void MyBussPutta::ShowGameControls() {}

// =============================================================================================
// main loop

void MyBussPutta::FadeBoostButton() {}

void MyBussPutta::MarkCurrentFingerBoost() {}

void MyBussPutta::UpdateFingers() {}

// =============================================================================================
// drawing

void MyBussPutta::DrawFingerArrows() {}
