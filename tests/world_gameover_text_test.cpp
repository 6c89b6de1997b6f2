// The score lines a game over writes on the menu, in the whole game.
#include <gtest/gtest.h>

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
        int opaque = 0, faint = 0;
        for (const platform::Quad& q : game->final_text_batch->quads()) {
            if (q.a == 1) ++opaque;
            else if (q.a == 0.5f) ++faint;
        }
        const std::string stored = c.stored.value_or("nothing");
        EXPECT_EQ(opaque, 2 * static_cast<int>(std::string("Your Score: 10!").size())) << "stored " << stored;
        EXPECT_EQ(faint, 2 * static_cast<int>(c.best_line.size())) << "stored " << stored;
    }
}
