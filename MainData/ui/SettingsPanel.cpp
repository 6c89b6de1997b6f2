// The settings panel: arrow or joystick steering.
//
// Index:
//   build              BuildSettingsPanel, BuildSettingsContinue, BuildSettingsBadge
//   clicks             SettingsClicked, ChooseControlMode, SettingsContinueClicked
//   main loop          PulseSettingsBadge, FadeSettingsPanel
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

namespace {

constexpr float kChosen = 1, kNotChosen = 0.3f;  // opacity of the two mode pictures

}  // namespace

// =============================================================================================
// [SECTION] build

void MyBussPutta::BuildSettingsPanel() {
    // The backdrop, stretched over the screen by the layout.
    sbg_ii = NewImage(sbg_t->texture);
    settings_layer->AddChild(sbg_ii);

    // The two choices, bottom-centred side by side; the current mode shows fully.
    const auto choice = [this](const TextureRecord* t, float scale, double x, bool chosen) {
        MyBussButton* b = NewButton();
        platform::Image* ii = NewImage(t->texture);
        ii->pivotX = ii->texture.width / 2;
        ii->pivotY = ii->texture.height;
        ii->SetScale(scale);
        ii->x = static_cast<float>(x);
        ii->y = 50;
        ii->alpha = chosen ? kChosen : kNotChosen;
        settings_layer->AddChild(ii);
        b->ii = ii;
        b->layer = settings_layer;
        return b;
    };
    sfabtn = choice(sfa_t, 0.4f, -180, control_mode == 2);
    sfjbtn = choice(sfj_t, 0.34f, 180, control_mode == 3);
    sfabtn->clicked = [this](MyBussButton&) { ChooseControlMode(2); };
    sfjbtn->clicked = [this](MyBussButton&) { ChooseControlMode(3); };
    CreateNewBtn(*sfabtn);
    CreateNewBtn(*sfjbtn);
    sfabtn->disable();
    sfjbtn->disable();
}

void MyBussPutta::BuildSettingsContinue() {
    settingsokbtn = NewButton();
    settingsokbtn->clicked = [this](MyBussButton&) { SettingsContinueClicked(); };
    CreateTextBtn(*settingsokbtn, settings_layer, " CONTINUE ", 0x000000, 18, 0xFFFFFF, 0xFFFFFF, 50, 27, 1);
    settingsokbtn->disable();
}

void MyBussPutta::BuildSettingsBadge() {
    alert_ii = NewImage(alert_t->texture);
    alert_ii->AlignPivotCentre();
    alert_ii->SetScale(0.35f);
    login_layer->AddChild(alert_ii);

    // The badge invites a first look at the settings; from the second start on it stays hidden.
    alert_v = LoadSharedObj("stgalertdone") != "2";
    alert_ii->visible = alert_v;
    SaveSharedObj("stgalertdone", "2");
}

// =============================================================================================
// [SECTION] clicks

void MyBussPutta::SettingsClicked() {
    alert_ii->visible = false;
    alert_v = false;
    if (playing || dead_mtm != -1 || settings_shown) return;
    settings_shown = true;
    sfabtn->enable();
    sfjbtn->enable();
}

void MyBussPutta::ChooseControlMode(int mode) {
    if (!settings_shown || hiding_settings) return;
    control_mode = mode;
    static_cast<platform::Image*>(sfabtn->ii)->alpha = mode == 2 ? kChosen : kNotChosen;
    static_cast<platform::Image*>(sfjbtn->ii)->alpha = mode == 3 ? kChosen : kNotChosen;
    SaveSharedObj("control_mode", std::to_string(mode));
}

void MyBussPutta::SettingsContinueClicked() {
    if (!settings_shown || hiding_settings) return;
    hiding_settings = true;
    sfabtn->disable();
    sfjbtn->disable();
}

// =============================================================================================
// [SECTION] main loop

void MyBussPutta::PulseSettingsBadge() {
    if (!alert_v) return;
    alert_ii->alpha = static_cast<float>(0.9 + 0.1 * std::cos(fr / 66));
    alert_ii->SetScale(static_cast<float>(0.4 + 0.12 * std::cos(fr / 11)));
}

void MyBussPutta::FadeSettingsPanel() {
    if (hiding_settings) {
        // The name comes back as soon as the panel starts to go.
        if (stgsa == 1) stg.overlay().AddChild(nick_holder.get());
        if (stgsa != 0) {
            stgsa -= vfr / 20;
            if (stgsa <= 0) {
                stgsa = 0;
                hiding_settings = false;
                settings_shown = false;
                settingsokbtn->disable();
                settings_layer->visible = false;
            }
            nick_holder->alpha = static_cast<float>(1 - stgsa);
            settings_layer->alpha = static_cast<float>(stgsa);
        }
    } else if (settings_shown && stgsa != 1) {
        if (stgsa == 0) {
            settings_layer->alpha = 0;
            settings_layer->visible = true;
            settingsokbtn->enable();
        }
        stgsa += vfr / 20;
        if (stgsa >= 1) {
            stgsa = 1;
            // The native input would sit above the panel: it leaves the overlay while the panel
            // covers the menu.
            nick_holder->RemoveFromParent();
        }
        nick_holder->alpha = static_cast<float>(1 - stgsa);
        settings_layer->alpha = static_cast<float>(stgsa);
    }
}
