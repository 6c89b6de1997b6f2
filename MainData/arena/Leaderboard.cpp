// The simulated leaderboard and rank: a cast of fifty invented top players with slowly drifting
// lengths, the player ranked among them or, below them, over a wandering player count of about
// 500; the top-ten rows and the score and rank line.
//
// Index:
//   cast               BuildLeaderboardCast
//   tick               TickLeaderboard: player count, drift, rank, top-ten rows
//   score line         DrawScoreText
//   helpers            PaletteColour, TextAdvance, number texts
#include <algorithm>
#include <charconv>
#include <cmath>

#include "Buss.h"
#include "MainData/MyBussPutta.h"

namespace {

constexpr int kCast = 50;
constexpr int kEntries = kCast + 1;  // and the player
constexpr int kRows = 10;
constexpr double kLowest = 75, kHighest = 325;  // the cast's lengths
constexpr double kRowSize = 11, kNameX = 70, kNameWidth = 125, kScoreX = 163;
constexpr double kLineSize = 20, kTitleSize = 15;
constexpr double kLineMargin = 12;  // "Score: " starts this far in from the left edge
const std::string kTopPlayers = "TOP PLAYERS";

// `text` becomes prefix + the decimal text of n; its storage is reused.
const std::string& Compose(std::string& text, const char* prefix, long n, const char* suffix = "") {
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, n);
    text.assign(prefix);
    text.append(digits, res.ptr);
    text.append(suffix);
    return text;
}

}  // namespace

// =============================================================================================
// [SECTION] cast

