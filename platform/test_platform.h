// In-memory doubles of every platform service, selected in one place: a unit test makes a
// TestPlatform, hands platform() to the game and steps frames by hand. No window, no GPU.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/render_list.h"

namespace platform {

// The process's worker pool, or with `inline_jobs` the caller's thread, as a build without threads
// runs the jobs (tests compare both ways).
class TestWorkers final : public Workers {
public:
    bool inline_jobs = false;

    bool threaded() const override;
    void Post(std::function<void()> job, bool first = false) override;
    void Post(std::vector<std::function<void()>> jobs) override;
};

class TestPlatform {
public:
    // Stage of the given pixel size; the clock starts at `start_ms`; the art and fonts are the
    // game's own assets.
    explicit TestPlatform(int stage_width = 800, int stage_height = 480, double start_ms = 1.7e12,
                          uint64_t seed = 1);

    Platform& platform() { return platform_; }

    ManualClock clock;
    SeededRandom random;
    Stage stage;
    GpuRenderer renderer;
    MemoryStoreBackend stores;
    QueuedDialogs dialogs;
    FixedConnectivity connectivity{true};
    FakeAdSdk ads;
    RecordingUrlOpener urls;
    AssetLibrary assets;
    TestWorkers workers;

    // Creates the renderer's root if the game asked for one (rootCreated fires).
    void CreatePendingRoot();
    // One host frame: advance the clock by `step_ms`, emit the stage's and the root's frame
    // events, deliver ad events. Draws nothing; see Record().
    void Frame(double step_ms = 1000.0 / 60.0);
    // What the GPU would draw now: the scene under the root, scaled to stage pixels.
    const RenderList& Record();

private:
    Platform platform_;
    RenderList list_;
};

}  // namespace platform
