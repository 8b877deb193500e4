// The gun tower: drawing by level, and the shot countdown. A ready gun (countdown below 0)
// tries to fire in every frame; only a shot that left its cell restarts the countdown.
#include "platform/platform.h"
#include "state/state.h"
#include "towers/figures.h"
#include "towers/towers.h"
#include "towers/towershoot.h"

void tgun::update() {
    DrawImageAt(towerimage(kind, upgrd), X, Y, 0);
    raisetopsel(smillisecs);
}

// The gun keeps a stray flag from a cannon on its cell until its own next ready frame.
void tgun::shoot() {
    if (timer < 0) {
        towershoot(X, Y, rng, kind, 0);
        if (fire) timer = figures(kind, upgrd).countdown;
        fire = 0;
    }
    timer = timer - 1;
}
