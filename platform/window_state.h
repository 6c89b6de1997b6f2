// The window's size and full-screen state between runs, in the user's state folder
// ($XDG_STATE_HOME/NoodleMarch/window.json, or ~/.local/state/NoodleMarch/window.json). Only a
// windowed start without --size reads it; headless runs never touch it.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct WindowState {
    int width = 1280;   // the window's size when not full screen
    int height = 720;
    bool fullscreen = false;
};

// The file's path, or "" when the environment names no home.
std::string WindowStatePath();
// The stored state; nothing when the file is missing or not a state (a bad file is ignored).
std::optional<WindowState> ReadWindowState(const std::string& path);
// Writes it atomically (a temporary file, then a rename), making the folder; false on failure.
bool WriteWindowState(const std::string& path, const WindowState& state);
// The state shrunk to fit a display of the given size, never below the smallest playable window.
WindowState FitWindowState(WindowState state, int display_width, int display_height);

inline constexpr int kMinWindowWidth = 480, kMinWindowHeight = 320;

}  // namespace platform
