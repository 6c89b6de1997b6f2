// The stage: the app's window as the game sees it. Its size and screen metrics, the input events
// (touch, keys, activate/deactivate, frames of the classic display list) as signals, the native
// overlay drawn above the GPU scene, keyboard focus, keep-awake and exit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/events.h"
#include "platform/scene.h"
#include "platform/signal.h"

namespace platform {

class TextInput;

class Stage {
public:
    Stage();
    ~Stage();

    // Window size in pixels (landscape), the device's full-screen size, its DPI and the runtime's
    // version text ("LNX SDL 2.26.5", "MAC ...", "WIN ...").
    int stageWidth = 1280;
    int stageHeight = 720;
    int fullScreenWidth = 1280;
    int fullScreenHeight = 720;
    double screenDPI = 96;
    std::string version = "LNX";

    // Stage settings the game asks for; they only record the request here.
    bool noScale = false;
    bool topLeft = false;
    bool touchPointMode = false;
    bool keepAwake = false;

    Signal<const TouchEvent&> touchBegin;
    Signal<const TouchEvent&> touchMove;
    Signal<const TouchEvent&> touchEnd;
    Signal<KeyEvent&> keyDown;
    Signal<const KeyEvent&> keyUp;
    Signal<const PadEvent&> pad;
    Signal<> activate;
    Signal<> deactivate;
    Signal<> enterFrame;  // once per frame, before the GPU scene's frame
    Signal<> exiting;     // the application is about to end (window closed, Exit(), quit)
    Signal<> resize;      // the stage's size or the screen's density changed (a browser window)

    // The native overlay: classic display objects above the GPU scene, in stage pixels.
    Layer& overlay() { return overlay_; }
    const Layer& overlay() const { return overlay_; }

    // The text input that receives typed text and editing keys, or nullptr. Changing it sends
    // focusOut to the old input, then focusIn to the new one. An input taken off the overlay
    // loses the focus at the next touch, key or text.
    TextInput* focus() const { return focus_; }
    void SetFocus(TextInput* input);

    // Ends the application (the host stops after the current frame).
    void Exit();
    bool exitRequested() const { return exit_requested_; }

    // [SECTION] called by the host ------------------------------------------------------------
    // A touch begin moves the keyboard focus to the overlay text input under it, or clears it,
    // then reaches the touch signals.
    void DispatchTouchBegin(const TouchEvent& e);
    void DispatchTouchMove(const TouchEvent& e) { touchMove.Emit(e); }
    void DispatchTouchEnd(const TouchEvent& e) { touchEnd.Emit(e); }
    // Editing keys (Backspace, Delete, Left, Right, Home, End, Enter) go to the focused input
    // first; then keyDown's handlers see the event until one stops its propagation. Returns the
    // event after the handlers saw it (defaultPrevented tells the host whether to run its own
    // action, such as quitting on Back).
    KeyEvent DispatchKey(KeyCode code, bool repeat = false);
    // A key released: keyUp's handlers see it (the focused input does not care).
    void DispatchKeyUp(KeyCode code);
    // The game controller's buttons and stick.
    void DispatchPad(const PadEvent& e) { pad.Emit(e); }
    // Typed text goes to the focused input, if any.
    void DispatchText(std::string_view utf8);

private:
    TextInput* InputAt(const DisplayObject& o, float x, float y);
    void DropDetachedFocus();
    Layer overlay_;
    TextInput* focus_ = nullptr;
    bool exit_requested_ = false;
};

}  // namespace platform
