// Starting a game: the two play buttons, the arena's settings, the player's nickname, skin and
// spawn, and the first food.
//
// Index:
//   play buttons       PlayButtonClicked, OfflineButtonClicked
//   common start       StartArenaGame, ReserveWorldRoom
//   arena settings     InstallArenaSettings
//   nickname           ChooseNickname
//   skin               ChooseSkin
//   player spawn       SpawnPlayer
//   initial food       PlaceInitialFood
#include <algorithm>
#include <cmath>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "MobileData/AdService.h"
#include "platform/utf8.h"

namespace {

constexpr size_t kNickLength = 24;  // characters of the name a game uses

// What a game of the arena holds at most in ordinary play, with room to spare: fifteen snakes of
// a few hundred links with their dying tails and the fading bodies of the dead, the snake records
// and name entries of the fifteen plus those a flying pellet holds a moment longer, the pellets
// after a few spills, the sector cells around the player, the body segments and quads of the
// snakes in view; and the score lines shown when it ends.
constexpr int kPointRoom = 2048;
constexpr int kRecordRoom = 24;
constexpr size_t kPelletRoom = 1024;
constexpr size_t kFoodBatchRoom = 64;
constexpr size_t kSegmentRoom = 1024;
constexpr size_t kSnakeQuadRoom = 4096;
constexpr size_t kGlowQuadRoom = 512;
constexpr size_t kAccessoryQuadRoom = 64;
constexpr size_t kFinalTextQuadRoom = 256;  // the score lines of the game's end

// The first `n` characters of a text (whole UTF-8 sequences; a stray byte counts as one).
std::string FirstCharacters(const std::string& text, size_t n) {
    size_t i = 0;
    for (size_t count = 0; count < n && i < text.size(); ++count) platform::utf8::Next(text, i);
    return text.substr(0, i);
}

}  // namespace

// =============================================================================================
// [SECTION] play buttons

void MyBussPutta::PlayButtonClicked() {
    // Nothing while a panel, the skin chooser, a game or the preview is up.
    if (settings_shown || choosing_skin || playing) return;
    Buss::DummyMultiplayer = true;
    // The online game pretends to need the network.
    if (!pf.connectivity.IsConnected()) {
        pf.dialogs.Alert("No Internet!", "Check your connection and Try Again!", {{"OK", {}}});
        return;
    }
    // The ad for the game's end starts loading.
    if (Buss::adService) Buss::adService->loadInterstitial();
    // The name field stops taking input.
    stg.SetFocus(nullptr);
    if (settings_shown) return;
    if (!playing && dead_mtm == -1 && !PlayButtonDisabled()) StartArenaGame(true);
}

void MyBussPutta::OfflineButtonClicked() {
    // These run on every click, also during a game or the skin preview.
    if (Buss::adService) Buss::adService->loadInterstitial();
    Buss::DummyMultiplayer = false;
    stg.SetFocus(nullptr);
    if (settings_shown) return;
    // Not while the skin chooser still fades out after SELECT (the menu is back by then, but
    // the fade's end empties the world).
    if (!playing && dead_mtm == -1 && !choosing_skin && !OfflineButtonDisabled()) StartArenaGame(false);
}

// =============================================================================================
// [SECTION] common start

void MyBussPutta::StartArenaGame(bool store_nickname) {
    // The menu's buttons take no touches while the game runs; the game-over path enables them again.
    DisableMenuButtons();
    HideConnectionSpinner();

    // An empty world, with room for what the game will hold.
    RestartBussGame();
    ReserveWorldRoom();

    InstallArenaSettings();

    // In play, one player, with the steering controls shown.
    playing = true;
    single_player = true;
    ShowGameControls();

    // The first leaderboard tick replaces the rank.
    rank = 500;
    snake_count = 500 + static_cast<int>(std::floor(random() * 32 - 16));

    // Starting heading, name and skin.
    const double a = random() * 2 * M_PI;
    my_nick = ChooseNickname(store_nickname);
    const auto [skin, board_colour] = ChooseSkin();

    SpawnPlayer(a, skin);
    PlaceInitialFood();

    // The player's leaderboard entry shows the name in the skin's colour.
    if (fake_me) {
        fake_me->n = my_nick;
        fake_me->cv = board_colour;
    }

    // The menu fades out over the next frames.
    DisplayIngame();
}

