// MyBussPutta: the game controller. It owns every record, table, texture, layer, button and menu
// for the life of the process; its methods are split by subsystem into the folders of MainData/.
//
// Index of this header (fields are grouped in the same order as the folders):
//   [world]  lifecycle and platform        MainData/world/Lifecycle.cpp
//   [world]  settings store                MainData/world/SettingsStore.cpp
//   [world]  world model: records, palette, tables, constants   MainData/world/WorldModel.cpp
//   [world]  frame clock and main loop     MainData/world/MainLoop.cpp
//   [world]  snakes: creation and growth   MainData/world/Snakes.cpp
//   [world]  motion                        MainData/world/Motion.cpp
//   [world]  food                          MainData/world/Food.cpp
//   [world]  death, game over and restart  MainData/world/Death.cpp
//   [arena]  game start, upkeep, eating, spawner, bot steering, leaderboard   MainData/arena/
//   [render] layers and atlas, textures, bitmap text, camera, snake drawing, HUD   MainData/render/
//   [skins]  skin table and skin chooser   MainData/skins/
//   [ui]     buttons, steering controls, main menu, settings panel   MainData/ui/
//   [checks] whole-state invariants        MainData/world/Validate.cpp
//
// Conventions: world units for the arena (y down, angles in radians from +x toward +y); design
// units for the screen (always 480 tall); wall-clock milliseconds for fields ending in tm/mtm;
// ticks of 8 ms for rates. Fields keep the game's short names; a same-line comment gives the unit,
// the sentinel or the writer where the name does not.
#pragma once

#include <cstring>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MainData/arena/FakeTopEntry.h"
#include "MainData/ui/MyBussButton.h"
#include "MainData/ui/MyBussVelu.h"
#include "MainData/world/MyBuss.h"
#include "MainData/world/MyBussIllu.h"
#include "MainData/world/MyBussMarDone.h"
#include "MainData/world/MyBusstems.h"
#include "MainData/world/MybussDari.h"
#include "MainData/world/Mydtem.h"
#include "MainData/render/MyBussRangudi.h"
#include "MainData/render/Myubussperu.h"
#include "platform/platform.h"
#include "platform/scene.h"
#include "platform/text_input.h"

class Buss;

namespace platform {
class JobBatch;
}

// The renderer's root object: an empty layer type.
class MyBussPuttaMc : public platform::Layer {};

// A texture record: a bitmap queued for an atlas sheet and, after BitmapsCreated, its region.
struct TextureRecord {
    std::unique_ptr<platform::Bitmap> bm;  // released by the atlas build; a painted one is made by its
                                           // job, so it may be missing until the build waits for it
    int sheet = 0;                         // atlas sheet 0..9
    int inset = 0;                         // pixels trimmed from every side of the region
    int width = 0, height = 0;             // the bitmap's size, as registered
    platform::Rect r;                      // where the build placed the bitmap
    platform::Texture texture;             // the region, valid after BitmapsCreated
    std::string name;                      // what it shows, for the contact sheet and errors
};

class MyBussPutta {
public:
    MyBussPutta(platform::Platform& platform, platform::Stage& stage, Buss* root, bool WithAds, bool AndroidOk,
                bool AndroidTab, bool FNVersion);
    ~MyBussPutta();
    MyBussPutta(const MyBussPutta&) = delete;
    MyBussPutta& operator=(const MyBussPutta&) = delete;

    // ============================================================================================
    // [SECTION] [world] lifecycle and platform
    // ============================================================================================
    platform::Platform& pf;  // every system service the game uses
    platform::Stage& stg;
    Buss* MainMc = nullptr;
    bool WithAds = false, AndroidOk = false, AndroidTab = false, FNVersion = false;  // stored unchanged
    bool is_ios = false;  // neither AndroidOk nor AndroidTab: shows the lower-left settings button
    bool is_mac = false;  // runtime version begins with "MAC": no activate handling, touches doubled
    platform::Rect viewPort;  // landscape: width the longer, height the shorter screen side
    int screenWidth = 0, screenHeight = 0;
    MyBussPuttaMc* starfield = nullptr;  // the renderer's root, taken in rootCreated
    double force_game_scale = 1;         // 480 / stage height
    bool rendering_paused = false;       // between a deactivate and the next activate
    bool built_game = false;             // end of rootCreated: the layout may place game elements
    std::function<void()> ready;         // called first thing in rootCreated; the entry sets it
    std::function<void()> OutLink;       // host hook, called every frame

    // The constructor's steps that connect the controller to the stage and the renderer.
    void ListenToInput();   // touches, keys, the game controller
    void CreateRenderer();  // landscape viewport and the GPU renderer
    void ListenToTheApp();  // background and foreground, the app's end, resizing
    void rootCreated();
    void onStageActive();
    void onStageDeactivate();
    void onStageResize();  // a browser window changed size: the same layout for the new screen
    bool isPhone() const;

    // ============================================================================================
    // [SECTION] [world] settings store "NoodleMarch"
    // ============================================================================================
    std::unique_ptr<platform::KeyValueStore> sso;  // absent when the store could not be opened
    double sso_lsmtm = -1;                         // time of the first unflushed write; -1 none pending

    std::string LoadSharedObj(const std::string& key);
    void SaveSharedObj(const std::string& key, const std::string& value);
    void FlushStoreWhenDue();  // main loop: more than 1000 ms after the first pending write
    void FlushStoreNow();      // background and quit: nothing written may be lost
    // A stored number is valid only when its text is the decimal text of its own value ("7", not
    // "07", "7.0", " 7" or ""). Returns the number, or nothing.
    static std::optional<double> ReadStoredNumber(const std::string& text);
    static std::string NumberText(double value);  // the decimal text a number is stored as

