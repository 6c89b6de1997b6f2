// The SDL host in process, headless: SDL's input events as the stage hears them (mouse as touch
// 0, fingers with small stable ids, Escape as Back, typed text), activation, keep-awake, the
// virtual clock, when the renderer's root is made, and the end of a run.
#include "temp_dir.h"
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/sdl_app.h"
#include "platform/text.h"
#include "platform/text_input.h"
#include "tests/support/headless.h"

using platform::KeyCode;

namespace {

// Builds a headless host for each test and keeps a written record of what its stage reports. The
// helpers put hand-made SDL events in SDL's own queue, a test then calls RunFrame to have the host
// handle them, and the listeners added in SetUp append one string per touch or activation change
// to events_. Because these kinds share one list, a test checks their order as well as their
// content. Tests that need keys, the pad or text add listeners of their own before they push
// anything.
class SdlHostTest : public testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<platform::SdlHost>(test_support::HeadlessOptions(TestTempPath("sdl_host_store")));
        platform::Stage& s = host_->stage();
        s.touchBegin.Add([this](const platform::TouchEvent& e) { Log("begin", e); });
        s.touchMove.Add([this](const platform::TouchEvent& e) { Log("move", e); });
        s.touchEnd.Add([this](const platform::TouchEvent& e) { Log("end", e); });
        s.activate.Add([this] { events_.push_back("activate"); });
        s.deactivate.Add([this] { events_.push_back("deactivate"); });
        s.exiting.Add([this] { events_.push_back("exiting"); });
    }

    // Coordinates are cut to whole numbers, not rounded, so a touch at 399.9 would read as 399.
    // The expected strings have the form "begin 0 10,20": what, id, then x,y.
    void Log(const char* what, const platform::TouchEvent& e) {
        events_.push_back(std::string(what) + " " + std::to_string(e.id) + " " +
                          std::to_string(static_cast<int>(e.stageX)) + "," + std::to_string(static_cast<int>(e.stageY)));
    }

    // SDL_PushEvent copies the event and returns 1 when it is queued, 0 when a filter dropped it
    // and a negative number on an error. A failed ASSERT leaves only this helper; the test itself
    // runs on, marked as failed.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The last argument is the device the event claims to come from: 0 stands for an ordinary
    // mouse, SDL_TOUCH_MOUSEID for a mouse event SDL derived from a finger.
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which, e.motion.x = x, e.motion.y = y;
            // The mask says "left button held" for every motion, hovering included. So the hover
            // in the mouse test has to be ignored because no press came before it, not because of
            // this field.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which, e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, and the id
    // is whatever number the device chose.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        Push(e);
    }
    // SDL marks the key-down events a held key keeps producing as repeats. Only the key symbol and
    // that mark are filled in, so scancode and modifiers stay zero.
    static void KeyDown(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        Push(e);
    }
    // Window changes share a single SDL event type and differ in this second code, while the app
    // lifecycle events sent by App are types of their own.
    static void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
    }
    static void App(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        Push(e);
    }

    std::unique_ptr<platform::SdlHost> host_;
    std::vector<std::string> events_;
};

}  // namespace

TEST_F(SdlHostTest, TheMouseIsTouchZeroWhileItsButtonIsHeld) {
    Mouse(SDL_MOUSEMOTION, 5, 5);  // hovering is not touching
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    // The release carries its own position, so the end must read 35,45 and not the 30,40 of the
    // last move.
    Mouse(SDL_MOUSEBUTTONUP, 35, 45);
    // What SDL makes up from a finger must not arrive twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 60, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEBUTTONUP, 50, 60, SDL_TOUCH_MOUSEID);
    // One frame handles the whole queue in order. Of the six events, the hover and the finger-made
    // pair must leave no entry.
    host_->RunFrame();
    EXPECT_EQ(events_, (std::vector<std::string>{"begin 0 10,20", "move 0 30,40", "end 0 35,45"}));
}

