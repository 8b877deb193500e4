// What the game tells a controller's pointer each frame: where its targets are and what a cancel
// clicks. The last finished frame's news is kept for the controller to act on, and none at all
// unless someone listens, so that the game spends nothing on it then.
#include "frontend/spots.h"

namespace {

bool listening = false; // the platform says someone reads the news
SpotsNews told, last;   // the frame being drawn, and the last one finished

} // namespace

bool SpotsWanted() { return listening; }

void PointAt(Spot spot, int x, int y, int w, int h) {
    if (listening) told.targets.push_back({spot, x, y, w, h});
}

void CancelBy(int x, int y) {
    if (listening) told.cancel.emplace_back(x, y);
}

void SpotsFlipped() {
    if (!listening) return;
    // Swapped, not copied: both lists keep their room, so a frame allocates nothing.
    std::swap(told, last);
    told.targets.clear();
    told.cancel.clear();
}

const SpotsNews& LastSpots() { return last; }

void SpotsListen(bool on) {
    listening = on;
    SpotsForget();
}

void SpotsForget() { told = last = SpotsNews{}; }
