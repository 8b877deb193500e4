// The level table, one row per level: the white, green, yellow, blue and red waves as
// count/interval pairs, then the timer values the end step leaves for the next level.
#include "enemies/leveltable.h"

namespace {

// Fills a kind's place in a row that sends none of it. With n at 0 the level script never creates
// the kind or reads `every`, and the completion test skips it under the `counts` and `victory`
// rules. The `white` rule has no such skip: it compares the white count directly with n, so a row
// ending by `white` needs a real white wave, or it would count as complete while the white count
// is still 0. The end step ignores n as well: level 11 sends no white enemies, yet its 3 covered
// timers include the white one, which it sets to 0.
constexpr Spawn no = {0, 0};

// How a level's end is recognised.
constexpr EndRule counts = EndRule::counts, white = EndRule::white, victory = EndRule::victory;

// End-step timer values in SpawnKind order; a covered timer not named is set to 0.
constexpr LevelRow row(Spawn w, Spawn g, Spawn y, Spawn b, Spawn r, EndRule ends, int covers,
                       int32_t ew = 0, int32_t eg = 0, int32_t ey = 0, int32_t eb = 0,
                       int32_t er = 0) {
    // Both arrays are indexed by SpawnKind, so their order must stay white, green, yellow, blue,
    // red; `covers` and `ends` swap places here because LevelRow declares them in that order. The
    // timers take effect in the level after the row's own: level 3 covers 2 with 0 and 100, so
    // level 4 starts with white at 0 and green at 100, while yellow, blue and red keep what they
    // had. A kind spawns only when its timer is below 0, so even a timer set to 0 holds it back in
    // the call that ends the level. A value given beyond `covers` would be stored but never
    // applied.
    return {{w, g, y, b, r}, {ew, eg, ey, eb, er}, covers, ends};
}

} // namespace

