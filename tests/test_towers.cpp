// Towers: building and its prices, the road zones, the build mode, selection by clicking, the
// gun's and cannon's firing intervals and the radar's pulses. Unit tests drive the side panel
// and the entity pass with the headless mouse; one scenario plays the whole program.
#include "assets/catalogue.h"
#include "enemies/enemies.h"
#include "harness.h"
#include "shell/entitypass.h"
#include "state/enemies.h"
#include "state/state.h"
#include "towers/sidepanel.h"
#include "towers/towers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Towers : FreshGame {

    // One frame's tower work as the frame loop orders it: the pass, then the side panel, which
    // forgets every press at its end.
    static void frame() {
        reaplists();
        entitypass();
        sidepanel();
    }
    // A press and its release, seen by the frame that follows the press.
    static void click(int x, int y) {
        HeadlessMove(x, y);
        HeadlessDown();
        frame();
        HeadlessUp();
    }
    template <class T> static std::vector<T*> all() {
        std::vector<T*> out;
        towerlist.walk<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
};

TEST_F(Towers, BuildingAGunFromTheTitleScreen) {
    // Start, press the gun button, place the gun in the cell at (90, 30): its price is taken,
    // the build mode ends, and it is the selected tower with its panel showing at once.
    std::vector<DrawnText> texts;
    int moneyat12 = -1, moneyat13 = -1;
    play(std::string(kStartGame) + "10 click 685 85\n12 click 95 35\n", 14, Backend::HeadlessNone,
         [&](uint64_t t) {
             if (t == 12) moneyat12 = money, HeadlessLogTexts(true);
             if (t == 13) moneyat13 = money, texts = HeadlessTexts(), HeadlessLogTexts(false);
         });
    EXPECT_EQ(moneyat12, 250);
    EXPECT_EQ(moneyat13, 150);
    ASSERT_EQ(towerlist.size(), 1);
    tgun* g = all<tgun>()[0];
    EXPECT_EQ(g->X, 90);
    EXPECT_EQ(g->Y, 30);
    EXPECT_EQ(g->rng, 50);
    EXPECT_EQ(g->upgrd, 1);
    EXPECT_EQ(g->smillisecs, 1);
    EXPECT_EQ(topsel, 1);
    EXPECT_EQ(buildtype, 0);
    EXPECT_EQ(seltype, 1);
    bool panel = false;
    for (auto& t : texts) panel |= t.text == "Current Range: 50";
    EXPECT_TRUE(panel) << "the panel shows in the frame the gun is built";
}

// The zones follow from the road's rectangles; these are the zones the game has always had,
// every bound exclusive, the last one reaching below the window where the enemies enter.
TEST(RoadZones, EveryPointerPositionIsRoadExactlyWhereItAlwaysWas) {
    struct Zone {
        int x0, x1, y0, y1; // pointer strictly between
    } zones[] = {
        {29, 631, 59, 91},    {29, 631, 119, 151},  {29, 631, 179, 211},  {29, 631, 239, 271},
        {29, 631, 299, 331},  {29, 631, 359, 391},  {29, 631, 419, 451},  {29, 61, 0, 91},
        {29, 61, 119, 211},   {29, 61, 239, 331},   {29, 61, 359, 451},   {599, 631, 59, 151},
        {599, 631, 179, 271}, {599, 631, 299, 391}, {599, 631, 419, 511},
    };
    for (int py = 0; py < 520; py++)
        for (int px = 0; px < 840; px++) {
            bool want = false;
            for (const Zone& z : zones) want |= z.x0 < px && px < z.x1 && z.y0 < py && py < z.y1;
            ASSERT_EQ(roadzone(px, py), want) << "pointer at " << px << "," << py;
        }
}

