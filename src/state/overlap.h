// The pixel-exact overlap test, a rule of the game: a bullet hits an enemy, and a bomb touches
// one, when an opaque pixel of one picture covers an opaque pixel of the other.
#pragma once

#include "platform/platform.h"

// Frame f1 of i1 with its top-left corner at (x1, y1) against frame f2 of i2 at (x2, y2), each
// placed as DrawImageAt places it unturned and unstretched. Only the placements given count:
// an angle or a scale that a draw step left set changes no hit. False for a missing image or
// a frame it does not have.
bool ImagesOverlap(const Image* i1, int x1, int y1, int f1, const Image* i2, int x2, int y2,
                   int f2);
