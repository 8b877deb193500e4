// The button's twelve random events, each forced by seeding the generator for its roll, and
// the event that blows up every tower while the panel's own walk is on one of them.
#include "assets/catalogue.h"
#include "enemies/enemies.h"
#include "harness.h"
#include "platform/headless.h"
#include "shell/entitypass.h"
#include "state/boom.h"
#include "state/enemies.h"
#include "state/random.h"
#include "state/state.h"
#include "towers/buttonevent.h"
#include "towers/panel.h"
#include "towers/towers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A seed from which the next draw of RandomInt(12, 1) is the wanted roll.
int seedfor(int roll) {
    for (int s = 1;; s++) {
        SeedRandom(s);
        if (RandomInt(12, 1) == roll) return s;
    }
}

struct Events : FreshGame {
    tgun *gun = nullptr, *gun2 = nullptr;
    tcan* can = nullptr;
    trad* rad = nullptr;

    void SetUp() override {
        FreshGame::SetUp();
        // A level-3 gun (selected), a level-2 gun, a level-3 cannon and a level-2 radar
        // (selected as the radar kind's own flag would have it).
        gun = place<tgun>(creategun, 90, 90, 3, 100, 9);
        gun2 = place<tgun>(creategun, 150, 90, 2, 75, 7);
        can = place<tcan>(createcannon, 210, 90, 3, 125, 4);
        can->b = 25;
        rad = place<trad>(createradar, 270, 90, 2, 60, 2);
        gun->supgrades = 1, gun2->supgrades = 0, can->supgrades = 0, rad->supgrades = 1;
        gun->timer = 17, can->timer = 33;
        money = 500;
        wcount = gcount = bcount = ycount = rcount = 7;
        wtimer = gtimer = btimer = ytimer = rtimer = -7;
    }

    template <class T>
    static T* place(void (*create)(int32_t, int32_t), int x, int y, int level, int rng, int spd) {
        create(x, y);
        T* t = nullptr;
        towerlist.walk<T>([&](T& x) { t = &x; });
        t->upgrd = level, t->rng = rng, t->spd = spd;
        return t;
    }
    static std::vector<int> kinds() {
        std::vector<int> k;
        for (auto& e : towerlist.raw())
            if (e.p) k.push_back(e.kind);
        return k;
    }
};

TEST_F(Events, EachRollCarriesOutItsEvent) {
    struct Case {
        int roll;
        std::function<void(Events&)> check;
    } cases[] = {
        {2,
         [](Events& f) {
             for (tgun* g : {f.gun, f.gun2}) {
                 EXPECT_EQ(g->upgrd, 1);
                 EXPECT_EQ(g->rng, 50);
             }
             EXPECT_EQ(f.can->upgrd, 1);
             EXPECT_EQ(f.can->rng, 75);
             EXPECT_EQ(f.rad->upgrd, 1);
             EXPECT_EQ(f.rad->rng, 50);
             // Speed, countdown and blast radius stay as the upgrades left them.
             EXPECT_EQ(f.gun->spd, 9);
             EXPECT_EQ(f.gun->timer, 17);
             EXPECT_EQ(f.can->b, 25);
             EXPECT_EQ(f.can->spd, 4);
             EXPECT_EQ(f.can->timer, 33);
         }},
        {3,
         [](Events& f) {
             EXPECT_EQ(f.gun->upgrd, 1);
             EXPECT_EQ(f.gun->rng, 50);
             EXPECT_EQ(f.gun->spd, 9);
             EXPECT_EQ(f.rad->upgrd, 1);
             EXPECT_EQ(f.rad->rng, 50);
             EXPECT_EQ(f.gun2->upgrd, 2);
             EXPECT_EQ(f.gun2->rng, 75);
             EXPECT_EQ(f.can->upgrd, 3);
             EXPECT_EQ(f.can->rng, 125);
         }},
        {4,
         [](Events&) {
             EXPECT_EQ(kinds(), (std::vector<int>{1, 2}));
             EXPECT_EQ(boomlist.size(), 2);
             EXPECT_EQ(HeadlessPlaysOf("bomb4.wav"), 2);
             EXPECT_EQ(money, 500) << "no money back";
         }},
        {5,
         [](Events&) {
             EXPECT_TRUE(towerlist.empty());
             EXPECT_EQ(HeadlessPlaysOf("bomb4.wav"), 4);
             // Cannons first, then guns, then radars; each centred on its cell.
             std::vector<std::pair<float, float>> at;
             boomlist.walk([&](TBoom& b) { at.push_back({b.x, b.y}); });
             EXPECT_EQ(at, (std::vector<std::pair<float, float>>{
                               {225, 105}, {105, 105}, {165, 105}, {285, 105}}));
         }},
        {6, [](Events&) { EXPECT_EQ(money, 0); }},
        {7,
         [](Events&) {
             for (int v :
                  {wcount, gcount, bcount, ycount, rcount, wtimer, gtimer, btimer, ytimer, rtimer})
                 EXPECT_EQ(v, 0);
         }},
        {8,
         [](Events&) {
             EXPECT_EQ(tenwlist.size(), 100);
             tenwlist.walk([](Tenw& e) { EXPECT_EQ(e.hp, 5); });
             EXPECT_EQ(wcount, 7) << "swarms count towards no quota";
         }},
        {9, [](Events&) { EXPECT_EQ(tenglist.size(), 100); }},
        {10, [](Events&) { EXPECT_EQ(tenylist.size(), 100); }},
        {11, [](Events&) { EXPECT_EQ(tenblist.size(), 50); }},
        {12, [](Events&) { EXPECT_EQ(tenrlist.size(), 100); }},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        SeedRandom(seedfor(c.roll));
        buttonevent();
        EXPECT_EQ(eventroll, c.roll);
        SCOPED_TRACE(c.roll);
        c.check(*this);
        if (c.roll != 6) {
            EXPECT_EQ(money, 500);
        }
        if (c.roll < 4 || c.roll > 5) {
            EXPECT_EQ(towerlist.size(), 4);
        }
    }
}

