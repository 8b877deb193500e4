// The selected tower's panel: its figures, upgrades, selling and the button's taunts.
#pragma once

void towerpanel();
