// AdService.
//
// Index:
//   init          subscribes a handler to every SDK event, then initialises the SDK
//   operations    load / show of interstitials, rewarded video, offerwall and banner
//   log lines     the debug line each event writes
#include "MobileData/AdService.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"

using platform::AdEvent;
using platform::AdEventData;

// Keeps a reference to the SDK, which must outlive this object. The SDK isn't called until init().
AdService::AdService(platform::AdSdk& sdk, std::string app_key) : sdk_(sdk), app_key_(std::move(app_key)) {}

// =============================================================================================
// [SECTION] init

void AdService::init() {
    // The three logging handlers capture this, so the object must stay alive and in place for as
    // long as the SDK can call them.
    auto name = [this](const AdEventData& e) { LogName(e); };
    auto name_text = [this](const AdEventData& e) { LogNameAndText(e); };
    auto error = [this](const AdEventData& e) { LogError(e); };
    // For the two credit events below: they are subscribed, but write nothing and grant nothing
    // here.
    auto silent = [](const AdEventData&) {};

    // rewarded video
    for (AdEvent e : {AdEvent::RewardedVideoAdOpened, AdEvent::RewardedVideoAdClosed, AdEvent::RewardedVideoAdStarted,
                      AdEvent::RewardedVideoAdEnded, AdEvent::RewardedVideoAdClicked})
        sdk_.Subscribe(e, name);
    // Logged with its text, since the event name alone doesn't tell what the availability changed
    // to.
    sdk_.Subscribe(AdEvent::RewardedVideoAvailabilityChanged, name_text);
    sdk_.Subscribe(AdEvent::RewardedVideoAdRewarded, silent);
    sdk_.Subscribe(AdEvent::RewardedVideoAdShowFailed, error);
    // interstitial
    for (AdEvent e : {AdEvent::InterstitialAdReady, AdEvent::InterstitialAdOpened, AdEvent::InterstitialAdClosed,
                      AdEvent::InterstitialAdShowSucceeded, AdEvent::InterstitialAdClicked,
                      AdEvent::InterstitialAdRewarded})
        sdk_.Subscribe(e, name);
    sdk_.Subscribe(AdEvent::InterstitialAdLoadFailed, error);
    sdk_.Subscribe(AdEvent::InterstitialAdShowFailed, error);
    // offerwall
    sdk_.Subscribe(AdEvent::OfferwallAvailable, name_text);
    sdk_.Subscribe(AdEvent::OfferwallOpened, name);
    sdk_.Subscribe(AdEvent::OfferwallClosed, name);
    sdk_.Subscribe(AdEvent::OfferwallShowFailed, error);
    sdk_.Subscribe(AdEvent::OfferwallGettingCreditsFailed, error);
    sdk_.Subscribe(AdEvent::OfferwallAdCredited, silent);
    // banner
    for (AdEvent e : {AdEvent::BannerAdLoaded, AdEvent::BannerAdClicked, AdEvent::BannerAdScreenPresented,
                      AdEvent::BannerAdScreenDismissed, AdEvent::BannerAdLeftApplication})
        sdk_.Subscribe(e, name);
    // Unlike the other failures, this one logs its text as received, without looking for error
    // fields in it.
    sdk_.Subscribe(AdEvent::BannerAdLoadFailed, name_text);

    // Init comes last, so that events raised while the SDK starts up already find their handlers.
    sdk_.SetClientSideCallbacks(true);
    sdk_.Init(app_key_);
}

// =============================================================================================
// [SECTION] operations

void AdService::loadInterstitial() { sdk_.LoadInterstitial(); }

// Readiness is asked at the moment of the call. When no ad is ready the request is dropped with a
// log line: nothing is queued, and no load is started, so the caller must have called
// loadInterstitial() earlier.
void AdService::showInterstitial() {
    if (sdk_.IsInterstitialReady()) sdk_.ShowInterstitial();
    else platform::LogDebug("Interstitial is not available");
}

// There is no matching load method in this class; availability is simply asked of the SDK, and an
// unavailable video is logged and skipped.
void AdService::showRewardedVideo() {
    if (sdk_.IsRewardedVideoAvailable()) sdk_.ShowRewardedVideo();
    else platform::LogDebug("Rewarded Video is not available");
}

void AdService::showOfferwall() {
    if (sdk_.IsOfferwallAvailable()) sdk_.ShowOfferwall();
    else platform::LogDebug("Offerwall is not available");
}

// Size and position are fixed at load time; showBanner() and hideBanner() take no placement of
// their own.
void AdService::loadBanner() { sdk_.LoadBanner(platform::BannerSize::Banner, platform::BannerPosition::Bottom); }
void AdService::showBanner() { sdk_.DisplayBanner(); }
void AdService::hideBanner() { sdk_.HideBanner(); }
void AdService::deleteBanner() { sdk_.DestroyBanner(); }

// =============================================================================================
// [SECTION] log lines

void AdService::LogName(const AdEventData& e) { platform::LogDebug(platform::AdEventName(e.event)); }

void AdService::LogNameAndText(const AdEventData& e) {
    std::string line(platform::AdEventName(e.event));
    line += ": ";
    // An event without text still gets a complete line, ending in "null".
    line += e.text.value_or("null");
    platform::LogDebug(line);
}

// A field of the error object as text: strings as they are, other values in their JSON form.
static std::string FieldText(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    // A missing key and an explicit JSON null read the same in the log.
    if (it == obj.end() || it->is_null()) return "null";
    // dump() would put quotes around a string, so strings are returned directly; a number such as
    // 509 goes through dump() and becomes "509".
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

std::string AdService::ErrorLine(const AdEventData& e) {
    std::string code = "null", description = "null";
    // With exceptions off, malformed text yields a discarded value instead of throwing. That value
    // isn't an object, so the check below leaves both fields at "null", as it does for valid JSON
    // of another kind, such as an array.
    if (e.text) {
        // The SDK's text is outside input: anything that is not a JSON object gives the "null" line.
        const nlohmann::json obj = nlohmann::json::parse(*e.text, nullptr, /*allow_exceptions=*/false);
        if (obj.is_object()) {
            // Each field falls back on its own: {"error_code":509} gives code 509 and description
            // "null".
            code = FieldText(obj, "error_code");
            description = FieldText(obj, "error_description");
        }
    }
    std::string line(platform::AdEventName(e.event));
    // With code 509 and description "No fill", the event name is followed by ". Error code: 509 ;
    // Description: No fill".
    line += ". Error code: " + code + " ; Description: " + description;
    return line;
}

// Formatting lives in the static ErrorLine, so the text can be had without an SDK or an AdService
// object.
void AdService::LogError(const AdEventData& e) { platform::LogDebug(ErrorLine(e)); }
