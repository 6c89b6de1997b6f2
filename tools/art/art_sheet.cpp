// Checks the art assets and draws contact sheets to look at them the way the game shows them.
//
//   art_sheet <art folder> <output prefix>
//
// Every SVG must load, state its width, height and viewBox, and keep its picture off the edges of its
// box (the game rasterises it into a bitmap of exactly that box, so anything touching an edge is cut).
// Sheets written: <prefix>_menu.png (menu at 800x480 and at 1920x1080), <prefix>_ui.png (interface
// pictures at natural size), <prefix>_bulbs.png (bulbs large and at game size), <prefix>_accessories1.png and
// _accessories2.png (accessories worn by a snake head) and <prefix>_world.png (darkened background with
// snakes on it).
//
// Index
//   [SECTION] Loading and checks
//   [SECTION] Drawing helpers
//   [SECTION] Sheets
//   [SECTION] Entry
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "accessory_boxes.h"

namespace {

constexpr double kPi = std::numbers::pi;

// [SECTION] Loading and checks -------------------------------------------------------------------

struct Asset {
    RsvgHandle* handle = nullptr;
    double x = 0, y = 0, w = 0, h = 0;  // viewBox
};

std::map<std::string, Asset> g_assets;
int g_problems = 0;

void Problem(const std::string& name, const std::string& what) {
    std::fprintf(stderr, "art_sheet: %s: %s\n", name.c_str(), what.c_str());
    ++g_problems;
}

// Renders the asset so that its viewBox fills (x, y, w, h) of the current user space.
void Render(cairo_t* cr, const Asset& a, double x, double y, double w, double h) {
    RsvgRectangle vp{x, y, w, h};
    GError* err = nullptr;
    if (!rsvg_handle_render_document(a.handle, cr, &vp, &err)) {
        std::fprintf(stderr, "art_sheet: render failed: %s\n", err ? err->message : "?");
        if (err) g_error_free(err);
    }
}

void LoadAll(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".svg") continue;
        std::string name = e.path().stem().string();
        GError* err = nullptr;
        RsvgHandle* h = rsvg_handle_new_from_file(e.path().c_str(), &err);
        if (!h) {
            Problem(name, std::string("does not load: ") + (err ? err->message : "?"));
            if (err) g_error_free(err);
            continue;
        }
        gboolean has_w, has_h, has_vb;
        RsvgLength lw, lh;
        RsvgRectangle vb;
        rsvg_handle_get_intrinsic_dimensions(h, &has_w, &lw, &has_h, &lh, &has_vb, &vb);
        if (!has_w || !has_h || !has_vb) Problem(name, "needs width, height and viewBox");
        if (has_w && has_vb &&
            (std::fabs(lw.length - vb.width) > 1e-6 || std::fabs(lh.length - vb.height) > 1e-6))
            Problem(name, "width and height differ from the viewBox size");
        g_assets[name] = Asset{h, vb.x, vb.y, vb.width, vb.height};
    }
}

// Rasterises like the game does for a box and reports pictures that reach the box's edge.
void CheckEdges(const std::string& name, const Asset& a) {
    int w = int(std::ceil(a.w)), h = int(std::ceil(a.h));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    Render(cr, a, 0, 0, a.w, a.h);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* px = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Count covered pixels on each side: left, top, right, bottom.
    int side[4] = {0, 0, 0, 0};
    auto covered = [&](int x, int y) { return px[y * stride + x * 4 + 3] > 8; };
    for (int y = 0; y < h; ++y) side[0] += covered(0, y), side[2] += covered(w - 1, y);
    for (int x = 0; x < w; ++x) side[1] += covered(x, 0), side[3] += covered(x, h - 1);
    if (side[0] + side[1] + side[2] + side[3] > 0 && name != "BackGroundImg") {
        const char* names[4] = {"left", "top", "right", "bottom"};
        std::string where;
        for (int i = 0; i < 4; ++i)
            if (side[i])
                where += std::string(where.empty() ? "" : ", ") + names[i] + " " + std::to_string(side[i]);
        Problem(name, "picture reaches the edge of its box (" + where + " pixels)");
    }
    cairo_surface_destroy(s);
}

