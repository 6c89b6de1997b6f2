// A single-player game started from the menu on the real program, headless at 800 x 480, looked at
// as the player sees it. The trace says where every snake's head is and where it heads; the
// pictures are sampled there (never compared byte for byte): the player's body is one unbroken
// band of even width behind the head, both eyes sit ahead of the head with their pupils to the
// front, the shadow falls below the body, and the computer snakes in view have their eyes too.
//
// The player wears skin 75 (one plain colour, no decoration) through the stored choice, so every
// pixel of its body is that colour. The arena edge is not reached here: the player starts at the
// arena's centre, over 21000 units from it, some 2400 frames even at the longest frame step, and a
// snake running straight that long meets the computer snakes first. The frame checks of the
// drawing look at the edge on a laid-out scene, drawn as GL draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace e2e;

namespace {

// The single-player button on an 800 x 480 stage (its top edge at y 366, centred).
const char* const kSinglePlayer = "400 396";

struct Rgb {
    double r = 0, g = 0, b = 0;
    double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
    double Min() const { return std::min({r, g, b}); }
};

// The pixel nearest (x, y); black outside the picture.
Rgb PixelAt(const Picture& pic, double x, double y) {
    const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
    if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) return {};
    const uint32_t p = pic.At(px, py);
    return {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF),
            static_cast<double>(p & 0xFF)};
}

// The plain cyan of skin 75, shaded: green and blue well up, red low.
bool IsBody(const Rgb& c) {
    return c.g > 90 && c.b > 90 && c.r < 70;
}

// Where the camera puts things: the player's head at the screen centre, at the zoom of a snake of
// 20 or fewer links.
struct View {
    double hx = 0, hy = 0;
    double zoom = 0.7;
    double ux = 1, uy = 0;  // the heading
    // The screen point of the world point `ahead` units along the heading and `side` units to its
    // right (clockwise on the screen) from the head.
    std::pair<double, double> At(double ahead, double side) const {
        const double wx = ux * ahead - uy * side, wy = uy * ahead + ux * side;
        return {400 + wx * zoom, 240 + wy * zoom};
    }
};

class DrawPlay : public ProgramTest {
  protected:
    DrawPlay() : ProgramTest("e2e_draw_") {}

    void SetUp() override {
        ProgramTest::SetUp();
        // The stored skin choice, as the skin chooser's SELECT writes it.
        std::ofstream(dir_ / "store" / "NoodleMarch.json") << R"({"snakercv123":"75"})";
    }

    // Runs `script` for `frames` frames; the trace is in trace_.
    int Play(const std::string& script, int frames) {
        const int code = Headless({"--frames", std::to_string(frames), "--script", Script("script.txt", script)}).code;
        trace_ = Trace();
        return code;
    }

    static const json* Snake(const json& frame, int id) {
        for (const json& s : frame.at("snakes"))
            if (s.at("id") == id) return &s;
        return nullptr;
    }
    // The camera of a traced frame, from the player's snake.
    static View ViewOf(const json& player) {
        View v;
        v.hx = player.at("x");
        v.hy = player.at("y");
        const double ang = player.at("ang");
        v.ux = std::cos(ang);
        v.uy = std::sin(ang);
        return v;
    }

    // The player's snake in one picture: body, eyes and shadow.
    void CheckPlayer(const Picture& pic, const json& player) {
        ASSERT_EQ(pic.width, 800);
        ASSERT_FALSE(player.at("dead"));
        ASSERT_LE(player.at("sct"), 20) << "a longer snake is zoomed further out";
        const View v = ViewOf(player);
        const double s = player.at("sc");

        // The body: from just behind the head back over most of two links, every pixel of the
        // middle line is body.
        for (double back = 12; back <= 76; back += 2) {
            const auto [x, y] = v.At(-back, 0);
            EXPECT_TRUE(IsBody(PixelAt(pic, x, y))) << "gap in the body " << back << " units behind the head";
        }
        // Its outline runs straight: on both sides of the middle line the band is as wide as a
        // body disc (29 units, 10 pixels each side) all along, with no waist between discs.
        int narrowest[2] = {99, 99}, widest[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const double side = k ? 1 : -1;
            for (double back = 14; back <= 70; back += 1) {
                int reach = 0;
                while (reach < 30) {
                    const auto [x, y] = v.At(-back, side * (reach + 1) / v.zoom);
                    if (!IsBody(PixelAt(pic, x, y))) break;
                    ++reach;
                }
                narrowest[k] = std::min(narrowest[k], reach);
                widest[k] = std::max(widest[k], reach);
            }
            EXPECT_GE(narrowest[k], 7) << "side " << side;
            EXPECT_LE(widest[k], 12) << "side " << side;
            EXPECT_LE(widest[k] - narrowest[k], 2) << "side " << side << ": the outline is not smooth";
        }
        EXPECT_LE(std::abs(narrowest[0] - narrowest[1]), 2) << "the band is off its middle line";

        // The eyes: whites 6 units ahead of the head and 6.5 to either side, their pupils pushed
        // to the front; nothing white where the eyes would be if they looked back.
        for (const double side : {-1.0, 1.0}) {
            SCOPED_TRACE(side < 0 ? "left eye" : "right eye");
            const auto [wx, wy] = v.At(6 * s - 3, side * (6 * s + 0.5));
            const Rgb white = PixelAt(pic, wx, wy);
            EXPECT_GT(white.Min(), 150) << "white of the eye at " << wx << "," << wy;
            const auto [px, py] = v.At(6 * s + 0.5 + 2.3 * s, side * 6 * s);
            EXPECT_LT(PixelAt(pic, px, py).Luma(), 80) << "pupil at " << px << "," << py;
            const auto [bx, by] = v.At(-6 * s, side * (6 * s + 0.5));
            EXPECT_LT(PixelAt(pic, bx, by).Min(), 120) << "white behind the head at " << bx << "," << by;
        }
    }

