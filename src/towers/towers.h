// Building a tower, and what every tower kind shares: its picture by level and the selection
// stamp that each update raises. Their folder, src/towers, holds what towers do: the figures,
// placement and the side panel, targeting and firing, and the tower panel with its button.
#pragma once

#include "state/towers.h"

// Each builds a level-1 tower at a cell corner, selects it and appends it to towerlist.
void creategun(int32_t x, int32_t y);
void createcannon(int32_t x, int32_t y);
void createradar(int32_t x, int32_t y);

struct Image;
// The picture of a tower of a kind at level 1 to 3.
Image* towerimage(TowerKind kind, int level);
// Every update ends here: the tower's stamp becomes the highest handed out, if it is higher.
void raisetopsel(int32_t stamp);