// [SECTION] Drawing helpers ----------------------------------------------------------------------

const Asset* Find(const std::string& name) {
    auto it = g_assets.find(name);
    if (it == g_assets.end()) {
        Problem(name, "missing");
        return nullptr;
    }
    return &it->second;
}

void Caption(cairo_t* cr, double x, double y, const std::string& text, double size = 11) {
    cairo_save(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.75, 0.8, 0.9);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void MenuBackdrop(cairo_t* cr, double x, double y, double w, double h) {
    cairo_pattern_t* g = cairo_pattern_create_radial(x + w / 2, y + h / 2, 0, x + w / 2, y + h / 2,
                                                     std::hypot(w, h) / 2 * 42 / 45.25);
    cairo_pattern_add_color_stop_rgb(g, 0, 0x40 / 255.0, 0x49 / 255.0, 0x58 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 0x13 / 255.0, 0x19 / 255.0, 0x1E / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Draws an asset the way the game does: rasterised into its own bitmap at `raster` scale (with the
// one-pixel margin), then that bitmap placed with its top-left at (x, y) and scaled by `show`.
void Placed(cairo_t* cr, const Asset& a, double raster, double x, double y, double show) {
    int bw = int(std::ceil(std::ceil(a.w + 2) * raster)), bh = int(std::ceil(std::ceil(a.h + 2) * raster));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
    cairo_t* b = cairo_create(s);
    cairo_scale(b, raster, raster);
    cairo_translate(b, 1 - std::floor(a.x), 1 - std::floor(a.y));
    Render(b, a, a.x, a.y, a.w, a.h);
    cairo_destroy(b);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, show, show);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

double BitmapW(const Asset& a, double raster) {
    return std::ceil(std::ceil(a.w + 2) * raster);
}
double BitmapH(const Asset& a, double raster) {
    return std::ceil(std::ceil(a.h + 2) * raster);
}

void Disc(cairo_t* cr, double x, double y, double r, double cr_, double cg, double cb, double alpha = 1) {
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, cr_, cg, cb, alpha);
    cairo_fill(cr);
}

// A mock snake seen from above: body discs trailing to the left of the head, the head at (hx, hy)
// heading along `ang`, with the game's eye layout. `sc` is the snake's size times the zoom.
void MockSnake(cairo_t* cr, double hx, double hy, double ang, double sc, double r, double g, double b,
               int segments = 7) {
    double rad = 14.5 * sc;
    for (int i = segments; i >= 0; --i) {
        double t = i * 0.55 * rad;
        double x = hx - std::cos(ang) * t + std::sin(ang) * std::sin(i * 0.8) * rad * 0.25;
        double y = hy - std::sin(ang) * t - std::cos(ang) * std::sin(i * 0.8) * rad * 0.25;
        Disc(cr, x, y + sc * 2, rad * 1.02, 0, 0, 0, 0.25);
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, rad);
        double k = 1.15 - 0.05 * (i % 6);
        cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, r * k), std::min(1.0, g * k),
                                         std::min(1.0, b * k));
        cairo_pattern_add_color_stop_rgb(p, 1, r * 0.55, g * 0.55, b * 0.55);
        cairo_arc(cr, x, y, rad, 0, 2 * kPi);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    double fx = std::cos(ang), fy = std::sin(ang), sx = -fy, sy = fx;
    for (int side : {-1, 1}) {
        double ex = hx + fx * 6 * sc + sx * side * (6 * sc + 0.5),
               ey = hy + fy * 6 * sc + sy * side * (6 * sc + 0.5);
        Disc(cr, ex, ey, 6 * sc, 1, 1, 1, 0.75);
        Disc(cr, ex + fx * sc * 1.5, ey + fy * sc * 1.5, 3.5 * sc, 0, 0, 0);
    }
}

// An accessory worn by a head at (hx, hy) heading `ang`; `sc` = snake size x zoom.
void Wear(cairo_t* cr, const art::AccessoryBox& box, const Asset& a, double hx, double hy, double ang,
          double sc) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
    cairo_t* b = cairo_create(s);
    Render(b, a, 0, 0, a.w, a.h);
    cairo_destroy(b);
    cairo_save(cr);
    cairo_translate(cr, hx + std::cos(ang) * 6 * sc, hy + std::sin(ang) * 6 * sc);
    cairo_rotate(cr, ang);
    cairo_scale(cr, box.scale * sc, box.scale * sc);
    cairo_translate(cr, -box.pivot_x, -box.h / 2.0);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// A bulb on an antenna trailing behind a head: bitmap 100x100 with the icon at (21, 21), pivot (20, 50).
void Bulb(cairo_t* cr, const Asset& a, double x, double y, double rot, double scale) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* b = cairo_create(s);
    cairo_translate(b, 21, 21);
    Render(b, a, a.x, a.y, a.w, a.h);
    cairo_destroy(b);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -20, -50);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

