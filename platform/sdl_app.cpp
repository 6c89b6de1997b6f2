// The desktop host.
//
//   dialogs      SDL message boxes between frames; headless alerts for the script
//   services     clocks, URLs
//   window       SDL, the window, the GL ES context with the best multisampling offered
//   stage        screen metrics and the runtime's version text
//   frame        one frame: clock, input, the game's frame events, drawing, shots
//   input        SDL events and script events to the stage
//   drawing      the scene and the overlay; presenting; textures preloaded between frames;
//                screenshots
//   timing       the NOODLE_TIMING start-up report
#include "platform/sdl_app.h"

#include <SDL.h>
#include <SDL_opengles2.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/fatal.h"
#include "platform/install_paths.h"
#include "platform/window_state.h"
#include "platform/log.h"
#include "platform/stop_signals.h"
#include "platform/text_input.h"
#include "platform/workers.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] dialogs

void SdlDialogs::Alert(std::string title, std::string message, std::vector<DialogButton> buttons) {
    waiting_.push_back({std::move(title), std::move(message), std::move(buttons)});
}

std::optional<std::string> SdlDialogs::OpenTitle() const {
    if (waiting_.empty()) return std::nullopt;
    return waiting_.back().title;
}

void SdlDialogs::ShowPending(SDL_Window* parent) {
    if (waiting_.empty()) return;
    while (!waiting_.empty()) {
        Dialog& d = waiting_.back();
        if (d.buttons.empty()) d.buttons.push_back({"OK", nullptr});
        std::vector<SDL_MessageBoxButtonData> buttons(d.buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            buttons[i].buttonid = static_cast<int>(i);
            buttons[i].text = d.buttons[i].label.c_str();
            buttons[i].flags = 0;
            if (i == 0) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (i + 1 == buttons.size()) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        box.window = parent;
        box.title = d.title.c_str();
        box.message = d.message.c_str();
        box.numbuttons = static_cast<int>(buttons.size());
        box.buttons = buttons.data();
        int pressed = -1;
        if (beforeShow) beforeShow();
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            Log(LogId::HostDialogNotShown, {d.title, SDL_GetError()});
            pressed = -1;
        }
        // The dialog leaves the queue before its callback runs: the callback may open another.
        Dialog shown = std::move(d);
        waiting_.pop_back();
        if (pressed >= 0 && pressed < static_cast<int>(shown.buttons.size()) && shown.buttons[pressed].pressed)
            shown.buttons[pressed].pressed();
    }
    // The box took the keyboard focus from the game's window. That is not the app going to the
    // background: drop those focus changes, and give the focus back (some desktops do not).
    SDL_PumpEvents();
    SDL_Event kept[64];
    int n_kept = 0;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
        const bool focus = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        if (!focus && n_kept < 64) kept[n_kept++] = e;
    }
    for (int i = 0; i < n_kept; ++i) SDL_PushEvent(&kept[i]);
    if (parent) {
        SDL_RaiseWindow(parent);
        SDL_SetWindowInputFocus(parent);
    }
}

bool SdlDialogs::Answer(int n) {
    if (waiting_.empty() || n < 1 || n > static_cast<int>(waiting_.back().buttons.size())) return false;
    Dialog d = std::move(waiting_.back());
    waiting_.pop_back();
    if (d.buttons[n - 1].pressed) d.buttons[n - 1].pressed();
    return true;
}

void HeadlessDialogs::Alert(std::string title, std::string message, std::vector<DialogButton> buttons) {
    std::string labels;
    for (size_t i = 0; i < buttons.size(); ++i) labels += (i ? ", " : "") + std::to_string(i + 1) + " " + buttons[i].label;
    Log(LogId::HostDialog, {title, message, labels});
    queue.Alert(std::move(title), std::move(message), std::move(buttons));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] services

void SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log(LogId::HostUrlNotOpened, {url, SDL_GetError()});
}

namespace {

// The real clock moved to start at a chosen time (--start-time without the virtual clock).
class ShiftedClock final : public Clock {
public:
    explicit ShiftedClock(double start_ms) : offset_(start_ms - SystemClock().Now()) {}
    double Now() const override { return SystemClock().Now() + offset_; }

private:
    double offset_;
};

double MsBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The linked shader program between runs, in the user's cache folder (empty when there is none).
std::string ProgramCachePath() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') return std::string(cache) + "/NoodleMarch/gl-program.bin";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/NoodleMarch/gl-program.bin";
    return {};
}

