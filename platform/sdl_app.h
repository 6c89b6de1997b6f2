// The desktop host: an SDL2 window with an OpenGL ES 2.0 context (or SDL's offscreen driver when
// headless), the real platform services behind platform.h, and the frame loop that feeds SDL's
// and the script's input to the stage and draws the scene and the overlay.
#pragma once

#include <bitset>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl_renderer.h"
#include "platform/options.h"
#include "platform/platform.h"
#include "platform/render_list.h"
#include "platform/script.h"
#include "platform/sdl_frames_in_flight.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace platform {

// Alerts shown as SDL message boxes. A message box is modal, so alerts wait and the host shows
// them between frames, one at a time, then runs the pressed button's callback. As with native
// dialogs the newest is in front: it is shown (and named by OpenTitle) first.
class SdlDialogs final : public Dialogs {
public:
    void Alert(std::string title, std::string message, std::vector<DialogButton> buttons) override;
    std::optional<std::string> OpenTitle() const override;
    // Shows every waiting alert; callbacks may queue more, which are shown too.
    void ShowPending(SDL_Window* parent);
    // Presses button n of the newest waiting alert (a script driving a window); false if none.
    bool Answer(int n);
    // Runs before a message box is shown.
    std::function<void()> beforeShow;

private:
    std::deque<Dialog> waiting_;
};

// Headless alerts: logged, and answered only by the script.
class HeadlessDialogs final : public Dialogs {
public:
    void Alert(std::string title, std::string message, std::vector<DialogButton> buttons) override;
    std::optional<std::string> OpenTitle() const override { return queue.OpenTitle(); }
    QueuedDialogs queue;
};

class SdlUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override;
};

// Where the time of the last frame went, in ms (benchmarks).
struct FrameTimes {
    double input = 0;    // script and SDL events
    double game = 0;     // the frame events: the game's own work, root creation included
    double draw = 0;     // building the render lists and issuing GL
    double present = 0;  // swapping buffers (and pacing in a window)
};

class SdlHost {
public:
    // Opens the window and the GL context and builds every service. Throws FatalError when SDL or
    // GL cannot be started. While the window opens, the art is parsed on the start-up workers and
    // the `pictures_ahead` are made (AssetLibrary::TakePicture).
    explicit SdlHost(const Options& options, const std::vector<PictureAhead>& pictures_ahead = {});
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    Platform& platform() { return *platform_; }
    Stage& stage() { return stage_; }
    GpuRenderer& renderer() { return renderer_; }
    Dialogs& dialogs() { return *dialogs_; }
    GlRenderer& gl() { return gl_; }
    const Options& options() const { return options_; }

    void SetScript(Script script) { script_ = std::move(script); }
    // Reference point of the NOODLE_TIMING report (the top of main).
    void SetProcessStart(std::chrono::steady_clock::time_point t) { process_start_ = t; }

    // Called after every frame is presented, with the frame number and its time in ms since
    // start-up (the trace).
    using FrameCallback = std::function<void(long frame, double t)>;
    void SetFrameCallback(FrameCallback cb) { after_frame_ = std::move(cb); }

    // Runs one frame. Returns false when the run is over (then call Finish, once).
    bool RunFrame();
    // Frames until the run is over, then Finish.
    void Run();
    // Ends the run: emits stage.exiting, writes --screenshot. Throws FatalError when the
    // screenshot cannot be written.
    void Finish();

    long frame() const { return frame_; }            // frames run so far
    double startMs() const { return start_ms_; }     // clock time at start-up
    int multisamples() const { return multisamples_; }
    const FrameTimes& lastFrameTimes() const { return times_; }
    // Stops the run after the current frame (what closing the window does).
    void RequestQuit() { quit_ = true; }

