// A cannon's bomb: it flies straight and harms nothing by touch. Touching an enemy, or running
// out of range, makes it burst one step later, and the burst takes a hit point from every
// enemy whose centre is strictly inside its radius.
#include "state/bomb.h"

#include "assets/catalogue.h"
#include "effects/effects.h"
#include "platform/platform.h"
#include "state/enemies.h"
#include "state/overlap.h"
#include "state/state.h"

#include <cmath>

namespace {

// Distances from the bomb's point (X + 7.5, Y + 7.5) to each enemy's centre, in double.
bool inblast(double ex, double ey, const tbomb& b) {
    double dx = ex + 15 - (double(b.X) + 7.5), dy = ey + 15 - (double(b.Y) + 7.5);
    return std::sqrt(dx * dx + dy * dy) < b.upgrd;
}

// Only lowers hit points: the enemies' own death checks remove them in a later pass.
void burst(const tbomb& b) {
    auto hit = [&](double ex, double ey, int32_t& hp) {
        if (inblast(ex, ey, b)) hp = hp - 1;
    };
    tenwlist.walk([&](Tenw& e) { hit(e.x, e.y, e.hp); });
    tenglist.walk([&](Teng& e) { hit(e.x, e.y, e.hp); });
    tenylist.walk([&](Teny& e) { hit(e.x, e.y, e.hp); });
    tenrlist.walk([&](Tenr& e) { hit(e.x, e.y, e.hp); });
    tenblist.walk([&](tenb& e) { hit(e.X, e.Y, e.hp); });
}

bool touches(const Image* enemy, float ex, float ey, const tbomb& b) {
    return ImagesOverlap(enemy, int(ex), int(ey), 0, bombimg, int(b.X), int(b.Y), 0);
}

} // namespace

void createbomb(float x, float y, int32_t range, float dx, float dy, int32_t radius, int32_t typ) {
    auto* b = new tbomb;
    b->X = x;
    b->Y = y;
    b->br = range;
    b->dx = dx;
    b->dy = dy;
    b->upgrd = radius;
    b->typ = typ;
    shelllist.append(b); // launched in silence
}

void tbomb::update() {
    DrawImageAt(bombimg, X, Y, 0);
    X = X + dx;
    Y = Y + dy;
    br = br - 2;
    if (br < 0) {
        burst(*this);
        createboom(X, Y);
        shelllist.remove(this);
        return;
    }
    // Every enemy is tested, though one touch is enough: the blast is measured next frame.
    bool touched = false;
    tenblist.walk([&](tenb& e) { touched |= touches(blueimg, e.X, e.Y, *this); });
    tenrlist.walk([&](Tenr& e) { touched |= touches(redimg, e.x, e.y, *this); });
    tenylist.walk([&](Teny& e) { touched |= touches(yellowimg, e.x, e.y, *this); });
    tenglist.walk([&](Teng& e) { touched |= touches(greenimg, e.x, e.y, *this); });
    tenwlist.walk([&](Tenw& e) { touched |= touches(whiteimg, e.x, e.y, *this); });
    if (touched) br = -1;
}
