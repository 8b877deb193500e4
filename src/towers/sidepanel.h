// The side panel: build buttons, placement of towers on the map, money, lives and level.
#pragma once

void sidepanel();
void placetower();

// True when the pointer is over the road, where nothing may be built.
bool roadzone(int px, int py);
