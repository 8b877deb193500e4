// The cannon tower: drawing by level, and the shot countdown. Like the gun, a ready cannon
// tries to fire in every frame and only a shot that left its cell restarts the countdown.
#include "platform/platform.h"
#include "state/state.h"
#include "towers/figures.h"
#include "towers/towers.h"
#include "towers/towershoot.h"

void tcan::update() {
    DrawImageAt(towerimage(kind, upgrd), X, Y, 0);
    raisetopsel(smillisecs);
}

// The cannon drops its flag in every frame, ready or not.
void tcan::shoot() {
    if (timer < 0) {
        towershoot(X, Y, rng, kind, b);
        if (fire) timer = figures(kind, upgrd).countdown;
    }
    fire = 0;
    timer = timer - 1;
}
