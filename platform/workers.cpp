// The start-up worker pool and its job batches.
//
// Index
//   [WorkerPool]   fixed threads over one queue (the inline workers live in the header)
//   [JobBatch]     counting jobs in and out, keeping the first failure
#include "platform/workers.h"

#include <algorithm>

namespace platform {

// =============================================================================================
// [SECTION] WorkerPool

WorkerPool::WorkerPool(int threads) {
    // One hardware thread is left to the caller, which registers the work and starts the window
    // meanwhile: a pool as wide as the machine would keep preempting it.
    if (threads <= 0) threads = std::max(2, static_cast<int>(std::thread::hardware_concurrency()) - 1);
    threads_.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Whatever has not started is work nobody waits for any more (art loaded ahead for a
        // run that ended first): the process does not linger for it.
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> job, bool first) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (first) queue_.push_front(std::move(job));
        else queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Post(std::vector<std::function<void()>> jobs) {
    if (jobs.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& job : jobs) queue_.push_back(std::move(job));
    }
    if (jobs.size() == 1) wake_.notify_one();
    else wake_.notify_all();
}

void WorkerPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
        }
        job();
        job = nullptr;  // what it held goes before the pool counts it done
        bool idle;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            idle = --running_ == 0 && queue_.empty();
        }
        if (idle) idle_.notify_all();
    }
}

void WorkerPool::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (running_ == 0 && queue_.empty()); });
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

// =============================================================================================
// [SECTION] JobBatch

JobBatch::JobBatch(Workers* workers)
    : pool_(workers && workers->threaded() ? workers : nullptr), state_(std::make_shared<State>()) {}

JobBatch::~JobBatch() {
    Flush();
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->done.wait(lock, [this] { return state_->running.load() == 0; });
}

void JobBatch::Add(std::function<void()> job, bool first) {
    const size_t number = added_++;
    if (!pool_) {
        job();
        return;
    }
    // The state is shared so that the last job's notify never reaches a destroyed batch.
    waiting_.push_back([state = state_, number, job = std::move(job)] {
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        // Only a failure or the last job takes the lock: the game's thread adds jobs meanwhile.
        if (failure) {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (number < state->failed_at) {
                state->failed_at = number;
                state->failure = failure;
            }
        }
        if (state->running.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(state->mutex);  // a waiter is either asleep or yet to look
            state->done.notify_all();
        }
    });
    // The first job goes at once; then they go in handfuls, each one lock of the pool's queue
    // rather than one per job (a worker preempted while it holds the lock stalls the caller).
    if (first) {
        std::function<void()> urgent = std::move(waiting_.back());
        waiting_.pop_back();
        Flush();
        state_->running.fetch_add(1);
        pool_->Post(std::move(urgent), /*first=*/true);
        return;
    }
    if (number == 0 || waiting_.size() >= kHandful) Flush();
}

void JobBatch::Flush() {
    if (waiting_.empty()) return;
    state_->running.fetch_add(waiting_.size());
    pool_->Post(std::move(waiting_));
    waiting_.clear();
}

void JobBatch::Wait() {
    Flush();
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->done.wait(lock, [this] { return state_->running.load() == 0; });
    if (state_->failure) {
        std::exception_ptr failure = state_->failure;
        state_->failure = nullptr;
        state_->failed_at = static_cast<size_t>(-1);
        std::rethrow_exception(failure);
    }
}

}  // namespace platform
