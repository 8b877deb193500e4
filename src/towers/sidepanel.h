// The side panel: build buttons, placement of towers on the map, money, lives and level.
#pragma once

void sidepanel();
void placetower();
