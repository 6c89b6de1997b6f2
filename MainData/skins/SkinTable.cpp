// The skin table: colour sequences, head decorations and eye tints of the 117 skins.
//
// Index:
//   colour bands       BuildSkinColourBands: the sequence of every number 0..255
//   decorations        antenna, accessory or nothing, and the eye-white tint, by skin
//   applying a skin    CreateBussColor
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "MainData/MyBussPutta.h"
#include "MainData/skins/AccessoryTable.h"

namespace {

// =============================================================================================
// [SECTION] colour bands

// A sequence written as runs: {colour, count}, from the head on.
using Runs = std::initializer_list<std::pair<int, int>>;

struct MultiColour {
    std::initializer_list<int> skins;
    Runs runs;
};

const MultiColour kMultiColour[] = {
    {{9, 99}, {{7, 1}, {9, 1}, {7, 1}, {9, 1}, {7, 1}, {9, 1}, {7, 1}, {9, 1}, {7, 1}, {9, 1}, {7, 1}, {10, 9}}},
    {{10, 100}, {{9, 5}, {1, 5}, {7, 5}}},
    {{11, 101}, {{11, 5}, {7, 5}, {12, 5}}},
    {{12, 102}, {{7, 5}, {9, 5}, {13, 5}}},
    {{13, 76, 103}, {{14, 5}, {9, 5}, {7, 5}}},
    {{14, 77, 104}, {{9, 7}, {7, 7}}},
    {{15, 78, 105}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}},
    {{16, 79, 106}, {{15, 7}, {4, 7}}},
    {{17, 80, 107}, {{9, 7}, {16, 7}}},
    {{18, 81, 108}, {{7, 7}, {9, 7}}},
    {{20}, {{3, 5}, {0, 5}}},
    {{21}, {{3, 7}, {18, 6}, {20, 1}, {19, 1}, {20, 1}, {19, 1}, {20, 1}, {19, 1}, {20, 1}, {18, 6}}},
    {{22, 93}, {{5, 7}, {9, 7}, {13, 7}}},
    {{23, 82, 94}, {{16, 7}, {18, 7}, {7, 7}}},
    {{24, 83, 95}, {{23, 9}, {18, 9}}},
    {{25, 84, 96}, {{21, 12}, {22, 9}}},
    {{28, 87}, {{18, 7}, {25, 7}, {7, 7}}},
    {{29}, {{11, 2}, {4, 1}, {11, 4}, {4, 1}, {11, 2}}},
    {{30}, {{10, 2}, {19, 1}, {20, 1}, {10, 2}, {20, 1}, {19, 1}}},
    {{31}, {{10, 2}}},
    {{32}, {{20, 2}}},
    {{33}, {{12, 1}, {11, 2}}},
    {{34, 88}, {{7, 2}, {9, 1}, {13, 2}, {9, 1}, {16, 2}, {9, 1}, {12, 2}, {9, 1}, {7, 2}, {9, 1}, {16, 2}, {9, 1}}},
    {{35, 89}, {{7, 2}, {9, 2}, {6, 2}, {9, 2}}},
    {{36, 90}, {{16, 2}, {9, 2}, {15, 2}, {9, 2}}},
    {{42, 98}, {{2, 8}, {3, 8}, {5, 8}, {7, 8}}},
};

// The one colour of a single-colour skin below 116; -1 for the multi-colour ones.
int SingleColour(int skin) {
    if (skin <= 8) return skin;
    switch (skin) {
        case 19: return 9;
        case 26: return 24;
        case 27: return 25;
        case 37: return 22;
        case 38: return 18;
        case 85: return 24;
        case 86: return 25;
        case 91: return 22;
        case 92: return 18;
        case 97: return 24;
        default: break;
    }
    if (skin >= 39 && skin <= 41) return skin - 37;
    if (skin >= 43 && skin <= 60) return skin - 40;
    if (skin >= 61 && skin <= 65) return skin - 39;
    if (skin >= 66 && skin <= 70) return skin - 64;
    if (skin >= 71 && skin <= 75) return skin % 9;
    if (skin >= 109 && skin <= 115) return skin - 81;
    return -1;
}

// =============================================================================================
// [SECTION] decorations

enum class Decoration { Plain, Antenna, Accessory };

struct SkinDecoration {
    Decoration kind = Decoration::Plain;
    int atc2 = 0;        // antenna link tint
    int icon = 0;        // bulb art IconN
    int accessory = -1;  // accessory number
    int ec = 0xFFFFFF;   // eye-white tint
};

constexpr int kAntennaBlue = 0x44D4FF;

