// The window's size and full-screen state between runs.
#include "platform/window_state.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace platform {

// A variable that is unset, empty or relative is passed over, so the result is an absolute path or
// "". With XDG_STATE_HOME=state and HOME=/h it gives /h/.local/state/NoodleMarch/window.json.
std::string WindowStatePath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/NoodleMarch/window.json";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/NoodleMarch/window.json";
    return "";
}

std::optional<WindowState> ReadWindowState(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value, which is no object, so the
    // next test turns it away too.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) return std::nullopt;
    const auto w = j.find("width"), h = j.find("height"), f = j.find("fullscreen");
    if (w == j.end() || h == j.end() || !w->is_number_integer() || !h->is_number_integer()) return std::nullopt;
    constexpr long kMaxSide = 16384;
    // Checked as long before the casts below: only sides from 1 to 16384 reach the int fields.
    const long width = w->get<long>(), height = h->get<long>();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    WindowState s;
    s.width = static_cast<int>(width);
    s.height = static_cast<int>(height);
    // A missing or non-boolean flag counts as windowed and does not cost the stored size.
    s.fullscreen = f != j.end() && f->is_boolean() && f->get<bool>();
    return s;
}

bool WriteWindowState(const std::string& path, const WindowState& state) {
    if (path.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    // A failure here is not tested at once: without the folder the stream below cannot open, and
    // its check returns false.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const nlohmann::json j = {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump() << '\n';
        // Pushes the buffered text out so that a write error shows in the stream's state before
        // the rename.
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

WindowState FitWindowState(WindowState state, int display_width, int display_height) {
    // A display side of 0 or less sets no limit.
    if (display_width > 0) state.width = std::min(state.width, display_width);
    if (display_height > 0) state.height = std::min(state.height, display_height);
    // The minimum comes last and so wins over the display: width 1280 on a display 400 wide
    // becomes 400, then 480.
    state.width = std::max(state.width, kMinWindowWidth);
    state.height = std::max(state.height, kMinWindowHeight);
    return state;
}

}  // namespace platform
