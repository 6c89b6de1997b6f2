// The bot spawner: where and how bots enter, and the attempts it gives up.
#include <cmath>

#include "tests/arena_fixture.h"

namespace {

class Spawner : public ArenaFixture {
protected:
    void SetUp() override {
        StartGame();
        PlacePlayer(21600, 21600, 0);
        game->ctm = game->last_fake_snake_creation_tm + 701;
    }

    // The draws of an attempt up to its body: the id, the direction, a basic skin, the first
    // nickname, n points, and a body that neither turns off the direction nor bends.
    void QueueSpawn(double id_draw, double direction_draw, int n) {
        const double length_draw = n == 2 ? 0 : std::sqrt((n - 2 + 0.5) / 70);
        rnd.Queue({id_draw, direction_draw, 0, 0.9, 0, length_draw, 0.5});
        rnd.Queue(0.5, n);
    }
    bool Spawned() const { return game->snakes.size() > before; }

    size_t before = 1;
};

TEST_F(Spawner, ABotEntersBeyondTheViewFacingThePlayerWithItsBodyTrailingOut) {
    QueueSpawn(0.5, 0, 5);
    game->SpawnBot();
    ASSERT_TRUE(Spawned());
    EXPECT_EQ(game->last_fake_snake_creation_tm, game->ctm);
    const MyBuss& bot = *game->snakes[0];
    EXPECT_EQ(bot.id, 32510);
    EXPECT_EQ(game->os.at("s32510"), &bot);
    EXPECT_EQ(bot.xx, 22800);
    EXPECT_EQ(bot.yy, 21600);
    EXPECT_DOUBLE_EQ(bot.ang, M_PI);
    EXPECT_EQ(bot.wang, bot.ang);
    EXPECT_EQ(bot.eang, bot.ang);
    ASSERT_EQ(bot.pts.size(), 5u);
    for (int j = 0; j < 5; ++j) {
        const MybussDari& p = *bot.pts[4 - j];  // the newest next to the head
        EXPECT_DOUBLE_EQ(p.xx, 22800 + 42 * (j + 1));
        EXPECT_EQ(p.yy, 21600);
        EXPECT_EQ(p.pid, j);
        EXPECT_DOUBLE_EQ(p.ebx, 42);
        EXPECT_FALSE(p.dying);
    }
    EXPECT_EQ(bot.cpid, 5);
    EXPECT_EQ(bot.sct, 5);
    EXPECT_DOUBLE_EQ(bot.sc, 1 + 3 / 106.0);
    EXPECT_EQ(bot.sp, 5.39);
    EXPECT_EQ(bot.spang, 1);
    EXPECT_EQ(bot.fam, 0);
    EXPECT_EQ(bot.sep, bot.wsep);
    EXPECT_GE(bot.cowardice, 126);
    EXPECT_LT(bot.cowardice, 462);
    EXPECT_EQ(bot.nick, game->fake_names[0]);
    EXPECT_EQ(bot.change_target_after_mtm, -1) << "no food target until a first threat";
    EXPECT_EQ(bot.target_food, nullptr);
    EXPECT_FALSE(bot.violent);
    EXPECT_EQ(bot.avoidance_dir, 2);
    EXPECT_EQ(game->ValidateWorld(), "");
}

TEST_F(Spawner, TheLongestBotHas71Links) {
    QueueSpawn(0.1, 0, 71);
    game->SpawnBot();
    ASSERT_TRUE(Spawned());
    EXPECT_EQ(game->snakes[0]->sct, 71);
    EXPECT_DOUBLE_EQ(game->snakes[0]->sc, 1 + 69 / 106.0);
}

TEST_F(Spawner, FifteenSnakesAreTheCeilingFadingDeadOnesIncluded) {
    for (int i = 0; i < 13; ++i) AddSnake(100 + i, 20000 + 100 * i, 20000, 0, 2);
    auto dead = AddSnake(200, 23000, 23000, 0, 2);
    dead->dead = true;
    ASSERT_EQ(game->snakes.size(), 15u);
    const double last = game->last_fake_snake_creation_tm;
    const long draws = rnd.draws;
    game->SpawnBot();
    EXPECT_EQ(game->snakes.size(), 15u);
    EXPECT_EQ(game->last_fake_snake_creation_tm, last) << "no attempt at all";
    EXPECT_EQ(rnd.draws, draws);

    game->snakes.erase(game->snakes.begin());  // the dead one leaves
    game->SpawnBot();
    EXPECT_EQ(game->last_fake_snake_creation_tm, game->ctm);
}

TEST_F(Spawner, AttemptsAreMoreThan700msApart) {
    game->ctm = game->last_fake_snake_creation_tm + 700;
    game->SpawnBot();
    EXPECT_FALSE(Spawned());
    game->ctm += 0.5;
    QueueSpawn(0.5, 0, 2);
    game->SpawnBot();
    EXPECT_TRUE(Spawned());
}

TEST_F(Spawner, NearTheEdgeAnAttemptWhoseBodyWouldLeaveTheDiscIsGivenUp) {
    // The head lands 100 inside the disc's edge; the third point would lie outside.
    PlacePlayer(21600 + game->grd98 - 1300, 21600, 0);
    for (int i = 0; i < 5; ++i) game->points_dp.add(std::make_unique<MybussDari>());
    QueueSpawn(0.5, 0, 5);
    game->SpawnBot();
    EXPECT_FALSE(Spawned());
    EXPECT_EQ(game->last_fake_snake_creation_tm, game->ctm);
    EXPECT_EQ(game->points_dp.end_pos, 3) << "two points were taken and went with the attempt";
    EXPECT_EQ(game->os.count("s32510"), 0u);

    // The next attempt waits another 700 ms.
    const long draws = rnd.draws;
    game->ctm += 100;
    game->SpawnBot();
    EXPECT_EQ(rnd.draws, draws);
}

struct CrowdCase {
    double dx, dy;  // of the nearest obstacle point from the bot's newest point (22842, 21600)
    double obstacle_heading;
    bool spawned;
};

TEST_F(Spawner, ABodyPointCloserThan160InBothAxesCancelsTheAttempt) {
    const CrowdCase cases[] = {
        {0, 159, -M_PI / 2, false},    {0, 160, -M_PI / 2, true},  // the obstacle's body runs away in y
        {42 + 159, 0, M_PI, false},    {42 + 160, 0, M_PI, true},  // beside the second point, body away in x
        {-159, -159, M_PI / 2, false}, {-160, -159, M_PI / 2, true},
    };
    for (const CrowdCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        PlacePlayer(21600, 21600, 0);
        AddSnake(77, 22842 + c.dx, 21600 + c.dy, c.obstacle_heading, 2);
        before = game->snakes.size();
        rnd.Clear();
        QueueSpawn(0.5, 0, 2);
        game->ctm += 701;
        game->SpawnBot();
        EXPECT_EQ(Spawned(), c.spawned);
    }
}

TEST_F(Spawner, TheCrowdTestCountsThePlayerAndStopsAtTheFirstDyingPoint) {
    // The player's long body trails out along the bot's path: no bot.
    auto player = PlacePlayer(21600, 21600, M_PI, 35);
    QueueSpawn(0.5, 0, 2);
    game->SpawnBot();
    EXPECT_FALSE(Spawned());

    // Only dying tail points in the way: the bot comes.
    for (int i = 0; i <= 8; ++i) player->pts[i]->dying = true;
    player->sct = 26;
    ASSERT_EQ(game->ValidateWorld(), "");
    rnd.Clear();
    QueueSpawn(0.5, 0, 2);
    game->ctm += 701;
    game->SpawnBot();
    EXPECT_TRUE(Spawned());
}

TEST_F(Spawner, AfterTwentyTakenIdsTheAttemptIsGivenUp) {
    AddSnake(10, 30000, 30000, 0, 2);
    before = game->snakes.size();
    rnd.Queue(0, 20);
    const long draws = rnd.draws;
    game->SpawnBot();
    EXPECT_FALSE(Spawned());
    EXPECT_EQ(rnd.draws - draws, 20);
    EXPECT_EQ(game->last_fake_snake_creation_tm, game->ctm);

    // A free id among the twenty is taken.
    game->ctm += 701;
    rnd.Queue(0, 19);
    QueueSpawn(0.5, 0, 2);
    game->SpawnBot();
    ASSERT_TRUE(Spawned());
    EXPECT_EQ(game->snakes[0]->id, 32510);
}

}  // namespace
