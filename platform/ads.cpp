// The advertising SDK's event plumbing and the built-in network that has no ads.
//
//   [SECTION] Event names
//   [SECTION] AdSdk: subscription and delivery
//   [SECTION] NoAdsSdk
#include "platform/ads.h"

#include <cassert>
#include <nlohmann/json.hpp>

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] Event names

std::string_view AdEventName(AdEvent e) {
    // clang-format off
    switch (e) {
        case AdEvent::RewardedVideoAdOpened: return "onRewardedVideoAdOpened";
        case AdEvent::RewardedVideoAdClosed: return "onRewardedVideoAdClosed";
        case AdEvent::RewardedVideoAdStarted: return "onRewardedVideoAdStarted";
        case AdEvent::RewardedVideoAdEnded: return "onRewardedVideoAdEnded";
        case AdEvent::RewardedVideoAdClicked: return "onRewardedVideoAdClicked";
        case AdEvent::RewardedVideoAvailabilityChanged: return "onRewardedVideoAvailabilityChanged";
        case AdEvent::RewardedVideoAdRewarded: return "onRewardedVideoAdRewarded";
        case AdEvent::RewardedVideoAdShowFailed: return "onRewardedVideoAdShowFailed";
        case AdEvent::InterstitialAdReady: return "onInterstitialAdReady";
        case AdEvent::InterstitialAdLoadFailed: return "onInterstitialAdLoadFailed";
        case AdEvent::InterstitialAdOpened: return "onInterstitialAdOpened";
        case AdEvent::InterstitialAdClosed: return "onInterstitialAdClosed";
        case AdEvent::InterstitialAdShowSucceeded: return "onInterstitialAdShowSucceeded";
        case AdEvent::InterstitialAdShowFailed: return "onInterstitialAdShowFailed";
        case AdEvent::InterstitialAdClicked: return "onInterstitialAdClicked";
        case AdEvent::InterstitialAdRewarded: return "onInterstitialAdRewarded";
        case AdEvent::OfferwallAvailable: return "onOfferwallAvailable";
        case AdEvent::OfferwallOpened: return "onOfferwallOpened";
        case AdEvent::OfferwallClosed: return "onOfferwallClosed";
        case AdEvent::OfferwallShowFailed: return "onOfferwallShowFailed";
        case AdEvent::OfferwallAdCredited: return "onOfferwallAdCredited";
        case AdEvent::OfferwallGettingCreditsFailed: return "onOfferwallGettingCreditsFailed";
        case AdEvent::BannerAdLoaded: return "onBannerAdLoaded";
        case AdEvent::BannerAdLoadFailed: return "onBannerAdLoadFailed";
        case AdEvent::BannerAdClicked: return "onBannerAdClicked";
        case AdEvent::BannerAdScreenPresented: return "onBannerAdScreenPresented";
        case AdEvent::BannerAdScreenDismissed: return "onBannerAdScreenDismissed";
        case AdEvent::BannerAdLeftApplication: return "onBannerAdLeftApplication";
        case AdEvent::Count: break;
    }
    // clang-format on
    return "onUnknownAdEvent";
}

// ---------------------------------------------------------------------------------------------
// [SECTION] AdSdk: subscription and delivery

void AdSdk::Subscribe(AdEvent e, Handler handler) {
    assert(e < AdEvent::Count && "no such ad event");
    if (e >= AdEvent::Count || !handler) return;
    handlers_[static_cast<size_t>(e)].push_back(std::move(handler));
}

void AdSdk::Post(AdEvent e, std::optional<std::string> text) {
    pending_.push_back({e, std::move(text)});
}

void AdSdk::DeliverPending() {
    // A handler that asks for delivery again is already inside one: its events wait.
    if (pending_.empty() || !delivering_.empty()) return;
    delivering_.swap(pending_);
    struct ClearOnExit {
        std::vector<AdEventData>& v;
        ~ClearOnExit() { v.clear(); }
    } clear{delivering_};
    // Events a handler posts land in pending_ and wait for the next delivery.
    for (size_t i = 0; i < delivering_.size(); ++i) DeliverNow(delivering_[i]);
}

void AdSdk::DeliverNow(const AdEventData& data) {
    if (data.event >= AdEvent::Count) return;
    const std::vector<Handler>& list = handlers_[static_cast<size_t>(data.event)];
    // A handler may subscribe more handlers (growing the list under us): call a copy, and only
    // the handlers that were there when the event arrived.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        const Handler handler = list[i];
        handler(data);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] NoAdsSdk

namespace {

std::string ErrorText(int code, const char* description) {
    return nlohmann::json{{"error_code", code}, {"error_description", description}}.dump();
}

}  // namespace

void NoAdsSdk::Init(const std::string& /*app_key: no network to show it to*/) {
    initialised_ = true;
}

// Every request fails through the event a real network sends for it; before Init the reason is
// that the SDK is not initialised.
void NoAdsSdk::LoadInterstitial() {
    Post(AdEvent::InterstitialAdLoadFailed, initialised_ ? ErrorText(kNoFillCode, "No ads to show")
                                                         : ErrorText(kNotInitialisedCode, kNotInitialised));
}

void NoAdsSdk::ShowInterstitial() {
    Post(AdEvent::InterstitialAdShowFailed, initialised_
                                                ? ErrorText(kNotReadyCode, "Interstitial ad is not ready")
                                                : ErrorText(kNotInitialisedCode, kNotInitialised));
}

void NoAdsSdk::ShowRewardedVideo() {
    Post(AdEvent::RewardedVideoAdShowFailed, initialised_
                                                 ? ErrorText(kNotReadyCode, "Rewarded video is not available")
                                                 : ErrorText(kNotInitialisedCode, kNotInitialised));
}

void NoAdsSdk::ShowOfferwall() {
    Post(AdEvent::OfferwallShowFailed, initialised_ ? ErrorText(kNotReadyCode, "Offerwall is not available")
                                                    : ErrorText(kNotInitialisedCode, kNotInitialised));
}

void NoAdsSdk::LoadBanner(BannerSize /*size*/, BannerPosition /*position*/) {
    Post(AdEvent::BannerAdLoadFailed, initialised_ ? ErrorText(kNoFillCode, "No ads to show")
                                                   : ErrorText(kNotInitialisedCode, kNotInitialised));
}

}  // namespace platform