TEST_F(Towers, PlacementRefusesTheRoadZonesWithStrictBounds) {
    struct Case {
        int px, py; // pointer at the click
        bool built; // a cannon was built...
        int cx, cy; // ...in this cell
    } cases[] = {
        {100, 90, false, 0, 0},   // the bottom edge of the first stretch across is still road
        {100, 59, true, 90, 30},  // one pixel above the road builds in the cell above it
        {100, 91, true, 90, 90},  // one below it builds too
        {100, 105, true, 90, 90}, // between two stretches
        {29, 100, true, 0, 90},   // left of the road
        {45, 0, true, 30, 0},     // the top row is no part of the town's stretch
        {45, 1, false, 0, 0},     // the stretch up into the town
        {45, 100, true, 30, 90},  // water between two left-hand stretches
        {599, 100, true, 570, 90},
        {600, 100, false, 0, 0}, // the right-hand stretch from 60 to 150
        {630, 100, false, 0, 0},
        {631, 100, true, 630, 90},
        {615, 479, false, 0, 0},    // where the enemies enter
        {659, 200, true, 630, 180}, // the cell touching the side panel
        {660, 200, false, 0, 0},    // the side panel itself
    };
    for (auto c : cases) {
        resetall();
        money = 1000;
        buildtype = 2;
        click(c.px, c.py);
        auto cans = all<tcan>();
        ASSERT_EQ(cans.size(), c.built ? 1u : 0u) << c.px << "," << c.py;
        EXPECT_EQ(money, c.built ? 850 : 1000) << c.px << "," << c.py;
        EXPECT_EQ(buildtype, c.built ? 2 : 0) << "a refused click ends the build mode";
        if (c.built) {
            EXPECT_EQ(cans[0]->X, c.cx) << c.px << "," << c.py;
            EXPECT_EQ(cans[0]->Y, c.cy) << c.px << "," << c.py;
        }
    }
}

TEST_F(Towers, BuildModeLastsWhileTheMoneyDoesExceptForGuns) {
    struct Case {
        int kind, money;
        std::vector<int> after;     // money after each placement
        std::vector<int> modeafter; // buildtype after each placement
    } cases[] = {
        {1, 300, {200}, {0}},       // a gun always ends the mode
        {2, 300, {150, 0}, {2, 0}}, // the second cannon leaves nothing
        {2, 310, {160, 10}, {2, 0}}, {3, 350, {175, 0}, {3, 0}}, {3, 349, {174}, {0}},
    };
    const int cells[][2] = {{105, 105}, {165, 105}, {225, 105}};
    for (const auto& c : cases) {
        resetall();
        money = c.money;
        buildtype = c.kind;
        for (size_t i = 0; i < c.after.size(); i++) {
            click(cells[i][0], cells[i][1]);
            EXPECT_EQ(money, c.after[i]) << c.kind << " placement " << i;
            EXPECT_EQ(buildtype, c.modeafter[i]) << c.kind << " placement " << i;
        }
        EXPECT_EQ(towerlist.size(), int(c.after.size()));
        click(cells[2][0], cells[2][1]); // the mode is off: nothing more is built
        EXPECT_EQ(towerlist.size(), int(c.after.size()));
    }
}

TEST_F(Towers, BuildButtonsNeedThePriceAndAlwaysCloseThePanel) {
    struct Case {
        int px, money, modebefore, modeafter;
        bool onbutton; // the press closes the panel
    } cases[] = {
        {685, 100, 0, 1, true},  {685, 99, 0, 0, true}, // short money ends a mode in force
        {685, 99, 2, 0, true},   {725, 150, 0, 2, true},  {725, 149, 3, 0, true},
        {765, 175, 0, 3, true},  {755, 175, 0, 3, true}, // the radar's area starts after 750
        {750, 175, 1, 0, false}, // not a button, but a click on the panel ends the mode
        {670, 500, 0, 0, false}, {700, 500, 0, 0, false}, {745, 500, 0, 0, false},
    };
    for (auto c : cases) {
        resetall();
        money = c.money;
        buildtype = c.modebefore;
        seltype = 2;
        click(c.px, 85);
        EXPECT_EQ(buildtype, c.modeafter) << c.px << " with " << c.money;
        EXPECT_EQ(seltype, c.onbutton ? 0 : 2) << c.px;
        EXPECT_EQ(money, c.money);
        EXPECT_TRUE(towerlist.empty());
    }
    for (int py : {70, 100}) { // rows 70 and 100 are outside the buttons
        resetall();
        seltype = 1;
        click(685, py);
        EXPECT_EQ(buildtype, 0);
        EXPECT_EQ(seltype, 1) << py;
    }
}

