/*
 * Builds log lines from a table of texts and hands each to the installed sink, or to stderr when
 * there is none. The id is the index into the table, which compile-time checks keep complete and
 * in order. Log and LogText fill in the texts through the same helper, so both give the same
 * words. The sink is one for the whole process, while the line buffer belongs to each thread.
 */
#include "platform/log.h"

#include <array>
#include <cassert>
#include <cstdio>

namespace platform {

namespace {

// The id repeats the row's position so that InOrder can check it at compile time.
struct Entry {
    LogId id;
    std::string_view text;
};

// In the order of LogId.
constexpr Entry kTexts[] = {
    {LogId::Text, "{}"},
    {LogId::StoreNoLocation, "store {}: no usable store location"},
    {LogId::StoreUnreadable, "store {}: could not read {}; the game runs on defaults and leaves the file as it is"},
    {LogId::StoreDamaged,
     "store {}: the stored text is not a valid store; the game starts from what it could use and keeps the old "
     "text as {}.json.bad"},
    {LogId::StoreUnwritable, "store {}: could not write {}"},
    {LogId::StoreBadDate, "store RateGame: the stored date is no date of the calendar; this start counts as the first"},
    {LogId::HostRandomSeed, "random seed {} (--seed {} replays it)"},
    {LogId::HostPageRandomSeed, "random seed {} (?seed={} replays it)"},
    {LogId::HostMultisampling, "anti-aliasing: {}x multisampling"},
    {LogId::HostNoMultisampling, "anti-aliasing: none (no multisampling offered)"},
    {LogId::HostDialog, "dialog \"{}\": {} [{}]"},
    {LogId::HostDialogNotShown, "dialog \"{}\" could not be shown: {}"},
    {LogId::HostUrlNotOpened, "cannot open {}: {}"},
    {LogId::HostUrlOpened, "open url: {}"},
    {LogId::HostScriptNoButton, "script line {}: no open dialog has a button {}"},
    {LogId::HostStopped, "stopped: {}"},
    {LogId::HostNoFullScreen, "cannot switch full screen: {}"},
    {LogId::HostPadNotOpened, "cannot open the game controller: {}"},
    {LogId::HostPad, "game controller: {}"},
    {LogId::RendererReady, "renderer: {}, textures up to {}"},
    {LogId::RendererReadyPowerOfTwoMips, "renderer: {}, textures up to {}, power-of-two mipmaps only"},
    {LogId::RendererTextureTooLarge, "renderer: a {}x{} texture cannot be uploaded (limit {}); its quads are not drawn"},
    {LogId::RendererContextLossSimulated, "renderer: simulated loss of the GL context"},
    {LogId::RendererContextLost, "renderer: the WebGL context was lost"},
    {LogId::RendererContextRestored, "renderer: the WebGL context is back"},
};
static_assert(std::size(kTexts) == static_cast<size_t>(LogId::kCount), "every log line has its words");

// Lookup goes by position alone, so two swapped rows would print each other's words.
constexpr bool InOrder() {
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<size_t>(kTexts[i].id) != i) return false;
    return true;
}
static_assert(InOrder(), "the table is in the order of LogId");

// Created on first use, so logging during static initialisation finds it constructed.
LogSink& Sink() {
    static LogSink sink;
    return sink;
}

}  // namespace

namespace {

// Replaces each {} with the next value, left to right: "cannot open {}: {}" with "a" and "b" gives
// "cannot open a: b". Values are copied without being scanned, so a {} inside one stays as it is.
void AppendLogText(std::string& line, LogId id, std::initializer_list<std::string_view> values) {
    assert(id < LogId::kCount);
    const std::string_view text = kTexts[static_cast<size_t>(id)].text;
    line.reserve(line.size() + text.size() + 32);
    const std::string_view* value = values.begin();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 1 < text.size() && text[i + 1] == '}') {
            assert(value != values.end() && "a value for every {}");
            // With asserts compiled out, a {} without a value vanishes from the line and surplus
            // values are dropped.
            if (value != values.end()) line += *value++;
            // Steps over the closing brace; the loop's own increment passes the opening one.
            ++i;
        } else {
            line += text[i];
        }
    }
    assert(value == values.end() && "no more values than {}");
}

}  // namespace

std::string LogText(LogId id, std::initializer_list<std::string_view> values) {
    std::string line;
    AppendLogText(line, id, values);
    return line;
}

void Log(LogId id, std::initializer_list<std::string_view> values) {
    // Lines are put together in a buffer that keeps its storage, so that a line written during
    // a game's frames allocates nothing once one as long was written; a sink that logs again
    // meanwhile gets a buffer of its own.
    thread_local std::string kept;
    thread_local bool in_use = false;
    std::string own;
    std::string& line = in_use ? own : kept;
    // Only the call that claimed the kept buffer releases it. A nested call leaves the flag set,
    // because the outer call's line is still in use by its sink.
    const bool took = !in_use;
    in_use = true;
    line.clear();
    AppendLogText(line, id, values);
    if (Sink()) {
        Sink()(id, line);
    } else {
        std::fprintf(stderr, "[noodlemarch] %.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (took) in_use = false;
}

// The line goes in as a value, not as the text, so braces in it print unchanged.
void LogDebug(std::string_view line) { Log(LogId::Text, {line}); }

// Returns the previous sink so that the caller can put it back; installing an empty one sends
// lines to stderr.
LogSink SetLogSink(LogSink sink) {
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

}  // namespace platform
