// Targeting and firing: which enemy a gun or cannon picks, the range test, the lead along the
// road with its corner rule, the shot's speed and heading, and the fire flag shared by a gun
// and a cannon on one cell. The enemy records are made by hand, placed where each case needs.
#include "assets/catalogue.h"
#include "enemies/enemies.h"
#include "harness.h"
#include "platform/headless.h"
#include "state/bomb.h"
#include "state/bullet.h"
#include "state/enemies.h"
#include "state/state.h"
#include "towers/towers.h"
#include "towers/towershoot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Targeting : FreshGame {

    // The tower stands at (300, 300); its aiming point is (322, 322).
    static constexpr int kX = 300, kY = 300;

    static tbullet* bullet() {
        tbullet* out = nullptr;
        bulletlist.walk([&](tbullet& b) { out = &b; });
        return out;
    }
};

template <class E>
E* add(EntityList<E>& list, float x, float y, int checkpoint = 1, float checktrav = 0) {
    auto* e = new E{};
    e->x = decltype(e->x)(x), e->y = decltype(e->y)(y), e->hp = 9;
    e->checkpoint = decltype(e->checkpoint)(checkpoint);
    e->checktrav = decltype(e->checktrav)(checktrav);
    list.append(e);
    return e;
}
tenb* addblue(float x, float y) {
    auto* e = new tenb{};
    e->X = x, e->Y = y, e->hp = 9;
    tenblist.append(e);
    return e;
}

TEST_F(Targeting, LeadAlongTheRoadAndRoundOneCorner) {
    // Each enemy alone, at distance d from the tower's point; the expected aim point is worked
    // out by hand from the lead table and the corner rule.
    struct Case {
        const char* what;
        int kind; // 1 white, 2 green, 3 yellow, 4 red
        float ex, ey;
        int checkpoint;
        float checktrav;
        float d;      // distance of the enemy's centre from (322, 322)
        float tx, ty; // aim point
    } cases[] = {
        {"white up, 50 walked, lead 15: 10 up and 5 round", 1, 307, 347, 1, 50, 40, 302, 337},
        {"white up, no corner", 1, 307, 347, 1, 0, 40, 307, 332},
        {"white left-hand up leg turns right", 1, 307, 347, 4, 55, 40, 317, 342},
        {"white 50.5 walked: parts truncated", 1, 307, 347, 1, 50.5f, 40, 302, 338},
        {"green 58.5 walked, lead 30: 1 up and 28 round", 2, 307, 347, 1, 58.5f, 40, 279, 346},
        {"yellow going right near the end, lead 40", 3, 307, 347, 3, 560, 40, 317, 317},
        {"yellow going left, lead 40", 3, 307, 347, 2, 100, 40, 267, 347},
        {"red across at 120 leads 180", 4, 427, 307, 2, 0, 120, 247, 307},
        {"red up at 120 leads 150: 60 up, 90 round", 4, 427, 307, 1, 0, 120, 337, 247},
        {"red up at 50 leads 45", 4, 357, 307, 4, 0, 50, 357, 262},
        {"white at 50: first column", 1, 357, 307, 2, 0, 50, 342, 307},
        {"white at 51: second column", 1, 358, 307, 2, 0, 51, 328, 307},
        {"white at 75", 1, 382, 307, 2, 0, 75, 352, 307},
        {"white at 76", 1, 383, 307, 2, 0, 76, 349, 307},
        {"white at 100", 1, 407, 307, 2, 0, 100, 373, 307},
        {"white at 101", 1, 408, 307, 2, 0, 101, 368, 307},
        {"green at 125", 2, 432, 307, 2, 0, 125, 351, 307},
        {"yellow at 100, up leg, 59 walked: 1 up, 84 round", 3, 307, 407, 1, 59, 100, 223, 406},
    };
    for (const auto& c : cases) {
        resetall();
        PlatformReset();
        if (c.kind == 1) add(tenwlist, c.ex, c.ey, c.checkpoint, c.checktrav);
        if (c.kind == 2) add(tenglist, c.ex, c.ey, c.checkpoint, c.checktrav);
        if (c.kind == 3) add(tenylist, c.ex, c.ey, c.checkpoint, c.checktrav);
        if (c.kind == 4) add(tenrlist, c.ex, c.ey, c.checkpoint, c.checktrav);
        towershoot(kX, kY, 125, kGun, 0);
        tbullet* b = bullet();
        ASSERT_NE(b, nullptr) << c.what;
        // The shot flies parallel to the line from the tower's corner to the aim point.
        EXPECT_FLOAT_EQ(b->dx, (c.tx - kX) / (c.d / 2)) << c.what;
        EXPECT_FLOAT_EQ(b->dy, (c.ty - kY) / (c.d / 2)) << c.what;
        EXPECT_EQ(b->X, 312.5f);
        EXPECT_EQ(b->Y, 310.5f);
        EXPECT_EQ(b->btr, 125);
        EXPECT_EQ(HeadlessPlaysOf("gun shot2.wav"), 1);
    }
}

