// scene_shot: builds the game on the test platform, lays out a still scene of a game in progress
// (tools/showcase.h), runs drawing passes and writes what the screen would show as a PNG, drawn by
// the software rasteriser of tools/soft_raster.h.
//
//   scene_shot OUT.png [--size WxH] [--passes N] [--zoom Z] [--chooser] [--live FRAMES]
//                      [--seed N] [--crop X,Y,W,H]
//
// --passes: drawing passes before the picture (antennae settle over a few dozen; default 60).
// --zoom: hold the camera at this zoom instead of the one the player's length asks for.
// --chooser: the skin chooser's view instead: one snake at zoom 1, its antenna in the wind.
// --live: instead of the still scene, a real multiplayer game run for FRAMES frames of 1/60 s:
//   the world moves, bots spawn and steer; the player weaves, feeds and boosts now and then.
// --seed: the random source of the live game.
// --crop: write only this rectangle of the frame (pixels), for looking closely.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/test_platform.h"
#include "tools/showcase.h"
#include "tools/soft_raster.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: scene_shot OUT.png [--size WxH] [--passes N] [--zoom Z] [--chooser] [--live FRAMES]\n"
                 "                  [--seed N] [--crop X,Y,W,H]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string out = argv[1];
    int w = 800, h = 480, passes = 60;
    double zoom = 0;
    bool chooser = false;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    int live = 0;
    unsigned long seed = 1;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2 && w > 0 && h > 0) ++i;
        else if (a == "--passes" && i + 1 < argc) passes = std::atoi(argv[++i]);
        else if (a == "--zoom" && i + 1 < argc) zoom = std::atof(argv[++i]);
        else if (a == "--chooser") chooser = true;
        else if (a == "--live" && i + 1 < argc) live = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = std::strtoul(argv[++i], nullptr, 10);
        else if (a == "--crop" && i + 1 < argc && std::sscanf(argv[i + 1], "%d,%d,%d,%d", &cx, &cy, &cw, &ch) == 4) ++i;
        else return Usage();
    }

    platform::TestPlatform tp(w, h, 1.7e12, seed);
    Buss entry(tp.platform());
    tp.Frame();
    MyBussPutta& g = *entry.MainBuss;

    const auto t0 = std::chrono::steady_clock::now();
    if (live > 0) {
        g.PlayButtonClicked();
        const double base = g.snake ? g.snake->ang : 0;
        for (int f = 0; f < live; ++f) {
            if (g.snake && !g.snake->dead && g.playing) {
                MyBuss& s = *g.snake;
                // Weave about the starting heading, feed on the way and boost every few seconds.
                const double want = std::fmod(base + 0.9 * std::sin(f / 70.0) + 4 * M_PI, 2 * M_PI);
                s.wang = want;
                s.dir = std::remainder(want - s.ang, 2 * M_PI) < 0 ? 1 : 2;
                s.eang = want;
                if (f < 500) {
                    s.fam += 0.25;
                    g.BussPlace(s);
                }
                s.accelerating = f % 240 > 170;
            }
            tp.Frame();
        }
        passes = 0;
    } else {
        // The menu lies over the arena until a game starts; the picture is of the world.
        g.login_layer->visible = false;
    }

    if (live > 0) {
    } else if (chooser) {
        showcase::SnakeSpec spec;
        spec.skin = 3;
        spec.points = 22;
        spec.curl = 0.25;
        spec.wave = 0.4;
        g.snake = showcase::MakeSnake(g, spec, g.grd / 2, g.grd / 2, 1);
        g.choosing_skin = true;
        g.gsc = 1;
    } else {
        showcase::Build(g);
    }

    for (int i = 0; i < passes; ++i) {
        if (zoom > 0) g.gsc = zoom;
        if (chooser) g.fr += 2;
        g.ReCreate();
    }
    const auto t1 = std::chrono::steady_clock::now();

    const platform::RenderList& list = tp.Record();
    soft_raster::Raster raster(w, h);
    raster.Draw(list);
    platform::Bitmap frame = raster.ToBitmap();
    if (cw > 0 && ch > 0) {
        platform::Bitmap part(cw, ch, false, 0xFF000000u);
        part.CopyPixels(frame, {static_cast<double>(cx), static_cast<double>(cy), static_cast<double>(cw),
                                static_cast<double>(ch)},
                        {0, 0});
        frame = std::move(part);
    }
    if (!frame.WritePng(out)) {
        std::fprintf(stderr, "scene_shot: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %d passes in %.1f ms, %zu quads, %zu draw calls, zoom %.4f\n", out.c_str(), passes,
                std::chrono::duration<double, std::milli>(t1 - t0).count(), list.quads().size(),
                list.calls().size(), g.gsc);
    return 0;
}
