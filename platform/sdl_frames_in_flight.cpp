/*
 * Bounds unfinished GPU frames with a ring of EGL fences: each presented frame adds one, and going
 * over the limit blocks on the oldest. Where fences are unavailable, glFinish drains the GPU
 * instead.
 */
#include "platform/sdl_frames_in_flight.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace platform {

bool FramesInFlight::Ready() {
    // The first call's answer is final, failure included. display_ is set last, so non-null means
    // all three entry points were found.
    if (tried_) return display_ != nullptr;
    tried_ = true;
    EGLDisplay display = eglGetCurrentDisplay();
    if (display == EGL_NO_DISPLAY) return false;  // not an EGL context (GLX, say)
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_KHR_fence_sync")) return false;
    create_ = reinterpret_cast<decltype(create_)>(eglGetProcAddress("eglCreateSyncKHR"));
    wait_ = reinterpret_cast<decltype(wait_)>(eglGetProcAddress("eglClientWaitSyncKHR"));
    destroy_ = reinterpret_cast<decltype(destroy_)>(eglGetProcAddress("eglDestroySyncKHR"));
    if (!create_ || !wait_ || !destroy_) return false;
    display_ = display;
    return true;
}

void FramesInFlight::Presented() {
    if (!Ready()) {
        glFinish();
        return;
    }
    void* fence = create_(display_, EGL_SYNC_FENCE_KHR, nullptr);
    if (fence == EGL_NO_SYNC_KHR) {
        glFinish();
        // glFinish has already completed the older frames, so their fences can go without a wait.
        Forget();
        return;
    }
    // One slot beyond the largest limit holds the new fence before the oldest leaves. With limit
    // 2, a third fence makes count_ 3, and one wait restores 2.
    constexpr int kSlots = kMaxLimit + 1;
    fences_[static_cast<size_t>((first_ + count_) % kSlots)] = fence;
    ++count_;
    while (count_ > limit_) {
        void* oldest = fences_[static_cast<size_t>(first_)];
        first_ = (first_ + 1) % kSlots;
        --count_;
        // The flush bit submits the fence itself; unsubmitted, it might never signal and this
        // endless wait would hang.
        wait_(display_, oldest, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
        destroy_(display_, oldest);
    }
}

void FramesInFlight::Forget() {
    // With no fences held, destroy_ is not called, so it may still be null here.
    for (; count_ > 0; --count_, first_ = (first_ + 1) % (kMaxLimit + 1))
        destroy_(display_, fences_[static_cast<size_t>(first_)]);
    first_ = 0;
}

}  // namespace platform
