// RateGame: asks the player to rate the game in the store, from the third start on, only during
// the calendar day of the very first start, until the player chose to rate. "Later" postpones the
// question by two starts. Starts are counted in a store of its own, "RateGame".
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

class RateGame {
public:
    static constexpr int LAUNCHES_UNTIL_PROMPT = 3;
    static constexpr int DAYS_UNTIL_PROMPT = 1;

    explicit RateGame(platform::Platform& platform, std::string package_id = NOODLE_PACKAGE_ID);

    void Init();
    void ShowRate();
    void RateUSbutton();
    void Laterbutton();
    // 1 at any moment of the given local calendar day (month 0..11), 0 during the next day, lower
    // afterwards: ceil((local midnight of that day - now) / 1 day) + 1.
    int getNumberOfDay(int day_of_month, int month, int full_year) const;

    int launchCount = 0;
    int DaysCount = 0;
    bool GameRated = false;
    bool ReadyToRate = false;
    bool Firstime = true;  // the stored first-time flag, read back at later starts

    const platform::KeyValueStore* store() const { return store_.get(); }

private:
    void Write();  // an answer or a count must survive a crash: flushed at once

    platform::Platform& pf_;
    std::string store_link_;
    std::unique_ptr<platform::KeyValueStore> store_;
};