TEST_F(Towers, ClickSelectsOnlyInsideTheCellsFirstRowAndColumn) {
    creategun(90, 30);
    creategun(150, 30); // selected: the newest stamp
    frame();
    auto guns = all<tgun>();
    ASSERT_EQ(guns[1]->supgrades, 1);
    struct Case {
        int px, py;
        bool selects; // the first gun
    } cases[] = {
        {90, 45, false}, {105, 30, false}, {91, 31, true}, {119, 59, true}, {120, 45, false}};
    for (auto c : cases) {
        click(c.px, c.py);
        frame();
        EXPECT_EQ(guns[0]->supgrades, c.selects ? 1 : 0) << c.px << "," << c.py;
        EXPECT_EQ(guns[1]->supgrades, c.selects ? 0 : 1) << c.px << "," << c.py;
        click(165, 45); // back to the second gun
        frame();
    }
}

TEST_F(Towers, TheClickedTowerIsSelectedFromTheFrameAfterTheClick) {
    createcannon(90, 30);
    createcannon(150, 30);
    frame();
    auto cans = all<tcan>();
    HeadlessMove(100, 40);
    HeadlessDown();
    reaplists();
    entitypass();
    // In the click's own frame the old tower still counts as selected.
    EXPECT_EQ(cans[0]->supgrades, 0);
    EXPECT_EQ(cans[1]->supgrades, 1);
    EXPECT_EQ(cans[0]->smillisecs, 3);
    EXPECT_EQ(seltype, 2);
    sidepanel();
    HeadlessUp();
    frame();
    EXPECT_EQ(cans[0]->supgrades, 1);
    EXPECT_EQ(cans[1]->supgrades, 0);
    EXPECT_EQ(topsel, 3);
}

TEST_F(Towers, TwoTowersOnOneCellAndWhichOneAClickSelects) {
    // In cannon build mode a click on the first column of a gun's cell builds on that cell;
    // a click inside then selects the gun only, because guns are visited first.
    money = 1000;
    creategun(90, 30);
    buildtype = 2;
    click(90, 45);
    ASSERT_EQ(towerlist.size(), 2);
    tcan* c = all<tcan>()[0];
    EXPECT_EQ(c->X, 90);
    EXPECT_EQ(c->Y, 30);
    buildtype = 0;
    click(100, 40);
    frame();
    EXPECT_EQ(all<tgun>()[0]->supgrades, 1);
    EXPECT_EQ(c->supgrades, 0);
    EXPECT_EQ(seltype, 1);
    // Building order is kept across kinds.
    ASSERT_EQ(towerlist.raw().size(), 2u);
    EXPECT_EQ(towerlist.raw()[0].kind, tgun::kind);
    EXPECT_EQ(towerlist.raw()[1].kind, tcan::kind);
}

// ---- Firing intervals ----

struct Shots {
    std::vector<int> frames; // frames (from 0) in which a shot left the tower
};

// Calls the tower's operations once per frame, with a blue enemy standing in range.
template <class T> Shots firefor(int frames, int level, int upgradeat = -1) {
    auto* e = new tenb{};
    e->X = 320, e->Y = 300, e->hp = 1000;
    tenblist.append(e);
    if constexpr (std::is_same_v<T, tgun>)
        creategun(300, 300);
    else
        createcannon(300, 300);
    T* t = nullptr;
    towerlist.walk<T>([&](T& x) { t = &x; });
    t->upgrd = level;
    Shots s;
    for (int f = 0; f < frames; f++) {
        if (f == upgradeat) t->upgrd = level + 1;
        int before = bulletlist.size() + shelllist.size();
        t->shoot();
        if (bulletlist.size() + shelllist.size() > before) s.frames.push_back(f);
    }
    return s;
}

