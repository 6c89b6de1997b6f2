// The settings panel: opening from the lower-left button, the fades, the two choices stored,
// CONTINUE, the nickname input leaving and returning, and the first-run badge.
#include <gtest/gtest.h>

#include <cmath>

#include "menu_fixture.h"

namespace {

// Drives the settings panel through taps, direct handler calls and frames, and checks what is
// shown and what is stored. A tap or handler changes the state at once, while the following frames
// move stgsa between 0 and 1; the panel's alpha follows it and the nickname input takes the
// remainder. Tests on this fixture begin with the menu ready, whereas the stored-mode cases fill
// the store before they start the game.
class Settings : public MenuFixture {
  protected:
    float Alpha(const MyBussButton* b) const { return b->ii->alpha; }
    bool NickOnOverlay() const { return tp.stage.overlay().Contains(game->nick_holder.get()); }
    void Open() {
        // A failed ASSERT in a helper only returns from the helper, so the calling test would go
        // on with the panel closed.
        Tap(Centre(game->restorepurchasesbtn));
        ASSERT_TRUE(game->settings_shown);
    }
};

TEST_F(Settings, OpensFadesInChoosesJoystickAndClosesWithContinue) {
    Open();
    EXPECT_FALSE(game->sfabtn->disabled);
    EXPECT_FALSE(game->sfjbtn->disabled);
    EXPECT_TRUE(game->settingsokbtn->disabled) << "CONTINUE comes with the first frame of the fade";
    Frames(1);
    EXPECT_TRUE(game->settings_layer->visible);
    EXPECT_FALSE(game->settingsokbtn->disabled);
    EXPECT_GT(game->stgsa, 0);
    EXPECT_FLOAT_EQ(game->settings_layer->alpha, float(game->stgsa));
    // The two alphas add up to 1: at a stgsa of 0.25 the input is still at 0.75.
    EXPECT_FLOAT_EQ(game->nick_holder->alpha, float(1 - game->stgsa));
    Frames(10);  // 20 frame units is about 160 ms
    EXPECT_EQ(game->stgsa, 1);
    EXPECT_FALSE(NickOnOverlay()) << "the native input would cover the panel";

    // While the panel is shown the play and skin buttons start nothing.
    Tap(Centre(game->skinbtn));
    EXPECT_FALSE(game->choosing_skin);

    Tap(Centre(game->sfjbtn));
    EXPECT_EQ(game->control_mode, 3);
    EXPECT_EQ(game->LoadSharedObj("control_mode"), "3");
    EXPECT_FLOAT_EQ(Alpha(game->sfjbtn), 1);
    EXPECT_FLOAT_EQ(Alpha(game->sfabtn), 0.3f);

    Tap(Centre(game->settingsokbtn));
    EXPECT_TRUE(game->hiding_settings);
    EXPECT_TRUE(game->sfabtn->disabled);
    Frames(1);
    EXPECT_TRUE(NickOnOverlay()) << "back as soon as the panel starts to go";
    EXPECT_LT(game->stgsa, 1);
    // Kept to show that a second tap neither restarts the fade nor moves it; only frames do.
    const double after_one = game->stgsa;
    Tap(Centre(game->settingsokbtn));  // a second CONTINUE starts no second fade
    EXPECT_TRUE(game->hiding_settings);
    EXPECT_EQ(game->stgsa, after_one);
    Tap(Centre(game->sfabtn));  // the arrow choice while fading out changes nothing
    EXPECT_EQ(game->control_mode, 3);
    Frames(12);
    EXPECT_FALSE(game->settings_shown);
    EXPECT_FALSE(game->hiding_settings);
    EXPECT_EQ(game->stgsa, 0);
    EXPECT_TRUE(game->settingsokbtn->disabled);
    EXPECT_FLOAT_EQ(game->nick_holder->alpha, 1);

    // Open again: the arrow choice is stored.
    Open();
    Frames(12);
    Tap(Centre(game->sfabtn));
    EXPECT_EQ(game->control_mode, 2);
    EXPECT_EQ(game->LoadSharedObj("control_mode"), "2");
}

TEST_F(Settings, ChoicesIgnoredWhileThePanelIsClosed) {
    // The handlers are called directly, past the disabled buttons, because they must refuse on
    // their own while the panel is closed.
    game->ChooseControlMode(3);
    game->SettingsContinueClicked();
    EXPECT_EQ(game->control_mode, 2);
    EXPECT_FALSE(game->hiding_settings);
    EXPECT_EQ(game->LoadSharedObj("control_mode"), "");
}

TEST_F(Settings, BadgePulsesOnTheFirstStartUntilEitherSettingsButtonIsUsed) {
    ASSERT_TRUE(game->alert_v);
    EXPECT_TRUE(game->alert_ii->visible);
    Frames(1);
    // The alpha swings between 0.8 and 1 and the scale between 0.28 and 0.52, the scale six times
    // as fast since fr is divided by 11 instead of 66.
    EXPECT_FLOAT_EQ(game->alert_ii->alpha, float(0.9 + 0.1 * std::cos(game->fr / 66)));
    EXPECT_FLOAT_EQ(game->alert_ii->scaleX, float(0.4 + 0.12 * std::cos(game->fr / 11)));
    // This button lies off screen where no tap can reach it, so its callback is run by hand.
    game->settingsbtn->clicked(*game->settingsbtn);  // the off-screen one does the same
    EXPECT_FALSE(game->alert_v);
    EXPECT_FALSE(game->alert_ii->visible);
    EXPECT_TRUE(game->settings_shown);
}

struct StoredModeCase {
    const char* stored;
    int mode;
    float arrow_alpha, joystick_alpha;
};

class StoredMode : public GameFixture, public ::testing::WithParamInterface<StoredModeCase> {};

TEST_P(StoredMode, ThePanelShowsTheStoredChoice) {
    const StoredModeCase c = GetParam();
    // Must come before Start, which reads the stored mode and sets the two button alphas.
    tp.stores.files["NoodleMarch"] = std::string(R"({"control_mode":")") + c.stored + "\"}";
    Start();
    EXPECT_EQ(game->control_mode, c.mode);
    EXPECT_FLOAT_EQ(game->sfabtn->ii->alpha, c.arrow_alpha);
    EXPECT_FLOAT_EQ(game->sfjbtn->ii->alpha, c.joystick_alpha);
}

// The stored text has to match exactly: "03" ends up as mode 2, not 3. Mode 1 belongs to neither
// button, so both stay dim.
INSTANTIATE_TEST_SUITE_P(Modes, StoredMode,
                         ::testing::Values(StoredModeCase{"3", 3, 0.3f, 1}, StoredModeCase{"2", 2, 1, 0.3f},
                                           StoredModeCase{"03", 2, 1, 0.3f},
                                           StoredModeCase{"2.0", 2, 1, 0.3f},
                                           StoredModeCase{"1", 1, 0.3f, 0.3f}),
                         [](const auto& info) { return "Stored" + std::to_string(info.index); });

}  // namespace