    // ============================================================================================
    // [SECTION] [world] world model: collections, palette, lookup tables, constants
    // ============================================================================================
    std::vector<std::shared_ptr<MyBuss>> snakes;  // newest first; loops run from the last index
    std::map<std::string, MyBuss*> os;            // "s" + id of every living snake
    std::shared_ptr<MyBuss> snake;                // the player's; kept after death until a reset
    std::vector<std::shared_ptr<Mydtem>> foods;   // live pellets in 0..foods_cm1, null above
    int foods_cm1 = -1;                           // index of the last live pellet
    std::vector<std::unique_ptr<MyBusstems>> food_batches;  // grows only; batches are reused
    // Batches made ahead, not yet in food_batches nor in food_layer: a cell needing a new batch
    // takes one of them before it makes one.
    std::vector<std::unique_ptr<MyBusstems>> spare_food_batches;
    std::unique_ptr<MyBusstems> NewFoodBatch();  // an empty batch with room for a cell's pellets
    MyBussMarDone points_dp;                                // spare body points
    std::vector<MyBussIllu> segs;                           // drawing segments, grow only
    int sgc = 0;                                            // segments in segs
    int pid = 0;                                            // running id of body points

    static constexpr int kPaletteSize = 35;
    std::vector<int> rrs, ggs, bbs;  // the palette's red, green, blue

    static constexpr double plm = 0.0000958737992428526;  // 2 pi / 65536
    static constexpr double pm2 = 10430.3783504705;       // 65536 / (2 pi)
    std::vector<double> angx, angy;    // cos, sin of i x plm
    std::vector<double> angx4, angy4;  // 4 x angx, 4 x angy
    std::vector<double> at2lt;         // (y << 8) | x -> atan2(y - 128, x - 128); built in rootCreated
    std::vector<double> dist16t;       // (y << 8) | x -> length of (x + 0.5, y + 0.5) / 16
    static constexpr int lfc = 128, rfc = 42, hfc = 92;
    static constexpr int kDisplacementRoom = 8;  // displacement entries a new point has room for
    std::vector<double> lfas, rfas, hfas;  // easing weights: 1 falling along a half cosine to 0

    // World tuning. These are the values before the first game (the skin preview runs with them);
    // every game start installs the arena's (InstallArenaSettings, in brackets below), and they stay
    // until the next start. Speeds are in world units per 4 ticks: a frame moves a head sp x vfr / 4.
    double grd = 16384;        // arena radius in world units (21600); centre (grd, grd)
    double grd98 = 0;          // playable radius (0.98 x grd): food and bot bodies inside, a head beyond dies
    double sector_size = 480;  // side of a food-batch cell in world units (450)
    double spangdv = 4.8;      // speed at which the turning factor from speed (spang) reaches 1 (4.8)
    double nsp1 = 4.25;        // normal speed at scale 0, and every snake's speed at spawn (5.39)
    double nsp2 = 0.5;         // normal speed added per unit of scale (0.4)
    double nsp3 = 12;          // full boost speed (14)
    double mamu = 0.033;       // turn rate in radians per tick at full turning factors (0.033)
    double cst = 0.43;         // contraction: the share of the way a body point moves toward its
                               // head-side neighbour when a point is laid, 0..1 (0.43)
    int msl = 42;        // link length in world units: a point is laid when the head is this far on
    double bsep = 8.5;   // drawn body spacing per unit of scale (6.5 when not a phone)
    double gsc = 1.01;   // game zoom: design units per world unit; above 1 it snaps at the next drawing
    int max_skin_cv = 115;  // highest skin number the chooser offers and bots wear (116 is reserved)

    // Table lookups of an angle: index int(a x pm2) & 65535, where int truncates toward zero and
    // wraps modulo 2^32 (NaN and infinities give 0). Angles may be any number: a shimmer phase
    // grows for as long as a snake boosts.
    static int AngleIndex(double a) { return TableIndex(a * pm2); }
    static int TableIndex(double v) {
        // The low 16 bits of a 64-bit truncation are those of the 32-bit wrap.
        if (std::fabs(v) < 0x1p63) return static_cast<int>(static_cast<int64_t>(v) & 65535);
        // From 2^63 on a double is a whole multiple of 2^11, and its low 16 bits are those of its
        // mantissa shifted into place. NaN and infinities (the top exponent) give 0. Worked out
        // here rather than by a library call, which would cost the ordinary lookups around it.
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        const int shift = static_cast<int>((bits >> 52) & 2047) - 1075;
        if (shift >= 16) return 0;
        const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
        const uint32_t low = static_cast<uint32_t>(mantissa << shift) & 65535;
        return static_cast<int>(bits >> 63 ? (65536 - low) & 65535 : low);
    }
    double Cos(double a) const { return angx[AngleIndex(a)]; }
    double Sin(double a) const { return angy[AngleIndex(a)]; }
    void BuildHeadingTables();
    void BuildEasingTables();
    void BuildDrawingTables();  // at2lt and dist16t
    void BuildPalette();
    double random();  // the game's one random source, uniform in [0, 1)

    // ============================================================================================
    // [SECTION] [world] frame clock and main loop
    // ============================================================================================
    double ctm = 0;         // wall-clock time of this frame (ms)
    double ltm = 0;         // of the previous frame
    double vfr = 0;         // ticks covered by this frame
    double fr = 0, lfr = 0;     // tick clock and its value before this frame
    int vfrb = 0;               // whole ticks crossed this frame
    double fr2 = 0, lfr2 = 0;   // double-rate clock
    int vfrb2 = 0;
    double ccfr = 0;            // frames run, counted up to 8; touches are ignored until then
    bool playing = false;       // a game or the skin preview runs
    bool single_player = false; // a game runs (either play button): clock x 1.3, arena rules on
    bool choosing_skin = false;
    double dead_mtm = -1;       // time of the player's death while the return is pending; -1 none
    double jcfr = 0;            // menu-to-game transition: 0 menu shown, 1 game shown

    void OnUpdate();
    void StepClock();
    void RunMenuToGameTransition();
    void FadePlayerName();
    void MoveSnakes();  // the motion step of every snake, last index first

    // ============================================================================================
    // [SECTION] [world] snakes: creation and growth
    // ============================================================================================
    double mscps = 0;            // size the growth tables were built for
    std::vector<double> fmlts;   // growth multiplier by length
    std::vector<double> fpsls;   // food needed to reach a length
    bool wumsts = false;         // the score line needs redrawing

