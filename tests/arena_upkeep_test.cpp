// Arena upkeep: the turn command, the player's input, random food, culling of far snakes and
// pellets, the speed ramp and the timers of the rules.
#include <algorithm>
#include <cmath>

#include "tests/arena_fixture.h"

namespace {

class Upkeep : public ArenaFixture {
protected:
    void SetUp() override {
        StartGame();
        player = PlacePlayer(21600, 21600, 0);
    }
    std::shared_ptr<MyBuss> player;
};

struct TurnCase {
    double ang, theta;
    int dir;      // 0: the turn command changes nothing
    double wang;  // the wanted heading afterwards
};

TEST_F(Upkeep, TheTurnCommandTurnsTheShorterWayAndExactlyOppositeTowardLargerAngles) {
    const TurnCase cases[] = {
        {1, 1, 0, 1},        // already there
        {0, M_PI, 2, M_PI},  // exactly opposite
        {1, 0.5, 1, 0.5},
        {0.1, -0.1, 1, 2 * M_PI - 0.1},   // across 0, toward smaller angles
        {6.2, 0.1, 2, 0.1},               // across 0, toward larger angles
        {3, 3 + 4 * M_PI + 0.2, 2, 3.2},  // several turns away
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ang << " toward " << c.theta);
        MyBuss s;
        s.ang = c.ang;
        s.wang = 0.75;  // left alone when nothing changes
        s.dir = 0;
        const bool changed = game->TurnTo(s, c.theta);
        EXPECT_EQ(changed, c.dir != 0);
        EXPECT_EQ(s.dir, c.dir);
        EXPECT_NEAR(s.wang, c.dir ? c.wang : 0.75, 1e-12);
        EXPECT_GE(s.wang, 0);
        EXPECT_LT(s.wang, 2 * M_PI);
    }
    MyBuss s;
    EXPECT_FALSE(game->TurnTo(s, std::nan(""))) << "a heading that is not a number is no heading";
    EXPECT_EQ(s.wang, 0);
}

TEST_F(Upkeep, ThePlayersInputIsAppliedOnlyWhenThePointerMoved) {
    // Arrow mode: the arrow's angle.
    game->control_mode = 2;
    game->lsxm = game->xm = 30;
    game->lsym = game->ym = 0;
    game->twang = 1;
    game->ApplyPlayerInput();
    EXPECT_EQ(player->wang, 0) << "the arrow turned but the pointer did not move";
    game->xm = 33;
    game->ApplyPlayerInput();
    EXPECT_EQ(player->wang, 1);
    EXPECT_EQ(player->eang, 1);
    EXPECT_EQ(player->dir, 2);
    EXPECT_EQ(game->lsxm, 33);

    // Joystick mode: from the joystick centre to the pointer.
    game->control_mode = 3;
    game->jsx = -300;
    game->jsy = 150;
    game->xm = -300;
    game->ym = 90;
    game->ApplyPlayerInput();
    EXPECT_NEAR(player->wang, 1.5 * M_PI, 1e-12);
    EXPECT_NEAR(game->joystick_ii->x, -300, 1e-4);
    EXPECT_NEAR(game->joystick_ii->y, 150 - 24, 1e-4) << "the knob sits 24 toward the pointer";

    // Pointer mode: toward the pointer, unless it is within 16 of the screen centre.
    game->control_mode = 1;
    game->xm = 0;
    game->ym = 30;
    game->ApplyPlayerInput();
    EXPECT_NEAR(player->wang, M_PI / 2, 1e-12);
    const double eang = player->eang;
    game->xm = -9;
    game->ym = -12;  // 15 from the centre
    game->ApplyPlayerInput();
    EXPECT_NEAR(player->wang, M_PI / 2, 1e-12);
    EXPECT_EQ(player->eang, eang);
}

struct ScatterCase {
    int pellets;
    double r;
    bool created;
};

TEST_F(Upkeep, RandomFoodComesOftenerWhenFoodIsSparseAndNeverPast150) {
    const ScatterCase cases[] = {
        {0, 0.29, true},  {25, 0.29, true},  {25, 0.3, false},  {26, 0.29, false},
        {26, 0.09, true}, {150, 0.09, true}, {150, 0.1, false}, {151, 0, false},
    };
    for (const ScatterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pellets << " pellets, r " << c.r);
        for (int i = game->foods_cm1; i >= 0; --i) game->RemoveFood(i);
        for (int i = 0; i < c.pellets; ++i) AddFood(21000, 21000);
        // r, then colour 5, angle 0, distance 300 + 950 x 0.5^0.3, size 2 + 0.5^2.5 x 14.5
        rnd.Clear();
        rnd.Queue({c.r, 5.0 / 9 + 0.01, 0, 0.5, 0.5});
        game->ScatterFood();
        ASSERT_EQ(Pellets(), c.pellets + (c.created ? 1 : 0));
        if (!c.created) continue;
        const Mydtem& f = *game->foods[game->foods_cm1];
        EXPECT_EQ(f.xx, std::trunc(21600 + 300 + std::pow(0.5, 0.3) * 950));
        EXPECT_EQ(f.yy, 21600);
        EXPECT_EQ(f.cv, 5);
        EXPECT_DOUBLE_EQ(f.sz, 2 + std::pow(0.5, 2.5) * 14.5);
        EXPECT_EQ(f.sx, static_cast<int>(f.xx / 450));
        EXPECT_EQ(f.rsp, 1);
    }
}

