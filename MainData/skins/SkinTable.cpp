// The skin table: colour sequences, head decorations and eye tints of the 117 skins.
//
// Index:
//   colour bands       BuildSkinColourBands
//   applying a skin    CreateBussColor
#include "MainData/MyBussPutta.h"

// =============================================================================================
// colour bands

void MyBussPutta::BuildSkinColourBands() {}

// =============================================================================================
// applying a skin

void MyBussPutta::CreateBussColor(MyBuss& s, int skin) {}
