// The skin chooser: a swimming preview snake and previous / next / SELECT.
//
// Index:
//   build              BuildSkinChooser
//   main loop          FadeSkinChooser, AnimateSkinPreview
#include "MainData/MyBussPutta.h"

// =============================================================================================
// build

void MyBussPutta::BuildSkinChooser() {}

// =============================================================================================
// main loop

void MyBussPutta::FadeSkinChooser() {}

void MyBussPutta::AnimateSkinPreview() {}