TEST_F(Upkeep, RandomFoodOutsideThePlayableDiscIsDroppedNotRetried) {
    // The player at the edge, heading out: a pellet 300 units straight out lies beyond grd98.
    PlacePlayer(21600 + game->grd98 - 100, 21600, 0);
    rnd.Queue({0, 0.1, 0, 0, 0.5});
    const long before = rnd.draws;
    game->ScatterFood();
    EXPECT_EQ(Pellets(), 0);
    EXPECT_EQ(rnd.draws - before, 4) << "no size is drawn and no second point tried";
}

TEST_F(Upkeep, PelletsAre1600FromTheHeadWhenCulled) {
    auto right = AddFood(21600 + 1600, 21600);
    auto left = AddFood(21600 - 1600, 21700);
    auto near = AddFood(21600 + 1599.99, 21600 - 1599.99);
    auto flying = AddFood(21600, 21600 + 1700);
    flying->eaten = true;
    flying->eaten_by = player;
    std::weak_ptr<Mydtem> flown = flying;
    flying.reset();
    game->CullFood();
    ASSERT_EQ(Pellets(), 1);
    EXPECT_EQ(game->foods[0], near);
    EXPECT_TRUE(flown.expired()) << "a culled pellet in flight lets go of its eater and is freed";
}

TEST_F(Upkeep, FarBotsAreCulledByTheirBodyNotTheirHead) {
    game->spx1 = 20000;
    game->spy1 = 20000;
    game->spx2 = 23000;
    game->spy2 = 23000;
    // Head inside the keep rectangle, every live body point outside it.
    auto gone = AddSnake(40, 20010, 21000, 0, 3);
    for (auto& p : gone->pts) p->xx -= 100;
    // Its only point inside is dying: gone too.
    auto dying = AddSnake(41, 24000, 21000, 0, 3);
    dying->pts[0]->xx = 22000;
    dying->pts[0]->dying = true;
    dying->sct = 2;
    // One point exactly on the edge keeps it.
    auto kept = AddSnake(42, 23500, 22000, 0, 3);
    kept->pts[0]->xx = 23000;
    // A dead bot still fading goes the same way.
    auto dead = AddSnake(43, 30000, 30000, 0, 2);
    dead->dead = true;
    game->os.erase("s43");
    dead->id = -1234;
    // The player is never culled, wherever its body is.
    for (auto& p : game->snake->pts) p->xx += 5000;
    for (auto& s : game->snakes) MyBussPutta::UpdateOutlineBox(*s);  // the bodies were moved by hand

    // A culled bot aiming at a pellet it is also eating: the references must not keep both.
    auto pellet = AddFood(21000, 21000);
    pellet->eaten = true;
    pellet->eaten_by = gone;
    gone->target_food = pellet;
    std::weak_ptr<MyBuss> gone_ref = gone, dead_ref = dead;
    gone.reset();
    dead.reset();
    dying.reset();

    game->ctm = game->lcfsbtm + 1000.5;
    game->CullSnakes();
    EXPECT_EQ(game->lcfsbtm, game->ctm);
    ASSERT_EQ(game->snakes.size(), 2u);
    EXPECT_EQ(game->snakes[0], kept);
    EXPECT_EQ(game->snakes[1], game->snake);
    EXPECT_EQ(game->os.count("s40"), 0u);
    EXPECT_EQ(game->os.count("s41"), 0u);
    // Records that left the world wait in the spare list for new snakes; nothing else holds them.
    const auto only_spare = [&](const std::weak_ptr<MyBuss>& r) {
        const auto& spares = game->spare_snakes;
        return r.use_count() == 1 && std::find(spares.begin(), spares.end(), r.lock()) != spares.end();
    };
    EXPECT_TRUE(only_spare(dead_ref));
    ASSERT_EQ(gone_ref.use_count(), 2) << "the pellet flying into it still holds it";
    EXPECT_EQ(gone_ref.lock()->target_food, nullptr) << "a snake leaving the world lets go of its target";
    game->RemoveFood(0);
    pellet.reset();
    EXPECT_TRUE(only_spare(gone_ref)) << "once the pellet is gone nothing holds the culled bot";
    EXPECT_EQ(game->ValidateWorld(), "");
}

