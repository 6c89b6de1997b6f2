// The browser host: a WebGL 1 context on the page's canvas, the real services behind platform.h
// (stores in localStorage, HTML dialogs, an HTML input over the nickname field, the page's
// visibility as activate/deactivate) and frames from requestAnimationFrame.
#pragma once

#include <bitset>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl_renderer.h"
#include "platform/options.h"
#include "platform/platform.h"
#include "platform/render_list.h"

namespace platform {

class TextInput;

// Alerts as HTML dialogs. The newest is in front; the page shows it while the frames go on, and
// a press of one of its buttons closes it and runs that button's callback between frames.
class WebDialogs final : public Dialogs {
public:
    void Alert(std::string title, std::string message, std::vector<DialogButton> buttons) override;
    std::optional<std::string> OpenTitle() const override;
    // Presses button n (1-based) of the dialog in front; false if there is none or no such button.
    bool Answer(int n);

private:
    void ShowFront();
    std::vector<Dialog> open_;
};

// The stores in the page's localStorage, one item per store holding the store file's JSON text.
// Where localStorage is refused or full, the stores live on in memory (said once on the console).
// A stored text that is not a store is kept once under "<name>.bad" before it is replaced.
class LocalStorageBackend final : public StoreBackend {
public:
    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& text) override;

private:
    void FallBack(const std::string& why);
    bool in_memory_ = false;
    std::map<std::string, std::string> memory_;
};

class WebConnectivity final : public Connectivity {
public:
    bool IsConnected() override;  // navigator.onLine
};

class WebUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override;  // a new tab
};

class WebHost {
public:
    // Creates the WebGL context on the page's canvas and every service. Throws FatalError when
    // the browser has no WebGL.
    explicit WebHost(const Options& options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    Platform& platform() { return *platform_; }
    Stage& stage() { return stage_; }
    Dialogs& dialogs() { return dialogs_; }

    using FrameCallback = std::function<void(long frame, double t)>;
    void SetFrameCallback(FrameCallback cb) { after_frame_ = std::move(cb); }

    // Frames from requestAnimationFrame until the game exits.
    void Start();
    long frame() const { return frame_; }
    // Runs no frame once `frames` frames have run (-1: run on), so that automation can act
    // between two given frames, as a script does on the desktop.
    void HoldAt(long frames) { hold_at_ = frames; }
    // Mean time of the frames' own work (the game's frame events and drawing) in ms since the
    // last call, and how many frames that was.
    double TakeFrameCost(long* frames);

    // [SECTION] called from the page ------------------------------------------------------------
    void Touch(int kind, int id, float css_x, float css_y);  // kind: 0 begin, 1 move, 2 end
    void Key(KeyCode code);
    void KeyUp(KeyCode code);
    void ReleaseKeys();  // every key held comes up (the page lost the keyboard)
    void ContextLost(bool lost);  // the WebGL context went (true) or came back (false)
    void SetActive(bool active);
    void Resize();
    void AnswerDialog(int n) { dialogs_.Answer(n); }
    void InputFocus(bool focused);
    void InputText(const std::string& utf8, int caret_chars);

private:
    bool RunFrame();
    void Finish();
    void ReadCanvasSize();
    TextInput* FindInput(DisplayObject& o, const Matrix2D& parent, Rect* bounds);
    void PlaceInput();
    void RefreshTextInputs(DisplayObject& o, const Matrix2D& parent);
    void Draw();

    Options options_;
    FrameCallback after_frame_;

    // [SECTION] services --------------------------------------------------------------------
    std::unique_ptr<Clock> clock_;
    ManualClock* manual_clock_ = nullptr;  // the clock, when it is virtual
    double step_ms_ = 0;
    std::unique_ptr<SeededRandom> random_;
    Stage stage_;
    GpuRenderer renderer_;
    LocalStorageBackend stores_;
    WebDialogs dialogs_;
    std::unique_ptr<Connectivity> connectivity_;
    NoAdsSdk ads_;
    WebUrlOpener urls_;
    std::unique_ptr<AssetLibrary> assets_;
    InlineWorkers workers_;  // a page has one thread: start-up pictures are made in order
    std::optional<Platform> platform_;

    // [SECTION] canvas and drawing ----------------------------------------------------------
    int context_ = 0;         // the WebGL context's handle
    double density_ = 1;      // device pixels per CSS pixel
    bool context_lost_ = false;
    GlRenderer gl_;
    RenderList scene_list_;
    RenderList overlay_list_;

    // [SECTION] loop state ------------------------------------------------------------------
    long frame_ = 0;
    long hold_at_ = -1;
    double start_ms_ = 0;
    bool done_ = false;
    bool active_ = true;
    bool menu_shown_ = false;
    double cost_sum_ms_ = 0;  // frame work since the last TakeFrameCost
    long cost_frames_ = 0;
    std::bitset<32> keys_held_;  // by KeyCode: went down to the stage, not up yet
    int touch_ids_[16] = {};  // page touch identifier + 1 of each touch id 1..16; 0 = free
    TextInput* input_ = nullptr;  // the input the HTML input stands over
    std::string input_text_;      // what the HTML input was last told
};

}  // namespace platform
