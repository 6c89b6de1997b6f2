// Noodle March: reads the command line, opens the host, creates the entry and runs the frames,
// writing the trace when asked. Exit codes: 0 a normal end, 1 a failure while running (one line
// on stderr), 2 a bad command line or unreadable input.
#include <chrono>
#include <cstdio>
#include <exception>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/fatal.h"
#include "platform/options.h"
#include "platform/script.h"
#include "platform/sdl_app.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    const auto process_start = std::chrono::steady_clock::now();

    const platform::OptionsResult parsed = platform::ParseOptions(argc, argv);
    if (!parsed.ok()) return Fail(2, parsed.error);
    const platform::Options& options = parsed.options;
    if (options.help) {
        std::fputs(platform::Usage().c_str(), stdout);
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
        host.SetFrameCallback([&](long frame, double t) {
            if (!trace || !entry.MainBuss) return;
            line = entry.MainBuss->TraceLine(frame, t, host.dialogs().OpenTitle());
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), trace);
        });
        host.Run();
    } catch (const platform::FatalError& e) {
        code = Fail(1, e.what());
    } catch (const std::exception& e) {
        code = Fail(1, e.what());
    }
    if (trace && (std::fflush(trace) != 0 || std::ferror(trace)) && code == 0)
        code = Fail(1, "cannot write the trace " + options.tracePath);
    if (trace) std::fclose(trace);
    return code;
}
