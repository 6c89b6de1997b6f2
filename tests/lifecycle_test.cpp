// Start-up of the entry and the controller, the device keys, pausing.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/text_input.h"

using platform::KeyCode;

// The frame event and the creation of the root are triggered separately here, which makes the
// state between them observable: the controller exists, but the start-up art must still be shown.
TEST_F(GameFixture, StartupArtStaysUntilTheSceneIsBuiltAndGoesFirst) {
    entry = std::make_unique<Buss>(tp.platform());
    EXPECT_TRUE(tp.stage.overlay().Contains(entry->Preloader));
    EXPECT_TRUE(tp.stage.overlay().Contains(entry->Text1));

    // The first frame creates the controller; the root arrives afterwards.
    tp.stage.enterFrame.Emit();
    // The rest of the test dereferences the controller, so a null pointer has to end it here.
    ASSERT_NE(entry->MainBuss, nullptr);
    EXPECT_TRUE(tp.stage.overlay().Contains(entry->Preloader)) << "still loading";
    EXPECT_FLOAT_EQ(entry->Preloader->x, 400);
    EXPECT_FLOAT_EQ(entry->Preloader->y, 240);

    // ready() runs before any texture is registered.
    size_t textures_when_ready = 999;
    // Assigning to ready replaces the start-up callback, so a copy is kept and called from the
    // wrapper; without that call the scene would not be built. The start value 999 makes the test
    // fail if the wrapper never runs.
    auto inner = entry->MainBuss->ready;
    entry->MainBuss->ready = [&, inner] {
        textures_when_ready = entry->MainBuss->textures.size();
        inner();
    };
    // The wrapper holds references to locals of this test, and the checks that follow expect it to
    // have run by the time this call returns.
    tp.CreatePendingRoot();
    EXPECT_EQ(textures_when_ready, 0u);
    EXPECT_FALSE(tp.stage.overlay().Contains(entry->Preloader));
    EXPECT_FALSE(tp.stage.overlay().Contains(entry->Text1));
    EXPECT_TRUE(entry->MainBuss->built_game);
}

TEST_F(GameFixture, SceneIsLaidOutInDesignUnits) {
    Start();
    EXPECT_DOUBLE_EQ(game->force_game_scale, 1.0);
    EXPECT_EQ(game->mww, 800);
    EXPECT_EQ(game->mhh, 480);
    EXPECT_EQ(game->mww2, 400);
    EXPECT_EQ(game->mhh2, 240);
    EXPECT_FLOAT_EQ(game->starfield->alpha, 0.999f);
    EXPECT_FLOAT_EQ(game->all_layer->x, 400);
    EXPECT_FALSE(game->skin_layer->visible);
    EXPECT_FALSE(game->settings_layer->visible);
    EXPECT_TRUE(tp.renderer.started());
}

// force_game_scale is design units per stage pixel: 1600 * 0.5 = 800 units across, and 960 * 0.5 /
// 2 = 240 for the half height. The root is scaled by the inverse, 1 / 0.5 = 2, to fill the stage
// again.
TEST(Lifecycle, TwiceTheStageHasTheSameLayoutAndHalfTheRootScale) {
    platform::TestPlatform tp(1600, 960);
    Buss entry(tp.platform());
    tp.Frame();
    MyBussPutta& game = *entry.MainBuss;
    EXPECT_DOUBLE_EQ(game.force_game_scale, 0.5);
    EXPECT_EQ(game.mww, 800);
    EXPECT_EQ(game.mhh2, 240);
    EXPECT_FLOAT_EQ(game.starfield->scaleX, 2.0f);
}

// bsep is the expected result, the other three fields are the screen as reported by the device.
struct ScreenCase {
    int width, height;
    double dpi;
    double bsep;
};

class ScreenSize : public ::testing::TestWithParam<ScreenCase> {};

