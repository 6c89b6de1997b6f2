// Minimal multicast callback list: the platform's events (touch, keys, frames, renderer
// lifecycle) are signals that the game subscribes to, in the order it subscribes.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    // Returns a token usable with Remove(). Handlers run in subscription order.
    int Add(Handler handler) {
        handlers_.push_back(std::make_unique<Entry>(Entry{next_token_, std::move(handler)}));
        return next_token_++;
    }
    // Safe from inside a handler, the running one included: entries are only marked while an
    // emission runs and are dropped once it ends.
    void Remove(int token) {
        for (auto& h : handlers_)
            if (h->token == token) h->removed = true;
        Compact();
    }
    void Clear() {
        for (auto& h : handlers_) h->removed = true;
        Compact();
    }
    bool empty() const {
        for (const auto& h : handlers_)
            if (!h->removed && h->handler) return false;
        return true;
    }

    // Handlers added while emitting run from the next emission on. StopEmission() from a
    // handler ends the current emission.
    template <typename... CallArgs>
    void Emit(CallArgs&&... args) {
        EmitUntil([] { return false; }, std::forward<CallArgs>(args)...);
    }
    // Emits, ending after the first handler for which `stop()` is true (a key event whose
    // propagation a handler stopped).
    template <typename Stop, typename... CallArgs>
    void EmitUntil(const Stop& stop, CallArgs&&... args) {
        struct Scope {
            Signal& s;
            bool outer_stopped;
            ~Scope() {
                s.stopped_ = outer_stopped;
                --s.emitting_;
                s.Compact();
            }
        } scope{*this, stopped_};
        stopped_ = false;
        ++emitting_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            // Entries live on the heap, so one added meanwhile never moves the running handler.
            Entry& h = *handlers_[i];
            if (h.removed || !h.handler) continue;
            h.handler(args...);
            if (stopped_ || stop()) break;
        }
    }
    void StopEmission() {
        if (emitting_ > 0) stopped_ = true;
    }

private:
    struct Entry {
        int token;
        Handler handler;
        bool removed = false;
    };
    void Compact() {
        if (emitting_ > 0) return;
        std::erase_if(handlers_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }
    std::vector<std::unique_ptr<Entry>> handlers_;
    int next_token_ = 1;
    int emitting_ = 0;  // nesting depth of emissions under way
    bool stopped_ = false;
};

}  // namespace platform