// Id 0 belongs to the mouse, so fingers count from 1. Fractions are scaled by the 800x480 stage:
// 0.25, 0.75 becomes 200,360.
TEST_F(SdlHostTest, FingersGetSmallStableIdsInStagePixels) {
    Finger(SDL_FINGERDOWN, 123456, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 987, 0.25f, 0.75f);
    Finger(SDL_FINGERMOTION, 987, 0.5f, 0.25f);
    // Frees id 1 while finger 987 still holds id 2, so the next finger down must get 1 and not 3.
    Finger(SDL_FINGERUP, 123456, 0.5f, 0.5f);
    // A fraction of 1.0 gives 800,480, the far edge itself; the position is not pulled back to the
    // last pixel.
    Finger(SDL_FINGERDOWN, 555, 1.0f, 1.0f);  // takes the freed id
    Finger(SDL_FINGERMOTION, 42, 0.1f, 0.1f);  // never went down: ignored
    host_->RunFrame();
    EXPECT_EQ(events_, (std::vector<std::string>{"begin 1 400,240", "begin 2 200,360", "move 2 400,120",
                                                 "end 1 400,240", "begin 1 800,480"}));
}

TEST_F(SdlHostTest, EscapeIsBackAndQuitsUnlessAHandlerPreventsIt) {
    int backs = 0;
    bool prevent = true;
    host_->stage().keyDown.Add([&](platform::KeyEvent& e) {
        // The listener hears other keys too; only Back is counted and, while the flag is set,
        // prevented.
        if (e.code != KeyCode::Back) return;
        ++backs;
        if (prevent) e.PreventDefault();
    });
    KeyDown(SDLK_ESCAPE);
    KeyDown(SDLK_ESCAPE, /*repeat=*/true);  // a held key asks once
    EXPECT_TRUE(host_->RunFrame());
    EXPECT_EQ(backs, 1);
    // The handler stays in place and still counts the next Back, but no longer prevents it, which
    // leaves the decision to the host.
    prevent = false;
    KeyDown(SDLK_AC_BACK);
    // The return value of RunFrame tells the caller whether to go on. A false one means this frame
    // was the last and Finish should follow.
    EXPECT_FALSE(host_->RunFrame()) << "an unhandled Back leaves the app";
    EXPECT_EQ(backs, 2);
    host_->Finish();
    // Leaving through Back reports exiting once, with no deactivate before it.
    EXPECT_EQ(events_, std::vector<std::string>{"exiting"});
}

TEST_F(SdlHostTest, DeviceAndEditingKeysReachTheStage) {
    std::vector<KeyCode> keys;
    host_->stage().keyDown.Add([&](platform::KeyEvent& e) { keys.push_back(e.code); });
    // SDLK_MENU and SDLK_APPLICATION both arrive as Menu, and F1 has no code on the stage, so
    // these eleven presses give ten entries. The repeated Left below adds the eleventh.
    for (SDL_Keycode k : {SDLK_MENU, SDLK_APPLICATION, SDLK_AC_SEARCH, SDLK_BACKSPACE, SDLK_DELETE, SDLK_LEFT,
                          SDLK_RIGHT, SDLK_HOME, SDLK_END, SDLK_RETURN, SDLK_F1})
        KeyDown(k);
    KeyDown(SDLK_LEFT, /*repeat=*/true);  // editing keys repeat
    host_->RunFrame();
    EXPECT_EQ(keys, (std::vector<KeyCode>{KeyCode::Menu, KeyCode::Menu, KeyCode::Search, KeyCode::Backspace,
                                          KeyCode::Delete, KeyCode::Left, KeyCode::Right, KeyCode::Home, KeyCode::End,
                                          KeyCode::Enter, KeyCode::Left}));
}

