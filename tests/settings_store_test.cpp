// The settings store: reading rule, deferred flush, defaults and damaged files.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"
#include "test_names.h"

// Checks the settings store from the text of a single number up to the file on disk. The first
// tests call the number reader and writer directly. The rest start the game on a fake platform,
// put file contents into tp.stores before Start where a case needs them, and then look at the
// game's fields or at the files and the write count. Saving does not write at once: it starts a
// wait that Frames has to run down, unless the stage reports deactivation or exit first.
struct NumberCase {
    const char* text;
    bool valid;
    double value;
};

class StoredNumber : public ::testing::TestWithParam<NumberCase> {};

// A text counts as a number only if printing the number gives the same text back. "7.0" reads as
// 7, which prints as "7", so it is refused; "1e21" fails because that number prints as "1e+21".
TEST_P(StoredNumber, IsValidOnlyAsItsOwnDecimalText) {
    const NumberCase c = GetParam();
    const auto n = MyBussPutta::ReadStoredNumber(c.text);
    // Stops the test on a mismatch, so the value is not read from an empty optional below.
    ASSERT_EQ(n.has_value(), c.valid) << '"' << c.text << '"';
    if (c.valid) {
        EXPECT_EQ(*n, c.value);
    }
}

// Test names must be unique, and texts such as "7 " and " 7" may look alike once cleaned up, so
// the index comes first.
INSTANTIATE_TEST_SUITE_P(SettingsStore, StoredNumber,
                         ::testing::Values(NumberCase{"7", true, 7}, NumberCase{"0", true, 0},
                                           NumberCase{"-3", true, -3}, NumberCase{"0.5", true, 0.5},
                                           NumberCase{"1388", true, 1388}, NumberCase{"1e+21", true, 1e21},
                                           NumberCase{"07", false, 0}, NumberCase{"7.0", false, 0},
                                           NumberCase{" 7", false, 0}, NumberCase{"7 ", false, 0},
                                           NumberCase{"", false, 0}, NumberCase{"+7", false, 0},
                                           NumberCase{"1e21", false, 0}, NumberCase{"0x10", false, 0},
                                           NumberCase{"abc", false, 0}, NumberCase{"-0", false, 0},
                                           // Not numbers a reader can use, though they print as themselves.
                                           NumberCase{"NaN", false, 0}, NumberCase{"Infinity", false, 0}),
                         [](const auto& info) { return "N" + std::to_string(info.index) + "_" + TestName(info.param.text); });

TEST(SettingsStore, NumbersAreStoredAsTheirShortestText) {
    EXPECT_EQ(MyBussPutta::NumberText(10), "10");
    EXPECT_EQ(MyBussPutta::NumberText(0.1), "0.1");
    EXPECT_EQ(MyBussPutta::NumberText(-2.5), "-2.5");
    // Large and small numbers change to exponent form, with a plus sign for large ones, while the
    // twelve digits further down stay plain.
    EXPECT_EQ(MyBussPutta::NumberText(1e21), "1e+21");
    EXPECT_EQ(MyBussPutta::NumberText(1e-7), "1e-7");
    EXPECT_EQ(MyBussPutta::NumberText(123456789012), "123456789012");
}

TEST_F(GameFixture, AFirstStartHasEveryDefault) {
    Start();
    EXPECT_EQ(game->nick_tf->text(), "Enter Your Name");
    // The placeholder name is shown at half strength.
    EXPECT_FLOAT_EQ(game->nick_tf->alpha, 0.5f);
    EXPECT_EQ(game->control_mode, 2);
    EXPECT_FALSE(game->flipped_controls);
    EXPECT_TRUE(game->alert_v);
    // The same start that shows the badge also stores that it was shown, which is what hides it
    // the next time.
    EXPECT_EQ(game->LoadSharedObj("stgalertdone"), "2");
}

TEST_F(GameFixture, TheFirstRunBadgeNeverShowsAgain) {
    // The file has to be in place before Start, which is when the settings are read.
    tp.stores.files["NoodleMarch"] = R"({"stgalertdone":"2"})";
    Start();
    EXPECT_FALSE(game->alert_v);
}

