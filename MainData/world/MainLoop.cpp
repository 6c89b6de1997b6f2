// The main loop: one run per displayed frame. All speeds and rates are per tick of 8 ms, so the
// game runs at the same pace whatever the display rate.
//
// Index:
//   OnUpdate           the frame, in its exact order
//   clock              StepClock
//   transition         the menu-to-game transition
//   player name        FadePlayerName
//   motion             MoveSnakes
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

// =============================================================================================
// [SECTION] OnUpdate

void MyBussPutta::OnUpdate() {
    StepClock();

    // Interface animations.
    PulseSettingsBadge();
    FadeBoostButton();
    MarkCurrentFingerBoost();
    UpdateFingers();
    FadeSkinChooser();
    FadeSettingsPanel();

    // Writes reach the disk about a second after the first of them.
    FlushStoreWhenDue();

    // In the background nothing moves and nothing is drawn.
    if (rendering_paused) return;

    if (choosing_skin) AnimateSkinPreview();

    // The host's hook.
    OutLink();

    AnimatePressedButtons();

    // While the menu shows, the name is held to 24 characters.
    if (jcfr != 1) CutNickname();

    RunMenuToGameTransition();

    if (dead_mtm != -1) RunGameOverReturn();

    FadePlayerName();

    // The arena rules, then the motion of every snake (with the deaths).
    if (!choosing_skin) {
        if (single_player) RunArenaRules();
        MoveSnakes();
    }

    UpdateFood();

    // The drawing sees a frame of zero ticks.
    vfr = 0;
    vfrb = 0;

    // The drawing pass.
    ReCreate();
}

// =============================================================================================
// [SECTION] clock

void MyBussPutta::StepClock() {
    if (ccfr != 8) ccfr += 1;
    // The clock never runs backward.
    ctm = std::max(pf.clock.Now(), ltm);
    // Every frame covers 1.56 to 5 ticks however long it really took: a hitch or a return from
    // the background moves the world by 5 ticks at most.
    vfr = std::clamp((ctm - ltm) / 8, 1.56, 5.0);
    if (single_player) vfr *= 1.3;
    ltm = ctm;
    // The tick clocks only grow: whole ticks are counted in doubles, which stay exact long after
    // a 32-bit count would have run out (about a month of play for the double-rate clock).
    lfr = fr;
    fr += vfr;
    vfrb = static_cast<int>(std::trunc(fr) - std::trunc(lfr));
    lfr2 = fr2;
    fr2 += 2 * vfr;
    vfrb2 = static_cast<int>(std::trunc(fr2) - std::trunc(lfr2));
}

// =============================================================================================
// [SECTION] transition

void MyBussPutta::RunMenuToGameTransition() {
    if (!playing || jcfr >= 1 || dead_mtm != -1) return;
    jcfr += vfr / 100;
    if (choosing_skin) jcfr += vfr / 90;
    if (jcfr >= 1) {
        jcfr = 1;
        login_layer->visible = false;
        nick_holder->RemoveFromParent();
    }
    const double zoom = 1 + jcfr * jcfr * jcfr;
    login_layer->SetScale(static_cast<float>(zoom));
    login_layer->alpha = static_cast<float>(1 - jcfr);
    nick_holder->SetScale(static_cast<float>(zoom / force_game_scale));
    nick_holder->alpha = static_cast<float>(1 - jcfr);
}

// =============================================================================================
// [SECTION] player name

void MyBussPutta::FadePlayerName() {
    if (!snake || snake->na <= 0) return;
    // The player's own name shows fully for 500 whole ticks, then fades over 1000.
    snake->fnfr += vfrb;
    if (snake->fnfr > 500) snake->na = std::max(0.0, snake->na - 0.001 * vfr);
}

// =============================================================================================
// [SECTION] motion

void MyBussPutta::MoveSnakes() {
    // A snake may leave the list during its own step; walking down keeps the rest in place.
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        if (i < static_cast<int>(snakes.size())) StepSnake(i);
    }
}
