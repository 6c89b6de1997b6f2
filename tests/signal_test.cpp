// Signals: handlers that change the list or stop the emission while it runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/signal.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(Signal, HandlersAddedWhileEmittingRunFromTheNextEmission) {
    Signal<int> signal;
    std::vector<int> calls;
    signal.Add([&](int v) {
        // Enough additions to move the list's storage while this handler runs.
        if (v == 1)
            for (int i = 0; i < 40; ++i) signal.Add([&calls, i](int) { calls.push_back(100 + i); });
        calls.push_back(v);
    });
    signal.Emit(1);
    EXPECT_THAT(calls, ElementsAre(1));
    calls.clear();
    signal.Emit(2);
    ASSERT_EQ(calls.size(), 41u);
    EXPECT_EQ(calls.front(), 2);
    EXPECT_EQ(calls.back(), 139);
}

TEST(Signal, AHandlerMayRemoveItselfAndUseItsStateAfterwards) {
    Signal<> signal;
    std::vector<std::string> calls;
    int token = 0;
    const std::string label(64, 'h');  // heap-allocated capture: a destroyed one would show
    token = signal.Add([&, label] {
        signal.Remove(token);
        calls.push_back(label);
    });
    signal.Add([&] { calls.push_back("second"); });
    signal.Emit();
    signal.Emit();
    EXPECT_THAT(calls, ElementsAre(label, "second", "second"));
    signal.Clear();
    EXPECT_TRUE(signal.empty());
}

TEST(Signal, StoppingEndsOnlyTheCurrentEmission) {
    Signal<int&> signal;
    std::vector<int> calls;
    signal.Add([&](int& v) {
        calls.push_back(1);
        if (v == 1) signal.StopEmission();
    });
    signal.Add([&](int& v) {
        calls.push_back(2);
        v = 7;
    });
    signal.Add([&](int&) { calls.push_back(3); });
    int v = 1;
    signal.Emit(v);
    EXPECT_THAT(calls, ElementsAre(1));
    signal.StopEmission();  // outside an emission: no effect on the next one
    calls.clear();
    v = 0;
    signal.EmitUntil([&] { return v == 7; }, v);
    EXPECT_THAT(calls, ElementsAre(1, 2));
}

}  // namespace
}  // namespace platform
