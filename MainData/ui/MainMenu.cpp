// The main menu and the layout of every screen.
//
// Index:
//   nickname input     BuildNickInput, NameFocus, NameNoFocus, CutNickname
//   menu               BuildMainMenu, BuildConnectionSpinner
//   game over          PlaceLogoAfterGameOver, ShowMenuAfterGameOver
//   game start         DisableMenuButtons, PlayButtonDisabled, OfflineButtonDisabled,
//                      HideConnectionSpinner
//   privacy link       OpenPrivacyPolicy
//   layout             ReAlign
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "MainData/MyBussPutta.h"
#include "platform/bitmap.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace {

// The page's address is a build setting; its path is fixed.
constexpr std::string_view kPrivacyUrl = NOODLE_PRIVACY_URL;
static_assert(kPrivacyUrl.ends_with("/privacy-policy"), "NOODLE_PRIVACY_URL must end with /privacy-policy");

// The nickname bar: 200 x 50 with half circles of radius 25 at both ends, centred on its origin.
constexpr double kNickW = 200, kNickH = 50;
constexpr int kNickChars = 24;  // the longest name the menu keeps

}  // namespace

// =============================================================================================
// [SECTION] nickname input

void MyBussPutta::BuildNickInput() {
    nick_holder = std::make_unique<platform::Layer>();

    // The white bar with a soft shadow under it, drawn at the stage's pixel density so it stays
    // crisp on large screens; the holder is in design units.
    const double k = std::max(1.0, stg.stageHeight / 480.0);
    constexpr double kMargin = 24;  // room for the shadow's offset and blur
    const int bw = static_cast<int>(std::ceil((kNickW + kNickH + 2 * kMargin) * k));
    const int bh = static_cast<int>(std::ceil((kNickH + 2 * kMargin) * k));
    platform::Bitmap bm(bw, bh);
    platform::Shape bar;
    bar.BeginFill(0xFFFFFF);
    const double r = kNickH / 2, hw = kNickW / 2;
    constexpr int kHalfCirclePoints = 101;
    bar.MoveTo(-hw, -r);
    for (int i = 0; i < kHalfCirclePoints; ++i) {  // the right end, top to bottom
        const double a = -std::numbers::pi / 2 + std::numbers::pi * i / (kHalfCirclePoints - 1);
        bar.LineTo(hw + r * std::cos(a), r * std::sin(a));
    }
    for (int i = 0; i < kHalfCirclePoints; ++i) {  // the left end, bottom to top
        const double a = std::numbers::pi / 2 + std::numbers::pi * i / (kHalfCirclePoints - 1);
        bar.LineTo(-hw + r * std::cos(a), r * std::sin(a));
    }
    bar.EndFill();
    platform::Matrix2D m = platform::Matrix2D::Scaling(k, k);
    m.Translate(bw / 2.0, bh / 2.0);
    bm.DrawShape(bar, m);
    bm.ApplyDropShadow(4 * k, std::numbers::pi / 2, 0x000000, 0.5, 12 * k, 12 * k, 1, 3);
    nick_bar_src = std::make_unique<platform::TextureSource>(bm, false);
    nick_bar_ii = std::make_unique<platform::Image>(
        platform::Texture{nick_bar_src.get(), 0, 0, static_cast<float>(bw), static_cast<float>(bh)});
    nick_bar_ii->AlignPivotCentre();
    nick_bar_ii->SetScale(static_cast<float>(1 / k));
    nick_holder->AddChild(nick_bar_ii.get());

    // The input over it: one line of 16 px black text, vertically centred on the bar.
    nick_tf = std::make_unique<platform::TextInput>();
    nick_tf->format.font = "Arial";
    nick_tf->format.size = 16;
    nick_tf->format.color = 0x000000;
    nick_tf->format.bold = false;
    nick_tf->SetRestrict(" -~");
    nick_tf->alpha = 0.5f;
    platform::TextField line;
    line.format = nick_tf->format;
    const double lh = line.lineHeight();
    nick_tf->fieldWidth = kNickW + 12;
    nick_tf->fieldHeight = lh + 10;
    nick_tf->x = static_cast<float>(-(kNickW + 12) / 2);
    nick_tf->y = static_cast<float>(-lh / 2 - 2);
    const std::string stored = LoadSharedObj("Name");
    nick_tf->SetText(stored.empty() || stored == kNamePlaceholder ? kNamePlaceholder : stored);
    nick_tf->focusIn.Add([this] { NameFocus(); });
    nick_tf->focusOut.Add([this] { NameNoFocus(); });
    nick_holder->AddChild(nick_tf.get());
}