TEST_F(Targeting, BlueFirstThenRedYellowGreenWhiteThenTheEarliestSpawned) {
    // The preferred enemy stands farther away on the left; the other nearer on the right. A
    // shot to the left shows the preference. Road enemies are on an up leg, so the lead only
    // moves the aim upwards.
    struct Case {
        int first, second; // 0 blue, 1 red, 2 yellow, 3 green, 4 white
    } cases[] = {{0, 1}, {0, 4}, {1, 2}, {2, 3}, {3, 4}, {1, 4}, {4, 4}, {0, 0}};
    auto place = [](int kind, float ex, float ey) {
        switch (kind) {
        case 0: addblue(ex, ey); break;
        case 1: add(tenrlist, ex, ey); break;
        case 2: add(tenylist, ex, ey); break;
        case 3: add(tenglist, ex, ey); break;
        case 4: add(tenwlist, ex, ey); break;
        }
    };
    for (auto c : cases) {
        resetall();
        place(c.first, 322 - 15 - 45, 307);  // 45 to the left
        place(c.second, 322 - 15 + 10, 307); // 10 to the right
        towershoot(kX, kY, 50, kGun, 0);
        ASSERT_NE(bullet(), nullptr);
        EXPECT_LT(bullet()->dx, 0) << c.first << " before " << c.second;
        EXPECT_EQ(bulletlist.size(), 1) << "one shot per call";
    }
}

TEST_F(Targeting, RangeIsInclusiveAndAMissSetsNothing) {
    for (int range : {50, 49}) {
        resetall();
        add(tenwlist, 357, 307, 2); // exactly 50 away
        creategun(kX, kY);
        towershoot(kX, kY, range, kGun, 0);
        bool fired = range == 50;
        EXPECT_EQ(bulletlist.size(), fired ? 1 : 0) << range;
        towerlist.walk<tgun>([&](tgun& g) { EXPECT_EQ(g.fire, fired ? 1 : 0) << range; });
        EXPECT_EQ(HeadlessPlaysOf("gun shot2.wav"), fired ? 1 : 0);
        PlatformReset();
    }
}

TEST_F(Targeting, AnEnemyOnTheAimingPointIsPassedOverForTheNext) {
    addblue(307, 307); // its centre is the tower's point: no direction to shoot in
    towershoot(kX, kY, 50, kGun, 0);
    EXPECT_TRUE(bulletlist.empty());
    add(tenwlist, 307, 327, 2, 0); // 20 below, going left
    towershoot(kX, kY, 50, kGun, 0);
    ASSERT_EQ(bulletlist.size(), 1);
    EXPECT_TRUE(std::isfinite(bullet()->dx) && std::isfinite(bullet()->dy));
    EXPECT_FLOAT_EQ(bullet()->dx, (292.0f - kX) / 10);
    EXPECT_FLOAT_EQ(bullet()->dy, (327.0f - kY) / 10);
}

TEST_F(Targeting, HeadingIsZeroDownMinusNinetyRightNinetyLeft) {
    // Blue enemies are aimed at 5 pixels above their corner, with no lead.
    struct Case {
        float X, Y, ang;
    } cases[] = {{300, 340, 0}, {330, 305, -90}, {270, 305, 90}, {300, 265, 180}};
    for (auto c : cases) {
        resetall();
        addblue(c.X, c.Y);
        towershoot(kX, kY, 50, kGun, 0);
        ASSERT_NE(bullet(), nullptr) << c.ang;
        // Straight up is 180 or -180, by the sign of a zero.
        float ang = c.ang == 180 ? std::fabs(bullet()->ang) : bullet()->ang;
        EXPECT_FLOAT_EQ(ang, c.ang) << c.X << "," << c.Y;
    }
}

TEST_F(Targeting, CannonsLaunchBombsInSilenceWithTheirBlastRadius) {
    addblue(320, 320);
    towershoot(kX, kY, 75, kCannon, 22);
    EXPECT_TRUE(bulletlist.empty());
    ASSERT_EQ(shelllist.size(), 1);
    tbomb* b = nullptr;
    shelllist.walk([&](tbomb& x) { b = &x; });
    EXPECT_EQ(b->X, 307.5f);
    EXPECT_EQ(b->Y, 307.5f);
    EXPECT_EQ(b->br, 75);
    EXPECT_EQ(b->upgrd, 22);
    EXPECT_EQ(b->typ, 0);
    EXPECT_EQ(b->spd, 0);
    EXPECT_EQ(b->blast, 0);
    for (auto& p : HeadlessPlays()) EXPECT_EQ(p.second, 0) << p.first;
}

TEST_F(Targeting, AGunAndACannonOnOneCellShareTheFireFlag) {
    creategun(kX, kY);
    createcannon(kX, kY);
    creategun(kX + 30, kY); // a neighbour learns nothing
    tgun *gun = nullptr, *other = nullptr;
    towerlist.walk<tgun>([&](tgun& g) { (g.X == kX ? gun : other) = &g; });
    tcan* can = nullptr;
    towerlist.walk<tcan>([&](tcan& c) { can = &c; });

    auto* e = addblue(320, 320);
    can->timer = -1;
    gun->timer = 20; // not ready
    can->shoot();
    EXPECT_EQ(shelllist.size(), 1);
    EXPECT_EQ(can->timer, 109);
    EXPECT_EQ(gun->fire, 1) << "the cannon's shot flags the gun on its cell";
    EXPECT_EQ(other->fire, 0);

    // The gun keeps the stray flag until its next ready frame, and its countdown restarts
    // then although it finds no target.
    tenblist.remove(e);
    for (int f = 0; f < 21; f++) gun->shoot();
    EXPECT_EQ(gun->fire, 1);
    gun->shoot();
    EXPECT_TRUE(bulletlist.empty());
    EXPECT_EQ(gun->fire, 0);
    EXPECT_EQ(gun->timer, 69);

    // The cannon drops a stray flag in every frame, ready or not.
    can->timer = 5;
    can->fire = 1;
    can->shoot();
    EXPECT_EQ(can->fire, 0);
    EXPECT_EQ(can->timer, 4);
    // A ready cannon with a stray flag restarts its countdown without a target.
    can->timer = -1;
    can->fire = 1;
    can->shoot();
    EXPECT_EQ(shelllist.size(), 1);
    EXPECT_EQ(can->timer, 109);
}

} // namespace