// The process's peak resident memory in KiB since it started this program (VmHWM: unlike
// getrusage's, it does not carry over the memory of a parent that spawned us with vfork).
long PeakRssKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// The multisample count the driver took, kept beside the shader program: a line naming the video
// driver it was asked of, the count, and the GPU's name. A file in any other form is ignored.
std::string MultisampleCachePath() {
    const std::string program = ProgramCachePath();
    if (program.empty()) return {};
    return std::filesystem::path(program).replace_filename("multisamples.txt").string();
}

// The texture sheets of the last start that painted them, beside the shader program.
std::string SheetCachePath() {
    const std::string program = ProgramCachePath();
    if (program.empty()) return {};
    return std::filesystem::path(program).replace_filename("texture-sheets.bin").string();
}

struct MultisampleCache {
    int samples = -1;  // none kept
    std::string renderer;  // the GPU it was found on (GL_RENDERER)
};

MultisampleCache ReadMultisampleCache(const std::string& path, const std::string& driver) {
    if (path.empty()) return {};
    std::ifstream in(path);
    std::string key, count;
    MultisampleCache c;
    if (!std::getline(in, key) || key != "noodlemarch multisamples 1 " + driver || !std::getline(in, count) ||
        !std::getline(in, c.renderer))
        return {};
    char* end = nullptr;
    const long n = std::strtol(count.c_str(), &end, 10);
    if (count.empty() || *end != '\0' || n < 0 || n > 16) return {};
    c.samples = static_cast<int>(n);
    return c;
}

