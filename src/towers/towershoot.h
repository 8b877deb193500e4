// The gun's and cannon's shared targeting and firing.
#pragma once

#include <cstdint>

// kind 1 fires a bullet, 2 a bomb with the given blast radius.
void towershoot(int32_t x, int32_t y, int32_t range, int32_t kind, int32_t blast);