// The inches in the cases are the longer side divided by the dpi: 1920 / 440 = 4.4 gives 8.5,
// while 1680 / 240 = 7 already gives 6.5, so the limit itself counts as a tablet.
TEST_P(ScreenSize, TabletsDrawTighterBodiesAndTheViewportIsLandscape) {
    const ScreenCase c = GetParam();
    // The stage is built landscape in every case, while the full-screen size keeps the order
    // given, so the upright phone checks that the controller swaps the sides itself.
    platform::TestPlatform tp(std::max(c.width, c.height), std::min(c.width, c.height));
    tp.stage.fullScreenWidth = c.width;
    tp.stage.fullScreenHeight = c.height;
    tp.stage.screenDPI = c.dpi;
    Buss entry(tp.platform());
    // Only the frame event is sent and no root is created: both values must be set that early.
    tp.stage.enterFrame.Emit();
    MyBussPutta& game = *entry.MainBuss;
    EXPECT_DOUBLE_EQ(game.bsep, c.bsep);
    EXPECT_EQ(game.viewPort.width, std::max(c.width, c.height));
    EXPECT_EQ(game.viewPort.height, std::min(c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, ScreenSize,
                         ::testing::Values(ScreenCase{1920, 1080, 440, 8.5},  // a phone: 4.4 inches
                                           ScreenCase{1080, 1920, 440, 8.5},  // held upright
                                           ScreenCase{2048, 1536, 264, 6.5},  // 7.76 inches: a tablet
                                           ScreenCase{1680, 1050, 240, 6.5},  // exactly 7 inches
                                           ScreenCase{1280, 720, 96, 6.5}),  // a desktop window
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the dpi is cast to int to keep a decimal point out.
                             const ScreenCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "at" +
                                    std::to_string(static_cast<int>(c.dpi)) + "dpi";
                         });

TEST_F(GameFixture, BackAsksBeforeQuittingAndNoLeavesEverythingAsItWas) {
    Start();
    Frames(3);
    // No frame runs between this snapshot and the comparison, so a difference can only come from
    // the key presses or the answers.
    const std::string before = game->TraceLine(0, 0, std::nullopt);

    // A prevented default keeps the platform from acting on Back itself, which leaves the decision
    // to the dialog.
    const platform::KeyEvent e = tp.stage.DispatchKey(KeyCode::Back);
    EXPECT_TRUE(e.defaultPrevented);
    ASSERT_EQ(tp.dialogs.OpenTitle(), "Exit!");
    EXPECT_EQ(tp.dialogs.open().back().message, "Are you sure you want to quit this game?");
    ASSERT_EQ(tp.dialogs.open().back().buttons.size(), 2u);
    EXPECT_EQ(tp.dialogs.open().back().buttons[0].label, "Yes");
    EXPECT_EQ(tp.dialogs.open().back().buttons[1].label, "No");

    // Every Back opens another dialog.
    tp.stage.DispatchKey(KeyCode::Back);
    EXPECT_EQ(tp.dialogs.open().size(), 2u);

    // Answers count from 1, so 2 is "No". Two dialogs are open and each needs its own answer.
    ASSERT_TRUE(tp.dialogs.Answer(2));
    ASSERT_TRUE(tp.dialogs.Answer(2));
    EXPECT_FALSE(tp.stage.exitRequested());
    EXPECT_EQ(game->TraceLine(0, 0, std::nullopt), before);

    // The earlier refusals must not block a later request: a fresh Back opens a dialog again, and
    // "Yes" requests the exit.
    tp.stage.DispatchKey(KeyCode::Back);
    ASSERT_TRUE(tp.dialogs.Answer(1));
    EXPECT_TRUE(tp.stage.exitRequested());
}

TEST_F(GameFixture, MenuAndSearchAreSwallowed) {
    Start();
    for (KeyCode k : {KeyCode::Menu, KeyCode::Search}) {
        EXPECT_TRUE(tp.stage.DispatchKey(k).defaultPrevented);
        EXPECT_FALSE(tp.dialogs.OpenTitle().has_value());
    }
    // Keys without a handler must keep their default action.
    EXPECT_FALSE(tp.stage.DispatchKey(KeyCode::Other).defaultPrevented);
}

TEST_F(GameFixture, DeactivatePausesAndActivateResumes) {
    Start();
    tp.stage.deactivate.Emit();
    EXPECT_TRUE(game->rendering_paused);
    EXPECT_FALSE(tp.renderer.started());
    tp.stage.activate.Emit();
    EXPECT_FALSE(game->rendering_paused);
    EXPECT_TRUE(tp.renderer.started());
}

// The version has to be set before the entry is built, so that start-up can see it. With is_mac
// set, deactivate must leave rendering running, unlike in the test above.
TEST(Lifecycle, ADesktopTestRunHasNoBackgroundHandling) {
    platform::TestPlatform tp;
    tp.stage.version = "MAC 32,0,0";
    Buss entry(tp.platform());
    tp.Frame();
    EXPECT_TRUE(entry.MainBuss->is_mac);
    EXPECT_FALSE(tp.stage.keepAwake);
    tp.stage.deactivate.Emit();
    EXPECT_FALSE(entry.MainBuss->rendering_paused);
}

TEST_F(GameFixture, KeepsTheDeviceAwakeAndIsIos) {
    Start();
    EXPECT_TRUE(tp.stage.keepAwake);
    EXPECT_TRUE(game->is_ios);
    EXPECT_FALSE(game->is_mac);
}
