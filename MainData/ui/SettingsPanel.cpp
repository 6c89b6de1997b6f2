// The settings panel: arrow or joystick steering.
//
// Index:
//   build              BuildSettingsPanel, BuildSettingsBadge
//   main loop          PulseSettingsBadge, FadeSettingsPanel
#include "MainData/MyBussPutta.h"

// =============================================================================================
// build

void MyBussPutta::BuildSettingsPanel() {}

void MyBussPutta::BuildSettingsBadge() {
    // The badge invites a first look at the settings; from the second start on it stays hidden.
    settings_badge_shown = LoadSharedObj("stgalertdone") != "2";
    SaveSharedObj("stgalertdone", "2");
}

// =============================================================================================
// main loop

void MyBussPutta::PulseSettingsBadge() {}

void MyBussPutta::FadeSettingsPanel() {}