    // A new snake at the front of `snakes`, its body the given points (tail first, at least two).
    // The points move into the record's own list; the given list is left empty with its storage.
    std::shared_ptr<MyBuss> CreateBuss(int id, double x, double y, int skin, double angle,
                                       std::vector<std::unique_ptr<MybussDari>>&& points);
    void BussPlace(MyBuss& s);   // target length from sct and fam, eased while in view
    void SizeUpdate(MyBuss& s);  // sc, sc13, lsz, scang, speeds and wsep from sct
    std::unique_ptr<MybussDari> TakePoint();  // from the pool, or a new one
    // Memory of the body points of snakes that left the world, and of points made ahead. These
    // points are not the pool's (they never come back through points_dp): a new point is made
    // from one of them rather than from the heap, so a game that has warmed up allocates no
    // points. When both are empty a whole batch is made, as many as were made before (at least
    // kPointBatch): a world that keeps growing makes points ever more rarely.
    std::vector<std::unique_ptr<MybussDari>> spare_points;
    void ReleasePoints(std::vector<std::unique_ptr<MybussDari>>& pts);
    static constexpr int kPointBatch = 64;
    int points_made = 0;  // body points ever made; spare_points and points_dp have room for all
    void MakePoints(int n);  // n new points into spare_points
    // Records of snakes that left the world (their points already released) or made ahead, kept
    // with the storage of their lists and name: CreateBuss takes one again, as good as new, once
    // nothing else holds it (a pellet still flying into a faded snake does), so bots enter the
    // world without the heap.
    std::vector<std::shared_ptr<MyBuss>> spare_snakes;
    void RetireSnake(std::shared_ptr<MyBuss> s);
    std::shared_ptr<MyBuss> TakeSnakeRecord();  // a free spare record, reset, or a new one
    // A new record whose lists and name have room for what a snake usually holds.
    std::shared_ptr<MyBuss> NewSnakeRecord();
    int snake_records_made = 0;  // spare_snakes has room for all of them
    static constexpr int kBodyRoom = 256;  // body points a new record's list has room for
    static constexpr int kNameRoom = 96;   // bytes of name (24 characters of up to 4 bytes)
    // Takes a snake's entry out of os; its node is kept for the next snake's entry.
    void ForgetName(std::map<std::string, MyBuss*>::iterator it);
    std::vector<std::map<std::string, MyBuss*>::node_type> spare_names;
    int name_nodes_made = 0;  // spare_names has room for all of them
    // Every game start: room for what a game of the arena holds (body points, snake records,
    // name entries, pellets, food batches, drawing scratch and the snake batches), made once and
    // kept, so that the frames of a game allocate nothing unless the world grows beyond all it
    // ever held.
    void ReserveWorldRoom();
    void SetMotionSpeed(int n);
    // Score of a length given as whole links and carried growth.
    int Score(int sct, double fam) const;
    int Score(const MyBuss& s) const { return Score(s.sct, s.fam); }

    // The easing ring shared by the drawn length (fls) and the chain phase (fchls): a change d
    // shows as an offset of about -d that returns to 0 along the weights `w`.
    static void EaseInject(std::vector<double>& ring, const std::vector<double>& w, int pos, int& left,
                           double& offset, double d);
    static void EaseAdvance(std::vector<double>& ring, int& pos, int& left, double& offset, int ticks);

    // ============================================================================================
    // [SECTION] [world] motion
    // ============================================================================================
    void StepSnake(int index);  // the motion step of snakes[index]; may remove it
    // The steps of StepSnake, in their order (with AgeBody, the chain phase and CombineOutlineBox).
    void EaseShownSpeedAndLength(MyBuss& s);         // shown speed, boost shimmer, drawn length
    void TurnTowardWantedHeading(MyBuss& s, double turn);  // at most `turn` radians
    void TurnHeadDrawing(MyBuss& s);                 // the head's drawing angle
    void MoveHead(MyBuss& s, double distance);       // movement, the deaths of a game, point step
    void TurnPupils(MyBuss& s);
    void Fade(int index);  // fading in, or out and leaving the world once faded
    void LayPoint(MyBuss& s);   // the point step: growth or shedding, new point, contraction
    void AgeBody(MyBuss& s);    // dying points and displacement entries; the outline's chunk boxes
    static void UpdateOutlineBox(MyBuss& s);  // obx1..oby2 from the tip, the head and the live points
    static void CombineOutlineBox(MyBuss& s);  // obx1..oby2 from the tip, the head and the chunk boxes
    static int SizeOutlineChunks(MyBuss& s);   // room for a box per chunk of points; their number

    // Angle helpers: a difference reduced to (-pi, pi], a heading normalised to [0, 2 pi).
    static double ReduceAngle(double a);
    static double NormaliseAngle(double a);

    // ============================================================================================
    // [SECTION] [world] food
    // ============================================================================================
    bool has_moving_food = false;  // moving_food_batch received images this frame

    // A new pellet in the next free slot; the caller sets its cell (sx, sy).
    std::shared_ptr<Mydtem> BussMeals(double x, double y, double size, bool fast, int colour);
    void LeaveBatch(Mydtem& f);  // a pellet leaves its sector batch, which the drawing rebuilds
    // The last live pellet moves into the freed slot; the removed one leaves its batch and lets
    // go of its eater.
    void RemoveFood(int slot);
    void UpdateFood();                 // once per frame, after the motion of every snake
    void PlaceInFoodBatch(Mydtem& p);  // a settled pellet joins the batch of its cell
    // Pellet records come from a free list: once warm, creating and dropping pellets allocates
    // nothing. A pellet's memory returns to the list when its last reference drops.
    struct PelletArena;
    std::shared_ptr<PelletArena> pellet_arena;
    // Makes the arena hold records for at least n pellets at once, so a spill that brings more
    // pellets than ever before still takes them from the list.
    void ReservePelletRecords(size_t n);

    // ============================================================================================
    // [SECTION] [world] death, game over and restart
    // ============================================================================================
    double final_score = 0;                         // the score of the player's last game
    platform::QuadBatch* final_text_batch = nullptr;  // score lines on the menu; built by the menu
    bool connected = false;                         // cleared by a reset

    // Head of snake S against every other living body, then the edge of the playable disc.
    // Returns whether S died.
    bool HeadHitsAndEdge(MyBuss& s);
    void SpillBody(MyBuss& s);  // 2 large pellets per live body point
    void KillSnake(MyBuss& s);
    void GameOver();
    void RunGameOverReturn();  // main loop, while dead_mtm is set
    void RestartBussGame();
    void DisplayIngame();

