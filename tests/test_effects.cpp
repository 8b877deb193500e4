// Bombs and explosions: the contact that bursts a bomb one step later, the strict blast
// radius, one hit per enemy per burst, the burst out of sight, and the explosion's forty
// updates that leave the alpha as they found it and outlive the game reset.
#include "assets/catalogue.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "harness.h"
#include "platform/headless.h"
#include "shell/entitypass.h"
#include "state/bomb.h"
#include "state/boom.h"
#include "state/enemies.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Most tests step the one live bomb or explosion by hand, so no enemy moves or runs its own check
// in between. The others go through reaplists() and entitypass(), where the order of the checks
// matters.
struct Effects : FreshGame {

    // The walk keeps the last bomb it meets, so the answer is clear only with one bomb in flight.
    // It is null once the list is empty, so test shelllist first.
    static tbomb* bomb() {
        tbomb* out = nullptr;
        shelllist.walk([&](tbomb& b) { out = &b; });
        return out;
    }
};

Teny* yellowat(int x, int y) {
    auto* e = new Teny{};
    e->x = x, e->y = y, e->hp = 3, e->checkpoint = 1;
    tenylist.append(e);
    return e;
}

TEST_F(Effects, ABombBurstsTheFrameAfterItTouchesOneStepFurtherOn) {
    Teny* e = yellowat(200, 100);
    createbomb(100, 110, 200, 2, 0, 20, 0);
    int touched = -1;
    for (int f = 0; f < 100 && !shelllist.empty(); f++) {
        tbomb* b = bomb();
        // Saved before the update because b is not read again once the burst has emptied the list.
        float x = b->X;
        b->update();
        if (shelllist.empty()) {
            EXPECT_EQ(touched, f - 1) << "bursts in the update after the touch";
            EXPECT_EQ(boomlist.size(), 1);
            TBoom* boom = nullptr;
            boomlist.walk([&](TBoom& t) { boom = &t; });
            // The bursting update still moves the bomb by its speed of 2 before the blast is
            // placed.
            EXPECT_EQ(boom->x, x + 2) << "the blast is where the last step took it";
            EXPECT_EQ(boom->y, 110);
        } else if (b->br == -1 && touched < 0) {
            // Only the first frame with br at -1 is kept, and the burst must come exactly one
            // frame later.
            touched = f;
        }
    }
    EXPECT_GE(touched, 0);
    EXPECT_EQ(e->hp, 2);
    EXPECT_EQ(tenylist.size(), 1) << "a burst never removes an enemy";
    EXPECT_EQ(HeadlessPlaysOf("bomb4.wav"), 1);
}

TEST_F(Effects, TheBlastRadiusIsStrictAndHitsEachEnemyOnce) {
    // A bomb at (292.5, 292.5) bursts on its first update (budget 0 - 2 < 0) with its point at
    // (300, 300). Enemy centres are placed at given distances along different directions.
    struct Case {
        // The hit needs distance < radius: 19.5 is inside 20, 20 is not, and radius 0 misses even
        // at distance 0.
        int radius;
        float dist;
        bool hit;
    } cases[] = {{20, 20, false}, {20, 19.5f, true}, {20, 0, true},
                 {0, 0, false},   {25, 24.5f, true}, {25, 25, false}};
    for (auto c : cases) {
        // Each case needs empty lists and a zero play count, since one explosion and one sound are
        // expected per case.
        resetall();
        PlatformReset();
        auto* g = new Teng{};
        // Cells are 30 wide, so taking off 15 puts the centre at (300 + dist, 300). The red goes
        // above the point and the blue to its left.
        g->x = 300 - 15 + c.dist, g->y = 285, g->hp = 2;
        tenglist.append(g);
        auto* r = new Tenr{};
        r->x = 285, r->y = 300 - 15 - c.dist, r->hp = 5;
        tenrlist.append(r);
        auto* b = new tenb{};
        b->X = 285 - c.dist, b->Y = 285, b->hp = 2;
        tenblist.append(b);
        createbomb(292.5f, 292.5f, 0, 0, 0, c.radius, 0);
        bomb()->update();
        EXPECT_EQ(g->hp, c.hit ? 1 : 2) << c.radius << " at " << c.dist;
        EXPECT_EQ(r->hp, c.hit ? 4 : 5) << c.radius << " at " << c.dist;
        EXPECT_EQ(b->hp, c.hit ? 1 : 2) << c.radius << " at " << c.dist;
        EXPECT_TRUE(shelllist.empty());
        EXPECT_EQ(boomlist.size(), 1) << "the explosion shows whatever it hit";
        EXPECT_EQ(HeadlessPlaysOf("bomb4.wav"), 1);
    }
}

