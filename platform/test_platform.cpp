/*
 * Binds the service doubles into one Platform and drives them from the test: Frame moves time and
 * fires events, then Record turns the resulting scene into a draw list. Jobs either run inside
 * Post or go to the shared pool, as inline_jobs says at that call.
 */
#include "platform/test_platform.h"

namespace platform {

TestPlatform::TestPlatform(int stage_width, int stage_height, double start_ms, uint64_t seed)
    : clock(start_ms),
      random(seed),
      assets(std::string(NOODLE_ASSET_DIR) + "/art"),
      platform_{clock, random, stage, renderer, stores, dialogs, connectivity, ads, urls, assets, workers,
                std::string(NOODLE_ASSET_DIR) + "/fonts"} {
    stage.stageWidth = stage_width;
    stage.stageHeight = stage_height;
    stage.fullScreenWidth = stage_width;
    stage.fullScreenHeight = stage_height;
    stage.version = "TEST";
    urls.log = false;
}

bool TestWorkers::threaded() const { return !inline_jobs; }

void TestWorkers::Post(std::function<void()> job, bool first) {
    // Inline, the job has finished when Post returns, and `first` has no effect.
    if (inline_jobs) job();
    else WorkerPool::Shared().Post(std::move(job), first);
}

void TestWorkers::Post(std::vector<std::function<void()>> jobs) {
    if (inline_jobs) InlineWorkers().Post(std::move(jobs));
    else WorkerPool::Shared().Post(std::move(jobs));
}

void TestPlatform::CreatePendingRoot() {
    if (renderer.RootPending()) renderer.MakeRoot();
}

void TestPlatform::Frame(double step_ms) {
    clock.Advance(step_ms);
    stage.enterFrame.Emit();
    // Stage listeners may have just asked for a root; creating it here lets it get this same
    // frame's event.
    CreatePendingRoot();
    if (renderer.root()) renderer.enterFrame.Emit();
    ads.DeliverPending();
}

const RenderList& TestPlatform::Record() {
    if (renderer.root()) list_.Build(*renderer.root(), Matrix2D{});
    else list_.Clear();
    // The next Record rebuilds this same list, so copy what must outlive it.
    return list_;
}

}  // namespace platform
