// The headless trace: one JSON object per frame with what the controller holds.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/numbers.h"

// Numbers in their shortest form that reads back to the same double.
static void AppendNumber(std::string& out, double v) {
    // JSON has no spelling for NaN or infinity, so those become null and the line still parses.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // The text ends at res.ptr and no terminator is relied on, so the append below takes a pointer
    // range instead of a C string.
    const auto res = platform::WriteNumber(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Writes s as a quoted JSON string. Quotes, backslashes and control characters are escaped; bytes
// from 0x80 up pass through unchanged, so UTF-8 text stays as it is.
static void AppendString(std::string& out, const std::string& s) {
    out += '"';
    // The unsigned type matters: where char is signed, a byte such as 0xC3 would be negative and
    // fall into the control character branch.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Starts a member of the outer object. The comma depends on length: out holds just "{" (size 1)
// before the first member, so that one gets none. Names are written unescaped and must be plain
// literals.
static void Field(std::string& out, const char* name) {
    if (out.size() > 1) out += ',';
    out += '"';
    out += name;
    out += "\":";
}

std::string MyBussPutta::TraceLine(long frame, double t, const std::optional<std::string>& dialog) const {
    std::string out = "{";
    // The comma operator runs left to right, so the name is always written before its value.
    Field(out, "f"), AppendNumber(out, static_cast<double>(frame));
    Field(out, "t"), AppendNumber(out, t);
    Field(out, "playing"), out += playing ? "true" : "false";
    Field(out, "single"), out += single_player ? "true" : "false";
    Field(out, "choosing_skin"), out += choosing_skin ? "true" : "false";
    Field(out, "settings"), out += settings_shown ? "true" : "false";
    Field(out, "dead_mtm"), AppendNumber(out, dead_mtm);
    Field(out, "jcfr"), AppendNumber(out, jcfr);
    Field(out, "control_mode"), AppendNumber(out, control_mode);
    Field(out, "rank"), AppendNumber(out, rank);
    Field(out, "snake_count"), AppendNumber(out, snake_count);
    // foods_cm1 is the index of the last pellet, so -1 gives a count of 0.
    Field(out, "foods"), AppendNumber(out, foods_cm1 + 1);
    Field(out, "score");
    if (snake) AppendNumber(out, Score(*snake));
    else out += "null";
    Field(out, "player");  // the id of the player's snake in `snakes`
    if (snake) AppendNumber(out, snake->id);
    else out += "null";
    Field(out, "dialog");
    if (dialog) AppendString(out, *dialog);
    else out += "null";
    Field(out, "multiplayer"), out += Buss::DummyMultiplayer ? "true" : "false";
    Field(out, "paused"), out += rendering_paused ? "true" : "false";
    Field(out, "flipped"), out += flipped_controls ? "true" : "false";
    Field(out, "boosting"), out += boosting ? "true" : "false";  // the boost button is held
    Field(out, "snakes");
    out += '[';
    for (size_t i = 0; i < snakes.size(); ++i) {
        const MyBuss& s = *snakes[i];
        // Field can't place commas here, since out is already long; the index does it, and an
        // empty list gives [].
        if (i) out += ',';
        out += "{\"id\":", AppendNumber(out, s.id);
        out += ",\"x\":", AppendNumber(out, s.xx);
        out += ",\"y\":", AppendNumber(out, s.yy);
        out += ",\"ang\":", AppendNumber(out, s.ang);
        out += ",\"sct\":", AppendNumber(out, s.sct);
        out += ",\"fam\":", AppendNumber(out, s.fam);
        out += ",\"sc\":", AppendNumber(out, s.sc);
        out += ",\"sp\":", AppendNumber(out, s.sp);
        out += ",\"dead\":", out += s.dead ? "true" : "false";
        out += ",\"acc\":", out += s.accelerating ? "true" : "false";
        out += ",\"skin\":", AppendNumber(out, s.rcv);
        out += '}';
    }
    out += "]}";
    return out;
}
