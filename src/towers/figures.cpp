// The tower figures table. Refunds are fixed per kind and level, not worked out from what the
// player spent.
#include "towers/figures.h"

namespace {

// The radar's first upgrade has always been offered without its "$".
// clang-format off
const towerkind table[4] = {
    {},
    // name   price     rng spd  b countdown upcost upsign refund
    {"Gun",    100, {{ 50, 5,  0,  70,  50, "$",  50},
                     { 75, 7,  0,  50,  75, "$",  75},
                     {100, 9,  0,  35,   0, "",  112}}},
    {"Cannon", 150, {{ 75, 2, 20, 110, 100, "$",  75},
                     {100, 3, 22,  90, 125, "$", 125},
                     {125, 4, 25,  75,   0, "",  187}}},
    {"Radar",  175, {{ 50, 1,  0, 400,  50, "",   82},
                     { 60, 2,  0, 350, 100, "$", 132},
                     { 70, 4,  0, 300,   0, "",  182}}},
};
// clang-format on

int clampto(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

// A kind or level outside the table never occurs in play; reading the nearest row keeps a
// stray value from reading past the table.
const towerkind& kindfigures(TowerKind kind) { return table[clampto(kind, kGun, kRadar)]; }

const towerlevel& figures(TowerKind kind, int level) {
    return kindfigures(kind).levels[clampto(level, 1, 3) - 1];
}
