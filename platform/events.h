// Plain input records handed from the host to the game.
#pragma once

#include <cstdint>

namespace platform {

// A touch in stage pixels (top-left origin). On desktops the mouse is touch id 0.
struct TouchEvent {
    int id = 0;
    float stageX = 0;
    float stageY = 0;
};

// The device keys, the editing keys of a text input, and the desktop's playing keys (arrows,
// W, A, D, Space).
enum class KeyCode : uint8_t {
    Other, Back, Menu, Search, Backspace, Enter, Left, Right, Home, End, Delete,
    Up, Down, Space, A, D, W
};

// A key press or release. A handler may suppress the host's default action (Back quits the app
// unless a handler prevents it) and stop other handlers from seeing the event. A key held down
// is pressed once; only the editing keys repeat.
struct KeyEvent {
    KeyCode code = KeyCode::Other;
    bool repeat = false;  // an editing key's auto-repeat
    bool defaultPrevented = false;
    bool propagationStopped = false;

    void PreventDefault() { defaultPrevented = true; }
    void StopImmediatePropagation() { propagationStopped = true; }
};

// A game controller in the standard layout. The stick is the left one, each axis in -1..1
// (y downward); the right trigger counts as a button, pressed past half its travel.
enum class PadButton : uint8_t { A, B, X, Y, Start, Back, RightTrigger };

struct PadEvent {
    enum class Kind : uint8_t { ButtonDown, ButtonUp, Stick };
    Kind kind = Kind::Stick;
    PadButton button = PadButton::A;  // ButtonDown, ButtonUp
    float stickX = 0, stickY = 0;     // Stick: where the left stick is now
};

}  // namespace platform