    // ============================================================================================
    // [SECTION] [arena] game start, upkeep, eating, spawner, bot steering, leaderboard
    // ============================================================================================
    int rank = 0;         // the player's simulated rank
    int snake_count = 0;  // the simulated number of players

    std::vector<std::string> fake_names;  // bot nicknames; the cast takes its fifty out of it

    void BuildLeaderboardCast();  // the nickname list and the leaderboard's cast, at construction
    void LoadNicknames();         // assets/nicknames.txt into fake_names; a bad file stops start-up
    void RunArenaRules();         // every frame of a game, before the motion step

    // [SECTION] game start (GameStart.cpp) ------------------------------------------------------
    std::string my_nick;  // the player's nickname in this game, at most 24 characters

    void PlayButtonClicked();     // the multiplayer button: needs a connection, stores the name
    void OfflineButtonClicked();  // the single-player button
    void StartArenaGame(bool store_nickname);  // what both buttons share once they may start
    void InstallArenaSettings();  // the arena's size, speeds and growth tables of every game
    std::string ChooseNickname(bool store);    // the name field's text; stored when asked
    // The skin of a new game: a stored whole number 0 or more, else random 0..8. Returns the
    // number to create the snake with and the leaderboard colour (the chosen number mod 9).
    std::pair<int, int> ChooseSkin();
    void SpawnPlayer(double a, int skin);  // two points behind the arena's centre, heading a
    void PlaceInitialFood();               // 100 attempts around the player's head

    // [SECTION] upkeep (Upkeep.cpp) -------------------------------------------------------------
    // Timers of the rules (ms); 0 at program start and never reset, so they run on across games.
    double lcfsbtm = 0;  // last snake culling
    double lspfmtm = 0;  // last 100 ms tick
    double lsxm = 0, lsym = 0;  // the pointer position (xm, ym) last applied to the player's heading

    // The turn command: steers toward theta (any angle). Sets dir and wang and returns true when
    // theta differs from the heading; otherwise changes nothing.
    bool TurnTo(MyBuss& s, double theta);
    void ApplyPlayerInput();  // the heading of the current control mode, when the pointer moved
    void ScatterFood();       // random pellets near the player, once per frame
    void CullSnakes();        // computer snakes with no live point in the keep rectangle leave
    void CullFood();          // pellets 1600 or more from the player's head in x or y leave
    void RampSpeeds();        // boost ramps up and coasting ramps down
    void RemoveSnake(int index);  // leaves snakes and os; its points go to spare_points, not the pool
    // A pellet created through BussMeals with its cell set from its position.
    std::shared_ptr<Mydtem> AddPellet(double x, double y, double size, bool fast, int colour);
    bool InPlayableDisc(double x, double y) const;  // strictly less than grd98 from the centre

    // [SECTION] eating and boost cost (Eating.cpp) ----------------------------------------------
    void EatAndPayBoost();   // the 100 ms tick, every snake
    void EatFood(const std::shared_ptr<MyBuss>& s);  // every uneaten pellet within reach of the mouth
    void PayBoost(MyBuss& s);
    int GrowthIndex(const MyBuss& s) const;  // min(int(sct + fam), mscps - 1)

    // [SECTION] spawner (Spawner.cpp) -----------------------------------------------------------
    double last_fake_snake_creation_tm = 0;  // last spawn attempt, given up or not

    void SpawnBot();  // at most one bot, 1200 from the player's head, while fewer than 15 snakes
    int FreeBotId();  // -1: none found
    bool LayBotBody(double hx, double hy, double beta, int n);  // into spawn_pts; false: given up
    std::vector<std::unique_ptr<MybussDari>> spawn_pts;  // the body of the attempt being laid

    // [SECTION] bot steering (BotSteering.cpp) --------------------------------------------------
    double allow_violence_after_tm = 0;  // no violent spell starts before this (ms); global ration

    void SteerBots();
    void SteerBot(MyBuss& bot);
    const MybussDari* NearestThreat(MyBuss& bot);  // arms the retarget time at the first threat
    void ChangeAvoidanceSide(MyBuss& bot);
    void RetargetFood(MyBuss& bot);
    void UpdateBotSpells(MyBuss& bot);  // violence, excitement, and the boost they bring
    double BotGoal(const MyBuss& bot, const MybussDari* threat) const;

    // [SECTION] leaderboard and rank (Leaderboard.cpp) ------------------------------------------
    // The cast of 50 and the player's entry, sorted by v ascending after every tick.
    std::vector<std::unique_ptr<FakeTopEntry>> fake_top;
    FakeTopEntry* fake_me = nullptr;  // the player's entry, in fake_top
    double lfhsutm = 0;               // last leaderboard tick (ms)
    std::string hud_text;             // scratch for row, score and rank texts; keeps its storage

    void TickLeaderboard();       // every 1500 ms of a game: drift, rank, top-ten rows
    // The score and rank line, when a redraw is asked for (wumsts); the drawing pass calls it last.
    void DrawScoreText();
    int PaletteColour(int cv) const;  // 0xRRGGBB of a palette index
    double TextAdvance(const std::string& text, double size) const;  // width DisplayTexts gives it

    // ============================================================================================
    // [SECTION] [render] layers and texture atlas
    // ============================================================================================
    platform::Layer* all_layer = nullptr;         // origin at the screen centre
    platform::Layer* gameholder_layer = nullptr;  // the world, scaled by gsc
    platform::Layer* bg_layer = nullptr;          // background tiles
    platform::Layer* game_layer = nullptr;        // world content, at minus the camera centre
    platform::Layer* food_layer = nullptr;        // one quad batch per food batch record
    platform::QuadBatch* moving_food_batch = nullptr;
    platform::QuadBatch* snake_batch = nullptr;
    platform::QuadBatch* snake_add_batch = nullptr;
    platform::QuadBatch* accessories_batch = nullptr;
    platform::Layer* stats_layer = nullptr;   // heads-up display
    platform::Layer* login_layer = nullptr;   // main menu and game-over screen
    platform::Layer* skin_layer = nullptr;    // skin chooser controls
    platform::Layer* settings_layer = nullptr;
    platform::QuadBatch* arrow_batch = nullptr;      // finger indicators
    platform::QuadBatch* arrow_add_batch = nullptr;  // their additive glow