void Save(cairo_surface_t* s, const std::string& path) {
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
        Problem(path, "cannot write");
    else
        std::printf("art_sheet: wrote %s\n", path.c_str());
}

// [SECTION] Sheets -------------------------------------------------------------------------------

// The main menu laid out as the game does, on a screen `design_w` x 480 design units shown at `px`
// pixels per unit.
void MenuScreen(cairo_t* cr, double ox, double oy, double design_w, double px) {
    double mww = std::ceil(design_w), mhh = 480;
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, px, px);
    cairo_rectangle(cr, 0, 0, mww, mhh);
    cairo_clip(cr);
    MenuBackdrop(cr, 0, 0, mww, mhh);
    cairo_translate(cr, std::ceil(mww / 2), std::ceil(mhh / 2));
    if (const Asset* a = Find("TitleLogo")) {
        double w = BitmapW(*a, 1), h = BitmapH(*a, 1);
        Placed(cr, *a, 1, -w / 2, -110 - h, 1);
    }
    // Nickname bar drawn by the game: a white 250 x 50 capsule at (0, -25).
    cairo_new_path(cr);
    cairo_arc(cr, -100, -25, 25, kPi / 2, 3 * kPi / 2);
    cairo_arc(cr, 100, -25, 25, -kPi / 2, kPi / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_move_to(cr, -106, -20);
    cairo_show_text(cr, "Enter Your Name");
    if (const Asset* a = Find("MultiplayerBtn")) Placed(cr, *a, 0.9, -BitmapW(*a, 0.9) / 2, 15, 1);
    if (const Asset* a = Find("SinglePlayerBtn")) Placed(cr, *a, 0.9, -BitmapW(*a, 0.9) / 2, 126, 1);
    if (const Asset* a = Find("Privacy")) Placed(cr, *a, 1, mww / 2 - 100, -mhh / 2 + 12, 0.55);
    if (const Asset* a = Find("SelectSnakeBtn")) Placed(cr, *a, 1, mww / 2 - 120, mhh / 2 - 100, 1);
    if (const Asset* a = Find("RestoreInapBtn")) Placed(cr, *a, 1, 20 - mww / 2, mhh / 2 - 103, 1);
    cairo_restore(cr);
}

