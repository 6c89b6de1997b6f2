// The simulated leaderboard: the cast, the player count, the drift, the rank, the top-ten rows
// and the score and rank line.
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/arena_fixture.h"

namespace {

// Drives the simulated leaderboard one tick at a time with dictated random draws and checks the
// rank, the player count, the drift of the cast and the quads drawn for the rows and the score
// line. A tick draws first for the player count and then once for each of the fifty cast entries,
// so the queue must be filled in that order. `fake_top` holds the cast and the player's own entry,
// sorted from lowest to highest. Text is checked through its quads, two to a glyph, and measured
// with Extent.
class Leaderboard : public ArenaFixture {
protected:
    explicit Leaderboard(int width = 800, int height = 480) : ArenaFixture(5, width, height) {}
    void SetUp() override {
        StartGame();
        player = PlacePlayer(21600, 21600, 0);
        game->ctm = tp.clock.Now();
        // Values left in the queue would shift the draws that a test dictates.
        rnd.Clear();
    }
    // A tick in which the player count stays and nobody drifts.
    void StillTick() {
        // The count's draw: 0.5 is high enough to leave the count alone, and no second draw
        // follows.
        rnd.Queue({0.5});
        // Drift is proportional to the draw less 0.5, so these fifty draws move nobody.
        rnd.Queue(0.5, 50);
        game->TickLeaderboard();
    }
    // The cast at lengths 75, 80, 85, ..., 320, all named "Ab".
    void EvenCast() {
        int i = 0;
        for (auto& e : game->fake_top) {
            // The player's entry is skipped without advancing i, so the fifty others get an
            // unbroken run of lengths.
            if (e.get() == game->fake_me) continue;
            e->v = 75 + 5 * i++;
            e->n = "Ab";
        }
    }
    // One glyph per byte, which holds for the plain ASCII texts used here.
    int Glyphs(const std::string& s) const { return static_cast<int>(s.size()); }

    std::shared_ptr<MyBuss> player;
};

TEST_F(Leaderboard, TheCastIsFiftyNamesTakenOutOfTheNicknameList) {
    std::ifstream in(std::string(NOODLE_ASSET_DIR) + "/nicknames.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The names are separated by backticks, so there is one more name than there are separators.
    const size_t names = std::count(text.begin(), text.end(), '`') + 1;
    EXPECT_EQ(game->fake_names.size(), names - 50);

    ASSERT_EQ(game->fake_top.size(), 51u);
    int cast = 0;
    for (const auto& e : game->fake_top) {
        if (e.get() == game->fake_me) continue;
        ++cast;
        EXPECT_GE(e->v, 75);
        EXPECT_LE(e->v, 325);
        EXPECT_GE(e->cv, 0);
        EXPECT_LE(e->cv, 7);
    }
    EXPECT_EQ(cast, 50);
}

struct RankCase {
    int players;
    int links;
    int rank;
};

TEST_F(Leaderboard, BelowTheWholeCastTheRankIsSpreadOverThePlayers) {
    // The expected ranks fit 51 + (players - 51) * (75 - links) / 75, cut to a whole number. For
    // 484 players and 2 links that is 51 + 433 * 73 / 75 = 472; for 500 and 74 it is 51 + 5 = 56.
    const RankCase cases[] = {{484, 2, 472}, {500, 2, 488}, {500, 74, 51 + 449 / 75}};
    for (const RankCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.links << " links among " << c.players);
        player = PlacePlayer(21600, 21600, 0, c.links);
        EvenCast();
        game->snake_count = c.players;
        // Differs from the three expected ranks, so a tick that left the rank alone would fail.
        game->rank = 500;
        StillTick();
        EXPECT_EQ(game->fake_top.front().get(), game->fake_me);
        EXPECT_EQ(game->fake_me->v, c.links);
        EXPECT_EQ(game->rank, c.rank);
        EXPECT_EQ(game->lfhsutm, game->ctm);
        EXPECT_TRUE(game->wumsts);
    }
}

TEST_F(Leaderboard, AmongTheCastTheRankIsThePlaceAmongFiftyOne) {
    EvenCast();
    player->fam = 0.5;
    player->sct = 100;  // 100.5: above 75 .. 100, six entries
    StillTick();
    // Six entries lie below the player, at 75, 80, 85, 90, 95 and 100, so the rank is 45.
    EXPECT_EQ(game->rank, 51 - 6);
    player->sct = 400;
    StillTick();
    EXPECT_EQ(game->rank, 1);
    EXPECT_EQ(game->fake_top.back().get(), game->fake_me);
    for (size_t i = 1; i < game->fake_top.size(); ++i)
        EXPECT_LE(game->fake_top[i - 1]->v, game->fake_top[i]->v);
}

struct CountCase {
    int before;
    std::vector<double> draws;  // the count's own draws
    int after;
};

TEST_F(Leaderboard, ThePlayerCountWandersWithinAbout470To530) {
    // A first draw of 0.32 or less moves the count here and 0.33 does not. Within the range a
    // second draw picks the way: below 0.5 up, otherwise down. From 469 or 531 the count steps
    // back without that draw, so it can leave 470 to 530 by one.
    const CountCase cases[] = {
        {500, {0.33}, 500},     {469, {0.1}, 470},       {531, {0.1}, 530},       {470, {0.1, 0.4}, 471},
        {470, {0.1, 0.5}, 469}, {530, {0.32, 0.6}, 529}, {530, {0.32, 0.1}, 531},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.before);
        game->snake_count = c.before;
        // Removes the filler draws that the case before did not use.
        rnd.Clear();
        for (double d : c.draws) rnd.Queue({d});
        rnd.Queue(0.5, 50);
        game->TickLeaderboard();
        EXPECT_EQ(game->snake_count, c.after);
    }
}

