// Bullets: created by a gun tower's shot with its sound, then drawn along their heading and
// moved once per frame until the range budget runs out. Hits are the enemies' business.
#include "state/bullet.h"

#include "assets/catalogue.h"
#include "effects/effects.h"
#include "state/state.h"

void createbullet(float x, float y, int32_t range, float dx, float dy, float ang) {
    auto* b = new tbullet;
    b->X = x;
    b->Y = y;
    b->btr = range;
    b->dx = dx;
    b->dy = dy;
    b->ang = ang;
    bulletlist.append(b);
    Play(gunsnd); // no channel given: shots in quick succession overlap
}

void tbullet::update() {
    // Drawn before it moves, so a bullet is first seen where it was fired.
    SetDrawAngle(ang + 180);
    DrawImageAt(bulletimg, X, Y, 0);
    SetDrawAngle(0);
    X = X + dx;
    Y = Y + dy;
    btr = btr - 2;
    // Off-window bullets fly on unseen; only the spent budget ends them.
    if (btr < 0) bulletlist.remove(this);
}
