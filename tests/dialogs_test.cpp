// Dialogs answered by index, newest first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/dialogs.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(QueuedDialogs, TheNewestDialogIsAnsweredFirst) {
    QueuedDialogs dialogs;
    std::vector<std::string> pressed;
    EXPECT_EQ(dialogs.OpenTitle(), std::nullopt);
    EXPECT_FALSE(dialogs.Answer(1));
    EXPECT_FALSE(dialogs.Dismiss());

    dialogs.Alert(
        "Rate Us!", "If you are enjoying our game,please rate us.!",
        {{"Rate Us!", [&] { pressed.push_back("rate"); }}, {"Later", [&] { pressed.push_back("later"); }}});
    dialogs.Alert("Exit", "Quit?", {{"Yes", [&] { pressed.push_back("yes"); }}, {"No", {}}});
    EXPECT_EQ(dialogs.OpenTitle(), "Exit");

    // No such button: nothing runs and the dialog stays in front.
    for (int n : {0, 3, -1}) {
        EXPECT_FALSE(dialogs.Answer(n)) << n;
        EXPECT_EQ(dialogs.OpenTitle(), "Exit");
    }
    EXPECT_TRUE(dialogs.Answer(2));  // a button without a callback only closes
    EXPECT_EQ(dialogs.OpenTitle(), "Rate Us!");
    EXPECT_TRUE(dialogs.Answer(2));
    EXPECT_THAT(pressed, ElementsAre("later"));
    EXPECT_EQ(dialogs.OpenTitle(), std::nullopt);
}

TEST(QueuedDialogs, ACallbackMayOpenTheNextDialog) {
    QueuedDialogs dialogs;
    int yes = 0;
    dialogs.Alert("First", "", {{"Next", [&] { dialogs.Alert("Second", "", {{"Yes", [&] { ++yes; }}}); }}});
    EXPECT_TRUE(dialogs.Answer(1));
    EXPECT_EQ(dialogs.OpenTitle(), "Second");
    ASSERT_EQ(dialogs.open().size(), 1u);
    EXPECT_EQ(dialogs.open()[0].buttons[0].label, "Yes");
    EXPECT_TRUE(dialogs.Dismiss());  // closed by the system: nothing pressed
    EXPECT_EQ(yes, 0);
    EXPECT_TRUE(dialogs.open().empty());
}

}  // namespace
}  // namespace platform