void MyBussPutta::BuildLeaderboardCast() {
    LoadNicknames();
    // Names given to the cast leave the list, so bots draw from the rest.
    fake_top.clear();
    for (int i = 0; i < kCast; ++i) {
        auto e = std::make_unique<FakeTopEntry>();
        if (!fake_names.empty()) {
            const size_t count = fake_names.size();
            const size_t pick =
                std::min(static_cast<size_t>(std::floor(random() * static_cast<double>(count))), count - 1);
            e->n = std::move(fake_names[pick]);
            fake_names.erase(fake_names.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        // Most of the cast starts near the low end.
        e->v = kLowest + std::pow(random(), 2.3) * (kHighest - kLowest);
        e->cv = static_cast<int>(std::floor(random() * 8));
        fake_top.push_back(std::move(e));
    }
    fake_top.push_back(std::make_unique<FakeTopEntry>());
    fake_me = fake_top.back().get();
    hud_text.reserve(64);
}

// =============================================================================================
// [SECTION] tick

void MyBussPutta::TickLeaderboard() {
    lfhsutm = ctm;

    // The player count wanders, held within about 470..530.
    if (random() < 0.33) {
        if (snake_count < 470) {
            ++snake_count;
        } else if (snake_count > 530) {
            --snake_count;
        } else {
            snake_count += random() < 0.5 ? 1 : -1;
        }
    }
    rank = std::min(rank, snake_count);

    // Drift: short entries move most, long ones hardly at all.
    const int last_k = static_cast<int>(mscps) - 1;
    for (int i = static_cast<int>(fake_top.size()) - 1; i >= 0; --i) {
        FakeTopEntry& e = *fake_top[i];
        if (&e == fake_me || last_k < 0) continue;
        const int k = std::min(static_cast<int>(e.v), last_k);
        e.v = std::clamp(e.v + fmlts[k] * (random() - 0.5), kLowest, kHighest);
    }

    // The player's entry takes its length; the cast sorts lowest first.
    fake_me->v = snake->sct + snake->fam;
    std::sort(fake_top.begin(), fake_top.end(), [](const auto& a, const auto& b) { return a->v < b->v; });

    // Below the whole cast the rank is spread over the simulated players.
    const auto me =
        std::find_if(fake_top.begin(), fake_top.end(), [this](const auto& e) { return e.get() == fake_me; });
    const int index = static_cast<int>(me - fake_top.begin());
    if (index == 0) {
        rank = kEntries + static_cast<int>(std::floor((snake_count - kEntries) * (1 - fake_me->v / kLowest)));
    } else {
        rank = kEntries - index;
    }

    // The score line is drawn again.
    wumsts = true;
    if (!highscore_batch) return;  // no heads-up layer yet
    highscore_batch->Reset();

    // The top ten, highest first; only games started online show them.
    if (!Buss::DummyMultiplayer) return;
    const int entries = static_cast<int>(fake_top.size());
    for (int n = 1; n <= std::min(kRows, entries); ++n) {
        const FakeTopEntry& e = *fake_top[entries - n];
        const double y = 10 + 14 * (n - 1) + 15;
        const int colour = PaletteColour(e.cv);
        const double alpha = &e == fake_me ? 1 : 0.9;
        DisplayTexts(Compose(hud_text, "", n, "."), highscore_batch, 50, y, kRowSize, colour, alpha);
        // A long name stops a space short of its row's score, so the two never run together
        // (the name's own limit would reach past the score and off the screen's edge).
        const int whole = static_cast<int>(e.v);
        Compose(hud_text, "", Score(whole, e.v - whole));
        const double score_left = kScoreX - TextAdvance(hud_text, kRowSize);
        const double name_width = std::min(kNameWidth, score_left - TextAdvance(" ", kRowSize) - kNameX);
        DisplayTexts(e.n, highscore_batch, kNameX, y, kRowSize, 0xFFFFFF, alpha, 0, name_width);
        DisplayTexts(hud_text, highscore_batch, kScoreX, y, kRowSize, colour, alpha, 2);
    }
}

// =============================================================================================
// [SECTION] score line

void MyBussPutta::DrawScoreText() {
    // A reset sets rank and the count to 0, which hides the line until the next start.
    if (!wumsts || rank <= 0 || snake_count <= 0 || !snake || !length_batch) return;
    wumsts = false;
    length_batch->Reset();
    // The texts on the right half stand at fixed distances from the centre, which on screens
    // narrower than 16:9 would put them past the right edge: there they end as far in from the
    // right edge as the score starts from the left. The batch sits at the screen's left edge.
    const double right_edge = mww2 + ww / 2;
    const auto inside = [&](double x, const std::string& text, double size) {
        return std::min(x, right_edge - kLineMargin - TextAdvance(text, size));
    };
    // 475 above the bottom-left corner: 5 below the top of the 480-unit screen.
    DisplayTexts(Compose(hud_text, "Score: ", Score(*snake)), length_batch, kLineMargin, -475, kLineSize,
                 0xFFFFFF, 1);
    Compose(hud_text, "Rank: ", rank);
    if (Buss::DummyMultiplayer) {
        DisplayTexts(hud_text, length_batch, mww2 + 100, -475, kLineSize, 0xFFFFFF, 1);
        const std::string& title = kTopPlayers;
        DisplayTexts(title, length_batch, inside(mww2 + 300, title, kTitleSize), -475, kTitleSize, 0xFFFFFF,
                     1);
    } else {
        DisplayTexts(hud_text, length_batch, inside(mww2 + 300, hud_text, kLineSize), -475, kLineSize,
                     0xFFFFFF, 1);
    }
}

// =============================================================================================
// [SECTION] helpers

int MyBussPutta::PaletteColour(int cv) const {
    if (cv < 0 || cv >= static_cast<int>(rrs.size())) cv = 0;
    return (rrs[cv] << 16) | (ggs[cv] << 8) | bbs[cv];
}

double MyBussPutta::TextAdvance(const std::string& text, double size) const {
    // As the bitmap text lays it out: whole glyph advances at the drawing size, scaled; characters
    // without a glyph take no room.
    double w = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 32 && c <= 126) w += chars[c].w;
    }
    return chsz > 0 ? w * size / chsz : 0;
}
