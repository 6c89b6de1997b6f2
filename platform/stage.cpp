// The stage: keyboard focus, input dispatch and exit.
//
//   [SECTION] Lifecycle and exit
//   [SECTION] Focus
//   [SECTION] Input dispatch
#include "platform/stage.h"

#include "platform/text_input.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] Lifecycle and exit

Stage::Stage() = default;

// The inputs may already be gone: no focus-out is sent at the end of the process.
Stage::~Stage() = default;

void Stage::Exit() {
    exit_requested_ = true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Focus

void Stage::SetFocus(TextInput* input) {
    if (input == focus_) return;
    TextInput* old = focus_;
    // The new focus is in place before the old input hears focusOut, so a handler that asks
    // the stage sees the state it is being told about.
    focus_ = input;
    if (old) old->SetFocused(false);
    if (input && focus_ == input) input->SetFocused(true);
}

// An input taken off the overlay can no longer be typed into: it loses the focus at the next
// input event.
void Stage::DropDetachedFocus() {
    if (!focus_) return;
    for (const DisplayObject* o = focus_; o; o = o->parent())
        if (o == &overlay_) return;
    SetFocus(nullptr);
}

// Top-most visible text input under the point: later children are drawn over earlier ones, so
// they are asked first. Transparent inputs still take touches; hidden subtrees do not.
TextInput* Stage::InputAt(const DisplayObject& o, float x, float y) {
    if (!o.visible) return nullptr;
    if (auto* input = dynamic_cast<const TextInput*>(&o)) {
        if (input->BoundsIn(nullptr).Contains(x, y)) return const_cast<TextInput*>(input);
        return nullptr;
    }
    if (o.kind() != DisplayObject::Kind::Layer) return nullptr;
    const auto& children = static_cast<const Layer&>(o).children();
    for (size_t i = children.size(); i-- > 0;)
        if (TextInput* hit = InputAt(*children[i], x, y)) return hit;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Input dispatch

void Stage::DispatchTouchBegin(const TouchEvent& e) {
    SetFocus(InputAt(overlay_, e.stageX, e.stageY));
    touchBegin.Emit(e);
}

static bool IsEditingKey(KeyCode code) {
    // clang-format off
    switch (code) {
        case KeyCode::Backspace:
        case KeyCode::Delete:
        case KeyCode::Left:
        case KeyCode::Right:
        case KeyCode::Home:
        case KeyCode::End:
        case KeyCode::Enter: return true;
        default: return false;
    }
    // clang-format on
}

KeyEvent Stage::DispatchKey(KeyCode code, bool repeat) {
    DropDetachedFocus();
    KeyEvent event;
    event.code = code;
    event.repeat = repeat;
    if (focus_ && IsEditingKey(code)) focus_->Key(code);
    keyDown.EmitUntil([&event] { return event.propagationStopped; }, event);
    return event;
}

void Stage::DispatchKeyUp(KeyCode code) {
    KeyEvent event;
    event.code = code;
    keyUp.Emit(event);
}

void Stage::DispatchText(std::string_view utf8) {
    DropDetachedFocus();
    if (focus_) focus_->Type(utf8);
}

}  // namespace platform
