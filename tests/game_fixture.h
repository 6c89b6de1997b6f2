// A whole game on the test platform: the entry, its controller and the scene, stepped frame by
// frame with a fixed clock and a seeded random source. After every frame the world's invariants
// are checked.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/log.h"
#include "platform/test_platform.h"

class GameFixture : public ::testing::Test {
protected:
    // 2026-12-22 12:00 UTC, so calendar-day rules are easy to reason about.
    static constexpr double kStart = 1797940800000.0;

    GameFixture() : tp(800, 480, kStart) {
        previous_sink_ = platform::SetLogSink([this](platform::LogId id, std::string_view line) {
            log_ids.push_back(id);
            log.emplace_back(line);
        });
    }
    ~GameFixture() override {
        entry.reset();
        platform::SetLogSink(std::move(previous_sink_));
    }

    // Creates the entry and runs its first frame: the controller exists and the scene is built.
    void Start() {
        entry = std::make_unique<Buss>(tp.platform());
        tp.Frame(kStep);
        game = entry->MainBuss;
        ASSERT_NE(game, nullptr);
    }

    // Runs n frames of `step_ms` each, checking the world after each.
    void Frames(int n, double step_ms = kStep) {
        for (int i = 0; i < n; ++i) {
            tp.Frame(step_ms);
            const std::string problem = game->ValidateWorld();
            ASSERT_EQ(problem, "") << "after frame " << i;
        }
    }

    bool Logged(const std::string& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }

    static constexpr double kStep = 1000.0 / 60.0;
    platform::TestPlatform tp;
    std::unique_ptr<Buss> entry;
    MyBussPutta* game = nullptr;
    std::vector<std::string> log;
    std::vector<platform::LogId> log_ids;  // the names of the lines in log

private:
    platform::LogSink previous_sink_;
};
