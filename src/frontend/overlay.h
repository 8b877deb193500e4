// What the window draws over the game's frame, on the picture on screen only: the window's
// controls and its pause menu, its question before ending, the player's note and the first
// start's hint, the offer and a wait's progress, a watched recording's timeline, and while a
// controller is in use its pointer, its buttons' legend and its question before ending the game.
#pragma once

#include "frontend/frontend.h"

#include <cstdint>

// Everything over the frame, as it stands at `now` (the window's clock, ms).
void DrawOverlays(Painter& p, uint64_t now);
// Something is drawn over the frame.
bool OverlaysShown(uint64_t now);
// Changes whenever the overlays would look different ...
uint64_t OverlayKey(uint64_t now);
// ... but for where the controller's pointer is: what a page's buttons follow.
uint64_t ControlsKey(uint64_t now);
