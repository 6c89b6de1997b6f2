// A bound on the frames the GPU has been handed but not finished. A window's swap waits for the
// display, but an offscreen one returns at once, so a headless run would queue frame after frame
// (and the memory the driver keeps for them) faster than the GPU draws them. After each swap a
// fence marks the frame; when more than `limit` frames are unfinished, the oldest is waited for.
// Without fences (EGL_KHR_fence_sync) every frame is finished before the next.
#pragma once

#include <algorithm>
#include <array>

namespace platform {

class FramesInFlight {
public:
    static constexpr int kMaxLimit = 4;
    explicit FramesInFlight(int limit) : limit_(std::clamp(limit, 1, kMaxLimit)) {}
    ~FramesInFlight() { Forget(); }
    FramesInFlight(const FramesInFlight&) = delete;
    FramesInFlight& operator=(const FramesInFlight&) = delete;

    // After a swap, with the frame's context current.
    void Presented();
    // Drops every fence (the context is about to go, or went).
    void Forget();
    int pending() const { return count_; }

private:
    bool Ready();

    int limit_;
    bool tried_ = false;
    void* display_ = nullptr;
    void* (*create_)(void*, unsigned, const long*) = nullptr;
    int (*wait_)(void*, void*, int, unsigned long long) = nullptr;
    unsigned (*destroy_)(void*, void*) = nullptr;
    std::array<void*, kMaxLimit + 1> fences_{};  // oldest at first_, count_ of them, no allocation
    int first_ = 0, count_ = 0;
};

}  // namespace platform
