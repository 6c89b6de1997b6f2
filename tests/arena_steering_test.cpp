// Bot steering: threats, the avoidance side, food targets, violent and excited spells, and the
// goal each of them gives.
#include <algorithm>
#include <cmath>

#include "tests/arena_fixture.h"

namespace {

constexpr double kTwoPi = 2 * M_PI;

double Heading(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

class BotSteering : public ArenaFixture {
protected:
    void SetUp() override {
        StartGame();
        player = PlacePlayer(23000, 23000, 0);
        bot = AddSnake(30, 21000, 21000, 0, 2, 126);
        game->ctm = 1e7;
        rnd.Clear();
    }
    // A two-point snake whose newest point is at (x, y) and whose other point lies further from
    // the bot, along `away`.
    std::shared_ptr<MyBuss> Obstacle(double x, double y, double away) {
        return AddSnake(90, x, y, away + M_PI, 2);
    }
    // The wanted heading toward (x, y) from the bot's head.
    double Toward(double x, double y) const { return Heading(std::atan2(y - bot->yy, x - bot->xx)); }
    // Away from a threat at (x, y), swerving to the current side.
    double AwayFrom(double x, double y) const {
        const double swerve = bot->avoidance_dir == 1 ? 0.26 : -0.26;
        return Heading(std::atan2(bot->yy - y, bot->xx - x) + swerve);
    }

    std::shared_ptr<MyBuss> player, bot;
};

struct ThreatCase {
    double dx, dy;
    bool boosting;
    bool threat;
};

TEST_F(BotSteering, ABodyPointWithinTheAvoidanceDistanceMakesTheBotSwerve) {
    const ThreatCase cases[] = {
        {125, 100, false, true},       {126, 0, false, false}, {0, 126, false, false},
        {-125.9, -125.9, false, true}, {250, 0, true, true},   {-252, 0, true, false},
    };
    for (const ThreatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << (c.boosting ? " boosting" : ""));
        auto obstacle = Obstacle(bot->xx + c.dx, bot->yy + c.dy, std::atan2(c.dy, c.dx));
        bot->accelerating = c.boosting;
        bot->change_target_after_mtm = -1;
        bot->avoidance_dir = 2;
        bot->last_avoidance_dir_change_mtm = game->ctm;  // no side change in this tick
        bot->ang = bot->wang = 0;
        rnd.Queue({0.5});
        game->SteerBot(*bot);
        if (c.threat) {
            EXPECT_EQ(bot->change_target_after_mtm, game->ctm + 1000 + 250)
                << "the first threat arms the retarget time";
            EXPECT_NEAR(bot->wang, AwayFrom(bot->xx + c.dx, bot->yy + c.dy), 1e-12);
            EXPECT_EQ(bot->eang, bot->wang);
        } else {
            EXPECT_EQ(bot->change_target_after_mtm, -1);
            EXPECT_NEAR(bot->wang, Toward(player->xx, player->yy), 1e-12) << "it heads for the player";
        }
        game->snakes.erase(std::find(game->snakes.begin(), game->snakes.end(), obstacle));
        game->os.erase("s90");
        rnd.Clear();
    }
}

TEST_F(BotSteering, ThePlayersTwoNewestPointsNeverThreatenButTheThirdDoes) {
    player = PlacePlayer(21000, 21000, 0, 3);  // points at x - 84, x - 42 and x
    bot = AddSnake(30, 21060, 21050, 0, 2, 126);
    game->SteerBot(*bot);
    EXPECT_EQ(bot->change_target_after_mtm, -1) << "60 and 102 away: the newest two";

    bot->xx = 21000 - 84 + 30;
    game->SteerBot(*bot);
    EXPECT_NE(bot->change_target_after_mtm, -1);
    EXPECT_NEAR(bot->wang, AwayFrom(21000 - 84, 21000), 1e-12) << "the third point, 30 in x and 50 in y";
}

TEST_F(BotSteering, TheNearestQualifyingPointIsTheThreatAndAFadingBodyCounts) {
    auto dead = Obstacle(bot->xx + 100, bot->yy, 0);
    dead->dead = true;
    AddSnake(91, bot->xx, bot->yy - 60, M_PI / 2, 2);  // its other point 102 away
    game->SteerBot(*bot);
    EXPECT_NEAR(bot->wang, AwayFrom(bot->xx, bot->yy - 60), 1e-12);

    game->snakes.erase(game->snakes.begin());  // the near one goes; the dead body still threatens
    game->os.erase("s91");
    bot->dir = 0;
    bot->ang = 0;
    game->SteerBot(*bot);
    EXPECT_NEAR(bot->wang, AwayFrom(bot->xx + 100, bot->yy), 1e-12);
}

TEST_F(BotSteering, TheSideChangesAtMostEvery2sAndNeverUnderThreat) {
    bot->last_avoidance_dir_change_mtm = game->ctm - 2000;
    game->SteerBot(*bot);
    EXPECT_EQ(bot->avoidance_dir, 2) << "2000 ms are not more than 2000";
    game->ctm += 1;
    game->SteerBot(*bot);
    EXPECT_EQ(bot->avoidance_dir, 1);
    EXPECT_EQ(bot->last_avoidance_dir_change_mtm, game->ctm);

    game->ctm += 5000;
    Obstacle(bot->xx + 50, bot->yy, 0);
    game->SteerBot(*bot);
    EXPECT_EQ(bot->avoidance_dir, 1) << "a threat keeps the side";
    EXPECT_NEAR(bot->wang, AwayFrom(bot->xx + 50, bot->yy), 1e-12);
}

TEST_F(BotSteering, FoodIsHuntedOnlyAfterAThreatAndRetargetedWhenEaten) {
    auto far = AddFood(bot->xx + 400, bot->yy + 10);
    auto close = AddFood(bot->xx - 100, bot->yy + 300);  // 300 in the larger axis
    auto tie = AddFood(bot->xx + 300, bot->yy - 100);    // as near, found earlier (higher slot)
    game->SteerBot(*bot);
    EXPECT_EQ(bot->target_food, nullptr) << "a new bot has no retarget time";
    EXPECT_NEAR(bot->wang, Toward(player->xx, player->yy), 1e-12);

    // A threat arms the time; just after it passes, the nearest uneaten pellet is the target.
    auto obstacle = Obstacle(bot->xx + 50, bot->yy, 0);
    rnd.Queue({0});
    game->SteerBot(*bot);
    ASSERT_EQ(bot->change_target_after_mtm, game->ctm + 1000);
    game->snakes.erase(std::find(game->snakes.begin(), game->snakes.end(), obstacle));
    game->os.erase("s90");
    game->ctm += 1000;
    game->SteerBot(*bot);
    EXPECT_EQ(bot->target_food, nullptr) << "not yet past the time";
    game->ctm += 0.5;
    rnd.Queue({0.5});
    game->SteerBot(*bot);
    EXPECT_EQ(bot->target_food, tie);
    EXPECT_EQ(bot->change_target_after_mtm, game->ctm + 3000 + 250);
    EXPECT_NEAR(bot->wang, Toward(tie->xx, tie->yy), 1e-12);

    // Eaten: a new target at once.
    tie->eaten = true;
    game->ctm += 100;
    game->SteerBot(*bot);
    EXPECT_EQ(bot->target_food, close);
}

TEST_F(BotSteering, ACulledTargetIsStillHeadedForAndFreedOnceLetGo) {
    auto target = AddFood(bot->xx + 300, bot->yy + 200);
    bot->target_food = target;
    bot->change_target_after_mtm = game->ctm + 3000;
    std::weak_ptr<Mydtem> was = target;
    target.reset();
    game->RemoveFood(0);  // culled: no pellet left at all

    game->SteerBot(*bot);
    EXPECT_NEAR(bot->wang, Toward(21300, 21200), 1e-12);
    game->ctm += 5000;  // past the time, but nothing to pick
    game->SteerBot(*bot);
    EXPECT_FALSE(was.expired());
    EXPECT_NEAR(bot->wang, Toward(21300, 21200), 1e-12) << "the last position still leads it";

    AddFood(bot->xx, bot->yy + 500);
    game->SteerBot(*bot);
    EXPECT_TRUE(was.expired()) << "the culled pellet is freed once no bot heads for it";
}

TEST_F(BotSteering, ViolentSpellsAreRationedOverAllBotsAndNeedGrownSnakes) {
    player = PlacePlayer(23000, 23000, M_PI / 2, 8);
    bot = AddSnake(30, 21000, 21000, 0, 11);
    auto other = AddSnake(31, 20000, 20000, 0, 11);
    const double t = game->ctm;
    game->allow_violence_after_tm = t - 1;

    // violence 0.29 < 0.3, spell length 0.5, excitement 0.5 (none)
    rnd.Queue({0.29, 0.5, 0.5});
    game->SteerBot(*bot);
    EXPECT_TRUE(bot->violent);
    EXPECT_TRUE(bot->accelerating) << "a violent bot boosts";
    EXPECT_EQ(bot->stop_violence_after_tm, t + 4000 + 3750);
    EXPECT_EQ(game->allow_violence_after_tm, t + 16000 - 25);
    EXPECT_NEAR(bot->wang, Toward(23000, 23000 + 95), 1e-9) << "at a point 95 ahead of the player's head";

    // The other bot may not start one before then: only its excitement is drawn.
    const long draws = rnd.draws;
    game->ctm = t + 15974;
    rnd.Queue({0.5});
    game->SteerBot(*other);
    EXPECT_FALSE(other->violent);
    EXPECT_EQ(rnd.draws - draws, 1);

    // The spell ends strictly after its time; then another may start.
    game->ctm = t + 7750;
    rnd.Queue({0.5});
    game->SteerBot(*bot);
    EXPECT_TRUE(bot->violent);
    game->ctm = t + 16000;
    rnd.Queue({0.5});
    game->SteerBot(*bot);
    EXPECT_FALSE(bot->violent);
    EXPECT_FALSE(bot->accelerating);
    rnd.Queue({0.3, 0.5});
    game->SteerBot(*other);
    EXPECT_FALSE(other->violent) << "a draw of 0.3 is not below 0.3";
}

struct CalmCase {
    int bot_links, player_links;
};

TEST_F(BotSteering, SmallBotsAndASmallPlayerMeanNoSpells) {
    const CalmCase cases[] = {{10, 8}, {11, 7}};
    for (const CalmCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bot_links << " against " << c.player_links);
        player = PlacePlayer(23000, 23000, 0, c.player_links);
        bot = AddSnake(30, 21000, 21000, 0, c.bot_links);
        game->allow_violence_after_tm = 0;
        rnd.Clear();
        rnd.Queue(0, 10);  // every chance taken if a chance is drawn at all
        game->SteerBot(*bot);
        EXPECT_FALSE(bot->violent);
        EXPECT_EQ(bot->excited, c.bot_links > 10);
    }
}

TEST_F(BotSteering, AnExcitedBotBoostsForHalfASecondToThreeAndAHalf) {
    player = PlacePlayer(23000, 23000, 0);
    bot = AddSnake(30, 21000, 21000, 0, 11);
    rnd.Queue({0.0009, 0.5});  // excited, for 500 + 1500 ms
    game->SteerBot(*bot);
    EXPECT_TRUE(bot->excited);
    EXPECT_TRUE(bot->accelerating);
    EXPECT_EQ(bot->stop_excitement_after_tm, game->ctm + 2000);
    game->ctm += 2000.5;
    rnd.Queue({0.5});
    game->SteerBot(*bot);
    EXPECT_FALSE(bot->excited);
    EXPECT_FALSE(bot->accelerating);
}

}  // namespace