// The settings panel's two steering pictures with their captions, as the panel shows them.
void SettingsPanel(cairo_t* cr, double ox, double oy, double px) {
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, px, px);
    cairo_rectangle(cr, 0, 0, 800, 480);
    cairo_set_source_rgb(cr, 32 / 255.0, 24 / 255.0, 56 / 255.0);
    cairo_fill(cr);
    cairo_translate(cr, 400, 240);
    struct Pick {
        const char* name;
        double scale, show, x, alpha;
        const char* caption;
    };
    for (Pick p : {Pick{"Select_arrowBtn", 2, 0.4, -180, 1, "Arrow Control"},
                   Pick{"Select_joystickBtn", 2.3, 0.34, 180, 0.3, "Joystick Control"}}) {
        const Asset* a = Find(p.name);
        if (!a) continue;
        double bw = std::ceil(a->w * p.scale + 70), bh = std::ceil(a->h * p.scale) + 70;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(bw), int(bh));
        cairo_t* b = cairo_create(s);
        cairo_save(b);
        cairo_scale(b, p.scale, p.scale);
        Render(b, *a, 0, 0, a->w, a->h);
        cairo_restore(b);
        cairo_select_font_face(b, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(b, 35);
        cairo_text_extents_t ext;
        cairo_text_extents(b, p.caption, &ext);
        cairo_set_source_rgb(b, 1, 1, 1);
        cairo_move_to(b, (bw - ext.x_advance) / 2, bh - 18);
        cairo_show_text(b, p.caption);
        cairo_destroy(b);
        cairo_save(cr);
        cairo_translate(cr, p.x, 50);
        cairo_scale(cr, p.show, p.show);
        cairo_set_source_surface(cr, s, -bw / 2, -bh);
        cairo_paint_with_alpha(cr, p.alpha);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }
    cairo_restore(cr);
}

void MenuSheet(const std::string& out) {
    const double px2 = 1080.0 / 480;
    int w = int(std::ceil(1920)), h = 480 + 20 + 1080 + 20 + 480;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_paint(cr);
    MenuScreen(cr, 0, 0, 800, 1);
    SettingsPanel(cr, 820, 0, 1);
    MenuScreen(cr, 0, 500, 1920.0 / px2, px2);
    SettingsPanel(cr, 0, 1600, 1);
    cairo_destroy(cr);
    Save(s, out);
    cairo_surface_destroy(s);
}

void UiSheet(const std::string& out) {
    const char* names[] = {"TitleLogo",
                           "MultiplayerBtn",
                           "SinglePlayerBtn",
                           "SelectSnakeBtn",
                           "Privacy",
                           "RestoreInapBtn",
                           "settingsBtn",
                           "FlipControlsBtn",
                           "Select_arrowBtn",
                           "Select_joystickBtn",
                           "PowerBtn",
                           "Preloader",
                           "Text1"};
    int w = 1400, h = 900;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    MenuBackdrop(cr, 0, 0, w, h);
    double x = 20, y = 30, row_h = 0;
    for (const char* n : names) {
        const Asset* a = Find(n);
        if (!a) continue;
        if (x + a->w > w - 20) {
            x = 20;
            y += row_h + 40;
            row_h = 0;
        }
        Caption(cr, x, y - 8,
                std::string(n) + "  " + std::to_string(int(a->w)) + "x" + std::to_string(int(a->h)));
        cairo_rectangle(cr, x - 0.5, y - 0.5, a->w + 1, a->h + 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        Render(cr, *a, x, y, a->w, a->h);
        x += a->w + 30;
        row_h = std::max(row_h, a->h);
    }
    cairo_destroy(cr);
    Save(s, out);
    cairo_surface_destroy(s);
}

void BulbSheet(const std::string& out) {
    const int cols = 10, rows = 9;
    const double cell_w = 150, cell_h = 120;
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(cols * cell_w), int(rows * cell_h));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.05, 0.06, 0.08);
    cairo_paint(cr);
    for (int i = 1; i <= 82; ++i) {
        const Asset* a = Find("Icon" + std::to_string(i));
        if (!a) continue;
        double x = ((i - 1) % cols) * cell_w, y = ((i - 1) / cols) * cell_h;
        Caption(cr, x + 6, y + 14, "Icon" + std::to_string(i));
        Render(cr, *a, x + 6, y + 22, 87, 87);
        // At game size: a 29-unit head with the bulb (scale 0.36) on a short antenna behind it.
        double hx = x + 132, hy = y + 40;
        MockSnake(cr, hx, hy + 40, -kPi / 2, 1, 0.4, 0.8, 0.5, 2);
        cairo_move_to(cr, hx, hy + 32);
        cairo_line_to(cr, hx, hy + 18);
        cairo_set_source_rgb(cr, 0.3, 0.85, 1);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        Bulb(cr, *a, hx, hy + 18, -kPi / 2, 0.36);
    }
    cairo_destroy(cr);
    Save(s, out);
    cairo_surface_destroy(s);
}

