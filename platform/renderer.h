// The GPU 2D renderer as the game sees it: it is asked for at start-up, reports its root object
// a little later (rootCreated), and from then on raises one frame event per displayed frame and
// draws the tree under the root. Drawing itself is the host's (gl_renderer), which only reads
// the tree; tests use this same object with no GPU at all.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/geometry.h"
#include "platform/scene.h"
#include "platform/signal.h"

namespace platform {

class TextureSource;
class Workers;

class GpuRenderer {
public:
    using RootFactory = std::function<std::unique_ptr<Layer>()>;

    // Settings the game makes before or after asking for the renderer.
    bool handleLostContext = false;
    int antiAliasing = 0;

    // Asks for the renderer; the root is made from `make_root` when the host next runs a frame
    // and announced by rootCreated.
    void Create(RootFactory make_root, const Rect& viewport);
    bool created() const { return make_root_ != nullptr || root_ != nullptr; }
    Layer* root() const { return root_.get(); }
    const Rect& viewport() const { return viewport_; }

    Signal<> rootCreated;
    Signal<> enterFrame;  // the root's frame event

    // A stopped renderer draws nothing; its last picture stays on screen.
    void Start() { started_ = true; }
    // Rendering is always suspended while stopped: the host keeps the last picture on screen.
    void Stop(bool /*suspend_rendering*/) { started_ = false; }
    bool started() const { return started_; }

    // Asks for a texture to be put on the GPU before anything draws it: the host uploads one such
    // texture after each presented frame, so that a later frame does not stall on it (one that
    // draws it first uploads it as usual). The source must stay alive until it is uploaded or
    // ForgetPreloads is called.
    void Preload(const TextureSource* source) { preloads_.push_back(source); }
    // Preload, with the source's mip levels made now on `workers` (when it has mip levels), so
    // that its upload only hands them over: for the texture the first frame draws.
    void PreloadWithMipmaps(TextureSource& source, Workers& workers);
    void ForgetPreloads() { preloads_.clear(); }

    // [SECTION] called by the host ------------------------------------------------------------
    bool RootPending() const { return make_root_ != nullptr && root_ == nullptr; }
    void MakeRoot();  // creates the root and emits rootCreated
    // The next texture to preload, taken from the queue; null when none waits.
    const TextureSource* TakePreload() {
        if (preloads_.empty()) return nullptr;
        const TextureSource* s = preloads_.front();
        preloads_.pop_front();
        return s;
    }
    bool PreloadPending() const { return !preloads_.empty(); }

private:
    RootFactory make_root_;
    std::unique_ptr<Layer> root_;
    Rect viewport_;
    bool started_ = false;
    std::deque<const TextureSource*> preloads_;
};

}  // namespace platform
