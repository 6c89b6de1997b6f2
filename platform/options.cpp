// Command line of the program.
//
//   values     reading numbers, sizes and yes/no
//   files      the up-front checks of input and output paths
//   parse      the option table
//   usage      the --help text
#include "platform/options.h"

#include "platform/numbers.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <type_traits>
#include <limits>

#include "platform/clock.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] values

static bool ReadFinite(std::string_view text, double* out) {
    // The reader also accepts "inf" and "nan", so the finite test is what keeps those out of the
    // millisecond options.
    return ReadWhole(text, out) && std::isfinite(*out);
}

// "WxH" with two positive whole numbers; the longer side becomes the width.
static bool ReadSize(std::string_view text, int* w, int* h) {
    // The split is at the first lower-case x, so "1280X720" has no separator and fails, and
    // "1x2x3" fails because "2x3" is not one whole number.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int a = 0, b = 0;
    if (!ReadWhole(text.substr(0, x), &a) || !ReadWhole(text.substr(x + 1), &b)) return false;
    constexpr int kMaxSide = 16384;
    // Both sides must lie in 1 to 16384. The outputs are written only after this last test, so a
    // refused text leaves the caller's size as it was. "720x1280" comes out as width 1280, height
    // 720.
    if (a <= 0 || b <= 0 || a > kMaxSide || b > kMaxSide) return false;
    *w = std::max(a, b);
    *h = std::min(a, b);
    return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] files

bool CanWriteFileAt(const std::string& path, std::string* why) {
    namespace fs = std::filesystem;
    // Stores the reason when the caller asked for one and returns false, so each check below is a
    // single statement; `why` may be null.
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.empty()) return fail("empty path");
    // With an error code the filesystem queries report trouble instead of throwing, and a query
    // that fails answers false.
    std::error_code ec;
    const fs::path p(path);
    if (fs::is_directory(p, ec)) return fail("is a folder");
    fs::path dir = p.parent_path();
    // A bare name such as "trace.txt" has an empty parent path; its folder is the current one.
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) return fail("its folder does not exist");
    if (access(dir.c_str(), W_OK) != 0) return fail("its folder is not writable");
    // A file that already exists must itself be writable; for a new one the folder's permission is
    // enough. The checks only ask and never create or truncate the file.
    if (fs::exists(p, ec) && access(p.c_str(), W_OK) != 0) return fail("the file is not writable");
    return true;
}