    std::vector<std::unique_ptr<TextureRecord>> textures;             // registration queue
    std::vector<std::shared_ptr<platform::Bitmap>> texture_sheets;    // 2048 x 2048 sheet bitmaps
    std::vector<std::unique_ptr<platform::TextureSource>> sprite_textures;  // one per sheet
    static constexpr int kSheetSize = 2048;
    // Start-up drawing: from FindBitmaps to BitmapsCreated the pixels of each queued bitmap are
    // painted by a job on the start-up workers (registration itself stays here, in order), and
    // BitmapsCreated waits for them before it packs. Declared after the records it paints into,
    // so that it is gone (its jobs waited for) before they are.
    std::shared_ptr<platform::JobBatch> picture_jobs;  // open from FindBitmaps to BitmapsCreated
    // Sheets kept from an earlier start, for this art scale: their pictures as registered then
    // (null: none; the pictures are painted). While they are there, the painting jobs are held
    // back until BitmapsCreated knows whether the registration is still the same.
    const std::vector<platform::AtlasPicture>* cached_pictures = nullptr;
    std::vector<std::pair<std::function<void()>, bool>> held_jobs;
    bool UseCachedSheets();
    void SaveSheets();
    void PlaceRecords(const std::vector<TextureRecord*>& records, size_t sheet);
    // A job while picture_jobs is open, else now; `first`: a long one, ahead of those waiting.
    void DrawPicture(std::function<void()> job, bool first = false);
    // Registers a record now whose bitmap a start-up job sets (see DrawPicture).
    TextureRecord* LoadBitmapLater(int sheet = 0, int width = 0, int height = 0);
    // Registers a width x height picture now and has one job make its bitmap (transparent, or
    // opaque and filled with 0xAARRGGBB) and paint it: making the pixels is work too.
    TextureRecord* LoadPaintedBitmap(int width, int height, std::function<void(platform::Bitmap&)> paint, int sheet = 0,
                                     bool transparent = true, uint32_t fill_argb = 0, bool first = false);
    // Registers a picture of an art asset placed as `at` and has a job take it from the asset
    // library (made ahead while the window opened, or drawn then); `then` paints over it.
    TextureRecord* LoadArtBitmap(const std::string& asset, const platform::ArtPlacement& at, int sheet = 0,
                                 std::function<void(platform::Bitmap&)> then = {});
    // CreateBitmapsFromLibrary's placement of art with these bounds at this scale.
    static platform::ArtPlacement LibraryPlacement(const platform::Rect& bounds, double scale);
    // The art pictures DrawTextures takes, for the host to make while the window opens. A
    // picture whose placement has changed since is simply drawn again, so this list can only
    // cost time, never change a texture.
    static std::vector<platform::PictureAhead> PicturesAhead();

    platform::Layer* LoadGameData();  // a new, empty layer kept by the controller
    platform::QuadBatch* NewQuadBatch();
    platform::Image* NewImage(const platform::Texture& texture);
    void GameScaling();
    void FindBitmaps();
    void StartPainting();  // the pictures registered from now on are painted on the workers
    void AvaliableBitmap(int sheet);
    TextureRecord* LoadBitmaps(std::unique_ptr<platform::Bitmap> bitmap, int sheet = 0);
    TextureRecord* CreateBitmapsFromLibrary(const std::string& asset, double scale = 1, int sheet = 0);
    void BitmapsCreated();
    void BuildLayerTree();

    // ============================================================================================
    // [SECTION] [render] procedural textures
    // ============================================================================================
    // Texture records (valid regions after BitmapsCreated). Menu art:
    TextureRecord* logo_t = nullptr;
    TextureRecord* changeskin_t = nullptr;
    TextureRecord* privacy_t = nullptr;
    TextureRecord* playonline_t = nullptr;
    TextureRecord* playoffline_t = nullptr;
    TextureRecord* restorepurchases_t = nullptr;
    // Art drawn into fixed layouts:
    TextureRecord* settings_t = nullptr;  // settingsBtn bottom-centred in 220 x 220
    TextureRecord* sfa_t = nullptr;       // settings panel pictures with captions, sheet 1
    TextureRecord* sfj_t = nullptr;
    TextureRecord* boost_t = nullptr;
    TextureRecord* flippa_t = nullptr;
    TextureRecord* playbulb_t = nullptr;  // Icon1, Icon2, Icon3; the rest in playbulb_ts
    TextureRecord* pwdbulb_t = nullptr;
    TextureRecord* kwkbulb_t = nullptr;
    static constexpr int kBulbCount = 82;
    std::vector<TextureRecord*> playbulb_ts;  // [n] = bulb IconN, n 1..82 (playbulb_tN); [0] unused
    static constexpr int kAccessoryArtCount = 38;
    std::vector<TextureRecord*> DesignItem_ts;  // [n] = DesignItemN_t, n 1..38, sheet 1; [0] unused
    TextureRecord* bgp_t = nullptr;             // background tile, 607 x 527, inset 1
    // Drawn by code:
    TextureRecord* sbg_t = nullptr;
    TextureRecord* arrow_t = nullptr;
    TextureRecord* next_t = nullptr;
    TextureRecord* lbg_t = nullptr;
    TextureRecord* border_t = nullptr;
    TextureRecord* eye_t = nullptr;
    TextureRecord* antenna_segment_t = nullptr;
    TextureRecord* joystick_bg_t = nullptr;
    TextureRecord* joystick_t = nullptr;
    TextureRecord* alert_t = nullptr;
    TextureRecord* connect_spinner_t = nullptr;
    TextureRecord* ksmc_t = nullptr;                       // shadow ring
    std::vector<std::vector<TextureRecord*>> kmc_ts;       // [colour][shade 0..6] body discs
    std::vector<TextureRecord*> kmc_add_ts;                // [colour] glow
    std::vector<MyBussRangudi> per_color_imgs;             // [colour] food pictures
    static constexpr int kShades = 7;

