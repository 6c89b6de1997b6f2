// The advertising SDK's plumbing and the built-in network without ads.
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/ads.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// Checks how ad events are named, queued and handed to their handlers, mostly through the network
// without ads. Requests to that network fail, but the failure is only queued; DeliverPending later
// passes it to the subscribers in request order. A Recorder subscribed to the full range of events
// turns what arrives into strings and copies. The loops run from 0 to this count, so the
// enumerators must stay consecutive with Count last.
constexpr size_t kEventCount = static_cast<size_t>(AdEvent::Count);

TEST(AdEventName, EveryEventHasItsOwnCallbackName) {
    std::set<std::string_view> names;
    for (size_t i = 0; i < kEventCount; ++i) {
        const std::string_view name = AdEventName(static_cast<AdEvent>(i));
        SCOPED_TRACE(name);
        // The size test comes first so that name[2] exists, and the cast is needed because isupper
        // is undefined for negative char values.
        EXPECT_TRUE(name.starts_with("on") && name.size() > 2 &&
                    std::isupper(static_cast<unsigned char>(name[2])));
        // The fallback name would pass the shape test above, so it is ruled out by itself.
        EXPECT_NE(name, "onUnknownAdEvent");
        names.insert(name);
    }
    // A set drops duplicates, so two events sharing a name would make it smaller than the count.
    EXPECT_EQ(names.size(), kEventCount);
    // Uniqueness would still hold if two names were swapped; these four tie a name to its event.
    EXPECT_EQ(AdEventName(AdEvent::RewardedVideoAvailabilityChanged), "onRewardedVideoAvailabilityChanged");
    EXPECT_EQ(AdEventName(AdEvent::InterstitialAdLoadFailed), "onInterstitialAdLoadFailed");
    EXPECT_EQ(AdEventName(AdEvent::OfferwallAvailable), "onOfferwallAvailable");
    EXPECT_EQ(AdEventName(AdEvent::BannerAdLeftApplication), "onBannerAdLeftApplication");
}

// Records every event of an SDK as "name" or "name text".
struct Recorder {
    // The handlers hold `this`, so a Recorder must not be copied, moved or destroyed while its SDK
    // can still deliver.
    explicit Recorder(AdSdk& sdk) {
        for (size_t i = 0; i < kEventCount; ++i)
            sdk.Subscribe(static_cast<AdEvent>(i), [this](const AdEventData& d) {
                seen.push_back(std::string(AdEventName(d.event)) + (d.text ? " " + *d.text : ""));
                data.push_back(d);
            });
    }
    std::vector<std::string> seen;
    std::vector<AdEventData> data;
};

TEST(NoAdsSdk, RequestsFailThroughEventsDeliveredBetweenFrames) {
    NoAdsSdk sdk;
    Recorder rec(sdk);
    sdk.SetClientSideCallbacks(true);
    // With Init done, the load requests below fail with 509; without it the code is 508, as the
    // next test shows.
    sdk.Init("nm0a1b2c3");
    sdk.LoadInterstitial();
    sdk.ShowInterstitial();
    sdk.ShowRewardedVideo();
    sdk.ShowOfferwall();
    sdk.LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
    EXPECT_TRUE(rec.seen.empty()) << "events never arrive inside a call";
    EXPECT_FALSE(sdk.IsInterstitialReady());
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
    EXPECT_FALSE(sdk.IsOfferwallAvailable());

    sdk.DeliverPending();
    // Five requests give five failures in the order they were made: 509 for the two loads, 520 for
    // the three shows.
    EXPECT_THAT(
        rec.seen,
        ElementsAre(
            R"(onInterstitialAdLoadFailed {"error_code":509,"error_description":"No ads to show"})",
            R"(onInterstitialAdShowFailed {"error_code":520,"error_description":"Interstitial ad is not ready"})",
            R"(onRewardedVideoAdShowFailed {"error_code":520,"error_description":"Rewarded video is not available"})",
            R"(onOfferwallShowFailed {"error_code":520,"error_description":"Offerwall is not available"})",
            R"(onBannerAdLoadFailed {"error_code":509,"error_description":"No ads to show"})"));
    sdk.DeliverPending();
    EXPECT_EQ(rec.seen.size(), 5u) << "each event is delivered once";
}

TEST(NoAdsSdk, RequestsBeforeInitFailAsNotInitialised) {
    NoAdsSdk sdk;
    Recorder rec(sdk);
    sdk.LoadInterstitial();
    sdk.DeliverPending();
    // Stops the test here if nothing arrived, since the lines below index the first event.
    ASSERT_EQ(rec.data.size(), 1u);
    EXPECT_EQ(rec.data[0].event, AdEvent::InterstitialAdLoadFailed);
    const auto error = nlohmann::json::parse(*rec.data[0].text);
    EXPECT_EQ(error["error_code"], 508);
}

TEST(AdSdk, HandlersRunInOrderAndLaterEventsWaitForTheNextDelivery) {
    NoAdsSdk sdk;
    sdk.Init("nm0a1b2c3");
    std::vector<std::string> calls;
    sdk.Subscribe(AdEvent::InterstitialAdLoadFailed, [&](const AdEventData&) {
        // First delivery: this makes the size 1, so the block below runs once. On the second
        // delivery the size is already 3 and the block is skipped.
        calls.push_back("first");
        // A handler that asks again, subscribes more and re-enters delivery.
        if (calls.size() == 1) {
            sdk.LoadInterstitial();
            // Subscribed while its own event is being delivered, so it must not see that event,
            // only the next. It refers to the test's `calls`, which outlives this handler's run.
            sdk.Subscribe(AdEvent::InterstitialAdLoadFailed,
                          [&](const AdEventData&) { calls.push_back("late"); });
            // Must not deliver the request queued just above: otherwise a second "first" would
            // come before "second".
            sdk.DeliverPending();
        }
    });
    sdk.Subscribe(AdEvent::InterstitialAdLoadFailed, [&](const AdEventData&) { calls.push_back("second"); });

    sdk.LoadInterstitial();
    sdk.DeliverPending();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    sdk.DeliverPending();
    // The second delivery carries the request made inside the handler, and now the late subscriber
    // runs too, after the two older ones.
    EXPECT_THAT(calls, ElementsAre("first", "second", "first", "second", "late"));
}

TEST(FakeAdSdk, FiresAnyEventAtOnce) {
    FakeAdSdk sdk;
    Recorder rec(sdk);
    // Neither Init nor DeliverPending is needed: Fire runs the handlers before it returns.
    sdk.Fire(AdEvent::OfferwallAvailable, "true");
    sdk.Fire(AdEvent::BannerAdClicked);
    EXPECT_THAT(rec.seen, ElementsAre("onOfferwallAvailable true", "onBannerAdClicked"));
}

}  // namespace
}  // namespace platform