// Accessories [first, last) of the table, each worn large (to judge the drawing) and at game size.
void AccessorySheet(const std::string& out, int first, int last) {
    const int cols = 5;
    const double cell_w = 300, cell_h = 330;
    int rows = (last - first + cols - 1) / cols;
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(cols * cell_w), int(rows * cell_h));
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.05, 0.06, 0.08);
    cairo_paint(cr);
    const double colours[4][3] = {{0.4, 0.9, 0.3}, {1, 0.6, 0.1}, {0.4, 0.4, 1}, {1, 1, 1}};
    for (int k = first; k < last; ++k) {
        const art::AccessoryBox& box = art::kAccessoryBoxes[k];
        std::string name = "DesignItem" + std::to_string(box.item);
        const Asset* a = Find(name);
        if (!a) continue;
        if (int(a->w) != box.w || int(a->h) != box.h)
            Problem(name, "box size differs from the accessory table");
        double x = ((k - first) % cols) * cell_w, y = ((k - first) / cols) * cell_h;
        Caption(cr, x + 6, y + 14, name, 13);
        const double* c = colours[k % 4];
        // Large: heading right, the box outline shown faintly.
        const double big = 5;
        double hx = x + 170, hy = y + 115;
        MockSnake(cr, hx, hy, 0, big, c[0], c[1], c[2], 3);
        cairo_save(cr);
        cairo_translate(cr, hx + 6 * big, hy);
        cairo_scale(cr, box.scale * big, box.scale * big);
        cairo_rectangle(cr, -box.pivot_x, -box.h / 2.0, box.w, box.h);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        Wear(cr, box, *a, hx, hy, 0, big);
        // Game size: size 1 at zoom 1 heading up-right, and size 1.6 on another skin heading left.
        MockSnake(cr, x + 70, y + 290, -0.7, 1, c[0], c[1], c[2]);
        Wear(cr, box, *a, x + 70, y + 290, -0.7, 1);
        const double* c2 = colours[(k + 2) % 4];
        MockSnake(cr, x + 170, y + 285, kPi, 1.6, c2[0], c2[1], c2[2]);
        Wear(cr, box, *a, x + 170, y + 285, kPi, 1.6);
    }
    cairo_destroy(cr);
    Save(s, out);
    cairo_surface_destroy(s);
}