    // Images (CreateImages), one per texture, shared by every use:
    platform::Image* arrow_ii = nullptr;
    platform::Image* arrow_add_ii = nullptr;  // additive
    platform::Image* lbg_ii = nullptr;
    platform::Image* border_ii = nullptr;
    platform::Image* eye_ii = nullptr;
    platform::Image* playbulb_ii = nullptr;
    platform::Image* pwdbulb_ii = nullptr;
    platform::Image* kwkbulb_ii = nullptr;
    std::vector<platform::Image*> playbulb_iis;   // [n] = bulb IconN (playbulb_iiN); [0] unused
    platform::Image* antenna_segment_ii = nullptr;
    double antenna_width = 0;                     // link length of the antenna image: width - 21
    std::vector<platform::Image*> DesignItem_iis;  // [n] = DesignItemN_ii; [0] unused
    platform::Image* ksmc_ii = nullptr;
    std::vector<std::vector<platform::Image*>> kmc_iis;  // [colour][shade]
    std::vector<platform::Image*> kmc_add_iis;           // [colour], additive

    void DrawTextures();      // art and drawn textures; asks the rate prompt after the menu art
    // Its groups, in the order DrawTextures registers them (the atlas keeps that order):
    void DrawMenuArt();              // the six menu pictures
    void DrawArtLayouts();           // settings icon, settings panel pictures, boost, joystick, flip
    void DrawVectorShapes();         // backdrops, arrow, next, border, eye, antenna link, badge, spinner
    void DrawPixelTextures();        // shadow ring, body shades and their glows
    void DrawBulbsAndAccessories();  // antenna bulbs (sheet 0), accessories (sheet 1)
    void DrawBackgroundTile();       // the background tile, the longest picture of all
    void DrawFoodTextures();  // per-colour food images
    void CreateImages();      // one image per texture, after the atlas is built

    // ============================================================================================
    // [SECTION] [render] bitmap text
    // ============================================================================================
    std::vector<Myubussperu> chars = std::vector<Myubussperu>(256);  // by character code; 32..126 filled
    double chsz = 52;      // the size glyphs are drawn at
    double chars_lh = 0;   // line height at chsz

    struct DisplayTextsResult {
        double w = 0, h = 0;
    };
    void DrawGlyphs();
    // Lays the text out as glyph quads in `batch` (two identical quads per glyph, so edges read
    // a little bolder). align: 0 left of x, 1 centred on x, 2 ending at x. Drawing stops at the
    // first glyph whose right edge, measured from x, reaches max_width. Characters outside
    // 32..126 are skipped. Returns the advance drawn and the line height, both at `size`.
    // `edged` picks the glyphs with a dark edge (text over the world); captions on the menus'
    // own buttons take the plain ones.
    static constexpr double kNoWidthLimit = 2147483647;
    DisplayTextsResult DisplayTexts(const std::string& text, platform::QuadBatch* batch, double x, double y,
                                    double size = 12, int colour = 0, double alpha = 1, int align = 0,
                                    double max_width = kNoWidthLimit, bool edged = true);

    // ============================================================================================
    // [SECTION] [render] camera and world drawing, snake drawing
    // ============================================================================================
    void ReCreate();  // the drawing pass, last step of every frame

    double view_xx = 0, view_yy = 0;  // camera centre; a game start puts it on the player's head
    double lvx = 0, lvy = 0;          // camera centre when the current drawing pass began
    // View rectangles around the camera (left, top, right, bottom), recomputed by every camera
    // step; until then the previous pass's values stand.
    double bpx1 = 0, bpy1 = 0, bpx2 = 0, bpy2 = 0;  // body view box: margin 84
    double fpx1 = 0, fpy1 = 0, fpx2 = 0, fpy2 = 0;  // food view box: margin 24
    double apx1 = 0, apy1 = 0, apx2 = 0, apy2 = 0;  // antenna view box: margin 210
    double spx1 = 0, spy1 = 0, spx2 = 0, spy2 = 0;  // snake keep rectangle: margin 1500

    // [SECTION] camera --------------------------------------------------------------------------
    double dgsc = 1.01;               // target zoom
    double view_ang = 0, view_dist = 0;  // the camera centre seen from the arena centre
    double bgx = 0, bgy = 0;          // offset of bg_layer, within half a tile of 0
    static constexpr int bgw = 599, bgh = 519;    // background tile size
    static constexpr int bgw2 = 299, bgh2 = 259;  // half tile, rounded down
    std::vector<std::unique_ptr<platform::Image>> bgs;  // tiles, column by column; in bg_layer

    void CameraStep();             // zoom, camera centre, background scroll, view rectangles
    void ShowFoodBatchesInView();  // sector batches on and off by the food view box
    void RegenerateFoodBatches();  // rebuilds batches a pellet left; frees the empty ones
    void DrawArenaBorder();        // the dark band along the nearest part of the edge
    void LayOutBackgroundTiles();  // layout, once the game is built: enough tiles for zoom 0.3

    // [SECTION] snake drawing -------------------------------------------------------------------
    int sgp = 0;  // segments placed so far for the snake being drawn
    // Bounds of a drawn snake's points (with their offsets) from the tail up to each point.
    struct TailBounds {
        double x1, y1, x2, y2;
    };
    std::vector<TailBounds> tail_bounds;  // grow only
    // The antennas that spring this frame, in drawing order, and the jitter each one's nodes
    // draw: two numbers a node, from antenna_jitter[antenna_jitter_at[k]] for the k-th. Grow only.
    std::vector<MyBuss*> antenna_steps;
    std::vector<int> antenna_jitter_at;
    std::vector<double> antenna_jitter;

