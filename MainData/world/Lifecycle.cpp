// Lifecycle of the controller: construction, the scene build when the renderer's root exists,
// pausing and resuming.
//
// Index:
//   constructor        everything that does not need the GPU, then asks for the renderer;
//                      ListenToInput, CreateRenderer, ListenToTheApp
//   rootCreated        layers, textures, menus, layout, main loop
//   activate           onStageActive / onStageDeactivate
//   resize             onStageResize
//   isPhone
#include <algorithm>
#include <cassert>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "MobileData/RateGame.h"
#include "platform/bitmap.h"
#include "platform/text.h"

// =============================================================================================
// [SECTION] constructor

MyBussPutta::MyBussPutta(platform::Platform& platform, platform::Stage& stage, Buss* root, bool with_ads,
                         bool android_ok, bool android_tab, bool fn_version)
    : pf(platform), stg(stage) {
    // Tables, clock, collections and the do-nothing hooks.
    angx.assign(65536, 0);
    angy.assign(65536, 0);
    angx4.assign(65536, 0);
    angy4.assign(65536, 0);
    ltm = pf.clock.Now();
    BuildPalette();
    ready = [] {};
    OutLink = [] {};
    platform::LoadEmbeddedFonts(pf.fontDir);

    // The nickname list and the simulated leaderboard.
    BuildLeaderboardCast();

    // The entry's arguments.
    MainMc = root;
    WithAds = with_ads;
    AndroidOk = android_ok;
    AndroidTab = android_tab;
    FNVersion = fn_version;
    is_ios = !AndroidOk && !AndroidTab;

    // Tablets and desktops draw their bodies a little tighter.
    if (!isPhone()) bsep = 6.5;

    // The settings store; a store that cannot be opened leaves sso absent.
    sso = pf.stores.Open("NoodleMarch");

    // A stage version beginning with "MAC" is the desktop build.
    is_mac = stg.version.rfind("MAC", 0) == 0;

    ListenToInput();

    BuildHeadingTables();

    // The stage keeps its pixel size and the top-left origin; the layout does the scaling.
    stg.noScale = true;
    stg.topLeft = true;

    // The nickname input, showing the stored name or the placeholder.
    BuildNickInput();

    // Colour bands of every skin number.
    BuildSkinColourBands();

    CreateRenderer();
    ListenToTheApp();

    // Easing weights; the growth tables are built at each game start.
    BuildEasingTables();
    fmlts.clear();
    fpsls.clear();

    // The rest of start-up waits for the renderer's root.
    pf.renderer.rootCreated.Add([this] { rootCreated(); });
}

// Touches; desktop keys and a game controller.
void MyBussPutta::ListenToInput() {
    stg.touchPointMode = true;
    stg.touchBegin.Add([this](const platform::TouchEvent& e) { TouchBegin(e); });
    stg.touchMove.Add([this](const platform::TouchEvent& e) { TouchMove(e); });
    stg.touchEnd.Add([this](const platform::TouchEvent& e) { TouchEnd(e); });
    stg.keyDown.Add([this](platform::KeyEvent& e) { KeyDown(e); });
    stg.keyUp.Add([this](const platform::KeyEvent& e) { KeyUp(e); });
    stg.pad.Add([this](const platform::PadEvent& e) { PadInput(e); });
}

// The GPU renderer on a landscape viewport, whichever way the device is held; it restores its own
// textures after a lost context.
void MyBussPutta::CreateRenderer() {
    screenWidth = std::max(stg.fullScreenWidth, stg.fullScreenHeight);
    screenHeight = std::min(stg.fullScreenWidth, stg.fullScreenHeight);
    viewPort = {0, 0, static_cast<double>(screenWidth), static_cast<double>(screenHeight)};
    pf.renderer.handleLostContext = true;
    pf.renderer.Create([] { return std::make_unique<MyBussPuttaMc>(); }, viewPort);
    pf.renderer.antiAliasing = 16;
}

// Background and foreground (a desktop test run has neither) and keeping the screen on; the end
// of the app, when whatever is still pending reaches the disk; a resized window.
void MyBussPutta::ListenToTheApp() {
    if (!is_mac) {
        stg.activate.Add([this] { onStageActive(); });
        stg.deactivate.Add([this] { onStageDeactivate(); });
        stg.keepAwake = true;
    }
    stg.exiting.Add([this] { FlushStoreNow(); });
    stg.resize.Add([this] { onStageResize(); });
}

MyBussPutta::~MyBussPutta() {
    pf.renderer.ForgetPreloads();  // the sheets waiting for the GPU go with the controller
    // Break the references between pellets and snakes so both can be freed.
    for (auto& s : snakes) s->target_food.reset();
    for (auto& f : foods)
        if (f) f->eaten_by.reset();
    if (snake) snake->target_food.reset();
}

// =============================================================================================
// [SECTION] rootCreated

void MyBussPutta::rootCreated() {
    // The start-up picture goes.
    ready();

    // The first atlas sheet.
    AvaliableBitmap(0);

    // The root, nearly opaque, and the renderer running.
    starfield = static_cast<MyBussPuttaMc*>(pf.renderer.root());
    assert(starfield && "rootCreated before the renderer has a root");
    starfield->alpha = 0.999f;
    pf.renderer.Start();

    // The scene lives in design units: 480 tall.
    force_game_scale = 480.0 / stg.stageHeight;
    starfield->SetScale(static_cast<float>(1 / force_game_scale));

    BuildLayerTree();

    // Textures from art and drawn by code (the rate prompt is asked in the middle of it).
    FindBitmaps();
    DrawTextures();

    // Food images and the font, then every texture into the atlas.
    DrawFoodTextures();
    DrawGlyphs();
    BitmapsCreated();

    // Steering settings and the settings panel.
    ReadSteeringSettings();
    BuildSettingsPanel();

    // Images, drawing tables, HUD and control images, menus, spinner and the first-run badge.
    CreateImages();
    BuildDrawingTables();
    BuildHud();
    BuildMainMenu();
    BuildSkinChooser();
    BuildConnectionSpinner();
    BuildSettingsBadge();

    // The nickname input goes on the native overlay.
    stg.overlay().AddChild(nick_holder.get());

    // Layout, the main loop, and the layout again with the game elements.
    ReAlign();
    pf.renderer.enterFrame.Add([this] { OnUpdate(); });
    built_game = true;
    ReAlign();
}

// =============================================================================================
// [SECTION] activate

void MyBussPutta::onStageActive() {
    rendering_paused = false;
    pf.renderer.Start();
}

void MyBussPutta::onStageDeactivate() {
    rendering_paused = true;
    pf.renderer.Stop(true);
    // An app in the background may be ended without notice: write what is pending now.
    FlushStoreNow();
}

// =============================================================================================
// [SECTION] resize

void MyBussPutta::onStageResize() {
    screenWidth = std::max(stg.fullScreenWidth, stg.fullScreenHeight);
    screenHeight = std::min(stg.fullScreenWidth, stg.fullScreenHeight);
    viewPort = {0, 0, static_cast<double>(screenWidth), static_cast<double>(screenHeight)};
    if (!starfield) return;  // the root lays itself out when it comes
    // The scene stays 480 design units tall; the pictures keep the resolution they were drawn at.
    force_game_scale = 480.0 / stg.stageHeight;
    starfield->SetScale(static_cast<float>(1 / force_game_scale));
    ReAlign();
}

// =============================================================================================
// [SECTION] isPhone

bool MyBussPutta::isPhone() const {
    const double longer = std::max(stg.fullScreenWidth, stg.fullScreenHeight);
    return longer / stg.screenDPI < 7;
}