void MyBussPutta::NameFocus() {
    // Only the placeholder makes way; a stored name keeps its soft look while it is edited.
    if (nick_tf->text() == kNamePlaceholder) {
        nick_tf->SetText("");
        nick_tf->alpha = 1;
    }
}

void MyBussPutta::NameNoFocus() {
    if (nick_tf->text().empty()) {
        nick_tf->SetText(kNamePlaceholder);
        nick_tf->alpha = 0.5f;
    }
}

void MyBussPutta::CutNickname() {
    // Counted in characters: a stored name may hold letters of several bytes, and a cut must
    // never split one.
    if (!nick_tf) return;
    const std::string& text = nick_tf->text();
    size_t end = 0;
    for (int n = 0; n < kNickChars && end < text.size(); ++n) platform::utf8::Next(text, end);
    if (end < text.size()) nick_tf->SetText(text.substr(0, end));
}

// =============================================================================================
// [SECTION] menu

void MyBussPutta::BuildMainMenu() {
    // The settings panel's CONTINUE is a text button, which needs the glyph images made just
    // before the menus; it is still the panel's third button.
    BuildSettingsContinue();

    // In drawing order inside the menu layer. The layout places what depends on the screen size.
    login_layer->AddChild(lbg_ii);

    logo_ii = NewImage(logo_t->texture);
    logo_ii->pivotX = logo_ii->texture.width / 2;  // bottom centre
    logo_ii->pivotY = logo_ii->texture.height;
    logo_ii->x = 0;
    logo_ii->y = -110;
    login_layer->AddChild(logo_ii);

    final_text_batch = NewQuadBatch();
    login_layer->AddChild(final_text_batch);

    // A menu button: one image, top-left pivot, in the menu layer.
    const auto button = [this](const TextureRecord* t, float scale, double padding) {
        MyBussButton* b = NewButton();
        platform::Image* ii = NewImage(t->texture);
        ii->SetScale(scale);
        login_layer->AddChild(ii);
        b->ii = ii;
        b->layer = login_layer;
        b->touch_padding = padding;
        return b;
    };
    playbtn = button(playonline_t, 1, 0);
    offlinebtn = button(playoffline_t, 1, 0);
    privacybtn = button(privacy_t, 0.55f, 0);
    skinbtn = button(changeskin_t, 1, 0);
    restorepurchasesbtn = button(restorepurchases_t, 1, 8);
    settingsbtn = button(settings_t, 1, 16);

    playbtn->clicked = [this](MyBussButton&) { PlayButtonClicked(); };
    offlinebtn->clicked = [this](MyBussButton&) { OfflineButtonClicked(); };
    privacybtn->clicked = [this](MyBussButton&) { OpenPrivacyPolicy(); };
    skinbtn->clicked = [this](MyBussButton&) { OpenSkinChooser(); };
    restorepurchasesbtn->clicked = [this](MyBussButton&) { SettingsClicked(); };
    settingsbtn->clicked = [this](MyBussButton&) { SettingsClicked(); };
    for (MyBussButton* b : {playbtn, offlinebtn, privacybtn, skinbtn, restorepurchasesbtn, settingsbtn})
        CreateNewBtn(*b);

    // The lower-left settings button is the one players see; without it the menu has no way to
    // the settings panel.
    if (!is_ios) {
        restorepurchasesbtn->ii->visible = false;
        restorepurchasesbtn->disable();
    }
}

void MyBussPutta::BuildConnectionSpinner() {
    connect_spinner_ii = NewImage(connect_spinner_t->texture);
    connect_spinner_ii->AlignPivotCentre();
    connect_spinner_ii->SetScale(0.6f);
    connect_spinner_ii->visible = false;
    login_layer->AddChild(connect_spinner_ii);
}

// =============================================================================================
// [SECTION] game over

// The calls below come from the world and the game start; they find no menu in a controller
// whose scene was never built (the world's own tests) and then do nothing.

void MyBussPutta::PlaceLogoAfterGameOver() {
    if (!logo_ii) return;
    logo_moved = true;
    logo_ii->SetScale(static_cast<float>(0.8 * title_fit));
    logo_ii->y = -130;
}

void MyBussPutta::ShowMenuAfterGameOver() {
    if (!playbtn) return;
    for (MyBussButton* b : {playbtn, offlinebtn, skinbtn, privacybtn, settingsbtn}) {
        b->ii->visible = true;
        b->enable();
    }
    if (is_ios) {
        restorepurchasesbtn->ii->visible = true;
        restorepurchasesbtn->enable();
    }
}

// =============================================================================================
// [SECTION] game start

void MyBussPutta::DisableMenuButtons() {
    if (!playbtn) return;
    for (MyBussButton* b : {playbtn, offlinebtn, skinbtn, privacybtn, settingsbtn}) b->disable();
    if (is_ios) restorepurchasesbtn->disable();
}

