// The ad service: its start-up calls and the debug line of every SDK event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MobileData/AdService.h"
#include "platform/log.h"

using platform::AdEvent;

namespace {

// Runs the ad service against a fake SDK and checks two records: the calls that reach the SDK and
// the lines that reach the log. The fixture swaps the process's log sink for one that appends to
// `lines`, so a test reads back what the service wrote. The parameterised suite calls init, fires
// one event with its text and compares the resulting line with a table. The last test puts a
// second service over the network without ads, whose events arrive only from DeliverPending.
class AdServiceTest : public ::testing::Test {
protected:
    AdServiceTest() {
        // The sink captures `this`, so the fixture must stay where it is while the sink is
        // installed. Each line is copied, because the view need not outlive the call.
        previous_ = platform::SetLogSink([this](platform::LogId, std::string_view l) { lines.emplace_back(l); });
    }
    // Restoring the sink in the destructor body happens before the members are destroyed, so no
    // log call can reach a dead `lines`.
    ~AdServiceTest() override { platform::SetLogSink(std::move(previous_)); }

    platform::FakeAdSdk sdk;
    // Built from `sdk`, so it must be declared after it: members are made in this order and
    // destroyed in reverse.
    AdService ads{sdk, "abcdefghi"};
    std::vector<std::string> lines;

private:
    platform::LogSink previous_;
};

TEST_F(AdServiceTest, InitSubscribesThenSwitchesCallbacksOnThenInitialisesWithTheKey) {
    ads.init();
    // The whole list is compared, so one more call or another order fails. Subscriptions leave no
    // entry here; the event table below shows them at work.
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"callbacks:on", "init:abcdefghi"}));
}

struct EventCase {
    AdEvent event;
    // Without a value the event is fired with no text at all, which is not the same as an empty
    // string.
    std::optional<std::string> text;
    const char* line;  // nullptr: the event writes nothing
};

class AdEventLine : public AdServiceTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AdEventLine, WritesOneDebugLine) {
    const EventCase c = GetParam();
    // A case gets its own fixture, so init runs once per case and `lines` starts empty.
    ads.init();
    sdk.Fire(c.event, c.text);
    if (c.line) {
        // ASSERT rather than EXPECT: with no line written, the next check would index an empty
        // vector.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.line);
    } else {
        EXPECT_TRUE(lines.empty());
    }
}

// One payload shared by the failure events. The expected lines show its code without quotes and
// its description copied as it is.
const char* kError = R"({"error_code":509,"error_description":"No ads to show"})";

