// The gun's and cannon's one firing routine: the first enemy in range, in a fixed order of
// kinds, is shot at a point ahead of it along the road, looking one corner ahead.
#include "towers/towershoot.h"

#include "effects/effects.h"
#include "enemies/road.h"
#include "state/enemies.h"
#include "state/exactmath.h"
#include "state/state.h"
#include "towers/towers.h"

#include <cmath>
#include <numbers>
#include <type_traits>

namespace {

// Lead along the road, pixels, by the enemy's distance from the tower: up to 50, 75, 100, 125.
const float kBands[4] = {50, 75, 100, 125};
const int32_t kRedUp[4] = {45, 70, 80, 150};
const int32_t kRedSideways[4] = {45, 90, 135, 180};
const int32_t kYellow[4] = {40, 65, 85, 95};
const int32_t kGreen[4] = {30, 55, 68, 81};
const int32_t kWhite[4] = {15, 30, 34, 40};

// True on a leg up the road, on either side; false across it.
template <class E> bool goingup(const E& e) {
    using Head = decltype(e.checkpoint);
    return e.checkpoint == Head(kUpRight) || e.checkpoint == Head(kUpLeft);
}

const int32_t* leadrow(const Tenr& e) { return goingup(e) ? kRedUp : kRedSideways; }
const int32_t* leadrow(const Teny&) { return kYellow; }
const int32_t* leadrow(const Teng&) { return kGreen; }
const int32_t* leadrow(const Tenw&) { return kWhite; }

// No range exceeds 125, so the last band catches everything in range.
int32_t leadfor(const int32_t* row, float d) {
    for (int i = 0; i < 3; i++)
        if (d <= kBands[i]) return row[i];
    return row[3];
}

struct shot {
    bool found = false;   // a target was chosen; no other enemy is looked at
    float d = 0;          // its distance from the tower's point, pixels
    float tx = 0, ty = 0; // aim point, pixels
};

// The tower's point is (x + 22, y + 22); an enemy's is the centre of its cell. Integer
// positions are subtracted as integers; the sum of squares and the root are taken in double
// and held as a float.
float hypotf32(double dx, double dy) { return float(std::sqrt(dx * dx + dy * dy)); }

float distto(const tenb& e, int32_t x, int32_t y) {
    return hypotf32(double(e.X) + 15 - (x + 22), double(e.Y) + 15 - (y + 22));
}

template <class E> float distto(const E& e, int32_t x, int32_t y) {
    if constexpr (std::is_integral_v<decltype(e.x)>)
        return hypotf32((e.x + 15) - (x + 22), (e.y + 15) - (y + 22));
    else
        return hypotf32(double(e.x) + 15 - (x + 22), double(e.y) + 15 - (y + 22));
}

// The blue enemy drifts straight up: aim a little above it.
void aim(const tenb& e, float, shot& s) {
    s.tx = e.X;
    s.ty = e.Y - 5;
}

// A lead that runs past the end of the leg goes round the corner, and no further. The parts
// are whole numbers; for the kinds with a real checktrav they are truncated toward zero.
template <class E> void aim(const E& e, float d, shot& s) {
    int32_t lead = leadfor(leadrow(e), d);
    int32_t length = goingup(e) ? kUpRun : kAcrossRun;
    int32_t a = lead, c = 0; // along the current leg, and after the turn
    if (lead + e.checktrav > length) {
        c = int32_t(lead + e.checktrav - length);
        a = int32_t(length - e.checktrav);
    }
    float ex = float(e.x), ey = float(e.y);
    s.tx = ex, s.ty = ey; // an unknown heading gets no lead
    using Head = decltype(e.checkpoint);
    if (e.checkpoint == Head(kUpRight)) s.tx = ex - c, s.ty = ey - a;
    if (e.checkpoint == Head(kUpLeft)) s.tx = ex + c, s.ty = ey - a;
    if (e.checkpoint == Head(kLeft)) s.tx = ex - a, s.ty = ey - c;
    if (e.checkpoint == Head(kRight)) s.tx = ex + a, s.ty = ey - c;
}

// An enemy exactly on the tower's point (only a blue one can be) gives no direction to fire
// in: it is passed over for this call, and the next enemy is looked at.
template <class E> void scan(EntityList<E>& list, int32_t x, int32_t y, int32_t range, shot& s) {
    if (s.found) return;
    list.walk([&](E& e) {
        if (s.found) return;
        float d = distto(e, x, y);
        if (!(d <= float(range)) || d == 0) return;
        s.found = true;
        s.d = d;
        aim(e, d, s);
    });
}

} // namespace

void towershoot(int32_t x, int32_t y, int32_t range, TowerKind kind, int32_t blast) {
    shot s;
    scan(tenblist, x, y, range, s);
    scan(tenrlist, x, y, range, s);
    scan(tenylist, x, y, range, s);
    scan(tenglist, x, y, range, s);
    scan(tenwlist, x, y, range, s);
    if (!s.found) return;

    // About 2 pixels a frame towards an unled aim; a lead makes the shot faster.
    float half = s.d / 2;
    float vx = (s.tx - float(x)) / half;
    float vy = (s.ty - float(y)) / half;
    // The angle is in the state: our own atan2, which every machine computes to the same bits.
    float ang = float(exactatan2(-vx, vy) * (180.0 / std::numbers::pi));
    if (kind == kGun) createbullet(float(x) + 12.5f, float(y) + 10.5f, range, vx, vy, ang);
    if (kind == kCannon) createbomb(float(x) + 7.5f, float(y) + 7.5f, range, vx, vy, blast, 0);

    // The flag goes to the cell, not the tower: a gun and a cannon sharing a cell both learn
    // of the shot, whichever of them fired.
    towerlist.walk<tgun>([&](tgun& t) {
        if (t.X == x && t.Y == y) t.fire = 1;
    });
    towerlist.walk<tcan>([&](tcan& t) {
        if (t.X == x && t.Y == y) t.fire = 1;
    });
}
