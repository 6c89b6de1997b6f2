// The rate prompt over starts and calendar days.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "MobileData/RateGame.h"
#include "platform/test_platform.h"

namespace {

// Times are milliseconds held in doubles, the unit the test clock and the stored date use.
constexpr double kHour = 3600.0 * 1000;
constexpr double kDay = 24 * kHour;
// 2026-12-22 00:00 UTC; the tests run in UTC.
constexpr double kMidnight = 1797897600000.0;

// Keeps one TestPlatform through a test while the game object is replaced at each start, so the
// stores carry over as files do between runs of an app.
class RatePrompt : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the new zone. The prompt depends on the calendar day, so
        // with another zone the hours below could fall on another date.
        tzset();
        tp.clock.Set(kMidnight + 9 * kHour);
    }

    // One start of the app at the clock's time: counts it and asks.
    bool StartAndAsk() {
        // A fresh queue drops the dialog of the previous start, so the result speaks of this start
        // alone. Init must come before ShowRate, as it reads and counts the record that ShowRate
        // decides on.
        tp.dialogs = platform::QueuedDialogs();
        game = std::make_unique<RateGame>(tp.platform(), "app.test");
        game->Init();
        game->ShowRate();
        return tp.dialogs.OpenTitle().has_value();
    }

    // Declared before the game so that it is destroyed after it; the game is built on this
    // platform.
    platform::TestPlatform tp;
    std::unique_ptr<RateGame> game;
};

TEST_F(RatePrompt, TheFirstStartStoresItsRecordAtOnceAndAsksNothing) {
    EXPECT_FALSE(StartAndAsk());
    // On a first start the member stays 0 while the record already says 1. The next start reads
    // that 1 and makes it 2.
    EXPECT_EQ(game->launchCount, 0);
    ASSERT_EQ(tp.stores.writes, 1);
    const platform::KeyValueStore& s = *game->store();
    EXPECT_EQ(s.GetNumber("launchCount"), 1);
    EXPECT_EQ(s.GetBool("GameRated"), false);
    EXPECT_EQ(s.GetBool("Firstime"), false);
    EXPECT_EQ(s.GetNumber("date"), kMidnight + 9 * kHour);
}

TEST_F(RatePrompt, AsksFromTheThirdStartOnTheFirstDayOnly) {
    EXPECT_FALSE(StartAndAsk());
    EXPECT_FALSE(StartAndAsk());
    EXPECT_EQ(game->launchCount, 2);
    tp.clock.Advance(8 * kHour);  // 17:00, same day
    // The stored count is 2 by now, so this start makes it 3, and 17:00 is still the first day:
    // both conditions hold.
    EXPECT_TRUE(StartAndAsk());
    const platform::Dialog& d = tp.dialogs.open().back();
    EXPECT_EQ(d.title, "Rate Us!");
    EXPECT_EQ(d.message, "If you are enjoying our game,please rate us.!");
    ASSERT_EQ(d.buttons.size(), 2u);
    EXPECT_EQ(d.buttons[0].label, "Rate Us!");
    EXPECT_EQ(d.buttons[1].label, "Later");
    // Unanswered, it comes back at the next start of the day.
    EXPECT_TRUE(StartAndAsk());
    tp.clock.Advance(kDay);
    EXPECT_FALSE(StartAndAsk()) << "a later day never asks, whatever the count";
}

TEST_F(RatePrompt, LaterPostponesByTwoStarts) {
    StartAndAsk();
    StartAndAsk();
    ASSERT_TRUE(StartAndAsk());
    // Answers count buttons from 1, so 2 is "Later". The stored count falls back to 1: the next
    // start makes it 2 and stays quiet, the one after makes it 3 and asks.
    tp.dialogs.Answer(2);
    EXPECT_EQ(game->store()->GetNumber("launchCount"), 1) << "written at once";
    EXPECT_FALSE(StartAndAsk());
    EXPECT_TRUE(StartAndAsk());
}

