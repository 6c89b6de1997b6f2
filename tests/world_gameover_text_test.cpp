// The score lines a game over writes on the menu, in the whole game.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "tests/game_fixture.h"
#include "tests/world_fixture.h"

using GameOverTextTest = GameFixture;

TEST_F(GameOverTextTest, TheMenuShowsTheScoreAndTheBestScore) {
    Start();
    if (!game->final_text_batch) {
        game->final_text_batch = game->NewQuadBatch();
        game->login_layer->AddChild(game->final_text_batch);
    }
    struct Case {
        std::optional<std::string> stored;
        std::string best_line;  // empty: none
    };
    // Each glyph is two quads; the score line is opaque, the best score half transparent.
    for (const Case& c : {Case{std::nullopt, ""}, Case{"10", "Your All Time Best Score: 10"},
                          Case{"25", "Your All Time Best Score: 25"}, Case{"07", ""}, Case{"9", ""}}) {
        game->RestartBussGame();
        game->sso->Remove("best_score");
        if (c.stored) game->SaveSharedObj("best_score", *c.stored);
        game->dead_mtm = -1;
        InstallGameArena(*game);
        game->snake = AddStraightSnake(*game, 1, game->grd + game->grd98 - 2, game->grd, 0, 2);
        Frames(1);
        ASSERT_TRUE(game->snake->dead);
        // Where each line lies: glyphs hang from their line's y (their pictures carry a 6-pixel
        // margin), centred on x 0, white, the score at size 25 and the best score at size 18.
        struct Line {
            int quads = 0;
            float left = 1e9f, right = -1e9f, top = 1e9f, height = 0;
            bool white = true;
        };
        Line opaque, faint;
        for (const platform::Quad& q : game->final_text_batch->quads()) {
            Line* line = q.a == 1 ? &opaque : q.a == 0.5f ? &faint : nullptr;
            ASSERT_NE(line, nullptr) << "a quad at alpha " << q.a;
            ++line->quads;
            line->left = std::min(line->left, q.x[0]);
            line->right = std::max(line->right, q.x[1]);
            line->top = std::min(line->top, q.y[0]);
            line->height = q.y[2] - q.y[0];
            line->white = line->white && q.r == q.a && q.g == q.a && q.b == q.a;
        }
        const std::string stored = c.stored.value_or("nothing");
        EXPECT_EQ(opaque.quads, 2 * static_cast<int>(std::string("Your Score: 10!").size()))
            << "stored " << stored;
        EXPECT_EQ(faint.quads, 2 * static_cast<int>(c.best_line.size())) << "stored " << stored;
        EXPECT_NEAR(opaque.top, -120 - 6 * 25 / game->chsz, 1e-3);
        EXPECT_NEAR((opaque.left + opaque.right) / 2, 0, 6);
        EXPECT_TRUE(opaque.white);
        if (faint.quads > 0) {
            EXPECT_NEAR(faint.top, -85 - 6 * 18 / game->chsz, 1e-3);
            EXPECT_NEAR((faint.left + faint.right) / 2, 0, 6);
            EXPECT_NEAR(opaque.height / faint.height, 25.0 / 18, 1e-4);
            EXPECT_TRUE(faint.white);
        }
    }
}