    // Input as the SDL events deliver it, for tests and benchmarks that drive the host.
    void Touch(int kind, int id, float x, float y);  // kind: 0 begin, 1 move, 2 end
    void Key(KeyCode code, bool repeat = false);
    // A key by its SDL key code, pressed or released, as SDL's key events and the script's
    // keydown / keyup deliver it: F8 and F11 are the host's own, the rest reach the stage.
    void KeySym(int sdl_keycode, bool down, bool repeat);
    // The script's key names that SDL does not know, as "line N: ..." (empty when all are known).
    static std::string CheckScriptKeys(const Script& script);
    // Switches between the window and desktop full screen (F11); a headless run has no screen.
    void ToggleFullScreen();
    void SetActive(bool active);

private:
    void StartSdl();
    void OpenWindow();
    void FillStage();
    void DeliverScript(const Script::Range& events);
    void PollEvents();
    void HandleEvent(const SDL_Event& e);
    int FingerId(long long sdl_finger, bool allocate);
    void ReleaseHeldKeys();
    void PadAdded(int device_index);
    void PadRemoved(int instance_id);
    void PadButtonEvent(int instance_id, int button, bool down);
    void PadAxisEvent(int instance_id, int axis, int value);
    void ReleasePad();
    void WindowResized();
    void SaveWindowState();
    void UpdateTextInput();
    void UpdateKeepAwake();
    void RefreshTextInputs(DisplayObject& o, const Matrix2D& parent);
    void Draw();
    void Present();
    void WriteShot(const std::string& path);
    void PreloadOne();
    void ReportTiming();
    void ReportPreloadTiming();

    Options options_;
    Script script_;
    FrameCallback after_frame_;

    // [SECTION] services --------------------------------------------------------------------
    std::unique_ptr<Clock> clock_;
    ManualClock* manual_clock_ = nullptr;  // the clock, when it is virtual
    double step_ms_ = 0;
    std::unique_ptr<SeededRandom> random_;
    Stage stage_;
    GpuRenderer renderer_;
    std::unique_ptr<FileStoreBackend> stores_;
    std::unique_ptr<Dialogs> dialogs_;
    SdlDialogs* sdl_dialogs_ = nullptr;            // one of these two is dialogs_
    HeadlessDialogs* headless_dialogs_ = nullptr;
    std::unique_ptr<Connectivity> connectivity_;
    NoAdsSdk ads_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<FileSheetCache> sheet_cache_;
    std::optional<Platform> platform_;

    // [SECTION] window and drawing ----------------------------------------------------------
    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    int multisamples_ = 0;
    std::string window_state_path_;                 // "" when headless
    int windowed_width_ = 0, windowed_height_ = 0;  // the window's size when last not full screen
    GlRenderer gl_;
    FramesInFlight frames_in_flight_{2};  // frames handed to the GPU and not yet drawn
    RenderList scene_list_;    // kept while the renderer is stopped: the last scene picture
    RenderList overlay_list_;
    std::vector<uint32_t> pixels_;  // the frame read back for a shot
    int pixels_w_ = 0, pixels_h_ = 0;
    bool have_pixels_ = false;

    // [SECTION] loop state ------------------------------------------------------------------
    long frame_ = 0;
    double start_ms_ = 0;
    bool quit_ = false;
    bool done_ = false;
    bool finished_ = false;
    bool active_ = true;
    bool text_input_on_ = false;
    bool screensaver_off_ = false;
    bool mouse_down_ = false;  // the mouse is touch 0 while its left button is held
    float mouse_x_ = 0, mouse_y_ = 0;
    long long fingers_[16] = {};  // SDL finger of each touch id 1..16; 0 = free
    std::bitset<64> keys_held_;   // by KeyCode: keys the stage heard go down and not yet up
    _SDL_GameController* pad_ = nullptr;  // the controller that plays, if any
    int pad_id_ = -1;                            // its joystick instance
    float pad_stick_x_ = 0, pad_stick_y_ = 0;
    bool pad_trigger_ = false;                   // the right trigger is past half way
    bool finger_used_[16] = {};
    std::vector<std::string> shots_;  // `shot` paths of the current frame
    std::chrono::steady_clock::time_point last_present_{};
    double frame_interval_ms_ = 1000.0 / 60.0;
    FrameTimes times_;

    // [SECTION] start-up timing (NOODLE_TIMING=1) --------------------------------------------
    bool timing_ = false;
    bool root_made_ = false;
    std::chrono::steady_clock::time_point process_start_ = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> context_at_;     // the GL context, current
    std::optional<std::chrono::steady_clock::time_point> host_ready_at_;  // window, context, services
    std::optional<std::chrono::steady_clock::time_point> first_frame_at_, menu_at_;
    std::optional<std::chrono::steady_clock::time_point> sheets_at_;  // the last preload was uploaded
};

}  // namespace platform
