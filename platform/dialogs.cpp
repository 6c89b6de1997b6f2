// Dialogs answered by index (headless runs and tests).
//
//   [SECTION] QueuedDialogs
#include "platform/dialogs.h"

#include <utility>

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] QueuedDialogs

void QueuedDialogs::Alert(std::string title, std::string message, std::vector<DialogButton> buttons) {
    open_.push_back({std::move(title), std::move(message), std::move(buttons)});
}

std::optional<std::string> QueuedDialogs::OpenTitle() const {
    if (open_.empty()) return std::nullopt;
    return open_.back().title;
}

bool QueuedDialogs::Answer(int n) {
    if (open_.empty()) return false;
    Dialog& front = open_.back();
    if (n < 1 || static_cast<size_t>(n) > front.buttons.size()) return false;
    // Close first: the callback may open the next dialog, which must stay open.
    std::function<void()> pressed = std::move(front.buttons[static_cast<size_t>(n) - 1].pressed);
    open_.pop_back();
    if (pressed) pressed();
    return true;
}

bool QueuedDialogs::Dismiss() {
    if (open_.empty()) return false;
    open_.pop_back();
    return true;
}

}  // namespace platform