TEST_F(Towers, GunsAndCannonsFireEveryCountdownPlusOneFramesFromTheirSecondFrame) {
    struct Case {
        int kind, level, interval;
    } cases[] = {{1, 1, 71}, {1, 2, 51}, {1, 3, 36}, {2, 1, 111}, {2, 2, 91}, {2, 3, 76}};
    for (auto c : cases) {
        resetall();
        Shots s = c.kind == 1 ? firefor<tgun>(400, c.level) : firefor<tcan>(400, c.level);
        ASSERT_GE(s.frames.size(), 3u);
        EXPECT_EQ(s.frames[0], 1) << "a new tower's first frame only counts down";
        for (size_t i = 1; i < s.frames.size(); i++)
            EXPECT_EQ(s.frames[i] - s.frames[i - 1], c.interval) << c.kind << "/" << c.level;
    }
}

TEST_F(Towers, AnUpgradeTakesEffectAtTheNextShot) {
    Shots s = firefor<tgun>(200, 1, 10); // level 2 bought in frame 10, between shots
    ASSERT_GE(s.frames.size(), 3u);
    EXPECT_EQ(s.frames[1], 1 + 71);
    EXPECT_EQ(s.frames[2], 1 + 71 + 51);
}

TEST_F(Towers, AReadyTowerWithNoTargetTriesEveryFrame) {
    creategun(300, 300);
    tgun* g = all<tgun>()[0];
    for (int f = 0; f < 50; f++) g->shoot();
    EXPECT_EQ(g->timer, -50);
    EXPECT_TRUE(bulletlist.empty());
    auto* e = new Teny{};
    e->x = 300, e->y = 320, e->hp = 3, e->checkpoint = 1;
    tenylist.append(e);
    g->shoot(); // an enemy that comes into range is fired at in that same frame
    EXPECT_EQ(bulletlist.size(), 1);
    EXPECT_EQ(g->timer, 69);
}

// ---- Radar ----

TEST_F(Towers, RadarReachesWhiteRoundItsCentreAndOthersRoundItsCornerStrictly) {
    // A level-1 radar at (300, 300): its centre is (315, 315). Enemy centres are given.
    struct Case {
        int kind; // 1 white, 2 green, 3 yellow, 4 red, 5 blue
        float cx, cy;
        bool hit;
    } cases[] = {
        {3, 300, 349, true},  // 49 from the corner
        {3, 315, 364, false}, // 49 from the centre, 55 from the corner
        {3, 300, 350, false}, // exactly the range
        {1, 315, 364, true},  // white: 49 from the centre
        {1, 265, 315, false}, // white: the range exactly from the centre, 38 from the corner
        {1, 266, 315, true},    {1, 315, 365, false}, {2, 300, 349.5f, true},
        {4, 349.5f, 300, true}, {4, 350, 300, false}, {5, 300, 250.5f, true},
        {5, 300, 250, false},
    };
    for (auto c : cases) {
        resetall();
        PlatformReset();
        float ex = c.cx - 15, ey = c.cy - 15;
        int32_t* hp = nullptr;
        if (c.kind == 1) {
            auto* e = new Tenw{};
            e->x = int(ex), e->y = int(ey), e->hp = 5;
            tenwlist.append(e);
            hp = &e->hp;
        }
        if (c.kind == 2) {
            auto* e = new Teng{};
            e->x = ex, e->y = ey, e->hp = 5;
            tenglist.append(e);
            hp = &e->hp;
        }
        if (c.kind == 3) {
            auto* e = new Teny{};
            e->x = int(ex), e->y = int(ey), e->hp = 5;
            tenylist.append(e);
            hp = &e->hp;
        }
        if (c.kind == 4) {
            auto* e = new Tenr{};
            e->x = ex, e->y = ey, e->hp = 5;
            tenrlist.append(e);
            hp = &e->hp;
        }
        if (c.kind == 5) {
            auto* e = new tenb{};
            e->X = ex, e->Y = ey, e->hp = 5;
            tenblist.append(e);
            hp = &e->hp;
        }
        createradar(300, 300);
        trad* r = all<trad>()[0];
        r->timer = -1; // due
        r->fire();
        EXPECT_EQ(*hp, c.hit ? 4 : 5) << c.kind << " at " << c.cx << "," << c.cy;
        EXPECT_EQ(HeadlessPlaysOf("Sonar.wav"), 0) << "a pulse restarts the countdown: no sonar";
        EXPECT_EQ(r->timer, c.hit ? 399 : -2);
    }
}

