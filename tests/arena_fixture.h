// A whole game on the test platform for the arena's rules: the entry, its controller and the
// scene, with a random source whose next draws a test may dictate. Tests start a game with a play
// button, then either step frames or build a situation (the player where they want it, bots and
// pellets placed by hand) and run one rule at a chosen time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/test_platform.h"

// Seeded draws, except that queued values come out first.
class ScriptedRandom final : public platform::Random {
public:
    explicit ScriptedRandom(uint64_t seed) : rest_(seed) {}
    void Queue(std::initializer_list<double> values) { queued_.insert(queued_.end(), values); }
    void Queue(double value, int times) { queued_.insert(queued_.end(), times, value); }
    void Clear() { queued_.clear(); }
    size_t queued() const { return queued_.size(); }
    double Next() override {
        ++draws;
        if (queued_.empty()) return rest_.Next();
        const double v = queued_.front();
        queued_.pop_front();
        return v;
    }
    long draws = 0;

private:
    platform::SeededRandom rest_;
    std::deque<double> queued_;
};

class ArenaFixture : public ::testing::Test {
protected:
    static constexpr double kStart = 1797940800000.0;
    static constexpr double kStep = 1000.0 / 60.0;

    explicit ArenaFixture(uint64_t seed = 5, int width = 800, int height = 480)
        : tp(width, height, kStart, seed),
          rnd(seed),
          pf{tp.clock,  rnd,     tp.stage,  tp.renderer, tp.stores, tp.dialogs, tp.connectivity, tp.ads,
             tp.urls, tp.assets, tp.workers, tp.platform().fontDir} {}
    ~ArenaFixture() override { entry.reset(); }

    // The entry and its first frame: the menu over an empty arena.
    void Start() {
        entry = std::make_unique<Buss>(pf);
        tp.Frame(kStep);
        game = entry->MainBuss;
        ASSERT_NE(game, nullptr);
    }

    // Start() and a single-player game, the menu faded out.
    void StartGame() {
        Start();
        game->OfflineButtonClicked();
        ASSERT_TRUE(game->single_player);
        game->jcfr = 1;
    }

    void Frame(double step_ms = kStep) {
        tp.Frame(step_ms);
        const std::string problem = game->ValidateWorld();
        ASSERT_EQ(problem, "") << "after frame at " << tp.clock.Now() - kStart << " ms";
    }
    void Frames(int n, double step_ms = kStep) {
        for (int i = 0; i < n && !HasFatalFailure(); ++i) Frame(step_ms);
    }

    // --- situations --------------------------------------------------------------------------
    // An empty arena but for the player: `links` points in a line behind the head at (x, y).
    std::shared_ptr<MyBuss> PlacePlayer(double x, double y, double ang, int links = 2) {
        for (int i = game->foods_cm1; i >= 0; --i) game->RemoveFood(i);
        for (auto& s : game->snakes) s->target_food.reset();
        game->snakes.clear();
        game->os.clear();
        game->snake = AddSnake(1, x, y, ang, links);
        return game->snake;
    }

    // A snake finished the way the spawner finishes a bot: its newest point under the head, the
    // others one link apart behind it.
    std::shared_ptr<MyBuss> AddSnake(int id, double x, double y, double ang, int links,
                                     double cowardice = 126) {
        std::vector<std::unique_ptr<MybussDari>> pts;
        const double ux = std::cos(ang), uy = std::sin(ang);
        for (int j = links - 1; j >= 0; --j) {
            auto p = std::make_unique<MybussDari>();
            p->xx = x - ux * 42 * j;
            p->yy = y - uy * 42 * j;
            p->ebx = ux * 42;
            p->eby = uy * 42;
            pts.push_back(std::move(p));
        }
        auto s = game->CreateBuss(id, x, y, 0, ang, std::move(pts));
        s->cpid = links;
        s->sp = game->nsp1;
        s->spang = std::min(1.0, s->sp / game->spangdv);
        s->cowardice = cowardice;
        game->SizeUpdate(*s);
        s->sep = s->wsep;
        game->BussPlace(*s);
        return s;
    }

    std::shared_ptr<Mydtem> AddFood(double x, double y, double size = 10) {
        return game->AddPellet(x, y, size, false, 1);
    }

    int Pellets() const { return game->foods_cm1 + 1; }

    platform::TestPlatform tp;
    ScriptedRandom rnd;
    platform::Platform pf;
    std::unique_ptr<Buss> entry;
    MyBussPutta* game = nullptr;
};