TEST_F(SdlHostTest, PlayingKeysGoDownOnceAndComeUpAlsoWhenTheWindowLosesTheKeyboard) {
    std::vector<std::string> keys;
    // Codes are written as their numbers, since the expected text is built the same way by the
    // code lambda below.
    host_->stage().keyDown.Add([&](platform::KeyEvent& e) { keys.push_back("down " + std::to_string(int(e.code))); });
    host_->stage().keyUp.Add([&](const platform::KeyEvent& e) { keys.push_back("up " + std::to_string(int(e.code))); });
    const auto code = [](KeyCode k) { return std::to_string(int(k)); };
    // Six playing keys go down and only Space comes up again, so five are still held when the
    // focus is lost further on.
    for (SDL_Keycode k : {SDLK_UP, SDLK_DOWN, SDLK_SPACE, SDLK_a, SDLK_d, SDLK_w}) KeyDown(k);
    KeyDown(SDLK_SPACE, /*repeat=*/true);  // a held playing key is one press
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_SPACE;
    Push(up);
    Push(up);  // one release per press
    // F2 has no code on the stage, so its release must pass without an entry.
    up.key.keysym.sym = SDLK_F2;
    Push(up);
    host_->RunFrame();
    EXPECT_EQ(keys, (std::vector<std::string>{"down " + code(KeyCode::Up), "down " + code(KeyCode::Down),
                                              "down " + code(KeyCode::Space), "down " + code(KeyCode::A),
                                              "down " + code(KeyCode::D), "down " + code(KeyCode::W),
                                              "up " + code(KeyCode::Space)}));
    // Drops the presses already checked, so that what follows comes from the focus loss alone.
    keys.clear();
    // No SDL_KEYUP is pushed here. The releases can only come from the host's own record of held
    // keys, and Space must be missing because it was already let go.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    host_->RunFrame();
    EXPECT_EQ(keys, (std::vector<std::string>{"up " + code(KeyCode::Up), "up " + code(KeyCode::Down),
                                              "up " + code(KeyCode::A), "up " + code(KeyCode::D),
                                              "up " + code(KeyCode::W)}))
        << "every key still held comes up, in key order";
}

// A game controller made by SDL's virtual joystick: its buttons, the right trigger past half way
// and the left stick reach the stage; unplugged, it leaves nothing held.
TEST_F(SdlHostTest, AGameControllersButtonsTriggerAndStickReachTheStage) {
    std::vector<std::string> pad;
    host_->stage().pad.Add([&](const platform::PadEvent& e) {
        using K = platform::PadEvent::Kind;
        if (e.kind == K::Stick) {
            // Stick positions are compared as rounded hundredths, which hides the uneven axis
            // range: -16384 of 32767 is about -0.50002 and reads as -50.
            pad.push_back("stick " + std::to_string(int(std::lround(e.stickX * 100))) + "," +
                          std::to_string(int(std::lround(e.stickY * 100))));
        } else {
            pad.push_back(std::string(e.kind == K::ButtonDown ? "down " : "up ") + std::to_string(int(e.button)));
        }
    });
    // The zeroed description leaves out the optional callbacks. Axis and button counts are SDL's
    // own maxima, so the controller constants can serve directly as indexes further down.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // Returns the device index, or a negative number on failure. The index is needed again to open
    // and to detach the device.
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    host_->RunFrame();  // the host opens it
    // The test opens the device for itself, because the virtual setters need a joystick handle.
    // SDL counts the openings, so closing this one later does not close the host's.
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // Drops whatever opening the controller may have reported, so the list starts with the test's
    // own presses.
    pad.clear();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    host_->RunFrame();
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    // Both changes fall into one frame, yet each gives its own entry, the release of A before the
    // press of Start.
    host_->RunFrame();
    // 8000 of 32767 is about 0.24, below the half-way mark; the 30000 set next is about 0.92 and
    // counts as a press.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8000);  // a touch: nothing
    host_->RunFrame();
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    host_->RunFrame();
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    host_->RunFrame();
    // Only the vertical axis moves, but a stick event carries both, so the entry repeats the 100
    // of the horizontal one: "stick 100,-50".
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -16384);
    host_->RunFrame();
    const std::string a = std::to_string(int(platform::PadButton::A));
    const std::string start = std::to_string(int(platform::PadButton::Start));
    const std::string trigger = std::to_string(int(platform::PadButton::RightTrigger));
    EXPECT_EQ(pad, (std::vector<std::string>{"down " + a, "up " + a, "down " + start, "down " + trigger,
                                             "stick 100,0", "stick 100,-50"}));
    // At this point Start, the right trigger and the stick are still held, and A is not. These
    // three are what unplugging has to let go.
    pad.clear();
    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    host_->RunFrame();
    // Whoever releases them (SDL zeroes a vanishing controller itself), nothing stays held.
    const auto last = [&](const std::string& prefix) {
        std::string seen;
        for (const std::string& e : pad)
            if (e.find(prefix) != std::string::npos) seen = e;
        return seen;
    };
    EXPECT_EQ(last(" " + trigger), "up " + trigger);
    EXPECT_EQ(last(" " + start), "up " + start);
    ASSERT_FALSE(pad.empty());
    EXPECT_EQ(last("stick"), "stick 0,0");
}

