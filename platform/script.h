// Timed input for automated runs. One event per line, "<frame> <command> <args>"; a line whose
// first non-blank character is '#' is a comment, and so is anything from a " #" after the
// arguments. `text` and `shot` take the rest of their line after the one blank that follows the
// command, exactly as written ('#' and blanks included): "20 text " types nothing, "20 text  "
// one space. Coordinates are stage pixels with the origin at the top-left corner.
//
//   <f> down|move|up <id> <x> <y>     a touch
//   <f> tap <x> <y>                   down on frame f and up on frame f + 1, touch id 99
//   <f> key back|menu|search
//   <f> keydown|keyup <name>          a key by its SDL name (Left, Space, A, Return, F11),
//                                     through the same path as the keyboard's
//   <f> text <string>                 typed into the focused input
//   <f> answer <n>                    presses button n (1-based) of the open dialog
//   <f> deactivate | activate
//   <f> shot <path.png>               the picture of frame f, after it is drawn
//   <f> quit                          ends the run before frame f runs
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events.h"

namespace platform {

struct ScriptEvent {
    enum class Kind : uint8_t { Down, Move, Up, Key, KeyDown, KeyUp, Text, Answer, Deactivate, Activate, Shot, Quit };

    long frame = 0;
    Kind kind = Kind::Quit;
    int touchId = 0;  // Down, Move, Up
    float x = 0, y = 0;
    KeyCode key = KeyCode::Other;  // Key: Back, Menu or Search
    int button = 0;                // Answer: 1-based
    std::string text;              // Text: the string; Shot: the path; KeyDown, KeyUp: the key's name
    int line = 0;                  // where it came from, for messages
};

class Script {
public:
    static constexpr int kTapTouchId = 99;
    // A script file larger than this is refused: scripts are written by people and tools, and an
    // endless input must not take the memory.
    static constexpr size_t kMaxBytes = 16 << 20;

    // Parses a whole script. On the first malformed line, returns false with `error` set to
    // "line N: what is wrong". Events end up ordered by frame, keeping the file's order within a
    // frame (a tap's up sorts into the next frame).
    bool Parse(std::string_view text, std::string* error);
    // Reads and parses a file; an unreadable file, or one over kMaxBytes, is an error too.
    bool Load(const std::string& path, std::string* error);

    const std::vector<ScriptEvent>& events() const { return events_; }

    // Events of `frame`, in order. Frames must be asked for in increasing order (a cursor walks
    // the list, so the whole run costs one pass).
    struct Range {
        const ScriptEvent* first;
        const ScriptEvent* last;
        const ScriptEvent* begin() const { return first; }
        const ScriptEvent* end() const { return last; }
        bool empty() const { return first == last; }
    };
    Range EventsOf(long frame);

private:
    std::vector<ScriptEvent> events_;
    size_t cursor_ = 0;
};

}  // namespace platform
