// Small services the game asks the system for: connectivity and opening addresses.
#pragma once

#include <string>
#include <vector>

struct ifaddrs;

namespace platform {

class Connectivity {
public:
    virtual ~Connectivity() = default;
    // True when the device reports a network connection.
    virtual bool IsConnected() = 0;
};

// Asks the system: is any non-loopback interface up with an address?
class SystemConnectivity final : public Connectivity {
public:
    bool IsConnected() override;
};

// The rule SystemConnectivity applies to the system's interface list (getifaddrs): some
// interface that is not loopback is up and running and has an IPv4 or IPv6 address.
bool HasConnectedInterface(const ifaddrs* list);

// A fixed answer (--online yes|no, tests).
class FixedConnectivity final : public Connectivity {
public:
    explicit FixedConnectivity(bool connected) : connected(connected) {}
    bool IsConnected() override { return connected; }
    bool connected;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands the address to the system browser or store; the outcome is not reported.
    virtual void Open(const std::string& url) = 0;
};

// Remembers the addresses instead of opening them (headless runs log them, tests read them).
class RecordingUrlOpener final : public UrlOpener {
public:
    void Open(const std::string& url) override;
    std::vector<std::string> opened;
    bool log = true;
};

}  // namespace platform