TEST_F(Events, TheFlashShowsAColouredFrameAndStandsStillForASecond) {
    SeedRandom(seedfor(1));
    uint64_t flips = HeadlessFlips();
    int64_t ms = HeadlessMillis();
    buttonevent();
    EXPECT_EQ(eventroll, 1);
    EXPECT_EQ(HeadlessFlips(), flips + 1);
    EXPECT_GE(HeadlessMillis() - ms, 1000);
    DrawSettings d = HeadlessDrawSettings();
    EXPECT_EQ(d.alpha, 1.0f);
    EXPECT_NE(d.r + d.g + d.b, 765) << "the colour is the panel's to put back";
    EXPECT_EQ(towerlist.size(), 4);
    EXPECT_EQ(money, 500);
}

TEST_F(Events, EventsThatFindNoTowerDoNothing) {
    for (int roll : {2, 3, 4, 5}) {
        resetall();
        PlatformReset();
        SeedRandom(seedfor(roll));
        buttonevent();
        EXPECT_TRUE(boomlist.empty()) << roll;
        EXPECT_EQ(HeadlessPlaysOf("bomb4.wav"), 0) << roll;
    }
    // With towers but none selected, 3 and 4 touch nothing.
    for (int roll : {3, 4}) {
        TearDown();
        SetUp();
        gun->supgrades = 0, rad->supgrades = 0;
        SeedRandom(seedfor(roll));
        buttonevent();
        EXPECT_EQ(towerlist.size(), 4);
        EXPECT_EQ(gun->upgrd, 3);
        EXPECT_TRUE(boomlist.empty());
    }
}

TEST_F(Events, EveryTowerBlownUpWhileThePanelWalksThem) {
    // Both guns show a panel (both flagged selected); the first one's fifteenth press blows up
    // every tower. The panel's walk ends cleanly: the second gun is never visited, one event
    // happened, and the explosions are first drawn in the next frame.
    gun2->upgrd = 3, gun2->supgrades = 1;
    seltype = 1;
    clicks = 14;
    HeadlessMove(750, 430);
    HeadlessDown();
    SeedRandom(seedfor(5));
    HeadlessLogTexts(true);
    towerpanel();
    int booms = 0;
    for (auto& t : HeadlessTexts()) booms += t.text == "BOOM!";
    HeadlessLogTexts(false);
    EXPECT_EQ(eventroll, 5);
    EXPECT_EQ(booms, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(towerlist.empty());
    EXPECT_EQ(boomlist.size(), 4);
    std::vector<int> frames;
    boomlist.walk([&](TBoom& b) { frames.push_back(b.frame * 10 + b.timer); });
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0}));
    reaplists();
    entitypass();
    boomlist.walk([&](TBoom& b) { EXPECT_EQ(b.timer, 1); });
    // A tower built afterwards joins an empty, usable list.
    creategun(90, 90);
    EXPECT_EQ(towerlist.size(), 1);
}

} // namespace