// Which timers an end step covers grows with the kinds the game has shown so far: white (1-2),
// then green (3-9), yellow (10-18), blue (19-29), red (30-50).
// clang-format off
const LevelRow levels[kLevels] = {
    //           white       green       yellow      blue        red         ends by  covers, end timers w g y b r
    /*  1 */ row({10, 100},  no,         no,         no,         no,         counts,  1),
    /*  2 */ row({20, 80},   no,         no,         no,         no,         counts,  1),
    /*  3 */ row({25, 50},   no,         no,         no,         no,         counts,  2, 0, 100),
    /*  4 */ row({20, 80},   {5, 150},   no,         no,         no,         white,   2, 0, 25),
    /*  5 */ row({20, 80},   {10, 125},  no,         no,         no,         counts,  2, 0, 10),
    /*  6 */ row({35, 50},   {20, 100},  no,         no,         no,         counts,  2),
    /*  7 */ row({15, 125},  {30, 100},  no,         no,         no,         counts,  2),
    /*  8 */ row({15, 25},   {15, 90},   no,         no,         no,         counts,  2, 0, 100),
    /*  9 */ row({35, 5},    {5, 200},   no,         no,         no,         counts,  2),
    /* 10 */ row({5, 25},    {30, 50},   no,         no,         no,         counts,  3, 0, 0, 300),
    /* 11 */ row(no,         {25, 75},   {3, 150},   no,         no,         counts,  3, 0, 5, 100),
    /* 12 */ row(no,         {25, 50},   {5, 125},   no,         no,         counts,  3, 0, 20, 40),
    /* 13 */ row({25, 5},    {25, 25},   {13, 110},  no,         no,         counts,  3),
    /* 14 */ row(no,         {20, 50},   {15, 120},  no,         no,         counts,  3, 0, 200),
    /* 15 */ row(no,         {10, 25},   {20, 100},  no,         no,         counts,  3),
    /* 16 */ row({5, 25},    {15, 25},   {20, 75},   no,         no,         counts,  3),
    /* 17 */ row(no,         {5, 25},    {25, 75},   no,         no,         counts,  3),
    /* 18 */ row(no,         no,         {30, 130},  no,         no,         counts,  3),
    /* 19 */ row({20, 5},    {25, 15},   {35, 25},   no,         no,         counts,  4, 0, 0, 0, 100),
    /* 20 */ row({5, 5},     {20, 5},    {15, 25},   {3, 150},   no,         counts,  4),
    /* 21 */ row({21, 5},    {21, 15},   {21, 50},   {3, 125},   no,         counts,  4),
    /* 22 */ row(no,         {20, 25},   {30, 50},   {5, 125},   no,         counts,  4),
    /* 23 */ row({23, 5},    {23, 25},   {23, 50},   {10, 100},  no,         counts,  4, 0, 100, 250, 100),
    /* 24 */ row({100, 1},   {15, 250},  {10, 300},  {3, 1000},  no,         counts,  4),
    /* 25 */ row(no,         {5, 150},   {40, 30},   {10, 100},  no,         counts,  4),
    /* 26 */ row(no,         no,         {30, 30},   {15, 75},   no,         counts,  4),
    /* 27 */ row(no,         no,         {30, 30},   {20, 75},   no,         counts,  4),
    /* 28 */ row(no,         {20, 5},    {20, 30},   {20, 100},  no,         counts,  4),
    /* 29 */ row(no,         no,         no,         {25, 50},   no,         counts,  4),
    /* 30 */ row(no,         {5, 150},   {10, 30},   {10, 100},  {3, 100},   counts,  5, 0, 0, 0, 0, 75),
    /* 31 */ row(no,         no,         {15, 30},   {10, 75},   {3, 100},   counts,  5, 0, 0, 0, 0, 75),
    /* 32 */ row(no,         no,         {20, 30},   {10, 75},   {5, 100},   counts,  5),
    /* 33 */ row(no,         no,         {20, 30},   {10, 75},   {5, 100},   counts,  5, 0, 0, 0, 0, 50),
    /* 34 */ row(no,         no,         {50, 10},   no,         no,         counts,  5, 0, 0, 0, 0, 75),
    /* 35 */ row(no,         no,         {20, 30},   {10, 100},  {5, 75},    counts,  5, 0, 100, 350, 350, 900),
    /* 36 */ row({100, 1},   {50, 5},    {20, 30},   {10, 100},  {5, 75},    counts,  5),
    /* 37 */ row(no,         no,         {5, 30},    {15, 100},  {5, 100},   counts,  5, 0, 0, 50),
    /* 38 */ row(no,         no,         {5, 30},    {10, 100},  {10, 50},   counts,  5, 0, 0, 50),
    /* 39 */ row(no,         no,         {5, 100},   {5, 150},   {15, 75},   counts,  5),
    /* 40 */ row({100, 1},   {75, 2},    {50, 3},    no,         {15, 4},    counts,  5),
    /* 41 */ row(no,         no,         no,         no,         {25, 50},   counts,  5),
    /* 42 */ row(no,         no,         {100, 3},   no,         no,         counts,  5),
    /* 43 */ row(no,         no,         {50, 30},   {3, 200},   {25, 50},   counts,  5, 10, 0, 0, 0, 50),
    /* 44 */ row({10, 1},    no,         {50, 30},   {5, 100},   {35, 50},   counts,  5),
    /* 45 */ row(no,         no,         no,         no,         {75, 50},   counts,  5),
    /* 46 */ row({150, 1},   {100, 2},   {75, 3},    no,         {50, 4},    counts,  5),
    /* 47 */ row(no,         no,         no,         {50, 100},  no,         counts,  5),
    /* 48 */ row(no,         no,         {80, 30},   {25, 100},  {50, 50},   counts,  5),
    /* 49 */ row(no,         no,         no,         {50, 75},   {50, 50},   counts,  5, 1000, 500, 300),
    /* 50 */ row({10, 1},    {3, 1500},  {10, 300},  {50, 75},   {75, 50},   counts,  5),
    /* 51 */ row({250, 1},   {200, 10},  {150, 20},  {100, 30},  {100, 40},  victory, 0),
};
// clang-format on
