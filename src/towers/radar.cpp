// The radar tower: while an enemy is within range it pulses on its countdown, taking a hit
// point from every enemy in range, with a green ring and the sonar sound as the pulse nears.
#include "assets/catalogue.h"
#include "platform/platform.h"
#include "state/enemies.h"
#include "state/state.h"
#include "towers/figures.h"
#include "towers/towers.h"

#include <cmath>

namespace {

// Strictly inside the range, measured from the enemy's centre to the point (ox, oy).
bool inrange(double ex, double ey, double ox, double oy, int32_t rng) {
    double dx = ex + 15 - ox, dy = ey + 15 - oy;
    return std::sqrt(dx * dx + dy * dy) < rng;
}

// White enemies are measured from the tower's centre, every other kind from its top-left
// corner, so the radar reaches the others round its corner.
template <class F> void eachinrange(const trad& t, F&& f) {
    double cx = t.X + 15, cy = t.Y + 15;
    tenwlist.walk([&](Tenw& e) {
        if (inrange(e.x, e.y, cx, cy, t.rng)) f(e.hp);
    });
    tenglist.walk([&](Teng& e) {
        if (inrange(e.x, e.y, t.X, t.Y, t.rng)) f(e.hp);
    });
    tenylist.walk([&](Teny& e) {
        if (inrange(e.x, e.y, t.X, t.Y, t.rng)) f(e.hp);
    });
    tenrlist.walk([&](Tenr& e) {
        if (inrange(e.x, e.y, t.X, t.Y, t.rng)) f(e.hp);
    });
    tenblist.walk([&](tenb& e) {
        if (inrange(e.X, e.Y, t.X, t.Y, t.rng)) f(e.hp);
    });
}

} // namespace

void trad::fire() {
    eachinrange(*this, [&](int32_t&) { blast = 1; });
    if (blast == 1) {
        if (timer < 0) {
            // The enemies' own death checks remove the ones this leaves without hit points.
            eachinrange(*this, [](int32_t& hp) { hp = hp - 1; });
            timer = figures(kind, upgrd).countdown;
        }
        // The sonar restarts in every frame of the run-up to the pulse, each play overlapping.
        if (timer < upgrd * 5 + 20) {
            ctt = 1;
            Play(sonarsnd);
        }
        blast = 0;
        // Only a frame with an enemy in range hides a ring that has outgrown the range circle.
        if (circtimer > 2 * rng || circtimer == 0) {
            circtimer = 1.0f;
            ctt = 0;
        }
    }
    timer = timer - 1;
}

void trad::update() {
    if (ctt == 1) {
        circtimer = circtimer + 2.0f;
        SetColor(0, 255, 0);
        SetAlpha(1.0f - circtimer / (2 * rng));
        DrawOval(X - circtimer / 2 + 15, Y - circtimer / 2 + 15, circtimer, circtimer);
        SetAlpha(1.0f);
        SetColor(255, 255, 255);
    }
    DrawImageAt(towerimage(kind, upgrd), X, Y, 0);
    raisetopsel(smillisecs);
}
