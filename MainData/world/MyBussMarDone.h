// The pool of spare body points: a last-in first-out stack whose storage never shrinks.
#pragma once

#include <memory>
#include <vector>

#include "MainData/world/MybussDari.h"

struct MyBussMarDone {
    std::vector<std::unique_ptr<MybussDari>> os;  // storage; slots at end_pos and above are empty
    int len = 0;                                  // storage size
    int end_pos = 0;                              // points held

    void add(std::unique_ptr<MybussDari> point) {
        if (end_pos == len) {
            os.push_back(std::move(point));
            ++len;
        } else {
            os[end_pos] = std::move(point);
        }
        ++end_pos;
    }

    // The most recently added point, or null when the pool is empty (the caller makes one).
    std::unique_ptr<MybussDari> get() {
        if (end_pos < 1) return nullptr;
        --end_pos;
        return std::move(os[end_pos]);  // leaves the slot empty
    }
};
