// Bot steering, on the 100 ms tick: each computer snake swerves from the nearest body that comes
// too close, hunts the player in a violent spell, heads for a chosen pellet, or else for the
// player's head; violent and excited spells make it boost. Distances are the larger of |dx| and
// |dy| throughout.
//
// Index:
//   tick               SteerBots
//   one bot            SteerBot: the steps below, in order
//   threat             NearestThreat
//   side               ChangeAvoidanceSide
//   food target        RetargetFood
//   spells             UpdateBotSpells: violence, excitement, boost
//   goal               BotGoal
#include <algorithm>
#include <cmath>

#include "MainData/MyBussPutta.h"

// =============================================================================================
// [SECTION] tick

void MyBussPutta::SteerBots() {
    // Dead bots still fading take part: their draws keep the sequence of the rest.
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        if (snakes[i] != snake) SteerBot(*snakes[i]);
    }
}

// =============================================================================================
// [SECTION] one bot

void MyBussPutta::SteerBot(MyBuss& bot) {
    const MybussDari* threat = NearestThreat(bot);
    if (!threat) ChangeAvoidanceSide(bot);
    RetargetFood(bot);
    UpdateBotSpells(bot);
    // The look follows the wanted heading.
    if (TurnTo(bot, BotGoal(bot, threat))) bot.eang = bot.wang;
}

// =============================================================================================
// [SECTION] threat

// The nearest live body point of another snake within the avoidance distance (doubled while
// boosting), or null. The player's two newest points never count.
const MybussDari* MyBussPutta::NearestThreat(MyBuss& bot) {
    const MyBuss& player = *snake;
    double limit = bot.accelerating ? 2 * bot.cowardice : bot.cowardice;
    const MybussDari* threat = nullptr;
    for (int i = static_cast<int>(snakes.size()) - 1; i >= 0; --i) {
        const MyBuss& other = *snakes[i];
        if (&other == &bot) continue;
        const bool players = &other == &player;
        int number = 0;
        for (int j = static_cast<int>(other.pts.size()) - 1; j >= 0; --j) {
            const MybussDari& p = *other.pts[j];
            if (p.dying) break;
            ++number;
            if (players && number <= 2) continue;
            const double d = std::max(std::abs(p.xx - bot.xx), std::abs(p.yy - bot.yy));
            if (d >= limit) continue;
            // The first threat of this tick arms (or pushes back) the retarget time.
            if (!threat) bot.change_target_after_mtm = ctm + 1000 + static_cast<int>(random() * 500);
            limit = d;
            threat = &p;
        }
    }
    return threat;
}

// =============================================================================================
// [SECTION] side

// Only while unthreatened, at most every 2 s.
void MyBussPutta::ChangeAvoidanceSide(MyBuss& bot) {
    if (ctm - bot.last_avoidance_dir_change_mtm > 2000) {
        bot.last_avoidance_dir_change_mtm = ctm;
        bot.avoidance_dir = bot.avoidance_dir == 1 ? 2 : 1;
    }
}

// =============================================================================================
// [SECTION] food target

// When the retarget time has passed (never while unset), or the target was eaten: the nearest
// pellet. A culled target is kept: its record still holds its last position.
void MyBussPutta::RetargetFood(MyBuss& bot) {
    const bool retarget_due = bot.change_target_after_mtm != -1 && ctm > bot.change_target_after_mtm;
    if (!retarget_due && !(bot.target_food && bot.target_food->eaten)) return;
    int nearest = -1;
    double best = 0;
    for (int j = foods_cm1; j >= 0; --j) {
        const Mydtem& f = *foods[j];
        if (f.eaten) continue;
        const double d = std::max(std::abs(f.xx - bot.xx), std::abs(f.yy - bot.yy));
        if (nearest < 0 || d < best) {
            nearest = j;
            best = d;
        }
    }
    if (nearest >= 0) {
        bot.target_food = foods[nearest];
        bot.change_target_after_mtm = ctm + 3000 + static_cast<int>(random() * 500);
    }
}

// =============================================================================================
// [SECTION] spells

// Violence, rationed over all bots by allow_violence_after_tm, and excitement; either makes the
// bot boost.
void MyBussPutta::UpdateBotSpells(MyBuss& bot) {
    const MyBuss& player = *snake;
    if (bot.violent) {
        if (ctm > bot.stop_violence_after_tm) bot.violent = false;
    } else if (bot.sct > 10 && player.sct > 7 && ctm > allow_violence_after_tm && random() < 0.3) {
        allow_violence_after_tm = ctm + 16000 - (player.sct - 7) * 25;
        bot.violent = true;
        bot.stop_violence_after_tm = ctm + 4000 + std::floor(random() * 7500);
    }

    if (bot.excited) {
        if (ctm > bot.stop_excitement_after_tm) bot.excited = false;
    } else if (bot.sct > 10 && random() < 0.001) {
        bot.excited = true;
        bot.stop_excitement_after_tm = ctm + 500 + std::floor(random() * 3000);
    }

    bot.accelerating = bot.violent || bot.excited;
}

// =============================================================================================
// [SECTION] goal

// The heading the bot wants, by the first rule that applies: away from the threat (to its side),
// just ahead of the player's head in a violent spell, toward its pellet, else toward the player.
double MyBussPutta::BotGoal(const MyBuss& bot, const MybussDari* threat) const {
    const MyBuss& player = *snake;
    if (threat)
        return std::atan2(bot.yy - threat->yy, bot.xx - threat->xx) + (bot.avoidance_dir == 1 ? 0.26 : -0.26);
    if (bot.violent) {
        const double px = player.xx + 95 * std::cos(player.ang), py = player.yy + 95 * std::sin(player.ang);
        return std::atan2(py - bot.yy, px - bot.xx);
    }
    if (bot.target_food) return std::atan2(bot.target_food->yy - bot.yy, bot.target_food->xx - bot.xx);
    return std::atan2(player.yy - bot.yy, player.xx - bot.xx);
}
