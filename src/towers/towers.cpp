// Building a tower and choosing the selected one. The selection passes by stamps: building or
// clicking a tower hands out the next stamp, and the tower holding the highest one is selected.
#include "towers/towers.h"

#include "assets/catalogue.h"
#include "platform/platform.h"
#include "state/state.h"
#include "towers/figures.h"

namespace {

// The level-1 figures, the selection and the append, in the order every kind shares.
template <class T> T* build(int32_t x, int32_t y) {
    auto* t = new T;
    t->X = x;
    t->Y = y;
    const towerlevel& f = figures(T::kind, 1);
    t->rng = f.rng;
    t->upgrd = 1;
    t->spd = f.spd;
    if constexpr (requires { t->b; }) t->b = f.b;
    t->supgrades = 1;
    seltype = T::kind;
    t->smillisecs = topsel + 1;
    topsel = topsel + 1;
    towerlist.append(t);
    return t;
}

// A press strictly inside the cell (its first row and column excluded) selects the tower. The
// press is forgotten at once so that it selects no second tower and builds nothing.
template <class T> void clickselect(T& t) {
    if (!MouseHeld(1)) return;
    int px = PointerX(), py = PointerY();
    if (t.X < px && px < t.X + 30 && t.Y < py && py < t.Y + 30) {
        seltype = T::kind;
        t.supgrades = 1;
        t.smillisecs = topsel + 1;
        buildtype = 0;
        ForgetMouseClicks();
    }
}

// The cannon and radar show their range while selected; the gun's circle belongs to its panel.
template <class T> void rangecircle(const T& t) {
    if (t.supgrades != 1) return;
    SetColor(255, 255, 255);
    SetAlpha(0.6f);
    DrawOval(t.X - t.rng + 15, t.Y - t.rng + 15, 2 * t.rng, 2 * t.rng);
    SetAlpha(1.0f);
}

Image* const* images[4] = {nullptr, gunimg, cannonimg, radarimg};

} // namespace

Image* towerimage(TowerKind kind, int level) {
    if (level < 1) level = 1;
    if (level > 3) level = 3;
    return images[kind][level];
}

void creategun(int32_t x, int32_t y) {
    build<tgun>(x, y);
    buildtype = 0; // guns are placed one at a time
}

void createcannon(int32_t x, int32_t y) { build<tcan>(x, y); }

void createradar(int32_t x, int32_t y) { build<trad>(x, y); } // timer and blast start at 0

void tgun::upgrade() { clickselect(*this); }

void tcan::upgrade() {
    clickselect(*this);
    rangecircle(*this);
}

void trad::upgrade() {
    clickselect(*this);
    rangecircle(*this);
}

void raisetopsel(int32_t stamp) {
    if (stamp > topsel) topsel = stamp;
}
