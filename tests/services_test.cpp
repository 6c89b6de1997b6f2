// Connectivity rule, the recording address opener and the log's named lines.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/services.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

// One entry of a hand-made interface list.
struct Interface {
    const char* name;
    // IFF_ bits as the system reports them; the cases combine IFF_UP, IFF_RUNNING, IFF_LOOPBACK
    // and IFF_MULTICAST.
    unsigned flags;
    int family;  // AF_INET, AF_INET6, AF_PACKET or AF_UNSPEC for no address at all
};

// Builds the linked list getifaddrs would return and hands it to the rule, so the cases do not
// depend on the network of the machine running them.
bool Connected(const std::vector<Interface>& interfaces) {
    // Both vectors get their full size at once. The entries point into them, and growing them
    // later would leave those pointers dangling.
    std::vector<ifaddrs> list(interfaces.size());
    std::vector<sockaddr_in6> addresses(interfaces.size());  // large enough for either family
    for (size_t i = 0; i < interfaces.size(); ++i) {
        list[i] = {};
        // Links each entry to the next one; the last gets null, which ends the list.
        list[i].ifa_next = i + 1 < list.size() ? &list[i + 1] : nullptr;
        list[i].ifa_name = const_cast<char*>(interfaces[i].name);
        list[i].ifa_flags = interfaces[i].flags;
        addresses[i] = {};
        // The family sits at the same place in each socket address type, so it can be read back
        // through the plain sockaddr pointer set below.
        addresses[i].sin6_family = static_cast<sa_family_t>(interfaces[i].family);
        // For AF_UNSPEC the pointer stays null from the reset above, which is how getifaddrs shows
        // an interface without an address.
        if (interfaces[i].family != AF_UNSPEC) list[i].ifa_addr = reinterpret_cast<sockaddr*>(&addresses[i]);
    }
    // No interfaces at all is a null list, not a pointer to an empty one.
    return HasConnectedInterface(list.empty() ? nullptr : list.data());
}

TEST(Connectivity, SomeInterfaceBesidesLoopbackMustBeUpRunningAndAddressed) {
    // Both bits are needed: IFF_UP alone is an interface without a carrier, IFF_RUNNING alone one
    // that was taken down.
    constexpr unsigned up = IFF_UP | IFF_RUNNING;
    const Interface lo4{"lo", up | IFF_LOOPBACK, AF_INET}, lo6{"lo", up | IFF_LOOPBACK, AF_INET6};
    struct Case {
        const char* what;
        std::vector<Interface> list;
        bool connected;
    };
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {lo4, lo6}, false},
        {"IPv4 interface", {lo4, {"eth0", up, AF_INET}}, true},
        {"IPv6 interface", {lo6, {"wlan0", up | IFF_MULTICAST, AF_INET6}}, true},
        {"up without a carrier", {lo4, {"eth0", IFF_UP, AF_INET}}, false},
        {"running but down", {{"eth0", IFF_RUNNING, AF_INET}}, false},
        {"link layer entry only", {lo4, {"eth0", up, AF_PACKET}}, false},
        {"no address", {{"tun0", up, AF_UNSPEC}}, false},
        {"second of several", {{"eth0", IFF_UP, AF_INET}, lo4, {"eth1", up, AF_INET}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Connected(c.list), c.connected) << c.what;
}

TEST(RecordingUrlOpener, RemembersAddressesAndLogsThemWhenAsked) {
    std::vector<std::string> lines;
    // The sink refers to a local vector, so the previous one is kept and put back before the test
    // ends.
    LogSink previous = SetLogSink([&](LogId id, std::string_view line) {
        EXPECT_EQ(id, LogId::HostUrlOpened);
        lines.emplace_back(line);
    });
    RecordingUrlOpener urls;
    urls.Open("market://details?id=app.noodlemarch.arena");
    // Turns off only the log line. The second address must still be remembered, which gives two
    // entries in opened and one in lines.
    urls.log = false;
    urls.Open("https://noodlemarch.example.org/privacy-policy");
    SetLogSink(std::move(previous));

    EXPECT_THAT(urls.opened, ElementsAre("market://details?id=app.noodlemarch.arena",
                                         "https://noodlemarch.example.org/privacy-policy"));
    EXPECT_THAT(lines, ElementsAre("open url: market://details?id=app.noodlemarch.arena"));
}

TEST(Log, ALineIsItsWordsWithTheValuesPutInInOrder) {
    // Values are used up from left to right, one per gap, so the seed is passed twice to appear
    // twice.
    EXPECT_EQ(LogText(LogId::HostRandomSeed, {"7", "7"}), "random seed 7 (--seed 7 replays it)");
    EXPECT_EQ(LogText(LogId::RendererTextureTooLarge, {"4096", "16", "2048"}),
              "renderer: a 4096x16 texture cannot be uploaded (limit 2048); its quads are not drawn");
    // A value is put in as it is, braces and all: a dialog title is outside text.
    EXPECT_EQ(LogText(LogId::HostDialog, {"{}", "Quit?", "1 Yes, 2 No"}), "dialog \"{}\": Quit? [1 Yes, 2 No]");

    // Keeps copies of the lines, since a string_view is only good while the sink runs.
    std::vector<std::pair<LogId, std::string>> seen;
    LogSink previous = SetLogSink([&](LogId id, std::string_view line) { seen.emplace_back(id, line); });
    Log(LogId::StoreNoLocation, {"RateGame"});
    // Free text has no id of its own and reaches the sink under LogId::Text, unchanged.
    LogDebug("Interstitial is not available");
    SetLogSink(std::move(previous));
    EXPECT_THAT(seen, ElementsAre(std::pair{LogId::StoreNoLocation, std::string("store RateGame: no usable store location")},
                                  std::pair{LogId::Text, std::string("Interstitial is not available")}));
}

TEST(Log, ALineWrittenWhileTheSinkHandlesAnotherLeavesThatOneWhole) {
    // Lines are put together in a kept buffer; a sink that logs must not write over the line it
    // was handed.
    std::vector<std::string> seen;
    LogSink previous = SetLogSink([&](LogId, std::string_view line) {
        if (seen.empty()) {
            // The slot is taken before the nested call. With the list still empty, that call would
            // come into this branch again and never end.
            seen.emplace_back();
            LogDebug("a second line, written from the sink while it holds the first");
            // The first line is copied only after the second was written; a shared buffer would by
            // now hold the wrong words.
            seen[0] = line;
        } else {
            seen.emplace_back(line);
        }
    });
    Log(LogId::StoreNoLocation, {"RateGame"});
    SetLogSink(std::move(previous));
    // The first line stands in front although it was stored last, because its slot was reserved.
    EXPECT_THAT(seen, ElementsAre("store RateGame: no usable store location",
                                  "a second line, written from the sink while it holds the first"));
}

}  // namespace
}  // namespace platform
