// Connectivity and opening addresses.
//
//   [SECTION] Connectivity
//   [SECTION] RecordingUrlOpener
#include "platform/services.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/log.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// [SECTION] Connectivity

bool HasConnectedInterface(const ifaddrs* list) {
    constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next) {
        // getifaddrs can list an interface with a null address, so this test must precede the
        // sa_family read.
        if (!ifa->ifa_addr) continue;
        const int family = ifa->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;  // AF_PACKET entries carry no address
        // Both bits must be set: an interface that is IFF_UP without IFF_RUNNING, such as a port
        // with its cable out, masks to IFF_UP alone, differs from kUp and is skipped.
        if ((ifa->ifa_flags & kUp) != kUp || (ifa->ifa_flags & IFF_LOOPBACK)) continue;
        return true;
    }
    return false;
}

bool SystemConnectivity::IsConnected() {
    ifaddrs* list = nullptr;
    // A failed query counts as offline and leaves no list to free.
    if (::getifaddrs(&list) != 0) return false;
    const bool connected = HasConnectedInterface(list);
    ::freeifaddrs(list);
    return connected;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] RecordingUrlOpener

void RecordingUrlOpener::Open(const std::string& url) {
    opened.push_back(url);
    // The flag silences only the log line; the address is already recorded, repeats included.
    if (log) Log(LogId::HostUrlOpened, {url});
}

}  // namespace platform
