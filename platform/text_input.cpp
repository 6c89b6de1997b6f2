// The overlay's single-line text input: typing filter, editing at the caret, focus, and the
// picture it draws of itself.
//
// Index
//   [Restrict]   range notation parsed into an ASCII table
//   [Editing]    SetText, Type, Key, SetFocused
//   [Picture]    Refresh: scroll to the caret, draw text and blinking caret, only on change

#include "platform/text_input.h"

#include <algorithm>
#include <cmath>

#include "platform/bitmap.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr double kInset = 2;         // text and caret start this far in from the top-left corner
constexpr double kCaretWidth = 1;    // units
constexpr double kBlinkMs = 530;     // caret on, then off, for this long each

bool Printable(unsigned c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

TextInput::TextInput() {
    SetRestrict("");
    AddChild(&image_);
}

TextInput::~TextInput() = default;

// =============================================================================================
// [SECTION] Restrict

void TextInput::SetRestrict(std::string ranges) {
    restrict_ = std::move(ranges);
    allowed_.reset();
    const std::string_view r = restrict_;
    const auto set_printable = [&](bool on) {
        for (unsigned c = 0x20; c <= 0x7E; ++c) allowed_[c] = on;
    };
    if (r.empty()) {
        set_printable(true);
        return;
    }
    size_t i = 0;
    bool include = true;
    if (r[0] == '^') {
        set_printable(true);
        include = false;
        i = 1;
    }
    // One character, taking a backslash escape into account; advances i past it.
    const auto take = [&](size_t& k) -> unsigned {
        if (r[k] == '\\' && k + 1 < r.size()) ++k;
        return static_cast<unsigned char>(r[k++]);
    };
    while (i < r.size()) {
        if (r[i] == '^') {
            include = !include;
            ++i;
            continue;
        }
        const unsigned from = take(i);
        unsigned to = from;
        if (i + 1 < r.size() && r[i] == '-') {
            ++i;
            to = take(i);
        }
        for (unsigned c = from; c <= to && c < 128; ++c) allowed_[c] = include;
    }
}

bool TextInput::Allows(char c) const {
    const auto u = static_cast<unsigned char>(c);
    return Printable(u) && allowed_[u];
}

// =============================================================================================
// [SECTION] Editing

void TextInput::SetText(std::string text) {
    text_ = std::move(text);
    caret_ = text_.size();
    scroll_ = 0;
    restart_blink_ = true;
}

void TextInput::Type(std::string_view utf8_text) {
    std::string typed;
    size_t i = 0;
    while (i < utf8_text.size()) {
        const char32_t cp = utf8::Next(utf8_text, i);
        if (cp < 128 && Allows(static_cast<char>(cp))) typed.push_back(static_cast<char>(cp));
    }
    if (typed.empty()) return;
    caret_ = std::min(caret_, text_.size());
    text_.insert(caret_, typed);
    caret_ += typed.size();
    restart_blink_ = true;
    changed.Emit();
}

void TextInput::Key(KeyCode key) {
    caret_ = std::min(caret_, text_.size());
    const size_t before = caret_;
    bool edited = false;
    switch (key) {
        case KeyCode::Backspace:
            if (caret_ > 0) {
                const size_t start = utf8::Previous(text_, caret_);
                text_.erase(start, caret_ - start);
                caret_ = start;
                edited = true;
            }
            break;
        case KeyCode::Delete:
            if (caret_ < text_.size()) {
                size_t end = caret_;
                utf8::Next(text_, end);
                text_.erase(caret_, end - caret_);
                edited = true;
            }
            break;
        case KeyCode::Left: caret_ = utf8::Previous(text_, caret_); break;
        case KeyCode::Right:
            if (caret_ < text_.size()) utf8::Next(text_, caret_);
            break;
        case KeyCode::Home: caret_ = 0; break;
        case KeyCode::End: caret_ = text_.size(); break;
        default: break;
    }
    if (edited || caret_ != before) restart_blink_ = true;
    if (edited) changed.Emit();
}

void TextInput::SetFocused(bool f) {
    if (f == focused_) return;
    focused_ = f;
    restart_blink_ = true;
    if (f) focusIn.Emit();
    else focusOut.Emit();
}

// =============================================================================================
// [SECTION] Picture

void TextInput::Refresh(double now_ms, double on_screen_scale) {
    if (!(on_screen_scale > 0) || !std::isfinite(on_screen_scale)) return;
    if (restart_blink_) {
        focus_since_ms_ = now_ms;
        restart_blink_ = false;
    }
    caret_ = std::min(caret_, text_.size());
    const double phase = std::floor(std::max(0.0, now_ms - focus_since_ms_) / kBlinkMs);
    const bool caret_on = focused_ && std::fmod(phase, 2.0) == 0;
    // While the input zooms (the menu's transitions scale it every frame) the picture is redrawn
    // only when the scale has moved by a sixth since it was drawn, and drawn exactly once the scale
    // holds still: a few redraws per transition instead of one per frame.
    const bool settled = on_screen_scale == seen_scale_;
    seen_scale_ = on_screen_scale;
    const bool scale_ok = on_screen_scale == drawn_scale_ ||
                          (!settled && std::abs(on_screen_scale / drawn_scale_ - 1) < 1.0 / 6);
    if (source_ && text_ == drawn_text_ && caret_ == drawn_caret_pos_ && caret_on == drawn_caret_ &&
        focused_ == drawn_focus_ && scale_ok && format == drawn_format_ && fieldWidth == drawn_width_ &&
        fieldHeight == drawn_height_) {
        image_.SetScale(static_cast<float>(1 / drawn_scale_));
        return;
    }

    // Scroll only as far as needed to keep the caret between the insets, and never past the
    // end of the text.
    const double room = std::max(0.0, fieldWidth - 2 * kInset - kCaretWidth);
    const double total = MeasureTextWidth(format, text_);
    const double caret_x = MeasureTextWidth(format, text_.substr(0, caret_));
    scroll_ = std::min(scroll_, std::max(0.0, total - room));
    if (caret_x - scroll_ > room) scroll_ = caret_x - room;
    if (caret_x - scroll_ < 0) scroll_ = caret_x;
    scroll_ = std::max(0.0, scroll_);
    double align = 0;
    if (total <= room) {
        if (format.align == TextAlign::Center) align = (room - total) / 2;
        else if (format.align == TextAlign::Right) align = room - total;
    }
    const double origin_x = kInset + align - scroll_;

    const int pw = std::max(1, static_cast<int>(std::ceil(fieldWidth * on_screen_scale - 1e-6)));
    const int ph = std::max(1, static_cast<int>(std::ceil(fieldHeight * on_screen_scale - 1e-6)));
    Bitmap bm(pw, ph);
    const Matrix2D to_pixels = Matrix2D::Scaling(on_screen_scale, on_screen_scale);
    TextField field;
    field.format = format;
    field.format.align = TextAlign::Left;
    field.width = total + 1;
    field.height = fieldHeight;
    field.SetText(text_);
    bm.DrawText(field, to_pixels * Matrix2D::Translation(origin_x, kInset));
    if (caret_on) {
        Shape caret;
        caret.BeginFill(format.color);
        caret.DrawRect(origin_x + caret_x - kCaretWidth / 2, kInset, kCaretWidth, field.lineHeight());
        caret.EndFill();
        bm.DrawShape(caret, to_pixels);
    }

    if (source_) source_->Update(bm);
    else source_ = std::make_unique<TextureSource>(bm, false);
    image_.texture = Texture{source_.get(), 0, 0, static_cast<float>(pw), static_cast<float>(ph)};
    image_.SetScale(static_cast<float>(1 / on_screen_scale));

    drawn_text_ = text_;
    drawn_caret_pos_ = caret_;
    drawn_caret_ = caret_on;
    drawn_focus_ = focused_;
    drawn_scale_ = on_screen_scale;
    drawn_format_ = format;
    drawn_width_ = fieldWidth;
    drawn_height_ = fieldHeight;
}

}  // namespace platform
