// Stage: keyboard focus by touch, typed text and keys for the focused input, key propagation.
//
// Links against TextInput's implementation (platform/text_input.cpp): move this file to tests/
// once that file is in the tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/stage.h"
#include "platform/text_input.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class StageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // a at (10,10)-(110,30); b overlaps its right half and is drawn over it.
        Place(a, "a", 10, 10);
        Place(b, "b", 60, 15);
    }
    void Place(TextInput& input, const std::string& name, float x, float y) {
        input.fieldWidth = 100;
        input.fieldHeight = 20;
        input.x = x;
        input.y = y;
        input.focusIn.Add([this, name] { events.push_back(name + " in"); });
        input.focusOut.Add([this, name] { events.push_back(name + " out"); });
        stage.overlay().AddChild(&input);
    }
    void Touch(float x, float y) { stage.DispatchTouchBegin({0, x, y}); }

    Stage stage;  // outlives the inputs
    TextInput a, b;
    std::vector<std::string> events;
};

TEST_F(StageTest, ATouchFocusesTheTopMostInputUnderItOrClearsTheFocus) {
    int touches = 0;
    stage.touchBegin.Add([&](const TouchEvent&) { ++touches; });

    Touch(80, 20);  // both lie here: b is on top
    EXPECT_EQ(stage.focus(), &b);
    Touch(20, 12);
    Touch(20, 12);  // already focused: no second focusIn
    EXPECT_EQ(stage.focus(), &a);
    EXPECT_TRUE(a.focused());
    EXPECT_FALSE(b.focused());
    Touch(400, 300);
    EXPECT_EQ(stage.focus(), nullptr);
    EXPECT_THAT(events, ElementsAre("b in", "b out", "a in", "a out"));
    EXPECT_EQ(touches, 4) << "every touch still reaches the touch handlers";
}

TEST_F(StageTest, HiddenInputsAndInputsOffTheOverlayTakeNoTouchButTransparentOnesDo) {
    b.visible = false;
    Touch(80, 20);
    EXPECT_EQ(stage.focus(), &a);

    b.visible = true;
    b.alpha = 0;
    Touch(80, 20);
    EXPECT_EQ(stage.focus(), &b);

    Layer hidden_holder;
    hidden_holder.visible = false;
    hidden_holder.AddChild(&b);
    stage.overlay().AddChild(&hidden_holder);
    Touch(80, 20);
    EXPECT_EQ(stage.focus(), &a);

    TextInput loose;  // never put on the overlay
    loose.fieldWidth = 1000;
    loose.fieldHeight = 1000;
    Touch(500, 500);
    EXPECT_EQ(stage.focus(), nullptr);
}

TEST_F(StageTest, HitTestingUsesTheInputsPlaceOnScreen) {
    // As the menu does: the input's holder is scaled to stage pixels.
    Layer holder;
    holder.x = 200;
    holder.y = 100;
    holder.SetScale(0.5f);
    holder.AddChild(&a);  // a now covers (205,105)-(255,115) in stage pixels
    stage.overlay().AddChild(&holder);
    Touch(250, 114);
    EXPECT_EQ(stage.focus(), &a);
    Touch(30, 12);  // where a would be unscaled; b does not reach here
    EXPECT_EQ(stage.focus(), nullptr);
}

TEST_F(StageTest, TypedTextAndEditingKeysGoToTheFocusedInputOnly) {
    stage.DispatchText("lost");
    EXPECT_EQ(a.text(), "");

    stage.SetFocus(&a);
    stage.DispatchText("abc");
    std::vector<KeyCode> seen;
    stage.keyDown.Add([&](KeyEvent& e) { seen.push_back(e.code); });
    stage.DispatchKey(KeyCode::Backspace);
    EXPECT_EQ(a.text(), "ab");
    EXPECT_EQ(b.text(), "");
    EXPECT_THAT(seen, ElementsAre(KeyCode::Backspace)) << "handlers see editing keys too";

    // Taken off the overlay, the input loses the focus and no longer takes text.
    a.RemoveFromParent();
    stage.DispatchText("x");
    EXPECT_EQ(a.text(), "ab");
    EXPECT_EQ(stage.focus(), nullptr);
    EXPECT_THAT(events, ElementsAre("a in", "a out"));
}

TEST_F(StageTest, KeyHandlersRunInOrderUntilOneStopsThePropagation) {
    std::vector<std::string> calls;
    stage.keyDown.Add([&](KeyEvent& e) {
        calls.push_back("exit dialog");
        if (e.code == KeyCode::Back) e.PreventDefault();
    });
    stage.keyDown.Add([&](KeyEvent& e) {
        calls.push_back("swallow");
        if (e.code != KeyCode::Other) e.StopImmediatePropagation();
    });
    stage.keyDown.Add([&](KeyEvent&) { calls.push_back("last"); });

    const KeyEvent back = stage.DispatchKey(KeyCode::Back);
    EXPECT_EQ(back.code, KeyCode::Back);
    EXPECT_TRUE(back.defaultPrevented);
    EXPECT_TRUE(back.propagationStopped);
    EXPECT_THAT(calls, ElementsAre("exit dialog", "swallow"));

    calls.clear();
    const KeyEvent other = stage.DispatchKey(KeyCode::Other);
    EXPECT_FALSE(other.defaultPrevented);
    EXPECT_FALSE(other.propagationStopped);
    EXPECT_THAT(calls, ElementsAre("exit dialog", "swallow", "last"));
}

TEST_F(StageTest, ExitIsARequestForTheHost) {
    EXPECT_FALSE(stage.exitRequested());
    stage.Exit();
    EXPECT_TRUE(stage.exitRequested());
}

}  // namespace
}  // namespace platform
