// The gun's and cannon's shared targeting and firing.
#pragma once

#include "towers/figures.h"

#include <cstdint>

// A gun fires a bullet, a cannon a bomb with the given blast radius.
void towershoot(int32_t x, int32_t y, int32_t range, TowerKind kind, int32_t blast);