TEST_F(Leaderboard, TheCastDriftsMostAtTheLowEndAndStaysWithin75And325) {
    EvenCast();
    // Pointers to the entries rather than indices, because a tick may reorder the list.
    FakeTopEntry* low = nullptr;
    FakeTopEntry* high = nullptr;
    for (auto& e : game->fake_top) {
        if (e->v == 75) low = e.get();
        if (e->v == 320) high = e.get();
    }
    high->v = 325;
    // Drift draws go from the last entry to the first: the player's entry is last and draws none.
    rnd.Queue({0.5});
    // Starts with no drift for anyone; the loop below changes two draws only.
    std::vector<double> drift(50, 0.5);
    int index = 0;
    for (int i = 50; i >= 0; --i) {
        const FakeTopEntry* e = game->fake_top[i].get();
        if (e == game->fake_me) continue;
        // The index counts cast entries from the back of the list, as the tick does. A draw of 0
        // is the strongest pull down and 0.999 nearly the strongest push up, so both entries would
        // leave the range if they were not held.
        if (e == low) drift[index] = 0;
        if (e == high) drift[index] = 0.999;
        ++index;
    }
    for (double d : drift) rnd.Queue({d});
    game->TickLeaderboard();
    EXPECT_EQ(low->v, 75) << "held at the low end";
    EXPECT_EQ(high->v, 325) << "held at the high end";

    // One more tick with a full draw each way: the low end moves by up to about 0.32.
    const double before = low->v + 10;
    low->v = before;
    rnd.Clear();
    rnd.Queue({0.5});
    // The same draw for all fifty, so it does not matter where the entry now stands in the list.
    rnd.Queue(0.999999, 50);
    game->TickLeaderboard();
    // The factor is taken at the entry's own length, 85, which is why long entries drift less.
    EXPECT_NEAR(low->v - before, game->fmlts[85] * 0.499999, 1e-9);
}

TEST_F(Leaderboard, TheTopTenAreDrawnOnlyInGamesStartedOnline) {
    EvenCast();
    player->sct = 400;  // the player heads the list
    // A static, so it outlives a test; tests that depend on it set it themselves.
    Buss::DummyMultiplayer = false;
    StillTick();
    EXPECT_EQ(game->highscore_batch->numQuads(), 0u);
    EXPECT_EQ(game->rank, 1) << "the rank moves all the same";

    Buss::DummyMultiplayer = true;
    StillTick();
    int glyphs = 0;
    for (int n = 1; n <= 10; ++n) {
        // The list ascends, so row 1 is the last of the 51 entries and row 10 the entry at index
        // 41.
        const FakeTopEntry& e = *game->fake_top[51 - n];
        const int whole = static_cast<int>(e.v);
        glyphs += Glyphs(std::to_string(n) + ".") + Glyphs(e.n) +
                  Glyphs(std::to_string(game->Score(whole, e.v - whole)));
    }
    const auto& quads = game->highscore_batch->quads();
    // Stops here on a mismatch, since the opacity loop below relies on the rows being laid out as
    // counted.
    ASSERT_EQ(quads.size(), static_cast<size_t>(2 * glyphs)) << "two quads per glyph";
    // The player's row comes first, at full opacity; the cast's rows at 0.9.
    const int first_row =
        2 * (Glyphs("1.") + Glyphs(game->fake_me->n) + Glyphs(std::to_string(game->Score(400, 0))));
    for (int i = 0; i < static_cast<int>(quads.size()); ++i)
        EXPECT_FLOAT_EQ(quads[i].a, i < first_row ? 1 : 0.9f);

    // A new game empties the rows.
    game->RestartBussGame();
    EXPECT_EQ(game->highscore_batch->numQuads(), 0u);
}

