// The selected tower's panel: its figures, upgrades, selling and the button's taunts.
#pragma once

#include <cstdint>

// What a tower's panel says at one level. The top level has no second line, and its button
// shows the taunt of the moment instead of a price.
struct paneltext {
    const char* range;  // first line, at (670, 390)
    const char* speed;  // second line, at (670, 405), or null
    const char* button; // upgrade button text, or null for the taunt
    const char* sell;   // sell button text
};

// Kind 1 gun, 2 cannon, 3 radar; level 1 to 3.
const paneltext& paneltexts(int kind, int level);
// The button's text at a position in the series, 1 to 15.
const char* taunt(int32_t clicks);

void towerpanel();
