// Where the pictures made at start-up are made: a small pool of threads, or the caller's own thread
// where there are none (a build without threads), and batches of independent jobs run there.
//
// Only start-up uses them: each job draws into a bitmap of its own (or parses one art file) from
// data nobody changes meanwhile, and every batch is waited for before its results are used. The
// game's state is never touched from a worker; once start-up is over the threads sit idle.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// The platform's workers. Jobs must not throw.
class Workers {
public:
    virtual ~Workers() = default;
    // False: every job runs inside Post, on the caller's thread.
    virtual bool threaded() const = 0;
    // Runs `job`, first in first out (`first`: before every job waiting).
    virtual void Post(std::function<void()> job, bool first = false) = 0;
    virtual void Post(std::vector<std::function<void()>> jobs) = 0;  // in order
};

// Workers with no threads: each job runs as it is posted.
class InlineWorkers final : public Workers {
public:
    bool threaded() const override { return false; }
    void Post(std::function<void()> job, bool /*first*/ = false) override { job(); }
    void Post(std::vector<std::function<void()>> jobs) override {
        for (auto& job : jobs) job();
    }
};

// Fixed threads over one queue.
class WorkerPool final : public Workers {
public:
    // `threads` 0: one per hardware thread but the caller's, at least 2.
    explicit WorkerPool(int threads = 0);
    // Lets the running jobs finish and drops those not started: every batch on the pool must
    // have been waited for or destroyed before.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int size() const { return static_cast<int>(threads_.size()); }
    bool threaded() const override { return true; }
    // Runs `job` on a worker.
    void Post(std::function<void()> job, bool first = false) override;
    void Post(std::vector<std::function<void()>> jobs) override;  // with one lock of the queue
    // Returns once no job is waiting or running. Jobs posted meanwhile are waited for too.
    void WaitIdle();

    // The process's pool, made on first use: the host's and the test platform's workers.
    static WorkerPool& Shared();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// Jobs added one by one and waited for together. A batch without workers, or on workers without
// threads, runs each job inside Add, so the same code can run serially (tests compare both ways).
class JobBatch {
public:
    explicit JobBatch(Workers* workers);
    ~JobBatch();  // lets every job added run and waits for them; their failures are dropped
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    // The first job starts at once, the others in handfuls of kHandful (or at Wait). A long job
    // added late can go `first`, ahead of the jobs that wait, so that it does not finish last.
    void Add(std::function<void()> job, bool first = false);
    // Returns once every job added so far has finished. A job that threw is rethrown here: of
    // several, the one added first, so the failure reported does not depend on timing. Inline
    // batches throw from Add instead.
    void Wait();
    bool inline_jobs() const { return pool_ == nullptr; }

    static constexpr size_t kHandful = 32;

private:
    void Flush();  // hands the jobs added since to the pool

    struct State {
        std::mutex mutex;
        std::condition_variable done;
        std::atomic<size_t> running{0};
        size_t failed_at = static_cast<size_t>(-1);  // lowest job number that threw
        std::exception_ptr failure;
    };
    Workers* pool_;  // null: the jobs run inside Add
    std::shared_ptr<State> state_;
    size_t added_ = 0;
    std::vector<std::function<void()>> waiting_;  // added, not handed to the pool yet
};

}  // namespace platform
