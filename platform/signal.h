// Minimal multicast callback list: the platform's events (touch, keys, frames, renderer
// lifecycle) are signals that the game subscribes to, in the order it subscribes.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token usable with Remove(). Handlers run in subscription order.
    int Add(Handler handler) {
        handlers_.push_back({next_token_, std::move(handler)});
        return next_token_++;
    }
    void Remove(int token) {
        for (auto& h : handlers_)
            if (h.token == token) h.handler = nullptr;  // keep indices stable while emitting
    }
    void Clear() {
        for (auto& h : handlers_) h.handler = nullptr;
    }
    bool empty() const {
        for (const auto& h : handlers_)
            if (h.handler) return false;
        return true;
    }

    // Handlers added while emitting run from the next emission on. `stop` lets a handler
    // end the emission (a key handler that stops propagation).
    template <typename... CallArgs>
    void Emit(CallArgs&&... args) {
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].handler) handlers_[i].handler(args...);
            if (stopped_) break;
        }
        stopped_ = false;
        Compact();
    }
    void StopEmission() { stopped_ = true; }

private:
    struct Entry {
        int token;
        Handler handler;
    };
    void Compact() {
        if (handlers_.size() < 16) return;
        std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
    }
    std::vector<Entry> handlers_;
    int next_token_ = 1;
    bool stopped_ = false;
};

}  // namespace platform
