// The browser host.
//
//   page         the page's side of the host (JavaScript): storage, dialogs, the HTML input,
//                canvas size, messages
//   dialogs      HTML dialogs answered between frames
//   services     localStorage stores, connectivity, URLs
//   host         the WebGL context, the stage's metrics, resizing
//   frame        one frame: clock, the game's frame events, drawing
//   input        touches, the mouse as one finger, keys, visibility, the HTML input
//   drawing      the scene and the overlay
#include "platform/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/text_input.h"
#include "platform/utf8.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] page

// A string handed back from the page; the caller frees it (null: nothing).
EM_JS(char*, noodle_js_storage_get, (const char* key), {
    try {
        const v = window.localStorage.getItem(UTF8ToString(key));
        return v === null ? 0 : allocateUTF8(v);
    } catch (e) {
        return allocateUTF8("\u0000refused " + e.name);
    }
});

// 1 written; 0 refused or full.
EM_JS(int, noodle_js_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, noodle_js_console, (const char* line), { console.warn(UTF8ToString(line)); });

EM_JS(int, noodle_js_online, (), { return navigator.onLine ? 1 : 0; });

EM_JS(void, noodle_js_open_url, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});

// A JSON text {"title", "message", "buttons": [...]}, or null to take the dialog down.
EM_JS(void, noodle_js_dialog, (const char* json), {
    window.noodlePage.showDialog(json ? JSON.parse(UTF8ToString(json)) : null);
});

// The canvas's size in CSS pixels and the density; the page fills them in.
EM_JS(void, noodle_js_canvas_size, (double* w, double* h, double* density), {
    const s = window.noodlePage.canvasSize();
    HEAPF64[w >> 3] = s.width;
    HEAPF64[h >> 3] = s.height;
    HEAPF64[density >> 3] = s.density;
});

// The HTML input over the game's field: a rectangle in CSS pixels and the font size, or hidden.
// `focused`: whether the game's field has the keyboard focus (a touch elsewhere takes it away).
EM_JS(void, noodle_js_place_input, (int shown, int focused, double x, double y, double w, double h, double font_px), {
    window.noodlePage.placeInput(shown !== 0, focused !== 0, x, y, w, h, font_px);
});

EM_JS(void, noodle_js_input_value, (const char* text), {
    window.noodlePage.setInputValue(UTF8ToString(text));
});

EM_JS(void, noodle_js_menu_shown, (), { window.noodlePage.menuShown(); });

EM_JS(void, noodle_js_message, (const char* text), { window.noodlePage.message(UTF8ToString(text)); });

// ---------------------------------------------------------------------------------------------
// [SECTION] dialogs

void WebDialogs::Alert(std::string title, std::string message, std::vector<DialogButton> buttons) {
    if (buttons.empty()) buttons.push_back({"OK", nullptr});
    open_.push_back({std::move(title), std::move(message), std::move(buttons)});
    ShowFront();
}

std::optional<std::string> WebDialogs::OpenTitle() const {
    if (open_.empty()) return std::nullopt;
    return open_.back().title;
}

bool WebDialogs::Answer(int n) {
    if (open_.empty() || n < 1 || n > static_cast<int>(open_.back().buttons.size())) return false;
    // The dialog leaves before its callback runs: the callback may open another.
    Dialog d = std::move(open_.back());
    open_.pop_back();
    ShowFront();
    if (d.buttons[n - 1].pressed) d.buttons[n - 1].pressed();
    return true;
}

