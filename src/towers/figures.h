// Every tower kind's figures per level in one table: what a tower costs, what it holds at each
// level, how often it fires and what its upgrade and sale are worth. The placement, the firing
// and the tower panel all read them here.
#pragma once

#include <cstdint>

struct towerlevel {
    int32_t rng;       // range, pixels
    int32_t spd;       // speed figure shown in the panel (nothing else reads it)
    int32_t b;         // blast radius of the cannon's bombs, pixels (0 for the other kinds)
    int32_t countdown; // frames the shot or pulse countdown restarts from after firing
    int32_t upcost;    // money the next level costs (0 at the top level)
    int32_t refund;    // money a sale at this level pays back
};

struct towerkind {
    int32_t price;        // money to build one
    towerlevel levels[3]; // levels 1 to 3
};

// Kind 1 gun, 2 cannon, 3 radar (the numbers of seltype and buildtype); level 1 to 3.
const towerkind& kindfigures(int kind);
const towerlevel& figures(int kind, int level);