void WriteMultisampleCache(const std::string& path, const std::string& driver, const MultisampleCache& c) {
    if (path.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // Written aside and renamed, so a run starting meanwhile never reads half a file.
    const std::string temp = path + "." + std::to_string(getpid()) + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "noodlemarch multisamples 1 " << driver << '\n' << c.samples << '\n' << c.renderer << '\n';
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

}  // namespace

SdlHost::SdlHost(const Options& options, const std::vector<PictureAhead>& pictures_ahead) : options_(options) {
    const char* timing = std::getenv("NOODLE_TIMING");
    timing_ = timing && std::strcmp(timing, "1") == 0;

    if (const std::optional<double> step = options_.StepMs()) {
        // A whole-millisecond start keeps the steps' rounding the same from run to run: doubles
        // near today's epoch time sit on a grid aligned with whole milliseconds.
        auto clock = std::make_unique<ManualClock>(options_.startTimeMs.value_or(std::floor(SystemClock().Now())));
        manual_clock_ = clock.get();
        step_ms_ = *step;
        clock_ = std::move(clock);
    } else if (options_.startTimeMs) {
        clock_ = std::make_unique<ShiftedClock>(*options_.startTimeMs);
    } else {
        clock_ = std::make_unique<SystemClock>();
    }

    uint64_t seed = 0;
    if (options_.seed) {
        seed = *options_.seed;
    } else {
        seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    random_ = std::make_unique<SeededRandom>(seed);

    if (options_.headless) {
        auto d = std::make_unique<HeadlessDialogs>();
        headless_dialogs_ = d.get();
        dialogs_ = std::move(d);
        urls_ = std::make_unique<RecordingUrlOpener>();
    } else {
        auto d = std::make_unique<SdlDialogs>();
        // On X11, SDL shows a message box from a forked copy of the process. The start-up workers
        // finish what they are doing first, so that the copy finds none of their locks held.
        d->beforeShow = [] { WorkerPool::Shared().WaitIdle(); };
        sdl_dialogs_ = d.get();
        dialogs_ = std::move(d);
        urls_ = std::make_unique<SdlUrlOpener>();
    }
    if (options_.online) connectivity_ = std::make_unique<FixedConnectivity>(*options_.online);
    else connectivity_ = std::make_unique<SystemConnectivity>();

    // SDL starts before any thread of ours does: its D-Bus connection may start a helper process
    // (the session bus's autolaunch), and a process forked while other threads hold locks can
    // leave that child stuck on one of them (the sanitizers' allocator is not fork-safe).
    StartSdl();

    // The art is parsed on the start-up workers while the window and the GL context open here.
    // The game's files lie beside the program, wherever it was installed.
    // Texture sheets kept from an earlier start with the same program, art and fonts come with
    // the art bounds the pictures were placed by and the start-up pictures: then the art is not
    // parsed at all, and only pictures the file does not hold are made ahead.
    const std::string asset_root = AssetRoot();
    assets_ = std::make_unique<AssetLibrary>(asset_root + "/art");
    sheet_cache_ = std::make_unique<FileSheetCache>(SheetCachePath(), WorkerPool::Shared());
    sheet_cache_->Open({asset_root + "/art", asset_root + "/fonts"});
    if (const std::map<std::string, Rect>* bounds = sheet_cache_->Bounds()) {
        assets_->KnowBounds(*bounds);
        std::vector<PictureAhead> own;
        for (const PictureAhead& p : pictures_ahead) {
            if (p.atlas) continue;
            const auto b = bounds->find(p.asset);
            const std::optional<ArtPlacement> at = b == bounds->end() ? std::nullopt : p.place(b->second);
            if (!at || !sheet_cache_->HasPicture(p.asset, *at)) own.push_back(p);
        }
        assets_->Prefetch(WorkerPool::Shared(), own, /*files=*/false);
    } else {
        assets_->Prefetch(WorkerPool::Shared(), pictures_ahead);
    }

    OpenWindow();
    {
        // The sheets are kept in the byte order the GPU takes as it is.
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        const bool bgra = gl_.allowBgra && extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
        sheet_cache_->SetPixelOrder(bgra ? PixelOrder::Bgra : PixelOrder::Rgba);
    }
    // Told once the window is open, so a start with no display says only why it stopped.
    if (!options_.seed)
        Log(LogId::HostRandomSeed, {std::to_string(seed), std::to_string(seed)});
    FillStage();
    gl_.programCachePath = ProgramCachePath();
    gl_.procAddress = SDL_GL_GetProcAddress;

    stores_ = std::make_unique<FileStoreBackend>(options_.storeDir.empty() ? DefaultStoreDir() : options_.storeDir);
    platform_.emplace(Platform{*clock_, *random_, stage_, renderer_, *stores_, *dialogs_, *connectivity_, ads_,
                               *urls_, *assets_, WorkerPool::Shared(), asset_root + "/fonts", sheet_cache_.get()});
    start_ms_ = clock_->Now();
    host_ready_at_ = std::chrono::steady_clock::now();
}

SdlHost::~SdlHost() {
    if (gl_context_) {
        gl_.SimulateContextLoss();  // delete the GL objects while their context is current
        frames_in_flight_.Forget();
        SDL_GL_DeleteContext(gl_context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] window

namespace {

constexpr const char* kNoDisplay =
    "no display to open a window on (no X11 or Wayland session); run it from a desktop, or use "
    "--headless with --screenshot to get pictures";

// SDL falls back to its offscreen and dummy drivers when no display answers: the game would then run
// on with no window anywhere. Only the user, through SDL_VIDEODRIVER, or --headless chooses them.
bool ShowsAnything(const char* driver) {
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// The drivers a windowed start may use, in SDL's own order of preference. Wayland is left out when
// there is no session to connect to: its library would print a line of its own before giving up.
std::string DisplayDrivers() {
    const bool wayland_session = std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR");
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!ShowsAnything(driver)) continue;
        if (!wayland_session && std::strcmp(driver, "wayland") == 0) continue;
        if (!list.empty()) list += ',';
        list += driver;
    }
    return list;
}

}  // namespace

void SdlHost::StartSdl() {
    // The offscreen driver renders for real through EGL, so headless runs can take screenshots.
    if (options_.headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // fingers come as finger events only
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // keep-awake is the game's request
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A window plays with the controller only while it has the focus; a headless run never has
    // it, and its controllers are the tests' virtual ones.
    if (options_.headless) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGTERM and SIGINT are the program's (stop_signals.h)
    const bool display_required = !options_.headless && !std::getenv("SDL_VIDEODRIVER");
    if (display_required) SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers().c_str());
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        if (display_required) throw FatalError(kNoDisplay);
        throw FatalError(std::string("cannot start the video system: ") + SDL_GetError());
    }
    if (display_required && !ShowsAnything(SDL_GetCurrentVideoDriver())) throw FatalError(kNoDisplay);
}

void SdlHost::OpenWindow() {
    Uint32 flags = SDL_WINDOW_OPENGL | (options_.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // A window can be resized and comes back as it was left, unless the command line says how
    // it is to be; never larger than the display it opens on.
    int width = options_.width, height = options_.height;
    bool fullscreen = options_.fullscreen;
    if (!options_.headless) {
        flags |= SDL_WINDOW_RESIZABLE;
        window_state_path_ = WindowStatePath();
        if (!options_.sizeGiven && !options_.fullscreen) {
            if (const std::optional<WindowState> stored = ReadWindowState(window_state_path_)) {
                SDL_Rect usable{};
                const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
                const WindowState fit = FitWindowState(*stored, known ? usable.w : 0, known ? usable.h : 0);
                width = fit.width, height = fit.height;
                fullscreen = fit.fullscreen;
            }
        }
        windowed_width_ = width, windowed_height_ = height;
    }
    if (fullscreen && !options_.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // The game asks for 16 samples; drivers offer what they have, so step down until one agrees.
    // Each refusal costs a window and a context, so the count the driver took last time is
    // asked for first (a cache file, safe to delete); the steps down follow if it is refused.
    const std::string cache_path = MultisampleCachePath();
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const MultisampleCache cached = ReadMultisampleCache(cache_path, driver);
    std::string refused;
    const auto open = [&](int samples) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow("Noodle March", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   flags);
        if (window_) {
            gl_context_ = SDL_GL_CreateContext(window_);
            if (gl_context_) return true;
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        }
        refused = SDL_GetError();
        return false;
    };
    const auto renderer_name = [] {
        const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return std::string(r ? r : "");
    };
    // The count kept is used only on the GPU it was found on.
    bool known = cached.samples >= 0 && open(cached.samples);
    if (known && renderer_name() != cached.renderer) {
        SDL_GL_DeleteContext(gl_context_);
        SDL_DestroyWindow(window_);
        gl_context_ = nullptr, window_ = nullptr;
        known = false;
    }
    int accepted = known ? cached.samples : -1;
    for (int samples : {16, 8, 4, 2, 0}) {
        if (known) break;
        if (open(samples)) {
            accepted = samples;
            break;
        }
    }
    if (gl_context_ && !known) WriteMultisampleCache(cache_path, driver, {accepted, renderer_name()});
    if (!gl_context_) throw FatalError("cannot create an OpenGL ES 2.0 context: " + refused);
    if (!options_.headless) SDL_SetWindowMinimumSize(window_, kMinWindowWidth, kMinWindowHeight);
    SDL_GL_MakeCurrent(window_, gl_context_);
    context_at_ = std::chrono::steady_clock::now();

    int buffers = 0, samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    multisamples_ = buffers > 0 ? samples : 0;
    if (multisamples_ > 0) Log(LogId::HostMultisampling, {std::to_string(multisamples_)});
    else Log(LogId::HostNoMultisampling);

    // A window follows the display's refresh; headless frames run as fast as they can.
    if (!options_.headless && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    if (options_.headless) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        frame_interval_ms_ = 1000.0 / mode.refresh_rate;
    SDL_StopTextInput();  // SDL starts it by default; only a focused input wants it
    SDL_EnableScreenSaver();
}

// The window's size and full-screen state for the next windowed start.
void SdlHost::SaveWindowState() {
    if (options_.headless || !window_ || window_state_path_.empty()) return;
    WindowState state;
    state.width = windowed_width_;
    state.height = windowed_height_;
    state.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!WriteWindowState(window_state_path_, state)) LogDebug("cannot write " + window_state_path_);
}

// The window took a new size (the player, F11, the desktop): the stage follows and the game lays
// itself out again, as after a rotation.
void SdlHost::WindowResized() {
    const int old_w = stage_.stageWidth, old_h = stage_.stageHeight;
    FillStage();
    const Uint32 f = SDL_GetWindowFlags(window_);
    const bool full = (f & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full && !(f & SDL_WINDOW_MAXIMIZED)) windowed_width_ = stage_.stageWidth, windowed_height_ = stage_.stageHeight;
    if (stage_.stageWidth != old_w || stage_.stageHeight != old_h) stage_.resize.Emit();
}

void SdlHost::ToggleFullScreen() {
    if (options_.headless || !window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log(LogId::HostNoFullScreen, {SDL_GetError()});
        return;
    }
    // Back in a window, at the size it had (a desktop without a window manager leaves it as large
    // as the screen).
    if (full && windowed_width_ > 0) SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] stage

static std::string OsTag() {
    const std::string name = SDL_GetPlatform();
    if (name == "Mac OS X" || name == "macOS") return "MAC";
    if (name == "Windows") return "WIN";
    if (name == "Android") return "AND";
    if (name == "iOS") return "IOS";
    return "LNX";
}

void SdlHost::FillStage() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    stage_.stageWidth = w;
    stage_.stageHeight = h;
    // On a desktop the game's screen is its window: the start-up picture is centred in it and the
    // viewport covers it, whatever the size of the monitor around it. With --fullscreen the window
    // is the whole display anyway.
    stage_.fullScreenWidth = w;
    stage_.fullScreenHeight = h;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Where the system cannot tell the DPI (headless drivers, some X servers) we assume 96, the
    // desktop convention; a 1280 x 720 stage is then 13.3 inches wide, a tablet for the game.
    float ddpi = 0;
    stage_.screenDPI = 96;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && std::isfinite(ddpi) && ddpi > 0)
        stage_.screenDPI = ddpi;
    SDL_version v;
    SDL_GetVersion(&v);
    stage_.version = OsTag() + " SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                     std::to_string(v.patch);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] frame

void SdlHost::Run() {
    while (RunFrame()) {
    }
    Finish();
}

bool SdlHost::RunFrame() {
    if (done_) return false;
    if (StopSignal() != 0) {  // the run ends as if the window were closed
        done_ = true;
        return false;
    }
    if (options_.frames && frame_ >= *options_.frames) {
        done_ = true;
        return false;
    }
    // Set rather than advanced, so that long runs do not collect rounding.
    if (manual_clock_) manual_clock_->Set(start_ms_ + static_cast<double>(frame_) * step_ms_);

    const Script::Range events = script_.EventsOf(frame_);
    for (const ScriptEvent& e : events) {
        if (e.kind == ScriptEvent::Kind::Quit) {
            done_ = true;
            return false;
        }
    }
    // A root asked for during this frame is made on the next, so that the start-up picture on
    // the overlay reaches the screen before the game builds its scene.
    const bool root_was_pending = renderer_.RootPending();
    using Steady = std::chrono::steady_clock;
    const auto t0 = Steady::now();
    shots_.clear();
    DeliverScript(events);
    PollEvents();

    const auto t1 = Steady::now();
    stage_.enterFrame.Emit();
    root_made_ = false;
    if (root_was_pending && renderer_.RootPending()) {
        renderer_.MakeRoot();
        root_made_ = true;
        // Making the root drew every picture of the game and packed them into the sheets: the
        // pictures' memory, freed on the workers, goes back to the system before the first sheet
        // goes to the GPU (the allocator would keep it for the rest of the run).
        malloc_trim(0);
    }
    if (renderer_.root()) renderer_.enterFrame.Emit();
    ads_.DeliverPending();
    UpdateTextInput();
    UpdateKeepAwake();

    const auto t2 = Steady::now();
    Draw();
    const auto t3 = Steady::now();
    Present();
    times_ = {MsBetween(t0, t1), MsBetween(t1, t2), MsBetween(t2, t3), MsBetween(t3, Steady::now())};
    // A texture asked for ahead goes up for the frames to come; after the last there are none.
    const bool last = (options_.frames && frame_ + 1 >= *options_.frames) || quit_ || stage_.exitRequested();
    if (!last) PreloadOne();
    sheet_cache_->MoveSavedSheets();
    if (after_frame_) after_frame_(frame_, clock_->Now() - start_ms_);
    for (const std::string& path : shots_) WriteShot(path);
    ++frame_;

    if (sdl_dialogs_) sdl_dialogs_->ShowPending(window_);
    if (quit_ || stage_.exitRequested()) done_ = true;
    return !done_;
}

void SdlHost::Finish() {
    if (finished_) return;
    finished_ = true;
    done_ = true;
    if (timing_ && first_frame_at_ && !menu_at_) ReportTiming();
    if (timing_) std::fprintf(stderr, "noodlemarch timing: frames=%ld end_peak_rss_kb=%ld\n", frame_, PeakRssKb());
    SaveWindowState();
    stage_.exiting.Emit();
    if (!options_.screenshotPath.empty()) {
        if (!have_pixels_) throw FatalError("no frame was drawn, so there is no screenshot for " + options_.screenshotPath);
        WriteShot(options_.screenshotPath);
    }
    // The sheets a start that painted them is writing for the next one are kept too (the program
    // leaves without tearing down once the run has ended).
    sheet_cache_->WaitSaved();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] input

void SdlHost::DeliverScript(const Script::Range& events) {
    for (const ScriptEvent& e : events) {
        switch (e.kind) {
            case ScriptEvent::Kind::Down: Touch(0, e.touchId, e.x, e.y); break;
            case ScriptEvent::Kind::Move: Touch(1, e.touchId, e.x, e.y); break;
            case ScriptEvent::Kind::Up: Touch(2, e.touchId, e.x, e.y); break;
            case ScriptEvent::Kind::Key: Key(e.key); break;
            case ScriptEvent::Kind::KeyDown:
            case ScriptEvent::Kind::KeyUp:
                KeySym(SDL_GetKeyFromName(e.text.c_str()), e.kind == ScriptEvent::Kind::KeyDown, false);
                break;
            case ScriptEvent::Kind::Text: stage_.DispatchText(e.text); break;
            case ScriptEvent::Kind::Answer: {
                const bool answered = headless_dialogs_ ? headless_dialogs_->queue.Answer(e.button)
                                                        : sdl_dialogs_->Answer(e.button);
                if (!answered)
                    Log(LogId::HostScriptNoButton, {std::to_string(e.line), std::to_string(e.button)});
                break;
            }
            case ScriptEvent::Kind::Deactivate: SetActive(false); break;
            case ScriptEvent::Kind::Activate: SetActive(true); break;
            case ScriptEvent::Kind::Shot: shots_.push_back(e.text); break;
            case ScriptEvent::Kind::Quit: break;
        }
    }
}

void SdlHost::Touch(int kind, int id, float x, float y) {
    // On a Mac the game doubles touch positions (its rule for desktop test runs), so the host
    // hands it half the stage position and the touch lands where the pointer is.
    const float scale = stage_.version.starts_with("MAC") ? 0.5f : 1.0f;
    const TouchEvent e{id, x * scale, y * scale};
    if (kind == 0) stage_.DispatchTouchBegin(e);
    else if (kind == 1) stage_.DispatchTouchMove(e);
    else stage_.DispatchTouchEnd(e);
}

void SdlHost::Key(KeyCode code, bool repeat) {
    const KeyEvent e = stage_.DispatchKey(code, repeat);
    if (code == KeyCode::Back && !e.defaultPrevented) quit_ = true;  // the system's Back: leave the app
}

std::string SdlHost::CheckScriptKeys(const Script& script) {
    for (const ScriptEvent& e : script.events()) {
        if (e.kind != ScriptEvent::Kind::KeyDown && e.kind != ScriptEvent::Kind::KeyUp) continue;
        if (SDL_GetKeyFromName(e.text.c_str()) == SDLK_UNKNOWN)
            return "line " + std::to_string(e.line) + ": '" + e.text + "' is not a key name (such as Left, Space, A)";
    }
    return "";
}

static KeyCode MapKey(SDL_Keycode k);

// A key of the keyboard or the script, by its SDL key code.
void SdlHost::KeySym(int sym, bool down, bool repeat) {
    if (down && sym == SDLK_F8) {  // debug: lose the GL context, as a phone may
        Log(LogId::RendererContextLossSimulated);
        gl_.SimulateContextLoss();
        return;
    }
    if (down && sym == SDLK_F11) {
        if (!repeat) ToggleFullScreen();
        return;
    }
    const KeyCode code = MapKey(sym);
    if (code == KeyCode::Other) return;
    const size_t bit = static_cast<size_t>(code);
    if (!down) {
        // Only keys the stage heard go down come up, once.
        if (!keys_held_.test(bit)) return;
        keys_held_.reset(bit);
        stage_.DispatchKeyUp(code);
        return;
    }
    // Only the editing keys repeat: holding Back must not open a dialog per repeat, and a held
    // steering key is one press.
    const bool editing = code == KeyCode::Backspace || code == KeyCode::Delete || code == KeyCode::Left ||
                         code == KeyCode::Right || code == KeyCode::Home || code == KeyCode::End;
    if (repeat && !editing) return;
    keys_held_.set(bit);
    Key(code, repeat);
}

// Keys held while the window loses the keyboard come up there, where the window cannot see it.
void SdlHost::ReleaseHeldKeys() {
    for (size_t bit = 0; bit < keys_held_.size(); ++bit) {
        if (!keys_held_.test(bit)) continue;
        keys_held_.reset(bit);
        stage_.DispatchKeyUp(static_cast<KeyCode>(bit));
    }
    if (pad_trigger_ || pad_stick_x_ != 0 || pad_stick_y_ != 0) ReleasePad();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] gamepad

static std::optional<PadButton> MapPadButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        default: return std::nullopt;
    }
}