// Where the glyphs of a laid-out text begin and end, in their batch (a glyph's quad starts 6
// pixels of its bitmap before the glyph's origin).
struct Span {
    // Starts inverted, so the first glyph sets both ends; a span without glyphs keeps left greater
    // than right.
    double left = 1e9, right = -1e9;
    int glyphs = 0;
};
// Steps through the text and its quads together, two quads to a character, and stops at whichever
// ends first. If a text was cut, `glyphs` tells how many characters were drawn, provided no other
// quads follow in the vector.
Span Extent(const MyBussPutta& game, const std::vector<platform::Quad>& quads, size_t first,
            const std::string& text, double size) {
    // Scale from the glyph bitmap's size to the size of the text; the 6 pixel margin and the
    // widths are in bitmap pixels.
    const double s = size / game.chsz;
    Span span;
    for (size_t q = first, c = 0; q < quads.size() && c < text.size(); q += 2, ++c) {
        const double origin = quads[q].x[0] + 6 * s;
        span.left = std::min(span.left, origin);
        span.right = std::max(span.right, origin + game.chars[static_cast<unsigned char>(text[c])].w * s);
        ++span.glyphs;
    }
    return span;
}

TEST_F(Leaderboard, ALongNameIsCutBeforeItsRowsScoreAndStaysOnTheScreen) {
    EvenCast();
    FakeTopEntry* top = nullptr;
    for (auto& e : game->fake_top)
        if (e->v == 320) top = e.get();
    const std::string name(30, 'W');
    top->n = name;
    top->v = 325;  // the highest score: the widest
    Buss::DummyMultiplayer = true;
    StillTick();

    // Row 1: "1.", the name, the score.
    const auto& quads = game->highscore_batch->quads();
    const std::string score = std::to_string(game->Score(325, 0));
    const Span number = Extent(*game, quads, 0, "1.", 11);
    ASSERT_EQ(number.glyphs, 2);
    size_t row = 0;  // quads of the first row: they share its top
    while (row < quads.size() && quads[row].y[0] == quads[0].y[0]) ++row;
    // Counted back from the end of the row, because how many letters of the name were drawn is not
    // known yet.
    const size_t score_first = row - 2 * score.size();
    // The copy ends where the score begins, so Extent cannot take digits for further letters. The
    // name starts at quad 4, after the two glyphs of "1.".
    const Span drawn =
        Extent(*game, std::vector<platform::Quad>(quads.begin(), quads.begin() + score_first), 4, name, 11);
    const Span digits = Extent(*game, quads, score_first, score, 11);
    ASSERT_EQ(digits.glyphs, static_cast<int>(score.size()));
    EXPECT_NEAR(digits.right, 163, 1e-3) << "the score still ends at 163";
    EXPECT_NEAR(drawn.left, 70, 1e-3);

    const double w = game->chars['W'].w * 11 / game->chsz;
    const double space = game->chars[' '].w * 11 / game->chsz;
    EXPECT_GT(drawn.glyphs, 0);
    EXPECT_LT(drawn.glyphs, 30) << "cut";
    EXPECT_LT(drawn.right, digits.left - space + 1e-3) << "the name ends a space before its score";
    // One more letter would cross the limit, so the name was not cut shorter than needed.
    EXPECT_GE(drawn.right + w, digits.left - space) << "the last W that fits is drawn";
    EXPECT_LE(drawn.right - 70, 125);
    // The batch is placed from the screen's centre.
    EXPECT_LT(game->highscore_batch->x + drawn.right, game->ww / 2) << "on the screen";

    // Short names are drawn whole.
    top->n = "Ab";
    StillTick();
    const auto& again = game->highscore_batch->quads();
    // Quads 0 to 3 are "1.", 4 to 7 the two letters, and the score starts at 8.
    EXPECT_EQ(Extent(*game, again, 4, "Ab", 11).glyphs, 2);
    EXPECT_NEAR(Extent(*game, again, 8, score, 11).right, 163, 1e-3) << "the score follows the whole name";
}

// The same fixture on a 16:9 screen, wide enough for the usual text positions.
class WideLeaderboard : public Leaderboard {
protected:
    WideLeaderboard() : Leaderboard(1280, 720) {}
};
// The narrowest shape tested, 4:3, where even the rank alone does not fit at its offline place.
class SquareLeaderboard : public Leaderboard {
protected:
    SquareLeaderboard() : Leaderboard(1024, 768) {}
};

