// Lifecycle of the controller: construction, the scene build when the renderer's root exists,
// pausing and resuming.
//
// Index:
//   constructor        everything that does not need the GPU, then asks for the renderer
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
// constructor

MyBussPutta::MyBussPutta(platform::Platform& platform, platform::Stage& stage, Buss* root, bool with_ads,
                         bool android_ok, bool android_tab, bool fn_version)
    : pf(platform), stg(stage) {
    // 1. Tables, clock, collections and the do-nothing hooks.
    angx.assign(65536, 0);
    angy.assign(65536, 0);
    angx4.assign(65536, 0);
    angy4.assign(65536, 0);
    ltm = pf.clock.Now();
    BuildPalette();
    ready = [] {};
    OutLink = [] {};
    platform::LoadEmbeddedFonts(pf.fontDir);

    // 2. The nickname list and the simulated leaderboard.
    BuildLeaderboardCast();

    // 3. The entry's arguments.
    MainMc = root;
    WithAds = with_ads;
    AndroidOk = android_ok;
    AndroidTab = android_tab;
    FNVersion = fn_version;
    is_ios = !AndroidOk && !AndroidTab;

    // 4. Tablets and desktops draw their bodies a little tighter.
    if (!isPhone()) bsep = 6.5;

    // 5. The settings store; a store that cannot be opened leaves sso absent.
    sso = pf.stores.Open("NoodleMarch");

    // 6.
    is_mac = stg.version.rfind("MAC", 0) == 0;

    // 7. Touch input.
    stg.touchPointMode = true;
    stg.touchBegin.Add([this](const platform::TouchEvent& e) { TouchBegin(e); });
    stg.touchMove.Add([this](const platform::TouchEvent& e) { TouchMove(e); });
    stg.touchEnd.Add([this](const platform::TouchEvent& e) { TouchEnd(e); });

    // 8.
    BuildHeadingTables();

    // 9.
    stg.noScale = true;
    stg.topLeft = true;

    // 10. The nickname input, showing the stored name or the placeholder.
    BuildNickInput();

    // 11. Colour bands of every skin number.
    BuildSkinColourBands();

    // 12. Landscape viewport, whichever way the device is held.
    screenWidth = std::max(stg.fullScreenWidth, stg.fullScreenHeight);
    screenHeight = std::min(stg.fullScreenWidth, stg.fullScreenHeight);
    viewPort = {0, 0, static_cast<double>(screenWidth), static_cast<double>(screenHeight)};

    // 13. The GPU renderer; it restores its own textures after a lost context.
    pf.renderer.handleLostContext = true;
    pf.renderer.Create([] { return std::make_unique<MyBussPuttaMc>(); }, viewPort);
    pf.renderer.antiAliasing = 16;

    // 14. Background and foreground (a desktop test run has neither), keep the screen on.
    if (!is_mac) {
        stg.activate.Add([this] { onStageActive(); });
        stg.deactivate.Add([this] { onStageDeactivate(); });
        stg.keepAwake = true;
    }
    // Whatever is still pending reaches the disk when the app ends.
    stg.exiting.Add([this] { FlushStoreNow(); });
    stg.resize.Add([this] { onStageResize(); });

    // 15. Easing weights; the growth tables are built at each game start.
    BuildEasingTables();
    fmlts.clear();
    fpsls.clear();

    // 16.
    pf.renderer.rootCreated.Add([this] { rootCreated(); });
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
// rootCreated

void MyBussPutta::rootCreated() {
    // 1. The start-up picture goes.
    ready();

    // 2. The first atlas sheet.
    AvaliableBitmap(0);

    // 3. The root, nearly opaque, and the renderer running.
    starfield = static_cast<MyBussPuttaMc*>(pf.renderer.root());
    assert(starfield && "rootCreated before the renderer has a root");
    starfield->alpha = 0.999f;
    pf.renderer.Start();

    // 4. The scene lives in design units: 480 tall.
    force_game_scale = 480.0 / stg.stageHeight;
    starfield->SetScale(static_cast<float>(1 / force_game_scale));

    // 5.
    BuildLayerTree();

    // 6. Textures from art and drawn by code (the rate prompt is asked in the middle of it).
    FindBitmaps();
    DrawTextures();

    // 7. Food images and the font, then every texture into the atlas.
    DrawFoodTextures();
    DrawGlyphs();
    BitmapsCreated();

    // 8. Steering settings and the settings panel.
    ReadSteeringSettings();
    BuildSettingsPanel();

    // 9. Images, drawing tables, HUD and control images, menus, spinner and the first-run badge.
    CreateImages();
    BuildDrawingTables();
    BuildHud();
    BuildMainMenu();
    BuildSkinChooser();
    BuildConnectionSpinner();
    BuildSettingsBadge();

    // 10. The nickname input goes on the native overlay.
    stg.overlay().AddChild(nick_holder.get());

    // 11-14. Layout, the main loop, and the layout again with the game elements.
    ReAlign();
    pf.renderer.enterFrame.Add([this] { OnUpdate(); });
    built_game = true;
    ReAlign();
}

// =============================================================================================
// activate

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
// resize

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
// isPhone

bool MyBussPutta::isPhone() const {
    const double longer = std::max(stg.fullScreenWidth, stg.fullScreenHeight);
    return longer / stg.screenDPI < 7;
}
