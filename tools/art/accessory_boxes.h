// Where each head accessory sits on the snake: the bitmap box its picture is drawn into, the pivot x of
// that box (placed 6 x size ahead of the head centre) and its scale relative to the snake's size.
// Pictures 34 to 36 belong to no skin; they get the box of 37 and 38 so they would sit the same way.
#pragma once

namespace art {

struct AccessoryBox {
    int item = 0;      // DesignItem number
    int w = 0, h = 0;  // bitmap box
    double pivot_x = 0;
    double scale = 0;
};

inline constexpr AccessoryBox kAccessoryBoxes[] = {
    {1, 134, 244, 140, 0.12},   {2, 100, 90, 80, 0.3},      {3, 104, 200, 120, 0.3},
    {4, 170, 150, 180, 0.2},    {5, 100, 120, 100, 0.4},    {6, 162, 182, 159, 0.3},
    {7, 152, 170, 70, 0.25},    {8, 120, 200, 140, 0.25},   {9, 120, 150, 140, 0.3},
    {10, 100, 180, 50, 0.19},   {11, 150, 212, 170, 0.22},  {12, 80, 100, 100, 0.33},
    {13, 199, 155, 225, 0.19},  {14, 120, 160, 60, 0.25},   {15, 100, 130, 100, 0.25},
    {16, 134, 160, 140, 0.25},  {17, 100, 250, 100, 0.33},  {18, 151, 225, 80, 0.205},
    {19, 100, 178, 100, 0.225}, {20, 120, 250, 60, 0.2},    {21, 211, 181, 200, 0.2},
    {22, 100, 150, 60, 0.25},   {23, 122, 226, 100, 0.153}, {24, 80, 220, 110, 0.4},
    {25, 120, 133, 140, 0.25},  {26, 149, 210, 130, 0.19},  {27, 120, 180, 50, 0.205},
    {28, 190, 190, 210, 0.19},  {29, 200, 150, 220, 0.25},  {30, 116, 212, 120, 0.19},
    {31, 130, 70, 150, 0.3},    {32, 123, 184, 120, 0.21},  {33, 200, 200, 130, 0.2},
    {34, 128, 128, 130, 0.3},   {35, 128, 128, 130, 0.3},   {36, 128, 128, 130, 0.3},
    {37, 128, 128, 130, 0.3},   {38, 128, 128, 130, 0.3},
};

// Head geometry in world units per unit of snake size: the head disc's radius, and how far ahead of the
// head centre the accessory's pivot and the eyes sit.
inline constexpr double kHeadRadius = 14.5;
inline constexpr double kPivotAhead = 6;
inline constexpr double kEyeAhead = 6, kEyeSide = 6, kEyeRadius = 6, kPupilRadius = 3.5;

}  // namespace art