TEST_F(Effects, ABombThatTouchesNothingBurstsOutOfSightAtTheEndOfItsRange) {
    createbomb(830, 100, 11, 2, 0, 20, 0);
    int updates = 0;
    while (!shelllist.empty() && updates < 100) bomb()->update(), updates++;
    // The budget of 11 drops by 2 an update: 9, 7, 5, 3, 1, -1. The sixth goes below zero and
    // bursts at x 830 + 12 = 842.
    EXPECT_EQ(updates, 11 / 2 + 1);
    ASSERT_EQ(boomlist.size(), 1);
    boomlist.walk([](TBoom& b) { EXPECT_EQ(b.x, 830 + 2 * 6); });
    EXPECT_EQ(HeadlessPlaysOf("bomb4.wav"), 1);
}

TEST_F(Effects, AnEnemyLeftWithoutHitPointsGoesAtItsOwnNextCheck) {
    Teny* e = yellowat(300, 300);
    e->hp = 1;
    // The burst point lies 7.5 further on each axis, at (315, 315), the middle of the enemy's
    // cell.
    createbomb(307.5f, 307.5f, 0, 0, 0, 20, 0);
    reaplists();
    entitypass(); // the yellow's check runs before the bombs in the pass
    EXPECT_EQ(e->hp, 0);
    EXPECT_EQ(tenylist.size(), 1);
    int before = money;
    reaplists();
    entitypass();
    EXPECT_TRUE(tenylist.empty());
    EXPECT_EQ(money, before + 3);
}

TEST_F(Effects, AnExplosionLastsFortyUpdatesAndRestoresTheAlpha) {
    SetColor(10, 20, 30);
    SetDrawAngle(15);
    // Alpha must read 1 after each update, not this 0.3, while the colour and angle set here must
    // survive.
    SetAlpha(0.3f);
    createboom(100, 100);
    EXPECT_EQ(HeadlessPlaysOf("bomb4.wav"), 1);
    TBoom* b = nullptr;
    boomlist.walk([&](TBoom& t) { b = &t; });
    EXPECT_EQ(b->scale, 1);
    std::vector<int> shown;
    int updates = 0;
    while (!boomlist.empty() && updates < 100) {
        // Read before the update, so shown[0] is the starting frame.
        shown.push_back(b->frame);
        b->Update();
        updates++;
        DrawSettings d = HeadlessDrawSettings();
        ASSERT_EQ(d.alpha, 1.0f);
        ASSERT_EQ(d.r, 10);
        ASSERT_EQ(d.angle, 15.0f);
    }
    EXPECT_EQ(updates, 40);
    // Ten frames last four updates each: update 7 shows frame 1 and update 39 shows frame 9.
    for (int i = 0; i < 40; i++) EXPECT_EQ(shown[i], i / 4) << "update " << i;
    boomlist.reap();
}

TEST_F(Effects, ExplosionsOutliveTheGameResetAndEachSounds) {
    for (int i = 0; i < 5; i++) createboom(50.0f * i, 50);
    EXPECT_EQ(HeadlessPlaysOf("bomb4.wav"), 5);
    // Gives the reset a bomb to clear, to contrast with the five explosions it must leave.
    createbomb(100, 100, 50, 1, 1, 20, 0);
    resetgame();
    EXPECT_EQ(boomlist.size(), 5);
    EXPECT_TRUE(shelllist.empty());
    for (int f = 0; f < 40; f++) {
        reaplists();
        entitypass();
    }
    EXPECT_TRUE(boomlist.empty());
}

} // namespace