    void DrawSnakes();             // empties the snake batches, then labels and every snake in view
    void DrawSnake(MyBuss& s);     // body, antenna, glow, pulse, eyes, accessory of one snake
    // The parts of one snake, in drawing order, over the N segments placed for it: b is the body
    // picture's scale, a the snake's opacity, m the shadows' (less where the boost glow shows).
    void DrawBodyAndShadows(const MyBuss& s, int n, double b, double a, double m);
    void DrawBoostGlow(const MyBuss& s, int n, double b, double strength);
    void DrawDyingPulse(const MyBuss& s, int n, double b);
    void DrawEyes(const MyBuss& s, double a);
    void DrawAccessory(const MyBuss& s, double a);
    int DiscColour(const MyBuss& s, int j) const;  // palette colour of the j-th disc from the head
    // The body curve into segs; returns the count N. Where the rest of the body lies out of the
    // body view box the curve stops two segments further on: nothing beyond would be drawn.
    int PlaceBodySegments(MyBuss& s);
    void PlaceSegment(double x, double y, double ang);  // the next record of segs
    // The antenna chains of every snake about to be drawn spring side by side, as the snakes'
    // drawing would have run them one after the other: their jitter is drawn in that order.
    void StepAntennas();
    // Where an antenna's base is, in (bx, by), and whether it lies in the antenna view box.
    bool AntennaBaseInView(const MyBuss& s, double* bx, double* by) const;
    void DrawAntenna(MyBuss& s, double a);    // the links and the bulb of a chain that ran
    // Table lookups: the angle of a vector (body tiers and the finer antenna tiers), the length of
    // a short vector.
    double BodyAngle(double dx, double dy) const;
    double AntennaAngle(double dx, double dy) const;
    double ShortLength(double dx, double dy) const;

    // ============================================================================================
    // [SECTION] [render] HUD
    // ============================================================================================
    platform::QuadBatch* highscore_batch = nullptr;  // leaderboard rows; top edge, 183 left of the right
    platform::QuadBatch* length_batch = nullptr;     // score and rank; bottom-left corner
    platform::Image* boost_ii = nullptr;             // placed by SetControls
    platform::Image* joystick_bg_ii = nullptr;
    platform::Image* joystick_ii = nullptr;
    platform::Image* flippa_ii = nullptr;            // top centre

    void BuildHud();
    void AlignHud();  // layout, once the game is built: text batches and the flip button

    // ============================================================================================
    // [SECTION] [skins] skin table
    // ============================================================================================
    static constexpr int kSkinNumbers = 256;  // skin numbers with a colour sequence: 0..255
    static constexpr int kReservedSkin = 116;  // looks like skin 4 wherever is_ios holds
    static constexpr int kAntennaNodes = 9;    // nodes of an antenna chain
    std::vector<std::vector<int>> rbcs_pre;    // colour sequence of every skin number 0..255

    void BuildSkinColourBands();  // rbcs_pre, at construction
    void CreateBussColor(MyBuss& s, int skin);  // applies a skin; reads the head position

    // ============================================================================================
    // [SECTION] [skins] skin chooser
    // ============================================================================================
    bool ending_skin = false;  // the chooser fades out after SELECT
    double cska = 0;           // chooser opacity 0..1
    MyBussButton* nextskinbtn = nullptr;
    MyBussButton* prevskinbtn = nullptr;  // the next picture mirrored
    MyBussButton* skinokbtn = nullptr;    // SELECT

    void BuildSkinChooser();
    void OpenSkinChooser();     // the skin button: the preview snake swims in the empty world
    void StepPreviewSkin(int step);  // previous (-1) or next (+1), wrapping at 0 and max_skin_cv
    void SelectSkin();          // SELECT: stores the shown skin, the menu returns
    void FadeSkinChooser();     // main loop
    void AnimateSkinPreview();  // main loop, while choosing_skin

    // ============================================================================================
    // [SECTION] [ui] buttons, steering controls, main menu, settings panel
    // ============================================================================================
    // [SECTION] buttons ---------------------------------------------------------------------------
    std::vector<std::unique_ptr<MyBussButton>> button_records;  // owns every button, never shrinks
    std::vector<MyBussButton*> btns;       // every working button, in creation order
    std::vector<MyBussButton*> down_btns;  // buttons whose press look is moving
    // Regions in the order they were added; shared so a region survives its own removal while
    // one of its button's actions runs.
    std::vector<std::shared_ptr<MyBussTouchRegion>> touch_regions;

    MyBussButton* NewButton();  // an empty record the controller keeps
    void CreateNewBtn(MyBussButton& b);
    // A captioned pill: drawn at twice its size with a vertical gradient, the caption in bitmap
    // text centred on it. Adds the holder to `layer` and makes the button work.
    void CreateTextBtn(MyBussButton& b, platform::Layer* layer, const std::string& caption,
                       int text_colour = 0xFFFFFF, double text_size = 21, int top_colour = 0x76DCA1,
                       int bottom_colour = 0x387155, double height = 52, double margin = 35,
                       double caption_offset = 0);
    bool TouchArea(MyBussButton& b, const MyBussTouchRegion::Bounds& r);
    void RemoveTouchArea(MyBussButton& b);
    void RefreshTouchAreas();  // every touch begin: the regions of the enabled buttons
    bool TouchRegionsBegin(int id, double x, double y);  // true when a region took the touch
    void TouchRegionsMove(int id, double x, double y);
    void TouchRegionsEnd(int id, double x, double y);
    static uint32_t PressTint(double uv);  // grey L x 0x010101, L = round(uv x 256) in 0..255
    void AnimatePressedButtons();  // main loop

    // [SECTION] steering controls ---------------------------------------------------------------
    int control_mode = 2;  // 2 arrows, 3 joystick (1 accepted when read)
    bool flipped_controls = false;
    bool boosting = false;            // the boost button is held
    double boost_a = 0;               // opacity of the boost button image
    bool control_touch_down = false;  // the steering touch of pointer and joystick modes is down
    std::vector<std::unique_ptr<MyBussVelu>> fingers;  // arrow mode; the first finger_count in use
    int finger_count = 0;
    MyBussVelu* cur_finger = nullptr;  // the most recent finger; only it turns twang
    int boost_touch_id = 0;            // the touch holding the boost button
    int control_touch_id = 0;          // the steering touch of pointer and joystick modes
    bool had_fingers = false;          // the arrow batches may hold arrows to clear
    double xm = 0, ym = 0;  // pointer relative to the screen centre, design units, multiples of 3
    double twang = 0;       // arrow angle of arrow mode; the spawn heading at a game's start
    double bsx = 0, bsy = 0;  // boost button centre relative to the screen centre
    double jsx = 0, jsy = 0;  // joystick centre relative to the screen centre

