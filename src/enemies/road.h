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
extern const RoadRect roadarea[15];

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
extern const TurnPoint route[14];

constexpr int kEntryX = 600, kEntryY = 480; // where every road-bound enemy is created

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