bool MyBussPutta::PlayButtonDisabled() const {
    return playbtn && playbtn->disabled;
}

bool MyBussPutta::OfflineButtonDisabled() const {
    return offlinebtn && offlinebtn->disabled;
}

void MyBussPutta::HideConnectionSpinner() {
    if (!connect_spinner_ii) return;
    connect_spinner_ii->SetScale(0.6f);
    connect_spinner_ii->visible = false;
}

// =============================================================================================
// [SECTION] privacy link

void MyBussPutta::OpenPrivacyPolicy() {
    pf.urls.Open(std::string(kPrivacyUrl));
}

// =============================================================================================
// [SECTION] layout

void MyBussPutta::ReAlign() {
    // The screen in design units.
    ww = stg.stageWidth * force_game_scale;
    hh = stg.stageHeight * force_game_scale;
    mww = static_cast<int>(std::ceil(ww));
    mhh = static_cast<int>(std::ceil(hh));
    mww2 = static_cast<int>(std::ceil(mww / 2.0));
    mhh2 = static_cast<int>(std::ceil(mhh / 2.0));

    // The nickname input lives on the overlay in stage pixels, at design position (0, -25).
    nick_holder->SetScale(static_cast<float>(1 / force_game_scale));
    nick_holder->x = static_cast<float>(ww / 2 / force_game_scale);
    nick_holder->y = static_cast<float>((hh / 2 - 25) / force_game_scale);

    const auto place = [](MyBussButton* b, double x, double y) {
        b->ii->x = static_cast<float>(x);
        b->ii->y = static_cast<float>(y);
    };
    const auto width = [](const MyBussButton* b) {
        return static_cast<const platform::Image*>(b->ii)->width();
    };
    const auto height = [](const MyBussButton* b) {
        return static_cast<const platform::Image*>(b->ii)->height();
    };

    // Skin button in the bottom-right corner, privacy link top right, settings bottom left.
    place(skinbtn, mww / 2.0 - 120, mhh / 2.0 - 100);
    place(privacybtn, mww / 2.0 - 100, -mhh / 2.0 + 12);
    if (is_ios) place(restorepurchasesbtn, 20 - mww / 2.0, mhh / 2.0 - 103);

    // On a narrow screen (4:3, 16:10) the title would reach under the privacy link: it shrinks
    // until it ends a little left of the link. On wider screens it keeps its size.
    constexpr double kTitleGap = 8;
    const double room = mww / 2.0 - 100 - kTitleGap;
    title_fit = std::min(1.0, room / (logo_ii->texture.width / 2));
    logo_ii->SetScale(static_cast<float>((logo_moved ? 0.8 : 1) * title_fit));

    // The play buttons, centred under the name.
    place(playbtn, -width(playbtn) / 2, 15);
    place(offlinebtn, -width(offlinebtn) / 2, 126);

    // Above the top edge: neither seen nor touchable.
    place(settingsbtn, -500, -500);
    alert_ii->x = static_cast<float>(mww / 2.0 - 27);
    alert_ii->y = -500;

    // The panel backdrop reaches well past every edge.
    sbg_ii->x = static_cast<float>(-mww / 2.0 - 320);
    sbg_ii->y = static_cast<float>(-mhh / 2.0 - 320);
    sbg_ii->SetWidth(static_cast<float>(mww + 640));
    sbg_ii->SetHeight(static_cast<float>(mhh + 640));

    // Skin chooser. The arrows stand 250 in from the edges, but never closer to the centre
    // than on a 5:3 screen: on narrower ones they would cover the preview's head and tail.
    constexpr double kArrowsApart = 150;
    const double arrow_x = std::max(mww / 2.0 - 250, kArrowsApart);
    place(prevskinbtn, -arrow_x, -height(prevskinbtn) / 2);
    place(nextskinbtn, arrow_x, -height(nextskinbtn) / 2);
    skinokbtn->holder->x = 0;
    skinokbtn->holder->y = 150;

    // Settings panel.
    settingsokbtn->holder->x = 0;
    settingsokbtn->holder->y = 150;

    // The game scene, once it exists.
    if (built_game) {
        LayOutBackgroundTiles();
        GameScaling();
        all_layer->x = static_cast<float>(mww2);
        all_layer->y = static_cast<float>(mhh2);
        AlignHud();  // text batches and the flip button
        SetControls();
        lbg_ii->x = static_cast<float>(-mww2 - 10);
        lbg_ii->y = static_cast<float>(-mhh2 - 10);
        lbg_ii->SetWidth(static_cast<float>(mww + 20));
        lbg_ii->SetHeight(static_cast<float>(mhh + 20));
    }
}
