// RateGame.
//
// Index:
//   Init             count this start, decide whether the prompt is due
//   ShowRate         the dialog
//   answers          "Rate Us!" and "Later"
//   day count        getNumberOfDay
#include "MobileData/RateGame.h"

#include <algorithm>
#include <cmath>
#include <ctime>

RateGame::RateGame(platform::Platform& platform, std::string package_id)
    : pf_(platform), store_link_("market://details?id=" + package_id) {}

void RateGame::Write() {
    if (store_) store_->Flush();
}

// =============================================================================================
// Init

void RateGame::Init() {
    store_ = pf_.stores.Open("RateGame");
    const double now = pf_.clock.Now();
    // The store is outside input: a date that is not a finite number counts as no date at all.
    std::optional<double> date = store_ ? store_->GetNumber("date") : std::nullopt;
    if (date && !std::isfinite(*date)) date.reset();

    if (!date) {
        // First start: the record is written at once; this start's count stays 0 in memory.
        if (store_) {
            store_->SetNumber("date", now);
            store_->SetBool("GameRated", false);
            store_->SetNumber("launchCount", 1);
            store_->SetBool("Firstime", false);
            Write();
        }
        date = now;
    } else {
        GameRated = store_->GetBool("GameRated").value_or(false);
        Firstime = store_->GetBool("Firstime").value_or(false);
        const double stored = store_->GetNumber("launchCount").value_or(0);
        // A count read from disk is kept within int range whatever the file says.
        const double clamped = std::isfinite(stored) ? std::clamp(stored, 0.0, 1e9) : 0.0;
        launchCount = static_cast<int>(clamped) + 1;
        store_->SetNumber("launchCount", launchCount);
        Write();
    }

    const time_t first = static_cast<time_t>(std::floor(*date / 1000.0));
    std::tm local{};
    localtime_r(&first, &local);
    DaysCount = getNumberOfDay(local.tm_mday, local.tm_mon, local.tm_year + 1900);
    ReadyToRate = launchCount >= LAUNCHES_UNTIL_PROMPT && DaysCount >= DAYS_UNTIL_PROMPT;
}

// =============================================================================================
// ShowRate

void RateGame::ShowRate() {
    if (GameRated || !ReadyToRate) return;
    pf_.dialogs.Alert("Rate Us!", "If you are enjoying our game,please rate us.!",
                      {{"Rate Us!", [this] { RateUSbutton(); }}, {"Later", [this] { Laterbutton(); }}});
}

// =============================================================================================
// answers

void RateGame::RateUSbutton() {
    pf_.urls.Open(store_link_);
    GameRated = true;
    if (store_) {
        store_->SetBool("GameRated", true);
        Write();
    }
}

void RateGame::Laterbutton() {
    launchCount = 1;
    if (store_) {
        store_->SetNumber("launchCount", 1);
        Write();
    }
}

// =============================================================================================
// day count

int RateGame::getNumberOfDay(int day_of_month, int month, int full_year) const {
    std::tm midnight{};
    midnight.tm_mday = day_of_month;
    midnight.tm_mon = month;
    midnight.tm_year = full_year - 1900;
    midnight.tm_isdst = -1;  // let the library decide whether daylight saving applies that day
    const double t0 = static_cast<double>(std::mktime(&midnight)) * 1000.0;
    return static_cast<int>(std::ceil((t0 - pf_.clock.Now()) / 86400000.0)) + 1;
}