// The background as the game builds it: four copies into 607 x 527 over a dark fill, each channel
// times 0.6 plus 4, then tiled; snakes with bulbs and accessories and the in-game buttons over it.
void WorldSheet(const std::string& out) {
    const Asset* bg = Find("BackGroundImg");
    if (!bg) return;
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 607, 527);
    cairo_t* t = cairo_create(tile);
    cairo_set_source_rgb(t, 8 / 255.0, 8 / 255.0, 8 / 255.0);
    cairo_paint(t);
    for (double ox : {0.0, 599.0})
        for (double oy : {0.0, 519.0}) Render(t, *bg, ox, oy, 599, 519);
    cairo_destroy(t);
    cairo_surface_flush(tile);
    unsigned char* px = cairo_image_surface_get_data(tile);
    int stride = cairo_image_surface_get_stride(tile);
    for (int y = 0; y < 527; ++y)
        for (int x = 0; x < 607; ++x)
            for (int c = 0; c < 3; ++c) {
                unsigned char& v = px[y * stride + x * 4 + c];
                v = (unsigned char)std::min(255.0, v * 0.6 + 4);
            }
    cairo_surface_mark_dirty(tile);

    const int w = 1600, h = 900;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    // Tiles at zoom 0.9, sampling the 599 x 519 inner part as the game's inset does.
    cairo_save(cr);
    cairo_scale(cr, 0.9, 0.9);
    for (double y = 0; y < h / 0.9; y += 519)
        for (double x = 0; x < w / 0.9; x += 599) {
            cairo_save(cr);
            cairo_rectangle(cr, x, y, 599, 519);
            cairo_clip(cr);
            cairo_set_source_surface(cr, tile, x - 1, y - 1);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    cairo_restore(cr);
    // A crowd of snakes in game size (zoom 1 and 2) wearing a few bulbs and accessories.
    int k = 0;
    for (int i = 0; i < 18; ++i) {
        double x = 90 + (i % 6) * 250, y = 120 + (i / 6) * 260;
        double ang = i * 0.9;
        double sc = (i % 3 == 0) ? 2.2 : 1.3;
        const double cols[6][3] = {{0.4, 0.9, 0.3}, {1, 0.6, 0.1}, {0.4, 0.4, 1},
                                   {1, 0.3, 0.8},   {0, 0.8, 1},   {1, 1, 0.6}};
        MockSnake(cr, x, y, ang, sc, cols[i % 6][0], cols[i % 6][1], cols[i % 6][2], 9);
        if (i % 2 == 0) {
            const Asset* b = Find("Icon" + std::to_string(1 + (i * 13) % 82));
            double bx = x - std::cos(ang) * 40 * sc, by = y - std::sin(ang) * 40 * sc;
            cairo_move_to(cr, x - std::cos(ang) * 8 * sc, y - std::sin(ang) * 8 * sc);
            cairo_line_to(cr, bx, by);
            cairo_set_source_rgb(cr, 0.27, 0.83, 1);
            cairo_set_line_width(cr, 3 * sc);
            cairo_stroke(cr);
            if (b) Bulb(cr, *b, bx, by, ang + kPi, 0.36 * sc);
        } else {
            const art::AccessoryBox& box = art::kAccessoryBoxes[(k++ * 7) % std::size(art::kAccessoryBoxes)];
            if (const Asset* a = Find("DesignItem" + std::to_string(box.item)))
                Wear(cr, box, *a, x, y, ang, sc);
        }
    }
    if (const Asset* a = Find("PowerBtn")) {
        cairo_save(cr);
        cairo_translate(cr, w - 100 * 1.875, h - 100 * 1.875);
        cairo_scale(cr, 0.4 * 1.875, 0.4 * 1.875);
        cairo_push_group(cr);
        Render(cr, *a, -a->w / 2, -a->h / 2, a->w, a->h);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.6);
        cairo_restore(cr);
    }
    if (const Asset* a = Find("FlipControlsBtn")) {
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, 32 * 1.875);
        cairo_scale(cr, 0.65 * 1.875, 0.65 * 1.875);
        Render(cr, *a, -a->w / 2, -a->h / 2, a->w, a->h);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    Save(s, out);
    cairo_surface_destroy(s);
    cairo_surface_destroy(tile);
}

}  // namespace

// [SECTION] Entry --------------------------------------------------------------------------------

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: art_sheet <art folder> <output prefix>\n");
        return 2;
    }
    LoadAll(argv[1]);
    for (const auto& [name, a] : g_assets) CheckEdges(name, a);
    std::string prefix = argv[2];
    MenuSheet(prefix + "_menu.png");
    UiSheet(prefix + "_ui.png");
    BulbSheet(prefix + "_bulbs.png");
    int n = int(std::size(art::kAccessoryBoxes));
    AccessorySheet(prefix + "_accessories1.png", 0, n / 2);
    AccessorySheet(prefix + "_accessories2.png", n / 2, n);
    WorldSheet(prefix + "_world.png");
    std::printf("art_sheet: %zu assets, %d problems\n", g_assets.size(), g_problems);
    for (auto& [name, a] : g_assets) g_object_unref(a.handle);
    return g_problems == 0 ? 0 : 1;
}