void MyBussPutta::ReserveWorldRoom() {
    if (points_made < kPointRoom) MakePoints(kPointRoom - points_made);
    while (snake_records_made < kRecordRoom) RetireSnake(NewSnakeRecord());
    snakes.reserve(kRecordRoom);
    while (name_nodes_made < kRecordRoom) {
        spare_names.reserve(++name_nodes_made);
        ForgetName(os.try_emplace(std::string(), nullptr).first);  // no snake has an empty key
    }
    foods.reserve(kPelletRoom);
    ReservePelletRecords(kPelletRoom);
    food_batches.reserve(kFoodBatchRoom);
    spare_food_batches.reserve(kFoodBatchRoom);
    while (food_batches.size() + spare_food_batches.size() < kFoodBatchRoom)
        spare_food_batches.push_back(NewFoodBatch());
    if (food_layer) food_layer->ReserveChildren(kFoodBatchRoom);
    segs.reserve(kSegmentRoom);
    tail_bounds.reserve(kSegmentRoom);
    antenna_steps.reserve(kRecordRoom);
    antenna_jitter_at.reserve(kRecordRoom);
    antenna_jitter.reserve(kRecordRoom * 2 * (kAntennaNodes - 1));
    if (snake_batch) snake_batch->Reserve(kSnakeQuadRoom);
    if (snake_add_batch) snake_add_batch->Reserve(kGlowQuadRoom);
    if (accessories_batch) accessories_batch->Reserve(kAccessoryQuadRoom);
    if (final_text_batch) final_text_batch->Reserve(kFinalTextQuadRoom);
}

// =============================================================================================
// [SECTION] arena settings

// The arena's settings; they stay in force after the game until the next start. Tests, benchmarks
// and tools that build a game by hand install them here too, so a change of tuning reaches them.
void MyBussPutta::InstallArenaSettings() {
    grd = 21600;
    grd98 = 0.98 * grd;
    sector_size = 450;
    spangdv = 4.8;
    nsp1 = 5.39;
    nsp2 = 0.4;
    nsp3 = 14;
    mamu = 0.033;
    cst = 0.43;
    SetMotionSpeed(411);
}

// =============================================================================================
// [SECTION] nickname

std::string MyBussPutta::ChooseNickname(bool store) {
    std::string name = nick_tf ? nick_tf->text() : std::string();
    if (name == kNamePlaceholder) name.clear();
    // The whole text is stored, before the game takes its first 24 characters.
    if (store) SaveSharedObj("Name", name);
    return FirstCharacters(name, kNickLength);
}

// =============================================================================================
// [SECTION] skin

std::pair<int, int> MyBussPutta::ChooseSkin() {
    int skin = static_cast<int>(random() * 9);
    int board_colour = skin % 9;
    // The store is a file the player can edit: only a whole number 0 or more is a skin. Numbers
    // past the last skin fold onto the first eight as snake creation does (116 stays); folding
    // here, in floating point, keeps numbers too large for an int from ever being converted.
    const std::optional<double> stored = ReadStoredNumber(LoadSharedObj("snakercv123"));
    if (stored && *stored >= 0 && *stored == std::floor(*stored)) {
        const double n = *stored;
        board_colour = static_cast<int>(std::fmod(n, 9));
        skin = n == 116 || n <= max_skin_cv ? static_cast<int>(n) : static_cast<int>(std::fmod(n, 8));
    }
    return {skin, board_colour};
}

// =============================================================================================
// [SECTION] player spawn

void MyBussPutta::SpawnPlayer(double a, int skin) {
    // Two points on the heading's line behind the arena's centre, one link apart.
    const double cx = grd, cy = grd;
    const double ux = std::cos(a), uy = std::sin(a);
    std::vector<std::unique_ptr<MybussDari>>& pts = spawn_pts;
    pts.clear();
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<MybussDari> p = TakePoint();
        const double back = msl * (i + 1);
        p->xx = cx - back * ux;
        p->yy = cy - back * uy;
        p->eiu = 0;
        p->fx = p->fy = 0;
        p->da = 0;
        p->dying = false;
        p->ebx = -msl * ux;
        p->eby = -msl * uy;
        p->pid = i;
        pts.push_back(std::move(p));
    }
    pid = 2;

    // The head on the newer point: the older lies one link ahead and is retired first.
    const double hx = pts[1]->xx, hy = pts[1]->yy;
    std::shared_ptr<MyBuss> s = CreateBuss(1, hx, hy, skin, a, std::move(pts));

    // The player's snake, with the camera on its head.
    s->cpid = 2;
    snake = s;
    view_xx = lvx = s->xx;
    view_yy = lvy = s->yy;
    twang = a;
    s->nick = my_nick;

    // Heading and look along the start angle, at the starting speed, nothing eaten.
    s->eang = s->wang = a;
    s->sp = nsp1;
    s->spang = std::min(1.0, s->sp / spangdv);
    s->fam = 0;

    // Starting size; the spacing starts at its target.
    SizeUpdate(*s);
    s->sep = s->wsep;
    BussPlace(*s);
}

// =============================================================================================
// [SECTION] initial food

void MyBussPutta::PlaceInitialFood() {
    // Attempts outside the playable disc are dropped, not repeated.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int colour = static_cast<int>(std::floor(random() * 9));
        const double x = std::trunc(snake->xx + 1600 * (random() - 0.5));
        const double y = std::trunc(snake->yy + 1600 * (random() - 0.5));
        if (!InPlayableDisc(x, y)) continue;
        AddPellet(x, y, 2 + std::pow(random(), 2.5) * 14.5, false, colour);
    }
}
