// The world's palette and lookup tables.
//
// Index:
//   palette            35 colours
//   heading tables     angx, angy, angx4, angy4
//   easing tables      lfas, rfas, hfas
//   drawing tables     at2lt, dist16t
//   random
#include <cmath>

#include "MainData/MyBussPutta.h"

// =============================================================================================
// [SECTION] palette

void MyBussPutta::BuildPalette() {
    // A colour number is a row index here. A row beyond kPaletteSize fails to compile, but a
    // missing one would silently become black, so change the size and the rows together.
    static constexpr int kPalette[kPaletteSize][3] = {
        {255, 255, 255}, {255, 153, 0},   {204, 255, 204}, {0, 255, 255},   {255, 153, 204}, {51, 102, 255},
        {255, 102, 0},   {0, 255, 0},     {153, 204, 0},   {102, 102, 255}, {255, 255, 153}, {255, 0, 255},
        {0, 128, 0},     {128, 0, 0},     {153, 51, 102},  {255, 204, 153}, {51, 153, 102},  {153, 51, 0},
        {255, 224, 64},  {0, 204, 255},   {205, 0, 205},   {0, 0, 255},     {204, 255, 204}, {101, 200, 232},
        {255, 255, 51},  {0, 204, 255},   {0, 255, 83},    {217, 69, 69},   {224, 48, 224},  {255, 255, 255},
        {144, 153, 255}, {80, 80, 80},    {255, 192, 80},  {40, 136, 96},   {100, 117, 255},
    };
    // Clearing first lets a repeated call rebuild the lists instead of doubling them. The three
    // lists stay parallel: one index gives the red, green and blue of one colour.
    rrs.clear(), ggs.clear(), bbs.clear();
    for (const auto& c : kPalette) {
        rrs.push_back(c[0]);
        ggs.push_back(c[1]);
        bbs.push_back(c[2]);
    }
}

// =============================================================================================
// [SECTION] heading tables

void MyBussPutta::BuildHeadingTables() {
    // Entry i holds the unit vector of the angle i * plm, so entry 0 is (1, 0). The x4 tables hold
    // the same vector at length 4, which saves callers a multiplication.
    for (int i = 0; i < 65536; ++i) {
        angx[i] = std::cos(i * plm);
        angy[i] = std::sin(i * plm);
        angx4[i] = 4 * angx[i];
        angy4[i] = 4 * angy[i];
    }
}

// =============================================================================================
// [SECTION] easing tables

// w[i] = 0.5 (1 - cos(pi (n - 1 - i) / (n - 1))): 1 at the first entry, 0 at the last.
static std::vector<double> EasingWeights(int n) {
    // n must be at least 2, because n - 1 is the divisor. For n = 5 the weights are 1, 0.854, 0.5,
    // 0.146 and 0.
    std::vector<double> w(n);
    for (int i = 0; i < n; ++i) w[i] = 0.5 * (1 - std::cos(M_PI * (n - 1 - i) / (n - 1)));
    return w;
}

void MyBussPutta::BuildEasingTables() {
    lfas = EasingWeights(lfc);
    rfas = EasingWeights(rfc);
    hfas = EasingWeights(hfc);
}

// =============================================================================================
// [SECTION] drawing tables

void MyBussPutta::BuildDrawingTables() {
    // Sizes both tables to 256 * 256 before the loops write by index.
    at2lt.assign(65536, 0);
    dist16t.assign(65536, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The row is the high byte of the index and the column the low byte. Angles are taken
            // around (128, 128): x = 0, y = 128 gives pi, and the centre itself gives 0.
            at2lt[(y << 8) | x] = std::atan2(y - 128, x - 128);
            // Distance from the corner (0, 0) to the middle of the cell, divided by 16 because 256
            // sits under the root. It runs from about 0.044 at x = y = 0 to about 22.6 at x = y =
            // 255.
            dist16t[(y << 8) | x] = std::sqrt(((x + 0.5) * (x + 0.5) + (y + 0.5) * (y + 0.5)) / 256);
        }
    }
}

// =============================================================================================
// [SECTION] random

double MyBussPutta::random() { return pf.random.Next(); }