TEST_F(RatePrompt, RateUsOpensTheStorePageAndNeverAsksAgain) {
    StartAndAsk();
    StartAndAsk();
    ASSERT_TRUE(StartAndAsk());
    const int writes = tp.stores.writes;
    tp.dialogs.Answer(1);
    ASSERT_EQ(tp.urls.opened.size(), 1u);
    EXPECT_EQ(tp.urls.opened[0], "market://details?id=app.test");
    EXPECT_EQ(tp.stores.writes, writes + 1) << "the answer survives a crash";
    // By count alone these starts, the fourth and fifth of the day, would ask. Only the stored
    // answer keeps them quiet.
    EXPECT_FALSE(StartAndAsk());
    EXPECT_FALSE(StartAndAsk());
}

TEST_F(RatePrompt, DayCountIsOneAllThatDayAndZeroTheNext) {
    RateGame g(tp.platform());
    tp.clock.Set(kMidnight + 18 * kHour);
    // The month counts from 0, so 11 is December. The result is the time from now back to that
    // date in days, rounded up, plus 1. The next day at 18:00 gives ceil(-1.75) + 1 = 0, and ten
    // days later gives -10 + 1 = -9.
    EXPECT_EQ(g.getNumberOfDay(22, 11, 2026), 1);  // ceil(-0.75) + 1
    tp.clock.Set(kMidnight);
    EXPECT_EQ(g.getNumberOfDay(22, 11, 2026), 1);
    tp.clock.Set(kMidnight + kDay + 18 * kHour);
    EXPECT_EQ(g.getNumberOfDay(22, 11, 2026), 0);
    tp.clock.Set(kMidnight + 10 * kDay);
    EXPECT_EQ(g.getNumberOfDay(22, 11, 2026), -9);
}

TEST_F(RatePrompt, ADamagedStoreCountsAsAFreshOne) {
    // The text is valid JSON, but the fields have the wrong types. The count is stored as 1, just
    // as after a first start.
    tp.stores.files["RateGame"] = R"({"date":"yesterday","launchCount":"many","GameRated":"no"})";
    EXPECT_FALSE(StartAndAsk());
    EXPECT_EQ(game->store()->GetNumber("launchCount"), 1);
    // This date is 09:00 on the clock's own day, so the day allows a prompt. The count of 1e300 is
    // cut to 1000000000, and this start adds one.
    tp.stores.files["RateGame"] = R"({"date":1797930000000,"launchCount":1e300})";
    EXPECT_TRUE(StartAndAsk());
    EXPECT_EQ(game->launchCount, 1000000001) << "a count from disk is kept in range";
}

// A date no calendar can name is a damaged record: a first start, the old text kept aside.
TEST_F(RatePrompt, AStoredDateOutsideTheCalendarCountsAsAFirstStart) {
    for (const char* date : {"1e300", "-1e300", "1e20", "-1e20", "253402300800000"}) {
        SCOPED_TRACE(date);
        // With a count of 7 the prompt would come if the date were believed, so silence shows that
        // the whole record was refused.
        const std::string text = std::string(R"({"date":)") + date + R"(,"launchCount":7,"GameRated":false})";
        // Replaces all files, so the copy set aside in the previous round cannot satisfy the check
        // below.
        tp.stores.files = {{"RateGame", text}};
        EXPECT_FALSE(StartAndAsk());
        EXPECT_EQ(game->launchCount, 0);
        EXPECT_EQ(game->DaysCount, 1);
        EXPECT_EQ(game->store()->GetNumber("launchCount"), 1);
        EXPECT_EQ(game->store()->GetNumber("date"), kMidnight + 9 * kHour);
        EXPECT_EQ(tp.stores.files["RateGame.bad"], text);
    }
}

TEST_F(RatePrompt, WithoutAStoreItNeverAsks) {
    tp.stores.available = false;
    // Four starts reach past the third, where a working store would bring the prompt.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(StartAndAsk());
}

}  // namespace
