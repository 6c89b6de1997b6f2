// The main menu and the layout of every screen.
//
// Index:
//   nickname input     BuildNickInput, CutNickname
//   menu               BuildMainMenu, BuildConnectionSpinner
//   layout             ReAlign
#include <cmath>

#include "MainData/MyBussPutta.h"

// =============================================================================================
// nickname input

void MyBussPutta::BuildNickInput() {
    nick_holder = std::make_unique<platform::Layer>();
    nick_tf = std::make_unique<platform::TextInput>();
    nick_tf->format.font = "Arial";
    nick_tf->format.size = 16;
    nick_tf->format.color = 0x000000;
    nick_tf->SetRestrict(" -~");
    nick_tf->alpha = 0.5f;
    const std::string stored = LoadSharedObj("Name");
    nick_tf->SetText(stored.empty() || stored == kNamePlaceholder ? kNamePlaceholder : stored);
    nick_holder->AddChild(nick_tf.get());
}

void MyBussPutta::CutNickname() {
    if (nick_tf && nick_tf->text().size() > 24) nick_tf->SetText(nick_tf->text().substr(0, 24));
}

// =============================================================================================
// menu

void MyBussPutta::BuildMainMenu() {}

void MyBussPutta::BuildConnectionSpinner() {}

// =============================================================================================
// layout

void MyBussPutta::ReAlign() {
    ww = stg.stageWidth * force_game_scale;
    hh = stg.stageHeight * force_game_scale;
    mww = static_cast<int>(std::ceil(ww));
    mhh = static_cast<int>(std::ceil(hh));
    mww2 = static_cast<int>(std::ceil(mww / 2.0));
    mhh2 = static_cast<int>(std::ceil(mhh / 2.0));

    nick_holder->SetScale(static_cast<float>(1 / force_game_scale));
    nick_holder->x = static_cast<float>(ww / 2 / force_game_scale);
    nick_holder->y = static_cast<float>((hh / 2 - 25) / force_game_scale);

    if (built_game) {
        GameScaling();
        all_layer->x = static_cast<float>(mww2);
        all_layer->y = static_cast<float>(mhh2);
        AlignHud();  // text batches and the flip button
    }
}
