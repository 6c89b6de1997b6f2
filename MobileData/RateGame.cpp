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

#include "platform/log.h"

RateGame::RateGame(platform::Platform& platform, std::string package_id)
    : pf_(platform), store_link_("market://details?id=" + package_id) {}

void RateGame::Write() {
    if (store_) store_->Flush();
}

// =============================================================================================
// [SECTION] Init

// The local calendar date of a time in ms; false when the time is outside the calendar.
static bool LocalDate(double ms, std::tm* local) {
    if (!platform::IsCalendarTime(ms)) return false;
    const time_t t = static_cast<time_t>(std::floor(ms / 1000.0));
    return localtime_r(&t, local) != nullptr;
}

void RateGame::Init() {
    store_ = pf_.stores.Open("RateGame");
    const double now = pf_.clock.Now();
    // The store is outside input: a date that is no moment of the calendar makes the record a
    // damaged one, which counts as a first start (and is kept aside when it is replaced).
    std::optional<double> date = store_ ? store_->GetNumber("date") : std::nullopt;
    std::tm local{};
    if (store_ && store_->Has("date") && !(date && LocalDate(*date, &local))) {
        platform::Log(platform::LogId::StoreBadDate);
        store_->MarkDamaged();
        date.reset();
    }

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
        if (!LocalDate(now, &local)) local = std::tm{};  // the clock is checked when it is set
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

    DaysCount = getNumberOfDay(local.tm_mday, local.tm_mon, local.tm_year + 1900);
    ReadyToRate = launchCount >= LAUNCHES_UNTIL_PROMPT && DaysCount >= DAYS_UNTIL_PROMPT;
}

// =============================================================================================
// [SECTION] ShowRate

void RateGame::ShowRate() {
    if (GameRated || !ReadyToRate) return;
    pf_.dialogs.Alert("Rate Us!", "If you are enjoying our game,please rate us.!",
                      {{"Rate Us!", [this] { RateUSbutton(); }}, {"Later", [this] { Laterbutton(); }}});
}

// =============================================================================================
// [SECTION] answers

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
// [SECTION] day count

int RateGame::getNumberOfDay(int day_of_month, int month, int full_year) const {
    std::tm midnight{};
    midnight.tm_mday = day_of_month;
    midnight.tm_mon = month;
    midnight.tm_year = full_year - 1900;
    midnight.tm_isdst = -1;  // let the library decide whether daylight saving applies that day
    const double t0 = static_cast<double>(std::mktime(&midnight)) * 1000.0;
    return static_cast<int>(std::ceil((t0 - pf_.clock.Now()) / 86400000.0)) + 1;
}
