// The road area test and the blue enemy's free crossing of the water.
#include "enemies/road.h"
#include "state/enemies.h"

namespace {

// Every run between two turns, the last one up to the town's edge included, is straight and
// as long as the first of its direction.
constexpr bool evenruns() {
    int x = kEntryX, y = kEntryY;
    for (const TurnPoint& t : route) {
        bool up = t.x == x && y - t.y == kUpRun;
        bool across = t.y == y && (t.x - x == kAcrossRun || x - t.x == kAcrossRun);
        if (!up && !across) return false;
        x = t.x, y = t.y;
    }
    return y == kUpRun;
}
static_assert(evenruns(), "the targeting's lead assumes runs of two lengths only");

} // namespace

bool onroad(float cx, float cy) {
    for (const RoadRect& r : roadarea)
        if (float(r.x0) < cx && cx < float(r.x1) && float(r.y0) < cy && cy < float(r.y1))
            return true;
    return false;
}

void crossstep(tenb& e) {
    e.roadv = onroad(e.X + 15, e.Y + 15) ? 1 : 0;
    e.DY = e.roadv == 1 ? 0.4f : 0.8f;
    e.X = e.X + e.DX;
    e.Y = e.Y - e.DY;
}

void crossbounce(tenb& e) {
    // X itself is left alone: an enemy that overshot comes back over its next steps.
    if (e.X > 630) e.DX = -e.DX;
    if (e.X < 0) e.DX = -e.DX;
}
