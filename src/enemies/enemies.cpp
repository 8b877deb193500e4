// The five enemy kinds' creation and their per-frame operations: move and draw, take bullet
// hits and die with a reward, arrive at the town and cost a life. The entity pass calls the
// three operations of one enemy in a row, even after one of them has taken it off its list.
#include "enemies/enemies.h"

#include "assets/catalogue.h"
#include "enemies/road.h"
#include "state/bullet.h"
#include "state/enemies.h"
#include "state/state.h"
#include "state/random.h"

namespace {

// Route steps per frame, each in the type its kind adds and subtracts in.
constexpr int32_t kWhiteStep = 1;
constexpr float kGreenStep = 1.5f;
constexpr int32_t kYellowStep = 2;
constexpr int32_t kRedStep = 3;

// Money paid when an enemy of the kind dies.
constexpr int32_t kBlueReward = 4, kWhiteReward = 1, kGreenReward = 2, kYellowReward = 3,
                  kRedReward = 5;

// Every bullet that overlaps `img` placed at (x, y) is used up; returns how many there were.
int32_t takehits(const Image* img, int x, int y) {
    HitBox c = hitboxof(img, x, y);
    int32_t hits = 0;
    bulletlist.walk([&](tbullet& b) {
        if (bullethits(c, b)) {
            hits++;
            bulletlist.remove(&b);
        }
    });
    return hits;
}

template <class E> E* startonroad(E* e, int32_t hp) {
    e->x = kEntryX;
    e->y = kEntryY;
    e->hp = hp;
    e->checkpoint = kUpRight;
    return e;
}

// The road-bound kinds' death check: bullets first, then the removal.
template <class E> void roaddeath(E& e, EntityList<E>& list, const Image* img, int32_t reward) {
    e.hp = e.hp - takehits(img, int(e.x), int(e.y));
    if (e.hp < 1) {
        list.remove(&e);
        money = money + reward;
    }
}

// Removal is not conditional on the enemy still being listed: one killed in this same visit
// has paid its reward and still costs the life (removing it twice does nothing). The platform
// is told where, for a view that shows only part of the picture.
template <class E, class P> void town(E& e, EntityList<E>& list, P x, P y) {
    if (y < 1) {
        list.remove(&e);
        lives = lives - 1;
        LifeLost(float(x) + 15, float(y) + 15);
    }
}

} // namespace

// ---- Bullet hits ----

HitBox hitboxof(const Image* img, int x, int y) {
    // Without both pictures nothing can overlap: empty boxes say so without a pixel test.
    HitBox c = {img, x, y, 0, 0, bulletimg, 0, 0};
    if (img && bulletimg) {
        c.w = ImageWidth(img), c.h = ImageHeight(img);
        c.bw = ImageWidth(bulletimg), c.bh = ImageHeight(bulletimg);
    }
    return c;
}

// ---- Creation ----

void createtenb() {
    auto* e = new tenb;
    e->hp = level < 40 ? 2 : 3;
    e->X = float(RandomInt(6300, 1) / 10); // a whole number from 0 to 630, drawn first
    e->Y = 480;
    e->DX = float(RandomReal(-30, 30) / 10);
    e->DY = 1;
    e->roadv = 0;
    tenblist.append(e);
}

void createtenw(int32_t hp) { tenwlist.append(startonroad(new Tenw, hp)); }
void createteng() { tenglist.append(startonroad(new Teng, 2)); }
void createteny() { tenylist.append(startonroad(new Teny, 3)); }
void createtenr() { tenrlist.append(startonroad(new Tenr, 5)); }

// ---- Blue ----

void tenb::updatetenb() {
    crossstep(*this);
    DrawImageAt(blueimg, X, Y, 0);
    crossbounce(*this);
}

// The other way round from the road kinds: a blue enemy that bullets bring below 1 hit point
// is moved and drawn once more and removed by its next check. The bullets that overlap it
// then are still used up.
void tenb::bdeath() {
    if (hp < 1) {
        tenblist.remove(this);
        money = money + kBlueReward;
    }
    hp = hp - takehits(blueimg, int(X), int(Y));
}

void tenb::btown() { town(*this, tenblist, X, Y); }

// ---- Road-bound ----

void Tenw::updatetenw() {
    routestep(*this, kWhiteStep);
    DrawImageAt(whiteimg, float(x), float(y), 0);
}
void Tenw::wdeath() { roaddeath(*this, tenwlist, whiteimg, kWhiteReward); }
void Tenw::wtown() { town(*this, tenwlist, x, y); }

void Teng::updateteng() {
    routestep(*this, kGreenStep);
    DrawImageAt(greenimg, x, y, 0);
}
void Teng::gdeath() { roaddeath(*this, tenglist, greenimg, kGreenReward); }
void Teng::gtown() { town(*this, tenglist, x, y); }

void Teny::updateteny() {
    routestep(*this, kYellowStep);
    DrawImageAt(yellowimg, float(x), float(y), 0);
}
void Teny::ydeath() { roaddeath(*this, tenylist, yellowimg, kYellowReward); }
void Teny::ytown() { town(*this, tenylist, x, y); }

void Tenr::updatetenr() {
    routestep(*this, kRedStep);
    DrawImageAt(redimg, x, y, 0);
}
void Tenr::rdeath() { roaddeath(*this, tenrlist, redimg, kRedReward); }
void Tenr::rtown() { town(*this, tenrlist, x, y); }
