// The road area and the route as tables, and the blue enemy's free crossing of the water.
#include "enemies/road.h"

#include "enemies/enemies.h"

// In the order the tests run: the seven horizontal runs, then the connectors left and right.
// The last right-hand connector reaches below the window, where the road enters.
const RoadRect roadarea[15] = {
    {30, 630, 60, 90},    {30, 630, 120, 150},  {30, 630, 180, 210},  {30, 630, 240, 270},
    {30, 630, 300, 330},  {30, 630, 360, 390},  {30, 630, 420, 450},  {30, 60, 0, 90},
    {30, 60, 120, 210},   {30, 60, 240, 330},   {30, 60, 360, 450},   {600, 630, 60, 150},
    {600, 630, 180, 270}, {600, 630, 300, 390}, {600, 630, 420, 510},
};

// From the entry at (600, 480), heading up, to the final run up from (30, 60) into the town.
const TurnPoint route[14] = {
    {600, 420, kLeft}, {30, 420, kUpLeft}, {30, 360, kRight}, {600, 360, kUpRight},
    {600, 300, kLeft}, {30, 300, kUpLeft}, {30, 240, kRight}, {600, 240, kUpRight},
    {600, 180, kLeft}, {30, 180, kUpLeft}, {30, 120, kRight}, {600, 120, kUpRight},
    {600, 60, kLeft},  {30, 60, kUpLeft},
};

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
