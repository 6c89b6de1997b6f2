// The advertising SDK as the game sees it: interstitials, rewarded video, an offerwall and a
// banner, with events delivered between frames. The built-in implementation has no ads to give
// and says so through the same events a real network would send.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AdEvent : uint8_t {
    // rewarded video
    RewardedVideoAdOpened,
    RewardedVideoAdClosed,
    RewardedVideoAdStarted,
    RewardedVideoAdEnded,
    RewardedVideoAdClicked,
    RewardedVideoAvailabilityChanged,  // text "true" / "false"
    RewardedVideoAdRewarded,
    RewardedVideoAdShowFailed,  // text: JSON error
    // interstitial
    InterstitialAdReady,
    InterstitialAdLoadFailed,  // text: JSON error
    InterstitialAdOpened,
    InterstitialAdClosed,
    InterstitialAdShowSucceeded,
    InterstitialAdShowFailed,  // text: JSON error
    InterstitialAdClicked,
    InterstitialAdRewarded,
    // offerwall
    OfferwallAvailable,  // text "true" / "false"
    OfferwallOpened,
    OfferwallClosed,
    OfferwallShowFailed,            // text: JSON error
    OfferwallAdCredited,            // text: JSON credit info
    OfferwallGettingCreditsFailed,  // text: JSON error
    // banner
    BannerAdLoaded,
    BannerAdLoadFailed,  // text: JSON error
    BannerAdClicked,
    BannerAdScreenPresented,
    BannerAdScreenDismissed,
    BannerAdLeftApplication,
    Count
};

// The event's name as the SDK reports it ("onInterstitialAdReady", ...).
std::string_view AdEventName(AdEvent e);

struct AdEventData {
    AdEvent event = AdEvent::Count;
    std::optional<std::string> text;  // absent when the event carries none
};

enum class BannerSize : uint8_t { Banner /* 320 x 50 */ };
enum class BannerPosition : uint8_t { Top, Bottom };

class AdSdk {
public:
    using Handler = std::function<void(const AdEventData&)>;
    virtual ~AdSdk() = default;

    void Subscribe(AdEvent e, Handler handler);
    virtual void SetClientSideCallbacks(bool on) = 0;
    // No ad-unit list: every unit the key allows.
    virtual void Init(const std::string& app_key) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual bool IsOfferwallAvailable() = 0;
    virtual void ShowOfferwall() = 0;
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    // Delivers queued events to their handlers; the host calls it between frames.
    void DeliverPending();

protected:
    // Queues an event for the next DeliverPending (events never arrive inside a call).
    void Post(AdEvent e, std::optional<std::string> text = std::nullopt);
    void DeliverNow(const AdEventData& data);

private:
    std::array<std::vector<Handler>, static_cast<size_t>(AdEvent::Count)> handlers_;
    std::vector<AdEventData> pending_;
    std::vector<AdEventData> delivering_;
};

// No ad network: nothing is ever available. A load fails with the network's "no fill" error
// event; show calls on units that are not ready fail the same way. Error texts are JSON objects
// {"error_code": n, "error_description": "..."}: 509 "No ads to show" for loads, 520 "... not
// ready/available" for shows, and 508 "SDK is not initialised" for any request before Init.
class NoAdsSdk final : public AdSdk {
public:
    static constexpr int kNotInitialisedCode = 508;
    static constexpr int kNoFillCode = 509;
    static constexpr int kNotReadyCode = 520;
    static constexpr const char* kNotInitialised = "SDK is not initialised";

    void SetClientSideCallbacks(bool on) override { client_side_callbacks_ = on; }
    void Init(const std::string& app_key) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override;
    bool IsOfferwallAvailable() override { return false; }
    void ShowOfferwall() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override {}
    void HideBanner() override {}
    void DestroyBanner() override {}

private:
    bool client_side_callbacks_ = false;  // recorded only: every event is delivered either way
    bool initialised_ = false;
};

// Test double: records calls and lets a test fire any event with any text.
class FakeAdSdk final : public AdSdk {
public:
    void SetClientSideCallbacks(bool on) override { calls.push_back(on ? "callbacks:on" : "callbacks:off"); }
    void Init(const std::string& app_key) override { calls.push_back("init:" + app_key); }
    void LoadInterstitial() override { calls.push_back("loadInterstitial"); }
    bool IsInterstitialReady() override { return interstitial_ready; }
    void ShowInterstitial() override { calls.push_back("showInterstitial"); }
    bool IsRewardedVideoAvailable() override { return rewarded_available; }
    void ShowRewardedVideo() override { calls.push_back("showRewardedVideo"); }
    bool IsOfferwallAvailable() override { return offerwall_available; }
    void ShowOfferwall() override { calls.push_back("showOfferwall"); }
    void LoadBanner(BannerSize, BannerPosition position) override {
        calls.push_back(position == BannerPosition::Bottom ? "loadBanner:bottom" : "loadBanner:top");
    }
    void DisplayBanner() override { calls.push_back("displayBanner"); }
    void HideBanner() override { calls.push_back("hideBanner"); }
    void DestroyBanner() override { calls.push_back("destroyBanner"); }

    void Fire(AdEvent e, std::optional<std::string> text = std::nullopt) { DeliverNow({e, std::move(text)}); }

    std::vector<std::string> calls;
    bool interstitial_ready = false;
    bool rewarded_available = false;
    bool offerwall_available = false;
};

}  // namespace platform