// The rank and (online) the title of the score line at rank 488, score 10.
struct LineSpans {
    Span rank, title;
    double right_edge = 0;  // of the screen, in the line's batch
};
// Redraws the line and measures its parts. The player must still have the two links from SetUp,
// because the quad offsets assume the text "Score: 10".
LineSpans DrawLine(MyBussPutta& game, bool online) {
    game.rank = 488;
    game.snake_count = 500;
    Buss::DummyMultiplayer = online;
    game.wumsts = true;
    game.DrawScoreText();
    const auto& quads = game.length_batch->quads();
    const size_t rank_first = 2 * std::string("Score: 10").size();
    // The line is laid out as score, rank, title, so the title starts after the quads of the first
    // two.
    const size_t title_first = rank_first + 2 * std::string("Rank: 488").size();
    LineSpans line;
    // The copy ends before the title, so that only glyphs of the rank are measured.
    line.rank = Extent(game, std::vector<platform::Quad>(quads.begin(), quads.begin() + title_first),
                       rank_first, "Rank: 488", 20);
    // Offline there is no title and the span stays empty.
    if (online) line.title = Extent(game, quads, title_first, "TOP PLAYERS", 15);
    line.right_edge = game.mww2 + game.ww / 2;
    return line;
}

TEST_F(Leaderboard, At800x480TheTitleIsHeldInsideTheRightEdge) {
    const LineSpans line = DrawLine(*game, true);
    ASSERT_EQ(line.title.glyphs, 11);
    EXPECT_LT(line.title.left, game->mww2 + 300) << "no room at the usual place";
    EXPECT_NEAR(line.title.right, line.right_edge - 12, 1e-3) << "as far in as the score starts";
    // Pulling the title in must not push it over the rank on its left.
    EXPECT_GT(line.title.left, line.rank.right);
}

TEST_F(SquareLeaderboard, OnA4By3ScreenTheRankAndTheTitleStayInside) {
    const LineSpans offline = DrawLine(*game, false);
    // Offline the rank's usual place is 300 from `mww2`; here it is drawn further left to keep the
    // margin of 12.
    EXPECT_NEAR(offline.rank.right, offline.right_edge - 12, 1e-3) << "the rank alone would be cut off";
    const LineSpans online = DrawLine(*game, true);
    // Online the rank keeps its usual place at 100, and only the title moves.
    EXPECT_NEAR(online.rank.left, game->mww2 + 100, 1e-3);
    EXPECT_NEAR(online.title.right, online.right_edge - 12, 1e-3);
    EXPECT_GT(online.title.left, online.rank.right) << "title and rank do not run together";
}

TEST_F(WideLeaderboard, At16By9TheRightHandTextsKeepTheirPlaces) {
    const LineSpans online = DrawLine(*game, true);
    EXPECT_NEAR(online.title.left, game->mww2 + 300, 1e-3);
    EXPECT_LT(online.title.right, online.right_edge - 12);
    const LineSpans offline = DrawLine(*game, false);
    EXPECT_NEAR(offline.rank.left, game->mww2 + 300, 1e-3);
}

TEST_F(WideLeaderboard, TheScoreLineShowsTheRankFurtherRightWithoutTheTitleOffline) {
    game->rank = 488;
    game->snake_count = 500;
    const auto rank_x = [this](bool online) {
        Buss::DummyMultiplayer = online;
        // The draw does its work only while this flag is set, and clears it.
        game->wumsts = true;
        game->DrawScoreText();
        EXPECT_FALSE(game->wumsts);
        const auto& quads = game->length_batch->quads();
        const size_t score_quads = 2 * std::string("Score: 10").size();
        const size_t rank_quads = 2 * std::string("Rank: 488").size();
        EXPECT_EQ(quads.size(),
                  score_quads + rank_quads + (online ? 2 * std::string("TOP PLAYERS").size() : 0));
        // The size check above does not stop the test, so this avoids reading past the end when no
        // rank was drawn.
        return quads.size() > score_quads ? quads[score_quads].x[0] : 0.f;
    };
    const float online = rank_x(true);
    const float offline = rank_x(false);
    // The rank stands at 100 online and 300 offline. The same first glyph is compared, so its
    // margin cancels out.
    EXPECT_FLOAT_EQ(offline - online, 200);

    // Drawn only when asked, and never between games.
    const size_t quads = game->length_batch->numQuads();
    // The flag was cleared by the draw before, so this call must leave the batch as it is.
    game->DrawScoreText();
    EXPECT_EQ(game->length_batch->numQuads(), quads);
    game->RestartBussGame();
    // Asks for a redraw, so that only the missing game can keep the batch empty.
    game->wumsts = true;
    game->DrawScoreText();
    EXPECT_EQ(game->length_batch->numQuads(), 0u);
}

}  // namespace