void WebDialogs::ShowFront() {
    if (open_.empty()) {
        noodle_js_dialog(nullptr);
        return;
    }
    const Dialog& d = open_.back();
    nlohmann::json j;
    j["title"] = d.title;
    j["message"] = d.message;
    j["buttons"] = nlohmann::json::array();
    for (const DialogButton& b : d.buttons) j["buttons"].push_back(b.label);
    noodle_js_dialog(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] services

void LocalStorageBackend::FallBack(const std::string& why) {
    if (in_memory_) return;
    in_memory_ = true;
    noodle_js_console(("Noodle March: the settings stay in memory only (" + why + ")").c_str());
}

std::optional<std::string> LocalStorageBackend::Read(const std::string& name) {
    if (!in_memory_) {
        char* raw = noodle_js_storage_get(name.c_str());
        if (raw && raw[0] == '\0') {  // refused: the page may not use storage at all
            FallBack(std::string("localStorage ") + (raw + 1));
            std::free(raw);
        } else {
            std::optional<std::string> text;
            if (raw) text = std::string(raw);
            std::free(raw);
            if (text) {
                // A text that is not a store is kept aside once, as the desktop keeps <name>.json.bad.
                const nlohmann::json j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
                if (!j.is_object()) {
                    const std::string bad = name + ".bad";
                    char* kept = noodle_js_storage_get(bad.c_str());
                    if (!kept) noodle_js_storage_set(bad.c_str(), text->c_str());
                    std::free(kept);
                }
            }
            return text;
        }
    }
    const auto it = memory_.find(name);
    if (it == memory_.end()) return std::nullopt;
    return it->second;
}

bool LocalStorageBackend::Write(const std::string& name, const std::string& text) {
    if (!in_memory_ && noodle_js_storage_set(name.c_str(), text.c_str())) return true;
    FallBack("localStorage is full or refused");
    memory_[name] = text;
    return true;
}

bool WebConnectivity::IsConnected() { return noodle_js_online() != 0; }

void WebUrlOpener::Open(const std::string& url) { noodle_js_open_url(url.c_str()); }

namespace {

// The real clock moved to start at a chosen time (start-time without the virtual clock).
class ShiftedClock final : public Clock {
public:
    explicit ShiftedClock(double start_ms) : offset_(start_ms - SystemClock().Now()) {}
    double Now() const override { return SystemClock().Now() + offset_; }

private:
    double offset_;
};

WebHost* g_host = nullptr;  // the page's events reach the host through this

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] host

static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*);
static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*);
static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*);
static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*);
static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*);
static EM_BOOL OnContextLost(int, const void*, void*);
static EM_BOOL OnContextRestored(int, const void*, void*);

WebHost::WebHost(const Options& options) : options_(options) {
    if (const std::optional<double> step = options_.StepMs()) {
        auto clock = std::make_unique<ManualClock>(options_.startTimeMs.value_or(std::floor(SystemClock().Now())));
        manual_clock_ = clock.get();
        step_ms_ = *step;
        clock_ = std::move(clock);
    } else if (options_.startTimeMs) {
        clock_ = std::make_unique<ShiftedClock>(*options_.startTimeMs);
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    const uint64_t seed = options_.seed ? *options_.seed
                                        : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    random_ = std::make_unique<SeededRandom>(seed);
    if (!options_.seed) Log(LogId::HostPageRandomSeed, {std::to_string(seed), std::to_string(seed)});
    if (options_.online) connectivity_ = std::make_unique<FixedConnectivity>(*options_.online);
    else connectivity_ = std::make_unique<WebConnectivity>();
    assets_ = std::make_unique<AssetLibrary>(std::string(NOODLE_ASSET_DIR) + "/art");

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = true;  // the game asks for multisampling; the browser gives what it has
    attrs.premultipliedAlpha = true;
    attrs.preserveDrawingBuffer = true;  // screenshots read the last frame
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    context_ = static_cast<int>(emscripten_webgl_create_context("#canvas", &attrs));
    if (context_ <= 0) throw FatalError("this browser offers no WebGL");
    emscripten_webgl_make_context_current(context_);

    ReadCanvasSize();
    stage_.version = "WEB " + std::to_string(__EMSCRIPTEN_major__) + "." + std::to_string(__EMSCRIPTEN_minor__) + "." +
                     std::to_string(__EMSCRIPTEN_tiny__);
    platform_.emplace(Platform{*clock_, *random_, stage_, renderer_, stores_, dialogs_, *connectivity_, ads_, urls_,
                               *assets_, workers_, std::string(NOODLE_ASSET_DIR) + "/fonts"});
    start_ms_ = clock_->Now();

    g_host = this;
    emscripten_set_touchstart_callback("#canvas", nullptr, true, OnTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, true, OnTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, true, OnTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, true, OnTouch);
    emscripten_set_mousedown_callback("#canvas", nullptr, true, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true,
                                 [](int, const EmscriptenFocusEvent*, void*) -> EM_BOOL {
                                     if (g_host) g_host->ReleaseKeys();
                                     return EM_FALSE;
                                 });
    emscripten_set_visibilitychange_callback(nullptr, true, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, OnResize);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, true,
                                             reinterpret_cast<em_webgl_context_callback>(OnContextLost));
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, true,
                                                 reinterpret_cast<em_webgl_context_callback>(OnContextRestored));
}

