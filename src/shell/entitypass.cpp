// The entity pass walks the lists in a fixed order that the rest of the game relies on: what
// is drawn over what, which entities see which others, and when new entities first move.
#include "shell/entitypass.h"

#include "state/bomb.h"
#include "state/boom.h"
#include "state/bullet.h"
#include "state/enemies.h"
#include "state/state.h"
#include "state/towers.h"

namespace {

// Each tower kind's selection flag is set after all of that kind's operations of the frame.
template <class T> void selectionflags() {
    towerlist.walk<T>([](T& t) { t.supgrades = t.smillisecs == topsel ? 1 : 0; });
}

} // namespace

void entitypass() {
    // Towers: every operation of one tower runs on it even if an earlier one removed it.
    towerlist.walk<tgun>([](tgun& t) { t.update(), t.shoot(), t.upgrade(); });
    selectionflags<tgun>();
    towerlist.walk<tcan>([](tcan& t) { t.update(), t.upgrade(), t.shoot(); });
    selectionflags<tcan>();
    towerlist.walk<trad>([](trad& t) { t.fire(), t.update(), t.upgrade(); });
    selectionflags<trad>();

    // Enemies: an enemy removed by its death check still gets its town check.
    tenwlist.walk([](Tenw& e) { e.updatetenw(), e.wdeath(), e.wtown(); });
    tenblist.walk([](tenb& e) { e.updatetenb(), e.bdeath(), e.btown(); });
    tenglist.walk([](Teng& e) { e.updateteng(), e.gdeath(), e.gtown(); });
    tenrlist.walk([](Tenr& e) { e.updatetenr(), e.rdeath(), e.rtown(); });
    tenylist.walk([](Teny& e) { e.updateteny(), e.ydeath(), e.ytown(); });

    shelllist.walk([](tbomb& b) { b.update(); });
    boomlist.walk([](TBoom& b) { b.Update(); });
    bulletlist.walk([](tbullet& b) { b.update(); });

    btntimer = btntimer - 1;
    if (btntimer < 0) {
        btnpush = 0;
        btntimer = -1;
    }
    if (waveon == 1) {
        rtimer = rtimer - 1;
        ytimer = ytimer - 1;
        btimer = btimer - 1;
        gtimer = gtimer - 1;
        wtimer = wtimer - 1;
    }
}