    void TouchBegin(const platform::TouchEvent& e);
    void TouchMove(const platform::TouchEvent& e);
    void TouchEnd(const platform::TouchEvent& e);
    platform::Point DesignPoint(const platform::TouchEvent& e) const;  // stage pixels -> design units
    void ReadSteeringSettings();  // "control_mode" and "flipped_controls"
    void SetControls();           // boost and joystick for the screen size and the mirroring
    void SetSpeeds(bool on);      // the boost switch of the player's snake
    void ShowGameControls();  // at a game start: the controls of the current mode, knob centred
    void FadeBoostButton();         // main loop
    void MarkCurrentFingerBoost();  // main loop
    void UpdateFingers();           // main loop
    void DrawFingerArrows();        // the finger indicators, early in every drawing pass

    // [SECTION] keyboard and game controller ----------------------------------------------------
    // Left/A and Right/D turn the wanted heading at the snake's own turn rate, Up/W/Space boost;
    // the controller's left stick points the heading as the joystick does, A or the right
    // trigger boost. Enter, or the controller's A or Start, starts a single-player game from the
    // menu. While the name input has the focus the keys only type.
    uint32_t held_keys = 0;       // bit per platform::KeyCode, pressed while the game listened
    double pad_x = 0, pad_y = 0;  // the controller's left stick, -1..1 each
    bool pad_boost_a = false, pad_boost_trigger = false;
    bool device_boost = false;    // keys or controller hold the boost on

    void KeyDown(platform::KeyEvent& e);
    void KeyUp(const platform::KeyEvent& e);
    void PadInput(const platform::PadEvent& e);
    bool KeyHeld(platform::KeyCode code) const { return held_keys >> static_cast<int>(code) & 1; }
    void StartFromMenu();       // Single Player, when the menu is fully shown and idle
    bool ApplyKeysAndPad();     // arena rules, before the touches: true when they steered

    // [SECTION] main menu buttons at a game start -----------------------------------------------
    void DisableMenuButtons();  // play buttons, skin, privacy, settings (and the iOS lower-left one)
    bool PlayButtonDisabled() const;     // the multiplayer button
    bool OfflineButtonDisabled() const;  // the single-player button
    void HideConnectionSpinner();        // scale 0.6, hidden

    // [SECTION] main menu and layout ------------------------------------------------------------
    double ww = 0, hh = 0;      // stage size in design units
    int mww = 0, mhh = 0;       // rounded up
    int mww2 = 0, mhh2 = 0;     // their halves, rounded up
    std::unique_ptr<platform::Layer> nick_holder;  // the nickname bar and input, on the overlay
    std::unique_ptr<platform::TextInput> nick_tf;  // the nickname input
    static constexpr const char* kNamePlaceholder = "Enter Your Name";

    std::unique_ptr<platform::TextureSource> nick_bar_src;  // the white bar with its shadow
    std::unique_ptr<platform::Image> nick_bar_ii;
    platform::Image* logo_ii = nullptr;
    double title_fit = 1;  // the logo's scale on narrow screens, where it would meet the privacy link
    // The menu's art pictures are drawn at the screen's density, art_k texels per design unit
    // (the stage's scale at start-up, 1 to 3), and shown at 1 / art_k.
    double art_k = 1;
    bool logo_moved = false;  // the logo is where a game over put it
    platform::Image* connect_spinner_ii = nullptr;  // hidden; a game start hides it again
    MyBussButton* playbtn = nullptr;              // multiplayer
    MyBussButton* offlinebtn = nullptr;           // single player
    MyBussButton* privacybtn = nullptr;
    MyBussButton* skinbtn = nullptr;
    MyBussButton* restorepurchasesbtn = nullptr;  // the lower-left settings button, shown when is_ios
    MyBussButton* settingsbtn = nullptr;          // laid out above the screen

    void BuildNickInput();
    void NameFocus();    // the placeholder makes way for typing
    void NameNoFocus();  // an empty name shows the placeholder again
    void BuildMainMenu();
    void BuildConnectionSpinner();
    void PlaceLogoAfterGameOver();  // title logo at scale 0.8, y -130
    void ShowMenuAfterGameOver();   // the menu buttons' images shown and the buttons enabled
    void OpenPrivacyPolicy();
    void ReAlign();
    void CutNickname();  // main loop, while the menu shows: at most 24 characters

    // [SECTION] settings panel ------------------------------------------------------------------
    bool settings_shown = false;        // from the settings click until the fade-out ends
    bool hiding_settings = false;       // the panel fades out
    double stgsa = 0;                   // panel opacity 0..1
    bool alert_v = false;               // the first-run badge on the settings button pulses
    platform::Image* sbg_ii = nullptr;  // backdrop, stretched over the screen and beyond
    platform::Image* alert_ii = nullptr;  // the first-run badge, in the menu layer
    MyBussButton* sfabtn = nullptr;         // arrow control
    MyBussButton* sfjbtn = nullptr;         // joystick control
    MyBussButton* settingsokbtn = nullptr;  // CONTINUE

    void BuildSettingsPanel();
    void BuildSettingsContinue();  // CONTINUE, once the glyph images exist
    void BuildSettingsBadge();  // reads and writes "stgalertdone"
    void SettingsClicked();     // both settings buttons
    void ChooseControlMode(int mode);  // the arrow (2) and joystick (3) choices
    void SettingsContinueClicked();
    void PulseSettingsBadge();  // main loop
    void FadeSettingsPanel();   // main loop

    // ============================================================================================
    // [SECTION] [checks] whole-state invariants, run after every frame by tests and by builds made with
    // NOODLE_VALIDATE_WORLD (on in Debug and sanitizer builds)
    // ============================================================================================
    // Returns an empty string when the world is consistent, else the first rule found broken.
    std::string ValidateWorld() const;
    std::string ValidateFood() const;    // slots, pellets, food batches and their counts
    std::string ValidateSnakes() const;  // lengths, bodies, numbers, outline boxes
    std::string ValidateIdMap() const;   // os against the living snakes
    // "" while every rule holds, else the one line a checked run stops with: the frame and the
    // broken rule.
    std::string BrokenWorldReport(long frame) const;

    // One line of the headless trace: a JSON object of what this frame left in the controller.
    // `t` is ms since start-up, `dialog` the title of the open dialog.
    std::string TraceLine(long frame, double t, const std::optional<std::string>& dialog) const;

private:
    // Objects of the scene the controller made; layers and batches point into these.
    std::vector<std::unique_ptr<platform::DisplayObject>> scene_objects_;
};