void SdlHost::PadAdded(int device_index) {
    if (pad_ || !SDL_IsGameController(device_index)) return;  // one controller plays
    pad_ = SDL_GameControllerOpen(device_index);
    if (!pad_) {
        Log(LogId::HostPadNotOpened, {SDL_GetError()});
        return;
    }
    pad_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    Log(LogId::HostPad, {SDL_GameControllerName(pad_) ? SDL_GameControllerName(pad_) : "?"});
}

void SdlHost::PadRemoved(int instance_id) {
    if (!pad_ || instance_id != pad_id_) return;
    ReleasePad();
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    pad_id_ = -1;
}

// A controller that goes (or a window that loses the focus) leaves nothing pressed.
void SdlHost::ReleasePad() {
    if (pad_trigger_) {
        pad_trigger_ = false;
        PadEvent up;
        up.kind = PadEvent::Kind::ButtonUp;
        up.button = PadButton::RightTrigger;
        stage_.DispatchPad(up);
    }
    if (pad_stick_x_ != 0 || pad_stick_y_ != 0) {
        pad_stick_x_ = pad_stick_y_ = 0;
        stage_.DispatchPad(PadEvent{});
    }
}

void SdlHost::PadButtonEvent(int instance_id, int button, bool down) {
    if (instance_id != pad_id_) return;
    const std::optional<PadButton> b = MapPadButton(button);
    if (!b) return;
    PadEvent e;
    e.kind = down ? PadEvent::Kind::ButtonDown : PadEvent::Kind::ButtonUp;
    e.button = *b;
    stage_.DispatchPad(e);
}

