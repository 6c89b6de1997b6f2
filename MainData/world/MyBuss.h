// One snake: the player's, a computer snake's, or the skin chooser's preview. Angles are radians
// from +x toward +y (clockwise on screen); rates are per tick of 8 ms.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MainData/world/MybussDari.h"

namespace platform {
class Image;
}
struct Mydtem;

struct MyBuss {
    // [SECTION] identity ----------------------------------------------------------------------
    int id = 0;  // 1 for the player (and the preview), 10..65009 for computer snakes; -1234 once dead
    std::string nick;
    int cs = 0xFFFFFF;  // nickname colour 0xRRGGBB

    // [SECTION] heading and speed -------------------------------------------------------------
    double xx = 0, yy = 0;  // head position
    double ang = 0;         // heading, [0, 2 pi)
    double wang = 0;        // wanted heading, set by steering
    double eang = 0;        // look angle: where the pupils turn
    int dir = 0;            // 0 not turning, 1 toward decreasing angle, 2 toward increasing
    double sp = 2;          // speed in world units per 4 ticks
    double tsp = 0;         // shown speed, follows sp while in view; drives boost effects
    double ssp = 0;         // normal (not boosting) speed
    double normal_speed = 0;
    double fsp = 0;         // ssp + 0.1: a shown speed above it counts as boosting
    double msp = 0;         // boost speed
    bool accelerating = false;       // boost wanted
    double acceleration_amount = 0;  // 0..1: how far the speed has ramped toward boost speed
    double scang = 1;                // turning factor from size
    double spang = 1;                // turning factor from speed

    // [SECTION] body and length ---------------------------------------------------------------
    // Body points, index 0 the tail end; the head itself is not in the list.
    std::vector<std::unique_ptr<MybussDari>> pts;
    int sct = 0;        // points that are not dying: the length in links
    double fam = 0;     // growth carried toward the next link
    int msl = 42;       // the most the head may travel in one frame
    int cpid = 0;       // running number for the next body point of this snake
    double tl = 0;      // target length: sct + min(1, fam)
    double fl = 0;      // length easing offset
    std::vector<double> fls;  // length easing ring (lfc entries)
    int flpos = 0, fltg = 0;  // its read position and ticks left (-1 idle)
    double cfl = 0;     // drawn length
    double chl = 0;     // fraction of a link travelled since the newest point was laid
    double fchl = 0;    // chain-phase easing offset
    std::vector<double> fchls;  // chain-phase easing ring (rfc entries)
    int fpos = 0, ftg = 0;

    // [SECTION] head drawing ------------------------------------------------------------------
    double ehang = 0;   // head drawing angle
    double wehang = 0;  // wanted head drawing angle
    int edir = 0;       // turning direction of ehang, coded like dir
    double ehl = 1;     // blend of the newest link's entry direction into wehang, 0..1
    double rex = 0, rey = 0;  // pupil offset

    // [SECTION] size ----------------------------------------------------------------------------
    double sc = 1;      // size scale 1..6
    double sc13 = 1;    // sc^1.3
    double lsz = 29;    // body width 29 x sc
    double wsep = 0;    // wanted spacing of drawn body discs
    double sep = 0;     // drawn spacing, eased toward wsep by the drawing
    double ltipx = 0, ltipy = 0;  // head tip at the end of the last motion step
    bool hlt = true;              // the tip above is valid
    // Bounds of what other heads can hit (tip, head, live points) as the last motion step or the
    // creation left them; the head-against-body test skips a snake whose bounds are out of reach.
    // Code that moves body points itself calls UpdateOutlineBox.
    double obx1 = 0, oby1 = 0, obx2 = 0, oby2 = 0;
    // The same bounds for the live points kOutlineChunk at a time from index 0 (a chunk without
    // live points is empty: x1 > x2), and the number of points they were made for; the head test
    // skips the chunks out of its reach.
    static constexpr int kOutlineChunk = 16;
    struct OutlineChunk {
        double x1, y1, x2, y2;
    };
    std::vector<OutlineChunk> obcs;
    int obcn = -1;

    // [SECTION] life ----------------------------------------------------------------------------
    double sfr = 0;          // boost shimmer phase
    bool dead = false;
    double dead_amt = 0;     // fade-out after death 0..1; removed at 1
    double alive_amt = 0;    // fade-in after creation 0..1
    bool collided = false;   // set by the head-versus-body test, cleared in the same step
    bool iiv = false;        // some body point lay in the drawn area at the last drawing
    double na = 1;           // name alpha; only the player's snake fades it
    int fnfr = 0;            // whole ticks counted while na > 0 (player only)
    double last_poop_tm = 0; // time (ms) food was last shed while boosting

    // [SECTION] computer-snake steering ---------------------------------------------------------
    double cowardice = 0;                      // avoidance distance
    bool violent = false;
    double stop_violence_after_tm = 0;
    bool excited = false;
    double stop_excitement_after_tm = 0;
    double change_target_after_mtm = -1;       // -1: unset, no food target is picked
    double last_avoidance_dir_change_mtm = 0;
    int avoidance_dir = 2;
    std::shared_ptr<Mydtem> target_food;       // held, so a culled target keeps its last position

    // [SECTION] skin ------------------------------------------------------------------------------
    int rcv = 0;                 // skin number as requested
    std::vector<int> rbcs;       // colour sequence, palette indexes from the head on
    int rbl = 0;                 // length of rbcs
    int cv = 0;                  // main colour: rbcs[0]
    int arrow_color = 0xFFFFFF;  // tint of the player's steering arrow
    double pma = 2.3;            // pupil range
    int ec = 0xFFFFFF;           // eye-white tint
    int ppc = 0x000000;          // pupil colour
    double ppa = 1;              // pupil opacity
    double swell = 0;            // head swell factor
    bool antenna = false;
    int atc2 = 0;                // antenna link tint
    std::vector<double> atx, aty, atvx, atvy;  // antenna chain: 9 nodes, node 0 behind the head
    platform::Image* bulb = nullptr;           // bulb image at the antenna tip (shared)
    double bsc = 0;                            // bulb scale relative to sc
    double blba = 1;                           // opacity factor of antenna and bulb
    bool abrot = false;                        // the bulb turns with the last antenna link
    double atba = 0;                           // bulb rotation
    bool antenna_shown = false;                // the chain has been laid out
    int accessory = -1;                        // accessory number, -1 for none
};