std::array<SkinDecoration, MyBussPutta::kReservedSkin + 1> MakeDecorations() {
    std::array<SkinDecoration, MyBussPutta::kReservedSkin + 1> t{};
    const auto antenna = [&t](int skin, int tint, int icon, int ec = 0xFFFFFF) {
        t[skin] = {Decoration::Antenna, tint, icon, -1, ec};
    };
    const auto accessory = [&t](int skin, int number) { t[skin] = {Decoration::Accessory, 0, 0, number, 0xFFFFFF}; };

    antenna(0, 0x1E8449, 1);
    antenna(1, 0x44D4FF, 2);
    antenna(2, 0xFDFEFE, 3);
    antenna(3, 0x5630D7, 4, 0xFF5609);
    antenna(4, 0xEAE5FA, 5, 0xFF5609);
    antenna(5, 0xFF6813, 6);
    antenna(6, 0xE74C3C, 7);
    antenna(7, 0xE80A0A, 8);
    for (int skin = 8; skin <= 69; ++skin) antenna(skin, kAntennaBlue, skin + 1);
    accessory(70, 33);
    antenna(71, kAntennaBlue, 72);
    antenna(72, kAntennaBlue, 73);
    antenna(73, kAntennaBlue, 74);
    antenna(74, kAntennaBlue, 71);
    // 75 plain
    for (int skin = 76; skin <= 107; ++skin) accessory(skin, skin - 76);
    // 108 plain
    antenna(109, kAntennaBlue, 76);
    antenna(110, kAntennaBlue, 77);
    antenna(111, kAntennaBlue, 78);
    antenna(112, kAntennaBlue, 82);
    accessory(113, 37);
    antenna(114, kAntennaBlue, 79);
    accessory(115, 38);
    // 116 has no row of its own: it borrows skin 4's where is_ios holds, and is plain otherwise.
    return t;
}

const std::array<SkinDecoration, MyBussPutta::kReservedSkin + 1> kDecorations = MakeDecorations();

}  // namespace

void MyBussPutta::BuildSkinColourBands() {
    rbcs_pre.assign(kSkinNumbers, {});
    for (int n = 0; n < kSkinNumbers; ++n) {
        const int single = n < kReservedSkin ? SingleColour(n) : -1;
        rbcs_pre[n] = {single >= 0 ? single : n % 9};
    }
    for (const MultiColour& m : kMultiColour) {
        std::vector<int> seq;
        for (const auto& [colour, count] : m.runs) seq.insert(seq.end(), count, colour);
        for (const int skin : m.skins) rbcs_pre[skin] = seq;
    }
}

// =============================================================================================
// [SECTION] applying a skin

void MyBussPutta::CreateBussColor(MyBuss& s, int skin) {
    // Only 0..255 have a look. A number outside (a stored choice the player edited, say) wears
    // the first skin rather than reading past the tables.
    if (skin < 0 || skin >= kSkinNumbers) skin = 0;

    // The number is kept as chosen; on iOS the reserved number looks like skin 4 (116 mod 8).
    s.rcv = skin;
    if (skin == kReservedSkin && is_ios) skin = kReservedSkin % 8;

    // Plain eyes and no decoration until the tables below say otherwise.
    s.pma = 2.3;
    s.ec = 0xFFFFFF;
    s.ppa = 1;
    s.ppc = 0x000000;
    s.swell = 0;
    s.antenna = false;
    s.accessory = -1;

    // Head decoration; numbers past the table are plain.
    const SkinDecoration d = skin < static_cast<int>(kDecorations.size()) ? kDecorations[skin] : SkinDecoration{};
    s.ec = d.ec;
    if (d.kind == Decoration::Antenna) {
        s.antenna = true;
        s.atba = 0;
        s.abrot = true;
        s.atc2 = d.atc2;
        // The chain starts gathered at the head and streams out as the snake is drawn.
        s.atx.assign(kAntennaNodes, s.xx);
        s.aty.assign(kAntennaNodes, s.yy);
        s.atvx.assign(kAntennaNodes, 0);
        s.atvy.assign(kAntennaNodes, 0);
        s.bulb = d.icon < static_cast<int>(playbulb_iis.size()) ? playbulb_iis[d.icon] : nullptr;
        s.bsc = 0.36;
        s.blba = 1;
    } else if (d.kind == Decoration::Accessory) {
        s.accessory = d.accessory;
    }

    // Colour sequence.
    if (rbcs_pre.empty()) s.rbcs.assign(1, skin % 9);
    else s.rbcs = rbcs_pre[skin];
    s.rbl = static_cast<int>(s.rbcs.size());
    s.cv = s.rbcs[0];

    // The steering arrow: the main colour lightened, 64 + 0.75 x channel, halves rounded up.
    const auto light = [](int channel) {
        return std::clamp(static_cast<int>(std::floor(0.25 * 256 + 0.75 * channel + 0.5)), 0, 255);
    };
    const int c = std::clamp(s.cv, 0, kPaletteSize - 1);
    s.arrow_color = light(rrs[c]) * 65536 + light(ggs[c]) * 256 + light(bbs[c]);
}
