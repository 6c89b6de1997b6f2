// Noodle March: reads the command line, opens the host, creates the entry and runs the frames,
// writing the trace when asked. Exit codes: 0 a normal end, 1 a failure while running (one line
// on stderr), 2 a bad command line or unreadable input, 128 + n the end asked for by signal n
// (SIGTERM, SIGINT, SIGHUP).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "platform/script.h"
#include "platform/sdl_app.h"
#include "platform/stop_signals.h"

#ifndef NOODLE_VALIDATE_WORLD
#define NOODLE_VALIDATE_WORLD 0
#endif

namespace {

// A build made with NOODLE_VALIDATE_WORLD checks the whole world after every frame and stops the
// run at the first broken rule, naming it.
constexpr bool kValidateWorld = NOODLE_VALIDATE_WORLD;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeaveWithoutTeardown = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeaveWithoutTeardown = false;
#else
constexpr bool kLeaveWithoutTeardown = true;
#endif
#else
constexpr bool kLeaveWithoutTeardown = true;
#endif

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "noodlemarch: %s\n", message.c_str());
    return code;
}

// Every `shot` of the script must be writable before the run starts, like --screenshot.
std::string CheckShots(const platform::Script& script, const std::string& path) {
    for (const platform::ScriptEvent& e : script.events()) {
        std::string why;
        if (e.kind == platform::ScriptEvent::Kind::Shot && !platform::CanWriteFileAt(e.text, &why))
            return "script " + path + ", line " + std::to_string(e.line) + ": cannot write " + e.text + ": " + why;
    }
    return "";
}

// Writes what is buffered of the trace and closes it; false when the trace could not be written.
bool CloseTrace(std::FILE*& trace) {
    if (!trace) return true;
    const bool ok = std::fflush(trace) == 0 && !std::ferror(trace);
    std::fclose(trace);
    trace = nullptr;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const auto process_start = std::chrono::steady_clock::now();
    platform::InstallStopSignals();

    const platform::OptionsResult parsed = platform::ParseOptions(argc, argv);
    if (!parsed.ok()) return Fail(2, parsed.error);
    const platform::Options& options = parsed.options;
    if (options.help) {
        std::fputs(platform::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("noodlemarch " NOODLE_VERSION);
        return 0;
    }
    platform::Script script;
    std::string error;
    if (!options.scriptPath.empty()) {
        if (!script.Load(options.scriptPath, &error)) return Fail(2, error);
        if (error = CheckShots(script, options.scriptPath); !error.empty()) return Fail(2, error);
    }
    std::FILE* trace = nullptr;
    if (!options.tracePath.empty()) {
        trace = std::fopen(options.tracePath.c_str(), "wb");
        if (!trace) return Fail(2, "cannot write the trace " + options.tracePath);
    }

    int code = 0;
    try {
        // The art pictures of the start-up are drawn while the window opens.
        platform::SdlHost host(options, Buss::PicturesAhead());
        host.SetProcessStart(process_start);
        // Key names are SDL's, known once its video system runs.
        if (error = platform::SdlHost::CheckScriptKeys(script); !error.empty())
            return Fail(2, "script " + options.scriptPath + ", " + error);
        host.SetScript(std::move(script));
        Buss entry(host.platform());
        std::string line;
        std::string broken;  // what the world check found, in a checked build
        host.SetFrameCallback([&](long frame, double t) {
            if (!entry.MainBuss) return;
            if (trace) {
                line = entry.MainBuss->TraceLine(frame, t, host.dialogs().OpenTitle());
                line += '\n';
                std::fwrite(line.data(), 1, line.size(), trace);
            }
            if (kValidateWorld && broken.empty()) {
                broken = entry.MainBuss->BrokenWorldReport(frame);
                if (!broken.empty()) host.RequestQuit();
            }
        });
        host.Run();
        // Everything that must be kept is written now; the rest is tearing down.
        if (!CloseTrace(trace)) code = Fail(1, "cannot write the trace " + options.tracePath);
        if (!broken.empty()) code = Fail(1, broken);
        platform::EndAtOnceOnStopSignal();
        if (const int signal = platform::StopSignal()) code = 128 + signal;
        // Everything the run keeps is on disk: the settings were flushed at its end, the shot
        // taken, the trace closed. Tearing down the scene, the GL driver and the libraries
        // would only hand back memory the system takes back at once (and wait for the frames
        // the driver still has queued), so the program leaves here. A build with the address
        // sanitizer tears everything down, so that its leak check sees what the game left behind.
        if (kLeaveWithoutTeardown || platform::StopSignal()) {
            std::fflush(nullptr);
            std::_Exit(code);
        }
    } catch (const platform::FatalError& e) {
        code = Fail(1, e.what());
    } catch (const std::exception& e) {
        code = Fail(1, e.what());
    }
    if (!CloseTrace(trace) && code == 0) code = Fail(1, "cannot write the trace " + options.tracePath);
    return code;
}