WebHost::~WebHost() {
    if (g_host == this) g_host = nullptr;
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// The stage is the canvas's backing store: CSS pixels times the density, so pictures are drawn
// for the screen's real pixels; the density tells the game the screen's size in inches.
void WebHost::ReadCanvasSize() {
    double w = 0, h = 0, density = 1;
    noodle_js_canvas_size(&w, &h, &density);
    density_ = density > 0 && std::isfinite(density) ? density : 1;
    const int pw = std::max(1, static_cast<int>(std::lround(std::max(w, h) * density_)));
    const int ph = std::max(1, static_cast<int>(std::lround(std::min(w, h) * density_)));
    emscripten_set_canvas_element_size("#canvas", pw, ph);
    stage_.stageWidth = pw;
    stage_.stageHeight = ph;
    stage_.fullScreenWidth = pw;
    stage_.fullScreenHeight = ph;
    stage_.screenDPI = 96 * density_;
}

void WebHost::Resize() {
    const int w = stage_.stageWidth, h = stage_.stageHeight;
    const double density = density_;
    ReadCanvasSize();
    if (w != stage_.stageWidth || h != stage_.stageHeight || density != density_) stage_.resize.Emit();
    PlaceInput();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] frame

void WebHost::Start() {
    emscripten_request_animation_frame_loop(
        [](double, void* self) -> EM_BOOL { return static_cast<WebHost*>(self)->RunFrame() ? EM_TRUE : EM_FALSE; },
        this);
}

bool WebHost::RunFrame() {
    if (done_) return false;
    if (hold_at_ >= 0 && frame_ >= hold_at_) return true;
    if (manual_clock_) manual_clock_->Set(start_ms_ + static_cast<double>(frame_) * step_ms_);
    // A root asked for during this frame is made on the next, so that the start-up picture on
    // the overlay reaches the screen before the game builds its scene.
    const bool root_was_pending = renderer_.RootPending();
    bool root_made = false;
    const double t0 = emscripten_get_now();
    try {
        stage_.enterFrame.Emit();
        if (root_was_pending && renderer_.RootPending()) {
            renderer_.MakeRoot();
            root_made = true;
        }
        if (renderer_.root()) renderer_.enterFrame.Emit();
        ads_.DeliverPending();
        PlaceInput();
        if (!context_lost_) Draw();
        // One texture the game wants on the GPU ahead of use, after the frame is drawn.
        if (const TextureSource* source = renderer_.TakePreload()) gl_.Preload(*source);
    } catch (const std::exception& e) {
        noodle_js_message((std::string("The game stopped: ") + e.what()).c_str());
        Log(LogId::HostStopped, {e.what()});
        done_ = true;
        return false;
    }
    cost_sum_ms_ += emscripten_get_now() - t0;
    ++cost_frames_;
    if (after_frame_) after_frame_(frame_, clock_->Now() - start_ms_);
    ++frame_;
    if (root_made && !menu_shown_) {
        menu_shown_ = true;
        noodle_js_menu_shown();
    }
    if (stage_.exitRequested()) Finish();
    return !done_;
}

double WebHost::TakeFrameCost(long* frames) {
    *frames = cost_frames_;
    const double mean = cost_frames_ ? cost_sum_ms_ / static_cast<double>(cost_frames_) : 0;
    cost_sum_ms_ = 0;
    cost_frames_ = 0;
    return mean;
}

void WebHost::Finish() {
    done_ = true;
    stage_.exiting.Emit();
    noodle_js_message("The game has ended. Reload the page to play again.");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] input

void WebHost::Touch(int kind, int id, float css_x, float css_y) {
    const TouchEvent e{id, static_cast<float>(css_x * density_), static_cast<float>(css_y * density_)};
    if (kind == 0) stage_.DispatchTouchBegin(e);
    else if (kind == 1) stage_.DispatchTouchMove(e);
    else stage_.DispatchTouchEnd(e);
}

void WebHost::Key(KeyCode code) {
    // The system's Back leaves an app; a page cannot close itself, so Back does only what the
    // game makes of it.
    keys_held_.set(static_cast<size_t>(code));
    stage_.DispatchKey(code);
}

void WebHost::KeyUp(KeyCode code) {
    const size_t bit = static_cast<size_t>(code);
    if (code == KeyCode::Other || !keys_held_.test(bit)) return;  // only keys the stage heard go down
    keys_held_.reset(bit);
    stage_.DispatchKeyUp(code);
}

void WebHost::ReleaseKeys() {
    for (size_t bit = 0; bit < keys_held_.size(); ++bit)
        if (keys_held_.test(bit)) KeyUp(static_cast<KeyCode>(bit));
}

void WebHost::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (!active) ReleaseKeys();  // they come up where the page cannot see them
    if (active) stage_.activate.Emit();
    else stage_.deactivate.Emit();
}

