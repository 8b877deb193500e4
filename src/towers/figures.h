// Every tower kind's figures per level in one table: its name and price, what a tower holds at
// each level, how often it fires and what its upgrade and sale are worth. The placement, the
// firing, both panels, the button's events and the bot all read them here.
#pragma once

#include "state/towers.h"

#include <cstdint>

struct towerlevel {
    int32_t rng;        // range, pixels
    int32_t spd;        // speed figure shown in the panel (nothing else reads it)
    int32_t b;          // blast radius of the cannon's bombs, pixels (0 for the other kinds)
    int32_t countdown;  // frames the shot or pulse countdown restarts from after firing
    int32_t upcost;     // money the next level costs (0 at the top level)
    const char* upsign; // written before that price on the panel's upgrade button
    int32_t refund;     // money a sale at this level pays back
};

struct towerkind {
    const char* name;     // on the side panel's build button
    int32_t price;        // money to build one
    towerlevel levels[3]; // levels 1 to 3
};

const towerkind& kindfigures(TowerKind kind);
// Level 1 to 3.
const towerlevel& figures(TowerKind kind, int level);
