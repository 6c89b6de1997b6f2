// The native single-line text input shown on the overlay above the GPU scene. It draws itself
// (text, caret) into its own texture and redraws only when something it shows has changed.
// Keyboard focus is the stage's: a touch on the input focuses it, a touch elsewhere clears it.
#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events.h"
#include "platform/scene.h"
#include "platform/signal.h"
#include "platform/text.h"

namespace platform {

class TextInput : public Layer {
public:
    TextInput();
    ~TextInput() override;

    TextFormat format;         // font, size, colour of the typed text
    double fieldWidth = 100;   // text box size in the input's own units
    double fieldHeight = 20;

    // Characters that may be typed, in range notation: " -~" allows space to tilde, "a-z0-9"
    // letters and digits; a "^" switches the following characters to excluded ("^0-9" is
    // everything but digits), a backslash takes the next character literally ("\\-", "\\^").
    // Empty allows every printable ASCII character; nothing outside printable ASCII can be
    // typed. Text set by SetText is not filtered.
    void SetRestrict(std::string ranges);
    bool Allows(char c) const;

    // Replaces the text (caret at its end); not filtered, emits nothing.
    void SetText(std::string text);
    const std::string& text() const { return text_; }
    bool focused() const { return focused_; }
    size_t caret() const { return caret_; }  // byte index into text()

    Signal<> focusIn;
    Signal<> focusOut;
    Signal<> changed;  // typed or deleted text (not SetText)

    // Editing, delivered by the stage while this input has the focus: Type inserts the allowed
    // characters at the caret; Key edits or moves the caret (Backspace, Delete, Left, Right,
    // Home, End; other keys, Enter included, do nothing).
    void Type(std::string_view utf8);
    void Key(KeyCode key);

    // Brings the picture up to date: called by the host before drawing the overlay with the
    // input's on-screen scale (pixels per input unit) so the text is drawn crisp. Redraws only
    // when the text, the caret (position or blink), the focus, the format, the field size or
    // the scale changed. The text starts 2 units in from the left and 2 down from the top,
    // scrolled sideways to keep the caret inside the field; the caret blinks 530 ms on, 530 ms
    // off from the last focus or edit.
    void Refresh(double now_ms, double on_screen_scale);
    // The picture drawn by Refresh (null before the first one); the child image shows it.
    const TextureSource* source() const { return source_.get(); }

    Rect LocalBounds() const override { return {0, 0, fieldWidth, fieldHeight}; }

private:
    friend class Stage;
    friend struct TextInputTestPeer;  // unit tests move the focus without a stage
    void SetFocused(bool f);          // emits focusIn / focusOut on a change

    std::string text_;
    std::string restrict_;
    std::bitset<128> allowed_;  // by ASCII code, after SetRestrict
    bool focused_ = false;
    size_t caret_ = 0;
    double focus_since_ms_ = 0;  // start of the caret's blink cycle
    bool restart_blink_ = true;  // the next Refresh starts a new blink cycle
    double scroll_ = 0;          // units the text is shifted left to show the caret

    Image image_;  // child of this layer, scaled 1 / on-screen scale
    std::unique_ptr<TextureSource> source_;
    // What the current picture shows.
    std::string drawn_text_;
    size_t drawn_caret_pos_ = 0;
    double drawn_scale_ = 0;
    double seen_scale_ = 0;  // the scale of the last Refresh, to tell a zoom from a settled scale
    bool drawn_caret_ = false;
    bool drawn_focus_ = false;
    TextFormat drawn_format_;
    double drawn_width_ = 0;
    double drawn_height_ = 0;
};

}  // namespace platform
