// Touch steering in a game started from the menu: the three control modes, boost held by a
// second finger, the flip button, the finger arrows, and the start-up guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menu_fixture.h"

namespace {

class Steering : public MenuFixture {
  protected:
    // A single-player game from the menu's button, in the given mode, the menu faded out.
    void Play(int mode) {
        game->control_mode = mode;
        Tap(Centre(game->offlinebtn));
        ASSERT_TRUE(game->playing);
        ASSERT_TRUE(game->snake);
        Frames(80);
        ASSERT_EQ(game->jcfr, 1);
        ASSERT_FALSE(game->snake->dead);
    }
    // Stage point of a position relative to the screen centre.
    platform::Point At(double x, double y) const { return {game->mww2 + x, game->mhh2 + y}; }
    int LiveFingers() const {
        int n = 0;
        for (int i = 0; i < game->finger_count; ++i) n += !game->fingers[i]->dead;
        return n;
    }
};

bool MultipleOf3(double v) {
    return std::fmod(v, 3) == 0;
}
double Snap3(double v) {
    return 3 * std::floor(v / 3 + 0.5);
}

TEST_F(Steering, ArrowModeOneFingerSteersWhileASecondOneBoosts) {
    Play(2);
    EXPECT_TRUE(game->boost_ii->visible);
    EXPECT_TRUE(game->flippa_ii->visible);
    EXPECT_FALSE(game->joystick_ii->visible);
    const double spawn = game->twang;

    // The arrow starts where the snake heads and follows the finger's displacement.
    const platform::Point start = At(-200, -100);
    Down(1, start.x, start.y);
    ASSERT_EQ(game->finger_count, 1);
    MyBussVelu& f = *game->fingers[0];
    EXPECT_EQ(game->cur_finger, &f);
    EXPECT_EQ(f.a, 0);
    EXPECT_NEAR(std::atan2(f.yy, f.xx), spawn, 1e-9);
    EXPECT_NEAR(std::hypot(f.xx, f.yy), game->snake->sc * game->gsc * 39, 1e-9);
    Move(1, start.x + 120, start.y + 90);
    EXPECT_DOUBLE_EQ(f.xx, f.ofx + 120);
    EXPECT_DOUBLE_EQ(f.yy, f.ofy + 90);
    EXPECT_TRUE(MultipleOf3(game->xm) && MultipleOf3(game->ym));
    EXPECT_DOUBLE_EQ(game->twang, std::atan2(game->ym, game->xm));
    const double steered = game->twang;

    // A second finger elsewhere is ignored; on the boost button it boosts.
    Down(2, At(-300, 150).x, At(-300, 150).y);
    EXPECT_EQ(game->finger_count, 1);
    const platform::Point boost = At(game->bsx + 50, game->bsy);
    Down(3, boost.x, boost.y);
    EXPECT_TRUE(game->boosting);
    EXPECT_TRUE(game->snake->accelerating);
    Move(3, boost.x - 200, boost.y - 200);
    EXPECT_DOUBLE_EQ(game->twang, steered) << "the boost finger does not steer";
    Frames(20);
    EXPECT_NEAR(game->boost_a, 0.6, 1e-12);
    EXPECT_GT(f.a, 0.5) << "a held arrow fades in";
    EXPECT_GT(game->arrow_batch->numQuads(), 0u);
    Up(3, boost.x - 200, boost.y - 200);
    EXPECT_FALSE(game->boosting);
    EXPECT_FALSE(game->snake->accelerating);
    Frames(20);
    EXPECT_DOUBLE_EQ(game->boost_a, 0.3);

    // Lifting the steering finger keeps the heading; the arrow flies off and goes.
    Up(1, start.x + 120, start.y + 90);
    EXPECT_TRUE(f.dead);
    EXPECT_DOUBLE_EQ(game->twang, steered);
    EXPECT_DOUBLE_EQ(f.avx, std::cos(steered));
    Frames(150);
    EXPECT_EQ(game->finger_count, 0);
    EXPECT_DOUBLE_EQ(game->twang, steered);
    Frames(1);
    EXPECT_EQ(game->arrow_batch->numQuads(), 0u);
}

TEST_F(Steering, JoystickModeSteersFromAnywhereRelativeToItsCentre) {
    Play(3);
    EXPECT_TRUE(game->joystick_ii->visible);
    EXPECT_TRUE(game->joystick_bg_ii->visible);
    EXPECT_FLOAT_EQ(game->joystick_ii->x, float(game->jsx));
    const platform::Point p = At(100, -120);  // far from the joystick
    Down(1, p.x, p.y);
    EXPECT_TRUE(game->control_touch_down);
    // The touch point to the nearest multiple of 3, then from the screen centre.
    EXPECT_DOUBLE_EQ(game->xm, Snap3(p.x) - game->mww2);
    EXPECT_DOUBLE_EQ(game->ym, Snap3(p.y) - game->mhh2);
    Move(1, p.x + 31, p.y);
    const double a = std::atan2(game->ym - game->jsy, game->xm - game->jsx);
    EXPECT_NEAR(game->joystick_ii->x, game->jsx + 24 * std::cos(a), 1e-3);
    EXPECT_NEAR(game->joystick_ii->y, game->jsy + 24 * std::sin(a), 1e-3);
    Frames(2);
    EXPECT_NEAR(game->snake->wang, std::fmod(a + 2 * M_PI, 2 * M_PI), 1e-9) << "the arena turns it";
    const float kx = game->joystick_ii->x;
    Up(1, p.x + 31, p.y);
    EXPECT_FALSE(game->control_touch_down);
    EXPECT_FLOAT_EQ(game->joystick_ii->x, kx) << "the knob stays displaced";
    Frames(2);
    EXPECT_NEAR(game->snake->wang, std::fmod(a + 2 * M_PI, 2 * M_PI), 1e-9);

    // The boost button works in joystick mode too.
    const platform::Point boost = At(game->bsx, game->bsy);
    Down(2, boost.x, boost.y);
    EXPECT_TRUE(game->boosting);
    Up(2, boost.x, boost.y);
    EXPECT_FALSE(game->boosting);
    // Its reach: 139 units from the centre boosts, 140 is a steering touch.
    Down(3, boost.x - 139, boost.y);
    EXPECT_TRUE(game->boosting);
    Up(3, boost.x - 139, boost.y);
    Down(4, boost.x, boost.y - 140);
    EXPECT_FALSE(game->boosting);
    EXPECT_TRUE(game->control_touch_down);
}

TEST_F(Steering, PointerModeEveryTouchTakesOverAndNothingBoosts) {
    Play(1);
    EXPECT_FALSE(game->boost_ii->visible);
    EXPECT_FALSE(game->joystick_ii->visible);
    Down(1, At(90, 0).x, At(90, 0).y);
    EXPECT_DOUBLE_EQ(game->xm, Snap3(At(90, 0).x) - game->mww2);
    const platform::Point boost = At(game->bsx, game->bsy);
    Down(2, boost.x, boost.y);  // the second touch takes over; there is no boost button
    EXPECT_FALSE(game->boosting);
    EXPECT_EQ(game->control_touch_id, 2);
    EXPECT_DOUBLE_EQ(game->xm, Snap3(boost.x) - game->mww2);
    Frames(2);
    EXPECT_NEAR(game->snake->wang, std::atan2(game->ym, game->xm), 1e-9);
    Up(2, boost.x, boost.y);
    Up(1, At(90, 0).x, At(90, 0).y);
    // Within 16 units of the centre the heading stays.
    const double wang = game->snake->wang;
    Down(3, At(9, -9).x, At(9, -9).y);
    Frames(2);
    EXPECT_DOUBLE_EQ(game->snake->wang, wang);
}

TEST_F(Steering, FlipMirrorsTheControlsAtOnceAndIsStored) {
    Play(3);
    const double bsx = game->bsx, jsx = game->jsx;
    Tap(game->mww2 + 39.0, 32);  // 39 units from the flip point
    EXPECT_TRUE(game->flipped_controls);
    EXPECT_EQ(game->LoadSharedObj("flipped_controls"), "yes");
    EXPECT_DOUBLE_EQ(game->bsx, -bsx);
    EXPECT_DOUBLE_EQ(game->jsx, -jsx);
    EXPECT_FLOAT_EQ(game->boost_ii->x, float(-bsx));
    EXPECT_FLOAT_EQ(game->joystick_bg_ii->x, float(-jsx));
    EXPECT_FALSE(game->control_touch_down) << "the flip touch does not steer";
    Tap(game->mww2 + 0.0, 32 + 40.0);  // 40 away: not the flip button
    EXPECT_TRUE(game->flipped_controls);
    Tap(game->mww2 + 0.0, 20);
    EXPECT_FALSE(game->flipped_controls);
    EXPECT_EQ(game->LoadSharedObj("flipped_controls"), "no");
}

TEST_F(Steering, WhenThePlayerDiesEveryArrowGoesFromTheNextFrameOn) {
    Play(2);
    Down(1, At(0, -100).x, At(0, -100).y);
    Frames(5);
    ASSERT_GT(game->arrow_batch->numQuads(), 0u);
    // Out of the playable disc: the next motion step kills the player.
    game->snake->xx = game->grd + game->grd98 + 10;
    Frames(1);
    ASSERT_TRUE(game->snake->dead);
    EXPECT_EQ(game->finger_count, 0);
    Frames(1);
    EXPECT_EQ(game->arrow_batch->numQuads(), 0u);
    // The menu is back for the game over; its buttons take touches again.
    EXPECT_FALSE(game->offlinebtn->disabled);
    EXPECT_FLOAT_EQ(game->logo_ii->y, -130);
}

// --- game controller and keys ------------------------------------------------------------------

class PadSteering : public Steering {
  protected:
    void Pad(platform::PadEvent::Kind kind, platform::PadButton b = platform::PadButton::A, float x = 0,
             float y = 0) {
        platform::PadEvent e;
        e.kind = kind;
        e.button = b;
        e.stickX = x;
        e.stickY = y;
        tp.stage.DispatchPad(e);
    }
    void Press(platform::PadButton b) { Pad(platform::PadEvent::Kind::ButtonDown, b); }
    void Release(platform::PadButton b) { Pad(platform::PadEvent::Kind::ButtonUp, b); }
    void Stick(float x, float y) { Pad(platform::PadEvent::Kind::Stick, platform::PadButton::A, x, y); }
};

TEST_F(PadSteering, AStartsASinglePlayerGameThenTheStickSteersAndAOrTheTriggerBoost) {
    game->control_mode = 3;
    Press(platform::PadButton::A);
    ASSERT_TRUE(game->playing) << "A on the menu is Single Player";
    EXPECT_FALSE(Buss::DummyMultiplayer);
    Release(platform::PadButton::A);
    Frames(80);
    ASSERT_FALSE(game->snake->dead);
    // The stick points the heading as the joystick does, its knob leaning the same way.
    Stick(-0.6f, 0.6f);
    Frames(40);
    EXPECT_NEAR(game->snake->wang, 0.75 * M_PI, 1e-9);
    EXPECT_NEAR(game->snake->ang, 0.75 * M_PI, 1e-9) << "reached at the snake's turn rate";
    EXPECT_NEAR(std::atan2(game->joystick_ii->y - game->jsy, game->joystick_ii->x - game->jsx), 0.75 * M_PI, 1e-5);
    // A stick at rest keeps the heading.
    Stick(0.1f, -0.1f);
    Frames(10);
    EXPECT_NEAR(game->snake->ang, 0.75 * M_PI, 1e-9);

    const struct {
        platform::PadButton button;
    } boosts[] = {{platform::PadButton::A}, {platform::PadButton::RightTrigger}};
    for (const auto& k : boosts) {
        Press(k.button);
        Frames(1);
        EXPECT_TRUE(game->boosting) << int(k.button);
        EXPECT_TRUE(game->snake->accelerating) << int(k.button);
        Release(k.button);
        Frames(2);
        EXPECT_FALSE(game->boosting) << int(k.button);
        EXPECT_FALSE(game->snake->accelerating) << int(k.button);
    }
    // Start does nothing while a game runs.
    const auto player = game->snake;
    Press(platform::PadButton::Start);
    EXPECT_EQ(game->snake, player);
}

TEST_F(PadSteering, EnterAndStartPlayOnlyFromTheMenuAtRest) {
    game->SettingsClicked();
    ASSERT_TRUE(game->settings_shown);
    tp.stage.DispatchKey(platform::KeyCode::Enter);
    Press(platform::PadButton::Start);
    EXPECT_FALSE(game->playing) << "not over the settings panel";
    game->settings_shown = false;
    game->OpenSkinChooser();
    ASSERT_TRUE(game->choosing_skin);
    tp.stage.DispatchKey(platform::KeyCode::Enter);
    EXPECT_FALSE(game->single_player) << "not from the skin chooser";
}

TEST_F(PadSteering, LeftAndRightTurnByTheFramesBudgetAndAMouseLiftDoesNotEndAKeyBoost) {
    Play(2);
    tp.stage.DispatchKey(platform::KeyCode::Space);
    Frames(1);
    ASSERT_TRUE(game->snake->accelerating);
    Down(0, 100, 100);  // the mouse steers an arrow and lifts
    Up(0, 100, 100);
    Frames(1);
    EXPECT_TRUE(game->snake->accelerating) << "the key still holds the boost";
    tp.stage.DispatchKeyUp(platform::KeyCode::Space);
    Frames(1);
    EXPECT_FALSE(game->snake->accelerating);

    const double before = game->snake->ang;
    tp.stage.DispatchKey(platform::KeyCode::D);
    tp.stage.DispatchKey(platform::KeyCode::Right);  // both right keys: one turn
    Frames(1);
    const double step = std::remainder(game->snake->ang - before, 2 * M_PI);
    const double vfr = std::clamp(kStep / 8, 1.56, 5.0) * 1.3;  // ticks of a single-player frame
    EXPECT_NEAR(step, game->mamu * vfr * game->snake->scang * game->snake->spang, 1e-5);
    EXPECT_GT(step, 0.02);
    // Left against right: no turn.
    tp.stage.DispatchKey(platform::KeyCode::Left);
    const double held = game->snake->ang;
    Frames(3);
    EXPECT_NEAR(std::remainder(game->snake->ang - held, 2 * M_PI), 0, 1e-9);
}

TEST_F(GameFixture, TouchesInTheFirstEightFramesAreIgnored) {
    Start();
    Frames(6);  // seven frames have run
    const platform::Rect r = game->restorepurchasesbtn->ii->BoundsIn(nullptr);
    const float x = float(r.x + r.width / 2), y = float(r.y + r.height / 2);
    tp.stage.DispatchTouchBegin({1, x, y});
    tp.stage.DispatchTouchEnd({1, x, y});
    EXPECT_FALSE(game->settings_shown);
    Frames(1);
    tp.stage.DispatchTouchBegin({1, x, y});
    tp.stage.DispatchTouchEnd({1, x, y});
    EXPECT_TRUE(game->settings_shown);
}

}  // namespace
