// Native alert dialogs: a title, a message and one or two buttons with callbacks. The game never
// waits for an answer; a callback runs later, between frames.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DialogButton {
    std::string label;
    std::function<void()> pressed;  // may be empty: the button only closes the dialog
};

struct Dialog {
    std::string title;
    std::string message;
    std::vector<DialogButton> buttons;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void Alert(std::string title, std::string message, std::vector<DialogButton> buttons) = 0;
    // Title of the dialog in front, if one is open.
    virtual std::optional<std::string> OpenTitle() const = 0;
};

// Dialogs that stay open until answered by index: headless runs (answered by the script) and
// tests. Several can be open at once; the newest is in front and is the one answered.
class QueuedDialogs : public Dialogs {
public:
    void Alert(std::string title, std::string message, std::vector<DialogButton> buttons) override;
    std::optional<std::string> OpenTitle() const override;

    // Presses button `n` (1-based) of the front dialog and closes it. False when no dialog is open
    // or it has no such button (the dialog then stays open).
    bool Answer(int n);
    // Closes the front dialog without pressing anything (as the system may do).
    bool Dismiss();
    const std::vector<Dialog>& open() const { return open_; }

private:
    std::vector<Dialog> open_;
};

}  // namespace platform
