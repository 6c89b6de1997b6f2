// Every picture of the game, drawn once at start-up and queued for the atlas.
//
// Index:
//   art textures       DrawTextures
//   food textures      DrawFoodTextures
//   images             CreateImages
#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "MobileData/RateGame.h"

// =============================================================================================
// art textures

void MyBussPutta::DrawTextures() {
    CreateBitmapsFromLibrary("TitleLogo");
    CreateBitmapsFromLibrary("SelectSnakeBtn");
    CreateBitmapsFromLibrary("Privacy");
    CreateBitmapsFromLibrary("MultiplayerBtn", 0.9);
    CreateBitmapsFromLibrary("SinglePlayerBtn", 0.9);
    CreateBitmapsFromLibrary("RestoreInapBtn");
    // The rate prompt is asked once per start, right after the menu art.
    if (Buss::rateGame) Buss::rateGame->ShowRate();
}

// =============================================================================================
// food textures

void MyBussPutta::DrawFoodTextures() {}

// =============================================================================================
// images

void MyBussPutta::CreateImages() {}
