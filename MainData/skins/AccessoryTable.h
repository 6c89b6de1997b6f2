// The head accessories: which picture each accessory number wears, the bitmap box the picture is
// drawn into, the pivot x in that box (half the box height is the pivot y) and the scale relative
// to the snake's size. The pivot sits 6 x size ahead of the head centre; a pivot x beyond the box
// width puts the whole picture behind that point, on the tail side (hair, capes, manes).
//
// Accessory numbers 32 and 34 to 36 have no row: a snake wearing one draws no accessory.
#pragma once

namespace skins {

struct AccessoryRow {
    int accessory = -1;       // accessory number
    const char* art = "";     // art asset
    int item = 0;             // its DesignItem number
    int w = 0, h = 0;         // bitmap box, pixels
    double pivot_x = 0;       // pixels from the box's left edge
    double scale = 0;         // relative to the snake's size
};

inline constexpr AccessoryRow kAccessoryTable[] = {
    {0, "DesignItem27", 27, 120, 180, 50, 0.205},  {1, "DesignItem20", 20, 120, 250, 60, 0.2},
    {2, "DesignItem18", 18, 151, 225, 80, 0.205},  {3, "DesignItem22", 22, 100, 150, 60, 0.25},
    {4, "DesignItem17", 17, 100, 250, 100, 0.33},  {5, "DesignItem29", 29, 200, 150, 220, 0.25},
    {6, "DesignItem14", 14, 120, 160, 60, 0.25},   {7, "DesignItem9", 9, 120, 150, 140, 0.3},
    {8, "DesignItem12", 12, 80, 100, 100, 0.33},   {9, "DesignItem3", 3, 104, 200, 120, 0.3},
    {10, "DesignItem31", 31, 130, 70, 150, 0.3},   {11, "DesignItem2", 2, 100, 90, 80, 0.3},
    {12, "DesignItem4", 4, 170, 150, 180, 0.2},    {13, "DesignItem15", 15, 100, 130, 100, 0.25},
    {14, "DesignItem5", 5, 100, 120, 100, 0.4},    {15, "DesignItem28", 28, 190, 190, 210, 0.19},
    {16, "DesignItem10", 10, 100, 180, 50, 0.19},  {17, "DesignItem16", 16, 134, 160, 140, 0.25},
    {18, "DesignItem7", 7, 152, 170, 70, 0.25},    {19, "DesignItem19", 19, 100, 178, 100, 0.225},
    {20, "DesignItem6", 6, 162, 182, 159, 0.3},    {21, "DesignItem24", 24, 80, 220, 110, 0.4},
    {22, "DesignItem11", 11, 150, 212, 170, 0.22}, {23, "DesignItem30", 30, 116, 212, 120, 0.19},
    {24, "DesignItem26", 26, 149, 210, 130, 0.19}, {25, "DesignItem1", 1, 134, 244, 140, 0.12},
    {26, "DesignItem23", 23, 122, 226, 100, 0.153}, {27, "DesignItem25", 25, 120, 133, 140, 0.25},
    {28, "DesignItem13", 13, 199, 155, 225, 0.19}, {29, "DesignItem32", 32, 123, 184, 120, 0.21},
    {30, "DesignItem8", 8, 120, 200, 140, 0.25},   {31, "DesignItem21", 21, 211, 181, 200, 0.2},
    {33, "DesignItem33", 33, 200, 200, 130, 0.2},  {37, "DesignItem37", 37, 128, 128, 130, 0.3},
    {38, "DesignItem38", 38, 128, 128, 130, 0.3},
};

// The row of an accessory number, or nullptr when that number has none.
inline constexpr const AccessoryRow* FindAccessory(int accessory) {
    for (const AccessoryRow& r : kAccessoryTable)
        if (r.accessory == accessory) return &r;
    return nullptr;
}

// The row that places a DesignItem picture, or nullptr for a picture no accessory wears.
inline constexpr const AccessoryRow* FindAccessoryArt(int item) {
    for (const AccessoryRow& r : kAccessoryTable)
        if (r.item == item) return &r;
    return nullptr;
}

}  // namespace skins