TEST_F(Towers, RadarPulseRingAndSonarCourse) {
    // A level-1 radar with an enemy always in range: the first frame only sounds once and
    // primes the ring, the first pulse comes in the second frame, then every 401 frames; the
    // sonar starts in each of the 25 frames before a pulse; the ring is about half the range
    // circle across at the pulse and hides 25 frames later, once wider than the circle.
    auto* e = new tenb{};
    e->X = 300, e->Y = 300, e->hp = 1000;
    tenblist.append(e);
    createradar(300, 300);
    trad* r = all<trad>()[0];
    std::vector<int> pulses, sonar;
    std::vector<float> rings;
    std::vector<int> ctts;
    for (int f = 0; f < 900; f++) {
        int hp = e->hp, plays = HeadlessPlaysOf("Sonar.wav");
        r->fire();
        r->update();
        if (e->hp < hp) pulses.push_back(f);
        if (HeadlessPlaysOf("Sonar.wav") > plays) sonar.push_back(f);
        rings.push_back(r->circtimer);
        ctts.push_back(r->ctt);
    }
    ASSERT_EQ(pulses, (std::vector<int>{1, 402, 803}));
    ASSERT_EQ(sonar.size(), 1u + 25 + 25);
    EXPECT_EQ(sonar[0], 0);
    EXPECT_EQ(sonar[1], 402 - 25);
    EXPECT_EQ(sonar[25], 401);
    EXPECT_EQ(sonar[26], 803 - 25);
    EXPECT_EQ(ctts[0], 0);
    EXPECT_EQ(rings[0], 1.0f);
    EXPECT_EQ(rings[402], 53.0f); // 26 frames of growth from 1
    EXPECT_EQ(ctts[402 + 24], 1);
    EXPECT_EQ(rings[402 + 24], 101.0f);
    EXPECT_EQ(ctts[402 + 25], 0);
    EXPECT_EQ(rings[402 + 25], 1.0f);
    EXPECT_EQ(HeadlessDrawSettings().alpha, 1.0f);
    EXPECT_EQ(HeadlessDrawSettings().r + HeadlessDrawSettings().g + HeadlessDrawSettings().b, 765);
}

TEST_F(Towers, RadarRingGrowsOnWhenTheEnemiesLeaveAndAnIdleRadarHitsAtOnce) {
    auto* e = new Teny{};
    e->x = 300, e->y = 300, e->hp = 1000, e->checkpoint = 1;
    tenylist.append(e);
    createradar(300, 300);
    trad* r = all<trad>()[0];
    for (int f = 0; f < 395; f++) r->fire(), r->update();
    EXPECT_EQ(r->ctt, 1);
    e->x = 500; // out of range: nothing hides the ring, it keeps growing
    for (int f = 0; f < 100; f++) r->fire(), r->update();
    EXPECT_EQ(r->ctt, 1);
    EXPECT_GT(r->circtimer, 200.0f);
    int hp = e->hp;
    e->x = 300; // back in range, countdown long run out: hit at once, ring hidden
    r->fire();
    EXPECT_EQ(e->hp, hp - 1);
    EXPECT_EQ(r->ctt, 0);
    EXPECT_EQ(r->circtimer, 1.0f);
}

TEST_F(Towers, TwoRadarsPulseIndependently) {
    auto* e = new Tenr{};
    e->x = 300, e->y = 300, e->hp = 5, e->checkpoint = 2;
    tenrlist.append(e);
    createradar(300, 300);
    createradar(330, 300);
    for (int f = 0; f < 2; f++) towerlist.walk<trad>([](trad& r) { r.fire(), r.update(); });
    EXPECT_EQ(e->hp, 3);
}

} // namespace
