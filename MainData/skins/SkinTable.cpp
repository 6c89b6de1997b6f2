// The skin table: colour sequences, head decorations and eye tints of the 117 skins.
//
// Index:
//   colour bands       BuildSkinColourBands
#include "MainData/MyBussPutta.h"

// =============================================================================================
// colour bands

void MyBussPutta::BuildSkinColourBands() {}
