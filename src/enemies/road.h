// The road's two fixed forms: the rectangles that cover it (the blue enemy slows over them and
// towers may not stand on them) and the route of turn points that the road-bound kinds follow.
// The route step is generic, but runs in each kind's own field types: the turn test is exact.
#pragma once

#include <cstdint>

// One rectangle of the road area; a point is on it only strictly inside.
struct RoadRect {
    int x0, x1; // left and right edge, pixels
    int y0, y1; // top and bottom edge, pixels
};

// In the order the tests run: the seven horizontal runs, then the connectors left and right.
// The last right-hand connector reaches below the window, where the road enters; the first
// left-hand one reaches the top edge, where it leaves into the town.
inline constexpr RoadRect roadarea[15] = {
    {30, 630, 60, 90},    {30, 630, 120, 150},  {30, 630, 180, 210},  {30, 630, 240, 270},
    {30, 630, 300, 330},  {30, 630, 360, 390},  {30, 630, 420, 450},  {30, 60, 0, 90},
    {30, 60, 120, 210},   {30, 60, 240, 330},   {30, 60, 360, 450},   {600, 630, 60, 150},
    {600, 630, 180, 270}, {600, 630, 300, 390}, {600, 630, 420, 510},
};

// Headings, the values of a road-bound enemy's `checkpoint`.
enum Heading : int32_t {
    kUpRight = 1, // up a right-hand connector, or the entry run
    kLeft = 2,    // along a horizontal run from x 600 to x 30
    kRight = 3,   // along a horizontal run from x 30 to x 600
    kUpLeft = 4,  // up a left-hand connector, or the final run into the town
};

// A corner of the route: an enemy standing exactly here takes the new heading.
struct TurnPoint {
    int x, y;        // top-left of the enemy's cell, pixels
    int32_t heading; // heading from here on
};

constexpr int kEntryX = 600, kEntryY = 480; // where every road-bound enemy is created

// From the entry, heading up, to the final run up from (30, 60) into the town.
inline constexpr TurnPoint route[14] = {
    {600, 420, kLeft}, {30, 420, kUpLeft}, {30, 360, kRight}, {600, 360, kUpRight},
    {600, 300, kLeft}, {30, 300, kUpLeft}, {30, 240, kRight}, {600, 240, kUpRight},
    {600, 180, kLeft}, {30, 180, kUpLeft}, {30, 120, kRight}, {600, 120, kUpRight},
    {600, 60, kLeft},  {30, 60, kUpLeft},
};

// The lengths of the runs, pixels: every run up is as long as the entry run, every run across
// as long as the first one (road.cpp checks it), which the targeting's lead relies on.
constexpr int kUpRun = kEntryY - route[0].y;        // 60
constexpr int kAcrossRun = route[0].x - route[1].x; // 570

// True when (cx, cy) is strictly inside one of the road rectangles.
bool onroad(float cx, float cy);

// One frame along the route for a road-bound record: turn if on a turn point, move `step` by
// the heading, count the distance. Every comparison and sum is made in the record's own types.
template <class E, class S> void routestep(E& e, S step) {
    using Pos = decltype(e.x);
    using Head = decltype(e.checkpoint);
    for (const TurnPoint& t : route)
        if (e.x == Pos(t.x) && e.y == Pos(t.y)) {
            e.checkpoint = Head(t.heading);
            e.checktrav = 0;
        }
    if (e.checkpoint == Head(kUpRight))
        e.y = e.y - step;
    else if (e.checkpoint == Head(kLeft))
        e.x = e.x - step;
    else if (e.checkpoint == Head(kRight))
        e.x = e.x + step;
    else if (e.checkpoint == Head(kUpLeft))
        e.y = e.y - step;
    // A heading of 0 (a record not made by its creation function) moves nothing but still counts.
    e.travel = e.travel + step;
    e.checktrav = e.checktrav + step;
}

// The blue enemy's crossing, split around its drawing: the road test and move come before it,
// the bounce off the playfield's sides after.
struct tenb;
void crossstep(tenb& e);
void crossbounce(tenb& e);