// Three signals say the app went away and three that it came back, and each group must give one
// entry. The list starts with "deactivate": the host counts as active from the start, without an
// activate event.
TEST_F(SdlHostTest, OneDeactivatePerActivePeriod) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    App(SDL_APP_WILLENTERBACKGROUND);
    host_->RunFrame();
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    App(SDL_APP_DIDENTERFOREGROUND);
    host_->RunFrame();
    // A second active period has begun since, so the same signal that was swallowed above must now
    // be reported.
    App(SDL_APP_WILLENTERBACKGROUND);
    host_->RunFrame();
    EXPECT_EQ(events_, (std::vector<std::string>{"deactivate", "activate", "deactivate"}));
}

TEST_F(SdlHostTest, ClosingTheWindowEndsTheRunWithExiting) {
    Window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(host_->RunFrame()) << "the frame runs, then the run is over";
    // The frame number counts finished frames: it goes from 0 to 1 although the close request was
    // already waiting when the frame began.
    EXPECT_EQ(host_->frame(), 1);
    host_->Finish();
    // A second call must be silent, so that a caller may finish a run that has already been
    // finished.
    host_->Finish();
    EXPECT_EQ(events_, std::vector<std::string>{"exiting"}) << "once";
}

TEST_F(SdlHostTest, TypedTextGoesToTheFocusedInput) {
    // The input draws text, so the fonts are loaded before it is made.
    platform::LoadEmbeddedFonts(std::string(NOODLE_ASSET_DIR) + "/fonts");
    platform::TextInput input;
    input.fieldWidth = 200;
    input.fieldHeight = 30;
    input.x = 100;
    input.y = 100;
    host_->stage().overlay().AddChild(&input);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text field of an SDL text event is a small fixed array; snprintf cuts longer text to fit
    // and always ends it with a zero.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "lost");
    Push(text);  // nothing has the focus yet
    host_->RunFrame();
    // The input covers x 100 to 300 and y 100 to 130, so 150,110 falls inside it.
    Mouse(SDL_MOUSEBUTTONDOWN, 150, 110);  // a touch on the input focuses it
    Mouse(SDL_MOUSEBUTTONUP, 150, 110);
    host_->RunFrame();
    ASSERT_TRUE(input.focused());
    // The same event is filled again. "lost" must not turn up later: had it been kept, the result
    // would be "lostAn".
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Ann");
    Push(text);
    // Text and key presses must be handled in the order they were queued. Backspace first would
    // find nothing to delete and leave "Ann".
    KeyDown(SDLK_BACKSPACE);
    host_->RunFrame();
    EXPECT_EQ(input.text(), "An");
    // The input lives on this test's stack while the stage lives on in the fixture, so it has to
    // leave the tree before it is destroyed.
    input.RemoveFromParent();
}

// SDL 2 turns the screen saver off by default, so the first check already shows that the host
// allows it. Each change of keepAwake is checked after one more frame has run.
TEST_F(SdlHostTest, KeepAwakeHoldsOffTheScreenSaver) {
    host_->RunFrame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    host_->stage().keepAwake = true;
    host_->RunFrame();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    host_->stage().keepAwake = false;
    host_->RunFrame();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlHostTest, TheVirtualClockStepsExactlyAndTheRootComesAFrameLate) {
    platform::Platform& pf = host_->platform();
    std::vector<double> now;
    long root_frame = -1;
    // Records the clock inside each frame and asks for the root in frame 0, while frame() is still
    // 0.
    pf.stage.enterFrame.Add([&] {
        now.push_back(pf.clock.Now());
        if (host_->frame() == 0)
            pf.renderer.Create([] { return std::make_unique<platform::Layer>(); }, {0, 0, 800, 480});
    });
    // Notes the frame in which the root arrives; the initial -1 would show that it never came.
    pf.renderer.rootCreated.Add([&] { root_frame = host_->frame(); });
    for (int i = 0; i < 4; ++i) host_->RunFrame();
    ASSERT_EQ(now.size(), 4u);
    // The clock moves by the same step however long a frame really takes: frame 3 must read the
    // start value plus 50.001.
    for (size_t i = 0; i < now.size(); ++i) EXPECT_DOUBLE_EQ(now[i], 1760000000000.0 + 16.667 * static_cast<double>(i));
    EXPECT_EQ(root_frame, 1) << "the start-up picture of frame 0 is shown before the scene is built";
}