    // Mean luma of a strip along the body, `from` to `to` pixels out on one side of the middle line
    // (+1: clockwise of the heading).
    static double Strip(const Picture& pic, const View& v, double side, int from, int to) {
        double sum = 0;
        int n = 0;
        for (double back = 20; back <= 70; back += 1)
            for (int k = from; k <= to; ++k) {
                const auto [x, y] = v.At(-back, side * k / v.zoom);
                sum += PixelAt(pic, x, y).Luma();
                ++n;
            }
        return sum / n;
    }

    // Computer snakes whose heads are well inside the picture have their eyes: light pixels at the
    // front of the head.
    static int CheckBotEyes(const Picture& pic, const json& frame, const View& player_view) {
        int checked = 0;
        for (const json& s : frame.at("snakes")) {
            if (s.at("id") == 1 || s.at("dead")) continue;
            const int skin = s.at("skin");
            if (skin == 3 || skin == 4) continue;  // orange eye whites
            const double x = 400 + (static_cast<double>(s.at("x")) - player_view.hx) * player_view.zoom;
            const double y = 240 + (static_cast<double>(s.at("y")) - player_view.hy) * player_view.zoom;
            if (x < 30 || x > 770 || y < 30 || y > 450) continue;
            const double reach = 14 * static_cast<double>(s.at("sc")) * player_view.zoom;
            int light = 0;
            for (int py = static_cast<int>(y - reach); py <= y + reach; ++py)
                for (int px = static_cast<int>(x - reach); px <= x + reach; ++px)
                    light += PixelAt(pic, px, py).Min() > 170;
            EXPECT_GE(light, 6) << "no eyes on the snake with skin " << skin << " at " << x << "," << y;
            ++checked;
        }
        return checked;
    }

    std::vector<json> trace_;
};

TEST_F(DrawPlay, TheSnakesOfAGameAreWholeLookAheadAndCastTheirShadowDown) {
    // Steer right with one finger, then drag it down the screen.
    const std::string right = Shot("right.png"), down = Shot("down.png");
    const std::string script = std::string("20 tap ") + kSinglePlayer + "\n" +
                               "40 down 1 400 240\n41 move 1 550 240\n42 move 1 700 240\n" + "150 shot " +
                               right + "\n" + "160 move 1 400 440\n" + "280 shot " + down + "\n";
    ASSERT_EQ(Play(script, 281), 0) << Err();
    ASSERT_EQ(trace_.size(), 281u);

    const json* heading_right = Snake(trace_[150], 1);
    ASSERT_NE(heading_right, nullptr);
    ASSERT_LT(std::abs(std::sin(static_cast<double>(heading_right->at("ang")))), 0.2) << "not heading right";
    const Picture across = ReadPng(right);
    {
        SCOPED_TRACE("heading right");
        CheckPlayer(across, *heading_right);
    }
    // The shadow is a ring a little below each disc: under a body lying across the screen the
    // strip just below it is darker than the strip just above.
    const View across_view = ViewOf(*heading_right);
    const double below = Strip(across, across_view, 1, 11, 15),
                 above = Strip(across, across_view, -1, 11, 15);
    EXPECT_LT(below, above - 4) << "below " << below << " above " << above;

    const json* heading_down = Snake(trace_[280], 1);
    ASSERT_NE(heading_down, nullptr);
    ASSERT_GT(std::sin(static_cast<double>(heading_down->at("ang"))), 0.95) << "not heading down";
    const Picture upright = ReadPng(down);
    {
        SCOPED_TRACE("heading down");
        CheckPlayer(upright, *heading_down);
    }
    // Computer snakes came near by then.
    const int bots = CheckBotEyes(across, trace_[150], across_view) +
                     CheckBotEyes(upright, trace_[280], ViewOf(*heading_down));
    EXPECT_GE(bots, 1);
}

}  // namespace
