// The enemies' creation: the level script spawns them, and so do the button's swarms.
#pragma once

#include <cstdint>

void createtenb();
void createtenw(int32_t hp);
void createteng();
void createteny();
void createtenr();
