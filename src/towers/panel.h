// The selected tower's panel: its figures, upgrades, selling and the button's taunts.
#pragma once

#include "towers/figures.h"

#include <cstdint>
#include <string>

// What a tower's panel says at one level, worded from the figures of that level and the next.
// The top level has no second line, and its button shows the taunt of the moment instead of a
// price.
struct paneltext {
    std::string range;  // first line, at (670, 390)
    std::string speed;  // second line, at (670, 405); empty at the top level
    std::string button; // upgrade button text; empty at the top level
    std::string sell;   // sell button text
};

// Level 1 to 3.
paneltext paneltexts(TowerKind kind, int level);
// The button's text at a position in the series, 1 to 15.
const char* taunt(int32_t clicks);

// Draws the panel of the selected tower and acts on its buttons; true when a panel showed.
bool towerpanel();