static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    WebHost* host = g_host;
    if (!host) return EM_TRUE;
    static long touches[16];   // the page's identifier of each touch id 1..16
    static bool used[16];
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        int id = 0;
        for (int k = 0; k < 16 && !id; ++k)
            if (used[k] && touches[k] == t.identifier) id = k + 1;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !id) {
            for (int k = 0; k < 16 && !id; ++k)
                if (!used[k]) used[k] = true, touches[k] = t.identifier, id = k + 1;
            if (id) host->Touch(0, id, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
            continue;
        }
        if (!id) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            host->Touch(1, id, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            host->Touch(2, id, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
            used[id - 1] = false;
        }
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_JS(double, noodle_js_canvas_left, (), { return window.noodlePage.canvasRect().left; });
EM_JS(double, noodle_js_canvas_top, (), { return window.noodlePage.canvasRect().top; });

// The mouse is touch 0 while its left button is held; it is followed outside the canvas too.
static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    WebHost* host = g_host;
    if (!host || e->button != 0) return EM_FALSE;
    static bool down = false;
    const float x = static_cast<float>(e->clientX - noodle_js_canvas_left());
    const float y = static_cast<float>(e->clientY - noodle_js_canvas_top());
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        down = true;
        host->Touch(0, 0, x, y);
        return EM_TRUE;
    }
    if (!down) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        host->Touch(1, 0, x, y);
    } else {
        down = false;
        host->Touch(2, 0, x, y);
    }
    return EM_FALSE;
}

// The page's key names (KeyboardEvent.key) of the keys the game knows.
static KeyCode MapKey(const char* key) {
    struct Name {
        const char* key;
        KeyCode code;
    };
    static constexpr Name kNames[] = {
        {"Escape", KeyCode::Back},     {"BrowserBack", KeyCode::Back}, {"GoBack", KeyCode::Back},
        {"ContextMenu", KeyCode::Menu}, {"BrowserSearch", KeyCode::Search},
        {"Enter", KeyCode::Enter},     {"ArrowLeft", KeyCode::Left},   {"ArrowRight", KeyCode::Right},
        {"ArrowUp", KeyCode::Up},      {"ArrowDown", KeyCode::Down},   {" ", KeyCode::Space},
        {"a", KeyCode::A},             {"A", KeyCode::A},              {"d", KeyCode::D},
        {"D", KeyCode::D},             {"w", KeyCode::W},              {"W", KeyCode::W},
    };
    for (const Name& n : kNames)
        if (std::strcmp(key, n.key) == 0) return n.code;
    return KeyCode::Other;
}

EM_JS(int, noodle_js_typing, (), { return document.activeElement === document.getElementById("name") ? 1 : 0; });

// Keys of the whole page, except while the HTML name field has them (it edits by itself; a
// held key comes up when the field takes the keyboard).
static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    WebHost* host = g_host;
    if (!host) return EM_FALSE;
    const KeyCode code = MapKey(e->key);
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        host->KeyUp(code);
        return EM_FALSE;
    }
    if (code == KeyCode::Other || e->repeat || noodle_js_typing()) return EM_FALSE;
    // A dialog in front has the keys, as a system dialog would (Escape answers it).
    if (host->dialogs().OpenTitle()) return EM_FALSE;
    host->Key(code);
    return EM_TRUE;  // no scrolling by arrows or Space, no page action for Escape
}

static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_host) g_host->SetActive(!e->hidden);
    return EM_FALSE;
}

static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    if (g_host) g_host->Resize();
    return EM_FALSE;
}

// A lost context draws nothing until the browser gives it back; then every GL object is made
// again from its source, as after a loss on a phone.
static EM_BOOL OnContextLost(int, const void*, void*) {
    Log(LogId::RendererContextLost);
    if (g_host) g_host->ContextLost(true);
    return EM_TRUE;  // asks the browser to restore it
}

static EM_BOOL OnContextRestored(int, const void*, void*) {
    Log(LogId::RendererContextRestored);
    if (g_host) g_host->ContextLost(false);
    return EM_TRUE;
}

void WebHost::ContextLost(bool lost) {
    if (!lost && context_lost_) {
        emscripten_webgl_make_context_current(context_);
        gl_.SimulateContextLoss();  // forget the objects of the old context
    }
    context_lost_ = lost;
}

