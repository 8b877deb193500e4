// What the game tells a controller's pointer each frame: where its targets are and what a cancel
// clicks. The window keeps the last finished frame's news for the controller to act on; the
// headless backends keep none unless a test listens, so the game spends nothing on it there.
#include "platform/pinternal.h"

#include <utility>

namespace {

bool listening = false; // a test listens under a headless backend
SpotsNews told, last;   // the frame being drawn, and the last one finished

bool wanted() { return gBackend == Backend::Window || listening; }

} // namespace

bool SpotsWanted() { return wanted(); }

void PointAt(Spot spot, int x, int y, int w, int h) {
    if (wanted()) told.targets.push_back({spot, x, y, w, h});
}

void CancelBy(int x, int y) {
    if (wanted()) told.cancel.emplace_back(x, y);
}

void SpotsFlipped() {
    if (!wanted()) return;
    // Swapped, not copied: both lists keep their room, so a frame allocates nothing.
    std::swap(told, last);
    told.targets.clear();
    told.cancel.clear();
}

const SpotsNews& LastSpots() { return last; }

void HeadlessListenSpots(bool on) {
    listening = on;
    told = last = SpotsNews{};
}
