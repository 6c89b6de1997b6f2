// The start-up worker pool and its job batches.
//
// Index
//   [WorkerPool]   fixed threads over one queue
//   [JobBatch]     counting jobs in and out, keeping the first failure
#include "platform/workers.h"

#include <algorithm>

namespace platform {

// =============================================================================================
// [WorkerPool]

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

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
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
        }
        job();
    }
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool;
    return pool;
}

// =============================================================================================
// [JobBatch]

JobBatch::JobBatch(WorkerPool* pool) : pool_(pool), state_(std::make_shared<State>()) {}

JobBatch::~JobBatch() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->done.wait(lock, [this] { return state_->running == 0; });
}

void JobBatch::Add(std::function<void()> job) {
    const size_t number = added_++;
    if (!pool_) {
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        ++state_->running;
    }
    // The state is shared so that the last job's notify never reaches a destroyed batch.
    pool_->Post([state = state_, number, job = std::move(job)] {
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        if (failure && number < state->failed_at) {
            state->failed_at = number;
            state->failure = failure;
        }
        if (--state->running == 0) state->done.notify_all();
    });
}

void JobBatch::Wait() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->done.wait(lock, [this] { return state_->running == 0; });
    if (state_->failure) {
        std::exception_ptr failure = state_->failure;
        state_->failure = nullptr;
        state_->failed_at = static_cast<size_t>(-1);
        std::rethrow_exception(failure);
    }
}

}  // namespace platform