// The HTML input stands over the game's own field, transparent, so the phone's keyboard opens on
// a tap there and typing lands in it; the game's field shows the text as everywhere else.
TextInput* WebHost::FindInput(DisplayObject& o, const Matrix2D& parent, Rect* bounds) {
    if (!o.visible || o.kind() != DisplayObject::Kind::Layer) return nullptr;
    const Matrix2D m = parent * o.LocalMatrix();
    if (auto* input = dynamic_cast<TextInput*>(&o)) {
        *bounds = input->BoundsIn(nullptr);
        return input;
    }
    for (DisplayObject* c : static_cast<Layer&>(o).children())
        if (TextInput* found = FindInput(*c, m, bounds)) return found;
    return nullptr;
}

void WebHost::PlaceInput() {
    Rect b{};
    TextInput* input = FindInput(stage_.overlay(), Matrix2D{}, &b);
    if (input != input_) {
        input_ = input;
        input_text_.clear();
    }
    if (!input) {
        noodle_js_place_input(0, 0, 0, 0, 0, 0, 0);
        return;
    }
    const double scale = b.width / std::max(1.0, input->fieldWidth);  // stage pixels per field unit
    noodle_js_place_input(1, stage_.focus() == input ? 1 : 0, b.x / density_, b.y / density_, b.width / density_, b.height / density_,
                          input->format.size * scale / density_);
    if (input->text() != input_text_) {
        input_text_ = input->text();
        noodle_js_input_value(input_text_.c_str());
    }
}

void WebHost::InputFocus(bool focused) {
    if (focused) ReleaseKeys();  // the field has the keyboard now
    if (!input_) return;
    stage_.SetFocus(focused ? input_ : nullptr);
    PlaceInput();  // the game may have changed the text (a placeholder makes way)
}

// The whole text of the HTML input after an edit: the field takes what it allows, with the caret
// where the page has it.
void WebHost::InputText(const std::string& utf8, int caret_chars) {
    if (!input_) return;
    if (stage_.focus() != input_) stage_.SetFocus(input_);
    input_->SetText("");
    input_->Type(utf8);
    const std::string& now = input_->text();
    size_t chars = 0;
    for (size_t at = 0; at < now.size(); ++chars) utf8::Next(now, at);
    for (size_t left = chars > static_cast<size_t>(std::max(0, caret_chars)) ? chars - caret_chars : 0; left > 0; --left)
        input_->Key(KeyCode::Left);
    input_text_ = now;
    if (now != utf8) noodle_js_input_value(now.c_str());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] drawing

void WebHost::RefreshTextInputs(DisplayObject& o, const Matrix2D& parent) {
    if (!o.visible || o.kind() != DisplayObject::Kind::Layer) return;
    const Matrix2D m = parent * o.LocalMatrix();
    if (auto* input = dynamic_cast<TextInput*>(&o)) {
        const double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        input->Refresh(clock_->Now(), scale);
    }
    for (DisplayObject* c : static_cast<Layer&>(o).children()) RefreshTextInputs(*c, m);
}

void WebHost::Draw() {
    const int w = stage_.stageWidth, h = stage_.stageHeight;
    const Rect clip{0, 0, static_cast<double>(w), static_cast<double>(h)};
    if (renderer_.root() && renderer_.started()) scene_list_.Build(*renderer_.root(), Matrix2D{}, clip);
    RefreshTextInputs(stage_.overlay(), Matrix2D{});
    overlay_list_.Build(stage_.overlay(), Matrix2D{}, clip);
    gl_.Draw(scene_list_, overlay_list_, w, h, w, h);
}

}  // namespace platform

// ---------------------------------------------------------------------------------------------
// [SECTION] entry points the page calls

extern "C" {

EMSCRIPTEN_KEEPALIVE void noodle_answer(int n) {
    if (platform::g_host) platform::g_host->AnswerDialog(n);
}

EMSCRIPTEN_KEEPALIVE void noodle_input_focus(int focused) {
    if (platform::g_host) platform::g_host->InputFocus(focused != 0);
}

EMSCRIPTEN_KEEPALIVE void noodle_input_text(const char* utf8, int caret_chars) {
    if (platform::g_host) platform::g_host->InputText(utf8, caret_chars);
}

EMSCRIPTEN_KEEPALIVE void noodle_resize() {
    if (platform::g_host) platform::g_host->Resize();
}

}  // extern "C"
