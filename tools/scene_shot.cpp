// scene_shot: pictures of the world's drawing. Builds the game, sets up a scene, runs frames or
// drawing passes and writes what the screen shows as a PNG.
//
//   scene_shot OUT.png [--size WxH] [--passes N] [--zoom Z] [--chooser] [--live FRAMES] [--gl]
//                      [--seed N] [--crop X,Y,W,H]
//
// Scenes:
//   (default)  a still game in progress laid out by hand (tests/support/showcase.h): many skins, a
//              boosting and a dying snake, food, nicknames, the arena edge in view;
//   --chooser  the skin chooser's view: one snake at zoom 1, its antenna streaming in the wind;
//   --live     a real multiplayer game run for FRAMES frames of 1/60 s: the world moves, bots spawn
//              and steer; the player weaves, feeds and boosts now and then.
// Drawing:
//   (default)  the software rasteriser of tests/support/soft_raster.h on the test platform;
//   --gl       (with --live) the real host, headless: SDL's offscreen driver and the GL ES renderer.
// --passes: drawing passes of a still scene (antennae settle over a few dozen; default 60).
// --zoom: hold a still scene's camera at this zoom.
// --crop: keep only this rectangle of the frame (pixels), for looking closely.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Buss.h"
#include "MainData/MyBussPutta.h"
#include "platform/sdl_app.h"
#include "platform/test_platform.h"
#include "tests/support/showcase.h"
#include "tests/support/soft_raster.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: scene_shot OUT.png [--size WxH] [--passes N] [--zoom Z] [--chooser] [--live FRAMES] [--gl]\n"
                 "                  [--seed N] [--crop X,Y,W,H]\n");
    return 2;
}

struct Args {
    std::string out;
    int w = 800, h = 480, passes = 60, live = 0;
    double zoom = 0;
    bool chooser = false, gl = false;
    unsigned long seed = 1;
    int cx = 0, cy = 0, cw = 0, ch = 0;
};

// The player of a live game: weaves about its starting heading, feeds for the first frames and
// boosts a second every four.
void Play(MyBussPutta& g, int f, double base) {
    if (!g.snake || g.snake->dead || !g.playing) return;
    MyBuss& s = *g.snake;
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

bool Write(platform::Bitmap frame, const Args& a) {
    if (a.cw > 0 && a.ch > 0) {
        platform::Bitmap part(a.cw, a.ch, false, 0xFF000000u);
        part.CopyPixels(frame,
                        {static_cast<double>(a.cx), static_cast<double>(a.cy), static_cast<double>(a.cw),
                         static_cast<double>(a.ch)},
                        {0, 0});
        frame = std::move(part);
    }
    if (frame.WritePng(a.out)) return true;
    std::fprintf(stderr, "scene_shot: cannot write %s\n", a.out.c_str());
    return false;
}

int LiveOnGl(const Args& a) {
    platform::Options o;
    o.headless = true;
    o.width = a.w;
    o.height = a.h;
    o.seed = a.seed;
    o.online = true;
    o.startTimeMs = 1.7e12;
    o.storeDir = (std::filesystem::temp_directory_path() / "scene_shot_store").string();
    std::filesystem::create_directories(o.storeDir);
    // The host writes its shot at the end of the run; the crop is taken from that.
    o.screenshotPath = (std::filesystem::temp_directory_path() / "scene_shot_gl.png").string();
    platform::SdlHost host(o);
    Buss entry(host.platform());
    for (int i = 0; i < 30; ++i) host.RunFrame();
    MyBussPutta& g = *entry.MainBuss;
    g.PlayButtonClicked();
    const double base = g.snake ? g.snake->ang : 0;
    for (int f = 0; f < a.live; ++f) {
        Play(g, f, base);
        host.RunFrame();
    }
    const platform::GlFrameStats stats = host.gl().stats();
    host.Finish();
    if (!Write(platform::Bitmap::ReadPng(o.screenshotPath), a)) return 1;
    std::printf("%s: %d frames, %d quads, %d draw calls in the last\n", a.out.c_str(), a.live, stats.quads,
                stats.drawCalls);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    Args a;
    a.out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &a.w, &a.h) == 2 && a.w > 0 && a.h > 0)
            ++i;
        else if (s == "--passes" && i + 1 < argc) a.passes = std::atoi(argv[++i]);
        else if (s == "--zoom" && i + 1 < argc) a.zoom = std::atof(argv[++i]);
        else if (s == "--chooser") a.chooser = true;
        else if (s == "--live" && i + 1 < argc) a.live = std::atoi(argv[++i]);
        else if (s == "--gl") a.gl = true;
        else if (s == "--seed" && i + 1 < argc) a.seed = std::strtoul(argv[++i], nullptr, 10);
        else if (s == "--crop" && i + 1 < argc &&
                 std::sscanf(argv[i + 1], "%d,%d,%d,%d", &a.cx, &a.cy, &a.cw, &a.ch) == 4)
            ++i;
        else return Usage();
    }
    if (a.gl && a.live <= 0) return Usage();
    if (a.gl) return LiveOnGl(a);

    platform::TestPlatform tp(a.w, a.h, 1.7e12, a.seed);
    Buss entry(tp.platform());
    tp.Frame();
    MyBussPutta& g = *entry.MainBuss;

    const auto t0 = std::chrono::steady_clock::now();
    int passes = 0;
    if (a.live > 0) {
        g.PlayButtonClicked();
        const double base = g.snake ? g.snake->ang : 0;
        for (int f = 0; f < a.live; ++f) {
            Play(g, f, base);
            tp.Frame();
        }
    } else {
        // The menu lies over the arena until a game starts; the picture is of the world.
        g.login_layer->visible = false;
        if (a.chooser) {
            showcase::SnakeLook look;
            look.skin = 3;
            look.points = 22;
            look.curl = 0.25;
            look.wave = 0.4;
            g.snake = showcase::MakeSnake(g, look, g.grd / 2, g.grd / 2, 1);
            g.choosing_skin = true;
            g.gsc = 1;
        } else {
            showcase::Build(g);
        }
        for (; passes < a.passes; ++passes) {
            if (a.zoom > 0) g.gsc = a.zoom;
            if (a.chooser) g.fr += 2;
            g.ReCreate();
        }
    }
    const auto t1 = std::chrono::steady_clock::now();

    const platform::RenderList& list = tp.Record();
    soft_raster::Raster raster(a.w, a.h);
    raster.Draw(list);
    if (!Write(raster.ToBitmap(), a)) return 1;
    std::printf("%s: %d frames or passes in %.1f ms, %zu quads, %zu draw calls, zoom %.4f\n", a.out.c_str(),
                a.live > 0 ? a.live : passes, std::chrono::duration<double, std::milli>(t1 - t0).count(),
                list.quads().size(), list.calls().size(), g.gsc);
    return 0;
}
