// The heads-up layer: the leaderboard and score text batches and the on-screen steering
// controls, fixed to the screen above the world.
//
// Index:
//   BuildHud           the children of stats_layer in drawing order
//   AlignHud           anchors of the text batches and the flip button
#include "MainData/MyBussPutta.h"

// =============================================================================================
// [SECTION] BuildHud

void MyBussPutta::BuildHud() {
    highscore_batch = NewQuadBatch();
    stats_layer->AddChild(highscore_batch);
    length_batch = NewQuadBatch();
    stats_layer->AddChild(length_batch);

    // The steering images, centred, at their resting scale and opacity. Each game start shows
    // those its control mode uses; until then they are hidden.
    const auto control = [this](const TextureRecord* t, float scale, float alpha) {
        platform::Image* ii = NewImage(t->texture);
        ii->AlignPivotCentre();
        ii->SetScale(scale);
        ii->alpha = alpha;
        ii->visible = false;
        stats_layer->AddChild(ii);
        return ii;
    };
    boost_ii = control(boost_t, 0.4f, 0.3f);
    joystick_bg_ii = control(joystick_bg_t, 0.7f, 0.35f);
    joystick_ii = control(joystick_t, 0.375f, 0.35f);
    flippa_ii = control(flippa_t, 0.65f, 1);
}

// =============================================================================================
// [SECTION] AlignHud

void MyBussPutta::AlignHud() {
    // Leaderboard on the top edge, 183 units in from the right; the score line's batch at the
    // bottom-left corner (its text sits at negative y offsets, near the top).
    highscore_batch->x = static_cast<float>(mww2 - 183);
    highscore_batch->y = static_cast<float>(-mhh2);
    length_batch->x = static_cast<float>(-mww2);
    length_batch->y = static_cast<float>(mhh2);
    flippa_ii->x = 0;
    flippa_ii->y = static_cast<float>(-mhh2 + 32);
}