TEST_F(Upkeep, TheTickCullsFoodBeforeEatingAndSteersTheBotItSpawned) {
    // A bot far out, a pellet in its mouth: culled first, so never eaten.
    auto far = AddSnake(40, 21600 + 1700, 21600, 0, 2);
    auto pellet = AddFood(far->xx + (0.36 * far->lsz + 31) * far->sp / 4.8, far->yy);
    game->ctm = game->lspfmtm + 100.5;
    game->last_fake_snake_creation_tm = game->ctm - 701;
    game->lcfsbtm = game->lfhsutm = game->ctm;  // no culling of snakes, no leaderboard
    game->RunArenaRules();
    EXPECT_EQ(game->lspfmtm, game->ctm);
    EXPECT_FALSE(pellet->eaten) << "the pellet left before the bot could eat it";
    EXPECT_EQ(far->fam, 0);

    // The bot spawned in this tick was steered in it: straight at the player's head.
    ASSERT_EQ(game->snakes.size(), 3u) << "a bot spawned";
    const MyBuss& bot = *game->snakes[0];
    const double toward = std::atan2(player->yy - bot.yy, player->xx - bot.xx);
    EXPECT_NEAR(bot.wang, toward < 0 ? toward + 2 * M_PI : toward, 1e-12);
    EXPECT_EQ(bot.eang, bot.wang);
}

TEST_F(Upkeep, TheSpeedRampFollowsTheBoostAndStopsWhereTheNormalSpeedStood) {
    game->vfr = 1;
    EXPECT_EQ(player->sp, 5.39) << "a snake that never boosted keeps its spawn speed";
    player->accelerating = true;
    int ticks = 0;
    while (player->acceleration_amount < 0.9999 && ticks < 100) {
        game->RampSpeeds();
        ++ticks;
    }
    EXPECT_EQ(ticks, 67) << "about 66.7 ticks at sc 1";
    EXPECT_EQ(player->acceleration_amount, 1);
    EXPECT_DOUBLE_EQ(player->sp, 14);
    EXPECT_EQ(player->spang, 1);

    // It grows meanwhile: the coast ends at the normal speed of the moment it ends.
    player->accelerating = false;
    game->RampSpeeds();
    EXPECT_LT(player->sp, 14);
    player->normal_speed = 5.9;
    for (int i = 0; i < 60; ++i) game->RampSpeeds();
    EXPECT_EQ(player->acceleration_amount, 0);
    EXPECT_DOUBLE_EQ(player->sp, 5.9);
    player->normal_speed = 6.1;
    game->RampSpeeds();
    EXPECT_DOUBLE_EQ(player->sp, 5.9) << "outside a ramp the speed is left alone";

    // A big snake ramps more slowly.
    player->sc = 6;
    player->accelerating = true;
    game->RampSpeeds();
    EXPECT_DOUBLE_EQ(player->acceleration_amount, 0.015 / (1 + 0.305 * 5));
}

TEST_F(Upkeep, TimedRulesNeedStrictlyMoreThanTheirIntervalAndCarryAcrossGames) {
    // The first frame of a game runs every timed rule whose interval has passed since the last.
    Frame();
    const double t0 = game->lcfsbtm;
    EXPECT_EQ(t0, game->ctm);
    EXPECT_EQ(game->lspfmtm, game->ctm);
    EXPECT_EQ(game->lfhsutm, game->ctm);
    tp.clock.Set(t0 + 1000 - kStep);
    Frame(kStep);  // exactly 1000 ms later
    EXPECT_EQ(game->lcfsbtm, t0);
    Frame(0.5);
    EXPECT_EQ(game->lcfsbtm, t0 + 1000.5);

    // The 100 ms tick.
    const double tick = game->lspfmtm;
    tp.clock.Set(tick + 100 - kStep);
    Frame(kStep);
    EXPECT_EQ(game->lspfmtm, tick);
    Frame(1);
    EXPECT_EQ(game->lspfmtm, tick + 101);

    // A new game keeps every timer.
    const double lcf = game->lcfsbtm, lsp = game->lspfmtm, lfh = game->lfhsutm;
    const double spawn = game->last_fake_snake_creation_tm, violence = game->allow_violence_after_tm = 1e15;
    game->RestartBussGame();
    game->OfflineButtonClicked();
    EXPECT_EQ(game->lcfsbtm, lcf);
    EXPECT_EQ(game->lspfmtm, lsp);
    EXPECT_EQ(game->lfhsutm, lfh);
    EXPECT_EQ(game->last_fake_snake_creation_tm, spawn);
    EXPECT_EQ(game->allow_violence_after_tm, violence);
}

}  // namespace