static bool CanReadFile(const std::string& path) {
    std::error_code ec;
    // On some systems opening a folder for reading succeeds, so the stream's state alone would not
    // rule one out.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] parse

static bool TakesValue(const std::string& opt) {
    // Keep this list in step with SetValue: a name added here without its own branch there would
    // end up in the last else and be stored as the screenshot path.
    return opt == "--size" || opt == "--frames" || opt == "--fixed-step-ms" || opt == "--start-time" ||
           opt == "--seed" || opt == "--store-dir" || opt == "--script" || opt == "--trace" ||
           opt == "--screenshot" || opt == "--online";
}

// Sets an option that takes a value; "" when the value is good, else what is wrong with it.
static std::string SetValue(const std::string& opt, std::string_view value, Options& o) {
    auto bad = [&](const char* what) { return "bad value '" + std::string(value) + "' for " + opt + " (" + what + ")"; };
    if (opt == "--size") {
        if (!ReadSize(value, &o.width, &o.height)) return bad("expected WxH, e.g. 1280x720");
        o.sizeGiven = true;
    } else if (opt == "--frames") {
        long n = 0;
        // Zero passes and is stored as a set value, which is different from the option not being
        // given.
        if (!ReadWhole(value, &n) || n < 0) return bad("expected a whole number of frames");
        o.frames = n;
    } else if (opt == "--fixed-step-ms") {
        double ms = 0;
        if (!ReadFinite(value, &ms) || ms < 0) return bad("expected milliseconds, e.g. 16.667");
        o.fixedStepMs = ms;
    } else if (opt == "--start-time") {
        double ms = 0;
        // The calendar rules read the clock as a local date: it must be one.
        if (!ReadFinite(value, &ms) || ms < 0 || ms > kLatestCalendarMs)
            return bad("expected milliseconds since 1970, up to the end of the year 9999");
        o.startTimeMs = ms;
    } else if (opt == "--seed") {
        uint64_t seed = 0;
        // Reading into an unsigned type refuses a minus sign and anything above
        // 18446744073709551615.
        if (!ReadWhole(value, &seed)) return bad("expected a whole number");
        o.seed = seed;
    } else if (opt == "--online") {
        if (value == "yes") o.online = true;
        else if (value == "no") o.online = false;
        else return bad("expected yes or no");
    } else if (value.empty()) {
        // The branches above deal with empty text themselves, so this one guards the four path
        // options. An empty path in Options means "not given", so "--trace=" would otherwise be
        // dropped without a word.
        return bad("expected a path");
    } else if (opt == "--store-dir") {
        o.storeDir = value;
    } else if (opt == "--script") {
        o.scriptPath = value;
    } else if (opt == "--trace") {
        o.tracePath = value;
    } else {
        o.screenshotPath = value;
    }
    return "";
}

// The files the options name: the script must be readable, the trace and the screenshot writable.
static std::string CheckFiles(const Options& o) {
    // Empty paths were not asked for and are skipped. The first failure is the one reported, the
    // script before the outputs.
    std::string why;
    if (!o.scriptPath.empty() && !CanReadFile(o.scriptPath)) return "cannot read the script " + o.scriptPath;
    if (!o.tracePath.empty() && !CanWriteFileAt(o.tracePath, &why))
        return "cannot write the trace " + o.tracePath + ": " + why;
    if (!o.screenshotPath.empty() && !CanWriteFileAt(o.screenshotPath, &why))
        return "cannot write the screenshot " + o.screenshotPath + ": " + why;
    return "";
}

OptionsResult ParseOptions(int argc, char** argv) {
    std::vector<std::string_view> args;
    // Starts at 1 to skip the program name. The views point into argv; SetValue copies the text it
    // keeps.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

OptionsResult ParseOptions(const std::vector<std::string_view>& args) {
    OptionsResult r;
    Options& o = r.options;
    // Returns the result with the options read so far, so a caller has to look at ok() before
    // using them. The cast to unsigned matters where char is signed: bytes of UTF-8 text from 0x80
    // up would be negative and turn into '?' too.
    auto fail = [&](std::string message) {
        // The error is one line whatever the arguments hold: control characters show as '?'.
        for (char& c : message)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        r.error = std::move(message);
        return r;
    };

    // `take` may advance i as well, so a value is not read again as an option. A repeated option
    // overwrites the earlier one: "--seed 1 --seed 2" leaves 2.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> inline_value;  // --name=value
        // Only the first '=' splits, so "--trace=a=b.txt" names the file "a=b.txt". Arguments
        // without the leading "--" stay whole.
        if (const size_t eq = name.find('='); name.starts_with("--") && eq != std::string_view::npos) {
            inline_value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const std::string opt(name);
        auto flag = [&](bool* out) {
            // Even "--help=" is refused, since an empty inline value still counts as given.
            if (inline_value) return false;
            *out = true;
            return true;
        };
        // The option's value: inline or the next argument.
        std::string_view value;
        auto take = [&]() {
            if (inline_value) {
                value = *inline_value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            // The next argument is taken whatever it looks like: "--start-time -5" reaches the
            // range check, and "--script --trace" reads "--trace" as the path.
            value = args[++i];
            return true;
        };

        if (opt == "--help" || opt == "-h") {
            if (!flag(&o.help)) return fail(opt + " takes no value");
        } else if (opt == "--version") {
            if (!flag(&o.version)) return fail(opt + " takes no value");
        } else if (opt == "--fullscreen") {
            if (!flag(&o.fullscreen)) return fail(opt + " takes no value");
        } else if (opt == "--headless") {
            if (!flag(&o.headless)) return fail(opt + " takes no value");
        } else if (TakesValue(opt)) {
            if (!take()) return fail(opt + " needs a value");
            if (std::string why = SetValue(opt, value, o); !why.empty()) return fail(why);
        } else if (opt.starts_with("-")) {
            return fail("unknown option " + opt + " (try --help)");
        } else {
            return fail("unexpected argument '" + opt + "' (try --help)");
        }
    }
    // Leaves before the files are checked, so --help works beside a script that does not exist. A
    // bad value or unknown option anywhere on the line has already failed in the loop.
    if (o.help || o.version) return r;

    if (std::string why = CheckFiles(o); !why.empty()) return fail(why);
    return r;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] usage

std::string Usage() {
    // The defaults quoted here, 1280x720 and 16.667, are plain text repeating the values in
    // Options; change both together.
    return "usage: noodlemarch [options]\n"
           "  --size WxH          window (stage) size in pixels, default 1280x720; the longer side is the width\n"
           "  --fullscreen        desktop full screen\n"
           "  --headless          no visible window; virtual clock on; dialogs answered only by the script\n"
           "  --frames N          quit after N frames\n"
           "  --fixed-step-ms X   virtual clock: every frame advances time by exactly X ms\n"
           "                      (default 16.667 with --headless)\n"
           "  --start-time MS     start of the virtual clock, ms since the Unix epoch (default: now)\n"
           "  --seed N            seed of the game's random source (default: from the time)\n"
           "  --store-dir DIR     folder of the key-value stores (default: the per-user preferences folder)\n"
           "  --script FILE       timed input, one event per line: <frame> <command> <args>\n"
           "  --trace FILE        write one JSON object per frame\n"
           "  --screenshot PATH   write a PNG of the last frame at exit\n"
           "  --online yes|no     override the connectivity query\n"
           "  --version           the program's version\n"
           "  --help              this text\n";
}

}  // namespace platform