TEST_F(SdlHostTest, StageMetricsOfAHeadlessRun) {
    const platform::Stage& s = host_->stage();
    EXPECT_EQ(s.stageWidth, 800);
    EXPECT_EQ(s.stageHeight, 480);
    EXPECT_EQ(s.fullScreenWidth, 800);
    EXPECT_EQ(s.fullScreenHeight, 480);
    EXPECT_EQ(s.screenDPI, 96) << "the offscreen driver cannot tell";
    // Searching backwards from position 0 can only match at the very beginning, so this is a
    // "starts with" test that leaves the rest of the version open.
    EXPECT_EQ(s.version.rfind("LNX SDL 2.", 0), 0u) << s.version;
}

TEST_F(SdlHostTest, APictureSurvivesALostContext) {
    // A mipmapped power-of-two sheet drawn small and a non-power-of-two picture without mipmaps.
    auto pattern = [](int w, int h, bool mip) {
        // The width is widened before the multiplication so that the product is computed as size_t
        // and not as int.
        std::vector<uint32_t> px(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y) * w + x] = 0xFF000000u | static_cast<uint32_t>((x * 5) & 255) |
                                                     static_cast<uint32_t>((y * 3) & 255) << 8 |
                                                     static_cast<uint32_t>(((x ^ y) * 7) & 255) << 16;
        return std::make_unique<platform::TextureSource>(w, h, std::move(px), mip);
    };
    // The images below refer to these sources by plain pointer, so the sources are declared first
    // and destroyed last.
    const auto sheet = pattern(512, 512, true), picture = pattern(100, 30, false);
    platform::Image a(platform::Texture{sheet.get(), 0, 0, 512, 512}), b(platform::Texture{picture.get(), 0, 0, 100, 30});
    a.SetScale(0.3f);
    a.rotation = 0.4f;
    a.x = 200;
    b.x = 400, b.y = 200;
    b.SetScale(2.5f);
    b.alpha = 0.8f;
    host_->stage().overlay().AddChild(&a);
    host_->stage().overlay().AddChild(&b);

    const auto dir = TestTempPath("");
    const std::string before = (dir / "loss_before.png").string(), after = (dir / "loss_after.png").string();
    platform::Script script;
    // Frames count from 0. Frame 0 runs without a picture, frame 1 writes the one before the loss
    // and frame 2 the one after it.
    ASSERT_TRUE(script.Parse("1 shot " + before + "\n2 shot " + after + "\n", nullptr));
    host_->SetScript(std::move(script));
    host_->RunFrame();
    host_->RunFrame();
    // Read when both pictures have already been drawn. The count is a running total that a context
    // loss does not reset, so the redraw must add exactly two.
    const int uploads = host_->gl().totalTexturesUploaded();
    host_->gl().SimulateContextLoss();
    host_->RunFrame();
    EXPECT_EQ(host_->gl().totalTexturesUploaded(), uploads + 2) << "both pictures came back from their sources";

    const platform::Bitmap p1 = platform::Bitmap::ReadPng(before), p2 = platform::Bitmap::ReadPng(after);
    ASSERT_EQ(p1.width(), 800);
    ASSERT_EQ(p2.width(), 800);
    bool same = true, lit = false;
    for (int y = 0; y < p1.height(); ++y)
        for (int x = 0; x < p1.width(); ++x) {
            same = same && p1.GetPixel32(x, y) == p2.GetPixel32(x, y);
            // The mask leaves out alpha, because an opaque black pixel would otherwise count as
            // lit.
            lit = lit || (p1.GetPixel32(x, y) & 0xFFFFFF) != 0;
        }
    EXPECT_TRUE(lit) << "a black frame proves nothing";
    EXPECT_TRUE(same) << "the restored frame differs";
    // Both images are locals, so they leave the overlay before they and their sources are
    // destroyed.
    a.RemoveFromParent();
    b.RemoveFromParent();
}