void SdlHost::PadAxisEvent(int instance_id, int axis, int value) {
    if (instance_id != pad_id_) return;
    const auto unit = [](int v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); };
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const bool pressed = value > 16384;  // past half its travel
        if (pressed == pad_trigger_) return;
        pad_trigger_ = pressed;
        PadEvent e;
        e.kind = pressed ? PadEvent::Kind::ButtonDown : PadEvent::Kind::ButtonUp;
        e.button = PadButton::RightTrigger;
        stage_.DispatchPad(e);
        return;
    }
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    (axis == SDL_CONTROLLER_AXIS_LEFTX ? pad_stick_x_ : pad_stick_y_) = unit(value);
    PadEvent e;
    e.kind = PadEvent::Kind::Stick;
    e.stickX = pad_stick_x_;
    e.stickY = pad_stick_y_;
    stage_.DispatchPad(e);
}

void SdlHost::SetActive(bool active) {
    if (active == active_) return;  // focus, minimise and background events overlap
    active_ = active;
    if (active) stage_.activate.Emit();
    else stage_.deactivate.Emit();
}

int SdlHost::FingerId(long long sdl_finger, bool allocate) {
    for (int i = 0; i < 16; ++i)
        if (finger_used_[i] && fingers_[i] == sdl_finger) return i + 1;
    if (!allocate) return 0;
    for (int i = 0; i < 16; ++i) {
        if (!finger_used_[i]) {
            finger_used_[i] = true;
            fingers_[i] = sdl_finger;
            return i + 1;
        }
    }
    return 0;  // more fingers than anyone has
}

static KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_MENU:
        case SDLK_APPLICATION: return KeyCode::Menu;
        case SDLK_AC_SEARCH: return KeyCode::Search;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Enter;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_a: return KeyCode::A;
        case SDLK_d: return KeyCode::D;
        case SDLK_w: return KeyCode::W;
        default: return KeyCode::Other;
    }
}

void SdlHost::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void SdlHost::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND: SetActive(false); break;
        case SDL_APP_DIDENTERFOREGROUND: SetActive(true); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    ReleaseHeldKeys();
                    if (mouse_down_) {  // the button may come up where we cannot see it
                        mouse_down_ = false;
                        Touch(2, 0, mouse_x_, mouse_y_);
                    }
                    SetActive(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: SetActive(true); break;
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: WindowResized(); break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse_down_ = true;
            mouse_x_ = static_cast<float>(e.button.x), mouse_y_ = static_cast<float>(e.button.y);
            Touch(0, 0, mouse_x_, mouse_y_);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
            mouse_x_ = static_cast<float>(e.motion.x), mouse_y_ = static_cast<float>(e.motion.y);
            Touch(1, 0, mouse_x_, mouse_y_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_down_) break;
            mouse_down_ = false;
            mouse_x_ = static_cast<float>(e.button.x), mouse_y_ = static_cast<float>(e.button.y);
            Touch(2, 0, mouse_x_, mouse_y_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id == 0) break;
            // Finger positions are fractions of the window.
            const float x = e.tfinger.x * static_cast<float>(stage_.stageWidth);
            const float y = e.tfinger.y * static_cast<float>(stage_.stageHeight);
            if (e.type == SDL_FINGERDOWN) Touch(0, id, x, y);
            else if (e.type == SDL_FINGERMOTION) Touch(1, id, x, y);
            else {
                Touch(2, id, x, y);
                finger_used_[id - 1] = false;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: KeySym(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
        case SDL_CONTROLLERDEVICEADDED: PadAdded(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: PadRemoved(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButtonEvent(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: PadAxisEvent(e.caxis.which, e.caxis.axis, e.caxis.value); break;
        case SDL_TEXTINPUT:
            if (stage_.focus()) stage_.DispatchText(e.text.text);
            break;
        default: break;
    }
}

void SdlHost::UpdateTextInput() {
    if (options_.headless) return;
    TextInput* focus = stage_.focus();
    if ((focus != nullptr) == text_input_on_) return;
    text_input_on_ = focus != nullptr;
    if (text_input_on_) {
        const Rect b = focus->BoundsIn(nullptr);
        SDL_Rect r{static_cast<int>(b.x), static_cast<int>(b.y), static_cast<int>(b.width), static_cast<int>(b.height)};
        SDL_SetTextInputRect(&r);  // where an input method places its window
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void SdlHost::UpdateKeepAwake() {
    if (stage_.keepAwake == screensaver_off_) return;
    screensaver_off_ = stage_.keepAwake;
    if (screensaver_off_) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] drawing

void SdlHost::RefreshTextInputs(DisplayObject& o, const Matrix2D& parent) {
    if (!o.visible || o.kind() != DisplayObject::Kind::Layer) return;
    const Matrix2D m = parent * o.LocalMatrix();
    if (auto* input = dynamic_cast<TextInput*>(&o)) {
        const double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
        input->Refresh(clock_->Now(), scale);
    }
    for (DisplayObject* c : static_cast<Layer&>(o).children()) RefreshTextInputs(*c, m);
}

void SdlHost::Draw() {
    static const long lose_at = [] {
        const char* v = std::getenv("NOODLE_DEBUG_LOSE_CONTEXT_AT");  // test hook: frame of a simulated loss
        return v ? std::atol(v) : -1L;
    }();
    if (frame_ == lose_at) gl_.SimulateContextLoss();

    const int w = stage_.stageWidth, h = stage_.stageHeight;
    const Rect clip{0, 0, static_cast<double>(w), static_cast<double>(h)};
    if (renderer_.root() && renderer_.started()) scene_list_.Build(*renderer_.root(), Matrix2D{}, clip);
    RefreshTextInputs(stage_.overlay(), Matrix2D{});
    overlay_list_.Build(stage_.overlay(), Matrix2D{}, clip);
    int dw = w, dh = h;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    gl_.Draw(scene_list_, overlay_list_, w, h, dw, dh);
    if (!shots_.empty() || !options_.screenshotPath.empty()) {
        gl_.ReadPixels(dw, dh, &pixels_);
        pixels_w_ = dw, pixels_h_ = dh;
        have_pixels_ = true;
    }
}

void SdlHost::Present() {
    const bool timed = timing_ && (!first_frame_at_ || (root_made_ && !menu_at_));
    if (timed) glFinish();  // the picture is really there, not merely queued
    SDL_GL_SwapWindow(window_);
    frames_in_flight_.Presented();
    const auto now = std::chrono::steady_clock::now();
    if (timed) {
        if (!first_frame_at_) first_frame_at_ = now;
        if (root_made_ && !menu_at_) {
            menu_at_ = now;
            ReportTiming();
        }
    }
    // Where the swap does not wait for the display (no vsync), wait here.
    if (!options_.headless && last_present_.time_since_epoch().count() != 0) {
        const double left = frame_interval_ms_ - MsBetween(last_present_, now);
        if (left > 1) SDL_Delay(static_cast<Uint32>(left));
    }
    last_present_ = std::chrono::steady_clock::now();
}

// One texture the game wants on the GPU ahead of use, after the frame is on screen: the menu
// shows first, and the sheets it does not draw arrive before a game needs them.
void SdlHost::PreloadOne() {
    const TextureSource* source = renderer_.TakePreload();
    if (!source) return;
    gl_.Preload(*source);
    if (!renderer_.PreloadPending() && !sheets_at_) {
        sheets_at_ = std::chrono::steady_clock::now();
        if (timing_) ReportPreloadTiming();
    }
}

void SdlHost::WriteShot(const std::string& path) {
    if (!GlRenderer::WritePng(path, pixels_w_, pixels_h_, pixels_))
        throw FatalError("cannot write the screenshot " + path);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] timing

void SdlHost::ReportPreloadTiming() {
    std::fprintf(stderr, "noodlemarch timing: preloaded_ms=%.1f textures_uploaded=%d upload_ms=%.1f preloaded_at_ns=%lld\n",
                 MsBetween(process_start_, *sheets_at_), gl_.totalTexturesUploaded(), gl_.totalUploadMs(),
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::nanoseconds>(sheets_at_->time_since_epoch()).count()));
}

void SdlHost::ReportTiming() {
    auto since_main = [&](const std::optional<std::chrono::steady_clock::time_point>& t) {
        return t ? MsBetween(process_start_, *t) : -1.0;
    };
    auto stamp = [](const std::optional<std::chrono::steady_clock::time_point>& t) {
        return t ? static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(t->time_since_epoch()).count())
                 : -1LL;
    };
    std::fprintf(stderr,
                 "noodlemarch timing: window_ms=%.1f first_frame_ms=%.1f menu_ms=%.1f textures_uploaded=%d "
                 "upload_ms=%.1f context_at_ns=%lld first_frame_at_ns=%lld menu_at_ns=%lld multisamples=%d "
                 "cached_sheets=%d peak_rss_kb=%ld\n",
                 since_main(host_ready_at_), since_main(first_frame_at_), since_main(menu_at_),
                 gl_.totalTexturesUploaded(), gl_.totalUploadMs(), stamp(context_at_), stamp(first_frame_at_),
                 stamp(menu_at_), multisamples_, sheet_cache_->SheetsTaken(),
                 PeakRssKb());  // the peak so far: the menu's first frame is on screen
}

}  // namespace platform
