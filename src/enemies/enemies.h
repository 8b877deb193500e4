// The enemies' creation: the level script spawns them, and so do the button's swarms. Their
// folder, src/enemies, holds what enemies do (the road, the five kinds, the level script);
// their records are the state's.
#pragma once

#include <cstdint>

void createtenb();
void createtenw(int32_t hp);
void createteng();
void createteny();
void createtenr();
