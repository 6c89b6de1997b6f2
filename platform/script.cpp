// Timed input scripts.
//
//   lines      splitting a line into words, numbers
//   parse      one line to events, the whole script
//   replay     handing out the events of a frame
#include "platform/script.h"

#include "platform/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <type_traits>

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] lines

static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Walks the words of one line; `rest` is what follows the last word taken.
struct Words {
    std::string_view rest;

    std::string_view Next() {
        size_t i = 0;
        while (i < rest.size() && IsBlank(rest[i])) ++i;
        size_t j = i;
        while (j < rest.size() && !IsBlank(rest[j])) ++j;
        const std::string_view w = rest.substr(i, j - i);
        rest.remove_prefix(j);
        return w;
    }
    // Nothing left but blanks or a comment.
    bool AtEnd() {
        Words copy{rest};
        const std::string_view w = copy.Next();
        return w.empty() || w.front() == '#';
    }
    // The rest of the line after the one blank that separates it from the command, exactly as
    // written: further blanks, a '#' and trailing blanks are part of it.
    std::string_view Tail() const {
        std::string_view t = rest;
        if (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
        return t;
    }
};

static bool ReadCoordinate(std::string_view text, float* out) {
    double v = 0;
    if (!ReadWhole(text, &v) || !std::isfinite(v)) return false;
    *out = static_cast<float>(v);
    return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] parse

// Parses one line into `out` (nothing for a blank or comment line). Returns the problem, or "".
static std::string ParseLine(std::string_view line, int number, std::vector<ScriptEvent>& out) {
    Words words{line};
    const std::string_view first = words.Next();
    if (first.empty() || first.front() == '#') return "";

    ScriptEvent e;
    e.line = number;
    if (!ReadWhole(first, &e.frame) || e.frame < 0)
        return "'" + std::string(first) + "' is not a frame number";
    const std::string_view command = words.Next();
    if (command.empty()) return "a command is missing after the frame number";

    auto touch = [&](ScriptEvent::Kind kind, bool with_id) -> std::string {
        e.kind = kind;
        if (with_id) {
            const std::string_view id = words.Next();
            if (!ReadWhole(id, &e.touchId) || e.touchId < 0)
                return std::string(command) + ": '" + std::string(id) + "' is not a touch id";
        } else {
            e.touchId = Script::kTapTouchId;
        }
        const std::string_view x = words.Next(), y = words.Next();
        if (!ReadCoordinate(x, &e.x) || !ReadCoordinate(y, &e.y))
            return std::string(command) + " needs two coordinates, got '" + std::string(x) + " " + std::string(y) + "'";
        return "";
    };

    std::string problem;
    if (command == "down") {
        problem = touch(ScriptEvent::Kind::Down, true);
    } else if (command == "move") {
        problem = touch(ScriptEvent::Kind::Move, true);
    } else if (command == "up") {
        problem = touch(ScriptEvent::Kind::Up, true);
    } else if (command == "tap") {
        problem = touch(ScriptEvent::Kind::Down, false);
    } else if (command == "key") {
        e.kind = ScriptEvent::Kind::Key;
        const std::string_view k = words.Next();
        if (k == "back") e.key = KeyCode::Back;
        else if (k == "menu") e.key = KeyCode::Menu;
        else if (k == "search") e.key = KeyCode::Search;
        else problem = "key: '" + std::string(k) + "' is not back, menu or search";
    } else if (command == "keydown" || command == "keyup") {
        // An SDL key name ("Left", "Space", "A", "Left Shift"): the rest of the line, up to a
        // comment. The host checks the name once it knows the keyboard.
        e.kind = command == "keydown" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
        std::string_view name = words.Tail();
        if (const size_t c = name.find(" #"); c != std::string_view::npos) name = name.substr(0, c);
        while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
        while (!name.empty() && IsBlank(name.front())) name.remove_prefix(1);
        if (name.empty()) return std::string(command) + " needs a key name, such as Left or Space";
        e.text = std::string(name);
        out.push_back(std::move(e));
        return "";
    } else if (command == "text" || command == "shot") {
        e.kind = command == "text" ? ScriptEvent::Kind::Text : ScriptEvent::Kind::Shot;
        e.text = std::string(words.Tail());
        // An empty text types nothing, but a picture needs somewhere to go.
        if (e.text.empty() && e.kind == ScriptEvent::Kind::Shot) return "shot needs a path";
        out.push_back(std::move(e));
        return "";
    } else if (command == "answer") {
        e.kind = ScriptEvent::Kind::Answer;
        const std::string_view n = words.Next();
        if (!ReadWhole(n, &e.button) || e.button < 1)
            problem = "answer: '" + std::string(n) + "' is not a button number (1, 2, ...)";
    } else if (command == "deactivate") {
        e.kind = ScriptEvent::Kind::Deactivate;
    } else if (command == "activate") {
        e.kind = ScriptEvent::Kind::Activate;
    } else if (command == "quit") {
        e.kind = ScriptEvent::Kind::Quit;
    } else {
        return "unknown command '" + std::string(command) + "'";
    }
    if (!problem.empty()) return problem;
    if (!words.AtEnd()) return std::string(command) + ": unexpected '" + std::string(words.Next()) + "'";

    out.push_back(e);
    if (command == "tap") {  // the finger lifts on the next frame, where it went down
        e.kind = ScriptEvent::Kind::Up;
        ++e.frame;
        out.push_back(e);
    }
    return "";
}

bool Script::Parse(std::string_view text, std::string* error) {
    std::vector<ScriptEvent> events;
    int number = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a CR LF line end
        ++number;
        if (std::string problem = ParseLine(line, number, events); !problem.empty()) {
            if (error) *error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    events_ = std::move(events);
    cursor_ = 0;
    return true;
}

bool Script::Load(const std::string& path, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot read the script " + path);
    // Read in pieces, so that an endless file (/dev/zero) costs no more than the limit.
    std::string text;
    char piece[65536];
    while (in) {
        in.read(piece, sizeof piece);
        text.append(piece, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxBytes)
            return fail("the script " + path + " is larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
    }
    if (in.bad()) return fail("cannot read the script " + path);
    std::string problem;
    if (!Parse(text, &problem)) return fail("script " + path + ", " + problem);
    return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] replay

Script::Range Script::EventsOf(long frame) {
    while (cursor_ < events_.size() && events_[cursor_].frame < frame) ++cursor_;
    size_t end = cursor_;
    while (end < events_.size() && events_[end].frame == frame) ++end;
    const ScriptEvent* base = events_.data();
    Range r{base + cursor_, base + end};
    cursor_ = end;
    return r;
}

}  // namespace platform
