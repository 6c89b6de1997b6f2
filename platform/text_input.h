// The native single-line text input shown on the overlay above the GPU scene. It draws itself
// (text, caret) into its own texture and redraws only when something it shows has changed.
// Keyboard focus is the stage's: a touch on the input focuses it, a touch elsewhere clears it.
#pragma once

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

    // Characters that may be typed, in range notation: " -~" allows space to tilde. Empty
    // allows every printable ASCII character. Text set by SetText is not filtered.
    void SetRestrict(std::string ranges);
    bool Allows(char c) const;

    void SetText(std::string text);
    const std::string& text() const { return text_; }
    bool focused() const { return focused_; }

    Signal<> focusIn;
    Signal<> focusOut;
    Signal<> changed;  // typed or deleted text (not SetText)

    // Editing, delivered by the stage while this input has the focus.
    void Type(std::string_view utf8);
    void Key(KeyCode key);

    // Brings the picture up to date: called by the host before drawing the overlay with the
    // input's on-screen scale (pixels per input unit) so the text is drawn crisp.
    void Refresh(double now_ms, double on_screen_scale);

    Rect LocalBounds() const override { return {0, 0, fieldWidth, fieldHeight}; }

private:
    friend class Stage;
    void SetFocused(bool f);

    std::string text_;
    std::string restrict_;
    bool focused_ = false;
    size_t caret_ = 0;
    double focus_since_ms_ = 0;

    Image image_;
    std::unique_ptr<TextureSource> source_;
    std::string drawn_text_;
    double drawn_scale_ = 0;
    bool drawn_caret_ = false;
    bool drawn_focus_ = false;
    bool dirty_ = true;
};

}  // namespace platform
