// What the game tells a controller's pointer each frame: where its targets are and what a cancel
// clicks. The window keeps the last frame's news; the headless backends take none.
#include "platform/pinternal.h"

bool SpotsWanted() { return false; }
void PointAt(Spot, int, int, int, int) {}
void CancelBy(int, int) {}
bool PadInUse() { return false; }
