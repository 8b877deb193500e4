// The tower figures table. Refunds are fixed per kind and level, not worked out from what the
// player spent.
#include "towers/figures.h"

namespace {

// clang-format off
const towerkind table[4] = {
    {},
    // price   rng spd  b  countdown upcost refund
    {100, {{ 50, 5,  0,  70,  50,  50},
           { 75, 7,  0,  50,  75,  75},
           {100, 9,  0,  35,   0, 112}}}, // gun
    {150, {{ 75, 2, 20, 110, 100,  75},
           {100, 3, 22,  90, 125, 125},
           {125, 4, 25,  75,   0, 187}}}, // cannon
    {175, {{ 50, 1,  0, 400,  50,  82},
           { 60, 2,  0, 350, 100, 132},
           { 70, 4,  0, 300,   0, 182}}}, // radar
};
// clang-format on

int clampto(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

// A level outside 1 to 3 never occurs in play; reading the nearest row keeps a stray value
// from reading past the table.
const towerkind& kindfigures(int kind) { return table[clampto(kind, 1, 3)]; }

const towerlevel& figures(int kind, int level) {
    return kindfigures(kind).levels[clampto(level, 1, 3) - 1];
}
