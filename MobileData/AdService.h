// AdService: the game's thin wrapper around the advertising SDK. The game only loads an
// interstitial at a game start and shows it at game over; every SDK event writes one debug line.
#pragma once

#include <string>

#include "platform/ads.h"

class AdService {
public:
    explicit AdService(platform::AdSdk& sdk, std::string app_key = NOODLE_AD_APP_KEY);

    void init();
    void loadInterstitial();
    void showInterstitial();
    void showRewardedVideo();
    void showOfferwall();
    void loadBanner();
    void showBanner();
    void hideBanner();
    void deleteBanner();

    // The debug line of an error event: its name, then the "error_code" and "error_description"
    // of its JSON text ("null" for both when the event has no text or the text is not JSON).
    static std::string ErrorLine(const platform::AdEventData& e);

private:
    void LogName(const platform::AdEventData& e);
    void LogNameAndText(const platform::AdEventData& e);
    void LogError(const platform::AdEventData& e);

    platform::AdSdk& sdk_;
    std::string app_key_;
};