// The interstitial failures cover bad payloads: a missing text, broken JSON, an array and an
// absent field all print null for what cannot be read, while a string code and a numeric
// description print as plain text. The banner failure shows its text unparsed.
INSTANTIATE_TEST_SUITE_P(
    AdService, AdEventLine,
    ::testing::Values(
        EventCase{AdEvent::RewardedVideoAdOpened, {}, "onRewardedVideoAdOpened"},
        EventCase{AdEvent::RewardedVideoAdClosed, {}, "onRewardedVideoAdClosed"},
        EventCase{AdEvent::RewardedVideoAdStarted, {}, "onRewardedVideoAdStarted"},
        EventCase{AdEvent::RewardedVideoAdEnded, {}, "onRewardedVideoAdEnded"},
        EventCase{AdEvent::RewardedVideoAdClicked, {}, "onRewardedVideoAdClicked"},
        EventCase{AdEvent::RewardedVideoAvailabilityChanged, "true", "onRewardedVideoAvailabilityChanged: true"},
        EventCase{AdEvent::RewardedVideoAdRewarded, "{}", nullptr},
        EventCase{AdEvent::RewardedVideoAdShowFailed, kError,
                  "onRewardedVideoAdShowFailed. Error code: 509 ; Description: No ads to show"},
        EventCase{AdEvent::InterstitialAdReady, {}, "onInterstitialAdReady"},
        EventCase{AdEvent::InterstitialAdOpened, {}, "onInterstitialAdOpened"},
        EventCase{AdEvent::InterstitialAdClosed, {}, "onInterstitialAdClosed"},
        EventCase{AdEvent::InterstitialAdShowSucceeded, {}, "onInterstitialAdShowSucceeded"},
        EventCase{AdEvent::InterstitialAdClicked, {}, "onInterstitialAdClicked"},
        EventCase{AdEvent::InterstitialAdRewarded, {}, "onInterstitialAdRewarded"},
        EventCase{AdEvent::InterstitialAdLoadFailed, kError,
                  "onInterstitialAdLoadFailed. Error code: 509 ; Description: No ads to show"},
        EventCase{AdEvent::InterstitialAdShowFailed, R"({"error_code":"x1","error_description":7})",
                  "onInterstitialAdShowFailed. Error code: x1 ; Description: 7"},
        EventCase{AdEvent::InterstitialAdLoadFailed, {},
                  "onInterstitialAdLoadFailed. Error code: null ; Description: null"},
        EventCase{AdEvent::InterstitialAdLoadFailed, "{not json",
                  "onInterstitialAdLoadFailed. Error code: null ; Description: null"},
        EventCase{AdEvent::InterstitialAdLoadFailed, "[1,2]",
                  "onInterstitialAdLoadFailed. Error code: null ; Description: null"},
        EventCase{AdEvent::InterstitialAdLoadFailed, R"({"error_code":12})",
                  "onInterstitialAdLoadFailed. Error code: 12 ; Description: null"},
        EventCase{AdEvent::OfferwallAvailable, "false", "onOfferwallAvailable: false"},
        EventCase{AdEvent::OfferwallOpened, {}, "onOfferwallOpened"},
        EventCase{AdEvent::OfferwallClosed, {}, "onOfferwallClosed"},
        EventCase{AdEvent::OfferwallShowFailed, kError,
                  "onOfferwallShowFailed. Error code: 509 ; Description: No ads to show"},
        EventCase{AdEvent::OfferwallGettingCreditsFailed, kError,
                  "onOfferwallGettingCreditsFailed. Error code: 509 ; Description: No ads to show"},
        EventCase{AdEvent::OfferwallAdCredited, R"({"credits":5})", nullptr},
        EventCase{AdEvent::BannerAdLoaded, {}, "onBannerAdLoaded"},
        EventCase{AdEvent::BannerAdClicked, {}, "onBannerAdClicked"},
        EventCase{AdEvent::BannerAdScreenPresented, {}, "onBannerAdScreenPresented"},
        EventCase{AdEvent::BannerAdScreenDismissed, {}, "onBannerAdScreenDismissed"},
        EventCase{AdEvent::BannerAdLeftApplication, {}, "onBannerAdLeftApplication"},
        EventCase{AdEvent::BannerAdLoadFailed, "no fill", "onBannerAdLoadFailed: no fill"}),
    [](const auto& info) {
        // The index keeps test names unique, which GoogleTest requires: InterstitialAdLoadFailed
        // stands in the table five times. The ninth case, for example, is onInterstitialAdReady_8.
        return std::string(platform::AdEventName(info.param.event)) + "_" + std::to_string(info.index);
    });

TEST_F(AdServiceTest, ShowingWhatIsNotReadyOnlyWritesALine) {
    ads.init();
    // Drops the entries that init left, so the empty check below speaks of the show calls alone.
    sdk.calls.clear();
    ads.showInterstitial();
    ads.showRewardedVideo();
    ads.showOfferwall();
    EXPECT_TRUE(sdk.calls.empty());
    EXPECT_EQ(lines, (std::vector<std::string>{"Interstitial is not available", "Rewarded Video is not available",
                                               "Offerwall is not available"}));
    // Changed after init and after a refused show, so the service has to ask the SDK again at the
    // next call.
    sdk.interstitial_ready = true;
    ads.showInterstitial();
    EXPECT_EQ(sdk.calls, std::vector<std::string>{"showInterstitial"});
}

TEST_F(AdServiceTest, TheBannerGoesAtTheBottom) {
    ads.loadBanner();
    ads.showBanner();
    ads.hideBanner();
    ads.deleteBanner();
    // There is no init before these calls, so the banner methods must reach the SDK without it.
    EXPECT_EQ(sdk.calls,
              (std::vector<std::string>{"loadBanner:bottom", "displayBanner", "hideBanner", "destroyBanner"}));
}

TEST_F(AdServiceTest, NoAdNetworkReportsNoFillBetweenFrames) {
    platform::NoAdsSdk none;
    // The fixture's sink serves the whole process, so lines of this second service land in `lines`
    // too.
    AdService service(none, "abcdefghi");
    service.init();
    service.loadInterstitial();
    EXPECT_TRUE(lines.empty()) << "events never arrive inside a call";
    none.DeliverPending();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 is a prefix test. The code and description that follow belong to the
    // SDK and are checked in its own tests.
    EXPECT_EQ(lines[0].rfind("onInterstitialAdLoadFailed. Error code: ", 0), 0u);
    service.showInterstitial();
    EXPECT_EQ(lines.back(), "Interstitial is not available");
}

}  // namespace