struct StoredSettingsCase {
    const char* file;
    const char* nick;
    int control_mode;
    bool flipped;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in that base a second time.
class StoredSettings : public GameFixture, public ::testing::WithParamInterface<StoredSettingsCase> {};

TEST_P(StoredSettings, AreReadAtStartUp) {
    const StoredSettingsCase c = GetParam();
    tp.stores.files["NoodleMarch"] = c.file;
    Start();
    EXPECT_EQ(game->nick_tf->text(), c.nick);
    EXPECT_EQ(game->control_mode, c.control_mode);
    EXPECT_EQ(game->flipped_controls, c.flipped);
}

// A refused value falls back to its default without spoiling the others. "4" and "2.5" are numbers
// but no accepted control mode, "03" is not a number's own text, and only the exact "yes" flips
// the controls. An empty name gives the placeholder.
INSTANTIATE_TEST_SUITE_P(
    SettingsStore, StoredSettings,
    ::testing::Values(
        StoredSettingsCase{R"({"Name":"Zed","control_mode":"3","flipped_controls":"yes"})", "Zed", 3, true},
        StoredSettingsCase{R"({"Name":"Enter Your Name","control_mode":"1"})", "Enter Your Name", 1, false},
        StoredSettingsCase{R"({"Name":"","control_mode":"4","flipped_controls":"no"})", "Enter Your Name", 2, false},
        StoredSettingsCase{R"({"control_mode":"letters","flipped_controls":"YES"})", "Enter Your Name", 2, false},
        StoredSettingsCase{R"({"control_mode":"03"})", "Enter Your Name", 2, false},
        StoredSettingsCase{R"({"control_mode":"2.5"})", "Enter Your Name", 2, false},
        // A damaged file: values of the wrong kind read as nothing, garbage as an empty store.
        StoredSettingsCase{R"({"Name":7,"control_mode":3,"flipped_controls":true})", "Enter Your Name", 2, false},
        StoredSettingsCase{R"({"Name":"Zed","control_mo)", "Enter Your Name", 2, false},
        StoredSettingsCase{"\x01\xff garbage", "Enter Your Name", 2, false},
        StoredSettingsCase{"", "Enter Your Name", 2, false}),
    [](const auto& info) { return "File" + std::to_string(info.index); });

TEST_F(GameFixture, WritesWithinAShortTimeCostOneFlushASecondAfterTheFirst) {
    Start();
    Frames(70);  // the start-up's own write ("stgalertdone") has reached the disk
    // -1 means that nothing waits to be written. Otherwise the field holds the clock time of the
    // first write still waiting.
    ASSERT_EQ(game->sso_lsmtm, -1);
    const int writes = tp.stores.writes;
    const double first = tp.clock.Now();
    game->SaveSharedObj("Name", "A");
    Frames(6);  // 100 ms
    game->SaveSharedObj("Name", "B");
    Frames(6);
    game->SaveSharedObj("control_mode", "3");
    // Later writes must not move the time. If they did, steady saving could put off the flush for
    // ever.
    EXPECT_EQ(game->sso_lsmtm, first);
    // About 200 ms have already passed here. Each round checks before it steps, so the flush must
    // come in the first frame beyond 1000 ms, neither earlier nor later.
    while (tp.clock.Now() - first <= 1000) {
        EXPECT_EQ(tp.stores.writes, writes) << "flushed early at " << tp.clock.Now() - first << " ms";
        Frames(1);
    }
    EXPECT_EQ(tp.stores.writes, writes + 1);
    EXPECT_EQ(game->sso_lsmtm, -1);
    // All three saves share one write, and it holds the newest name, not the "A" that began the
    // wait.
    EXPECT_NE(tp.stores.files["NoodleMarch"].find("\"B\""), std::string::npos);
    Frames(120);
    EXPECT_EQ(tp.stores.writes, writes + 1) << "nothing more was pending";
}

TEST_F(GameFixture, PendingWritesReachTheDiskInTheBackgroundAndAtExit) {
    Start();
    game->SaveSharedObj("Name", "Bg");
    // No frame runs between the save and this signal, so the timed flush cannot be what wrote the
    // file. The same holds for exiting below.
    tp.stage.deactivate.Emit();
    EXPECT_NE(tp.stores.files["NoodleMarch"].find("Bg"), std::string::npos);
    tp.stage.activate.Emit();

    game->SaveSharedObj("Name", "Quit");
    tp.stage.exiting.Emit();
    EXPECT_NE(tp.stores.files["NoodleMarch"].find("Quit"), std::string::npos);
}

TEST_F(GameFixture, AFailingDiskIsReportedOnceAndTheGameGoesOn) {
    Start();
    tp.stores.fail_writes = true;
    // Seventy frames last longer than the one-second wait, so each save gets its own attempt to
    // write, and all three fail.
    for (int i = 0; i < 3; ++i) {
        game->SaveSharedObj("Name", "N" + std::to_string(i));
        Frames(70);
    }
    // Three failed attempts may leave only one report in the log.
    EXPECT_EQ(std::count(log_ids.begin(), log_ids.end(), platform::LogId::StoreUnwritable), 1);
    tp.stores.fail_writes = false;
    // A failure must not stop later saving: once the disk works again, the next save has to
    // arrive.
    game->SaveSharedObj("Name", "Back");
    Frames(70);
    EXPECT_NE(tp.stores.files["NoodleMarch"].find("Back"), std::string::npos);
}

TEST_F(GameFixture, WithoutAStoreReadsAreEmptyAndWritesDoNothing) {
    tp.stores.available = false;
    Start();
    EXPECT_EQ(game->sso, nullptr);
    game->SaveSharedObj("Name", "X");
    EXPECT_EQ(game->LoadSharedObj("Name"), "");
    // The save must not even start the wait, as there is nothing to flush to.
    EXPECT_EQ(game->sso_lsmtm, -1);
    EXPECT_EQ(game->control_mode, 2);
    EXPECT_TRUE(game->alert_v);
    Frames(70);
    // Even after the usual wait no file may have appeared, not even for the badge mark of the
    // first start.
    EXPECT_TRUE(tp.stores.files.empty());
}
