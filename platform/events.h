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

enum class KeyCode : uint8_t { Other, Back, Menu, Search, Backspace, Enter, Left, Right, Home, End, Delete };

// A key press. A handler may suppress the host's default action (Back quits the app unless a
// handler prevents it) and stop other handlers from seeing the event.
struct KeyEvent {
    KeyCode code = KeyCode::Other;
    bool defaultPrevented = false;
    bool propagationStopped = false;

    void PreventDefault() { defaultPrevented = true; }
    void StopImmediatePropagation() { propagationStopped = true; }
};

}  // namespace platform
