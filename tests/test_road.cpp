// The road's geometry as the enemies live it: every road-bound kind through every turn point to
// the town in its own number types, and the blue kind's crossing with its road borders and
// its bounce off the playfield's sides.
#include "enemies/enemies.h"
#include "enemies/road.h"
#include "state/enemies.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Turn {
    int frame;   // updates made when the enemy stood on the point
    double trav; // `checktrav` then
    int x, y;    // the point
};

// Creates one enemy of a kind and runs its update and town check once per frame, as the entity
// pass does, until the town takes it. Returns the frame of arrival and what it saw on the way.
template <class E, class Make, class Step>
int runtotown(EntityList<E>& list, Make make, Step frame, std::vector<Turn>& turns) {
    resetall();
    make();
    E* e = nullptr;
    list.walk([&](E& r) { e = &r; });
    for (int n = 1; n <= 10000; n++) {
        frame(*e);
        for (const TurnPoint& t : route)
            if (double(e->x) == t.x && double(e->y) == t.y)
                turns.push_back({n, double(e->checktrav), t.x, t.y});
        if (e->slot < 0) {
            EXPECT_EQ(double(e->x), 30);
            EXPECT_EQ(double(e->y), 0);
            return n;
        }
    }
    return -1;
}

template <class E, class Make, class Step>
void checkroute(const char* kind, EntityList<E>& list, Make make, Step frame, int arrival) {
    SCOPED_TRACE(kind);
    std::vector<Turn> turns;
    EXPECT_EQ(runtotown(list, make, frame, turns), arrival);
    EXPECT_EQ(lives, 49);
    EXPECT_TRUE(list.empty());
    // Every turn point once, in route order, for one frame each, after a full run.
    ASSERT_EQ(turns.size(), 14u);
    int runs = 0;
    for (size_t i = 0; i < turns.size(); i++) {
        EXPECT_EQ(turns[i].x, route[i].x);
        EXPECT_EQ(turns[i].y, route[i].y);
        bool vertical = i == 0 || (i > 0 && turns[i].x == turns[i - 1].x);
        double run = vertical ? 60 : 570;
        EXPECT_EQ(turns[i].trav, run) << "turn " << i;
        runs += int(run);
        if (i > 0) {
            EXPECT_GT(turns[i].frame, turns[i - 1].frame);
        }
    }
    EXPECT_EQ(runs, 4410); // all but the final 60 up into the town
}

TEST(Road, EachRoadKindReachesTheTownThroughEveryTurnInItsFrames) {
    checkroute(
        "white", tenwlist, [] { createtenw(1); }, [](Tenw& e) { e.updatetenw(), e.wtown(); }, 4470);
    checkroute(
        "green", tenglist, createteng, [](Teng& e) { e.updateteng(), e.gtown(); }, 2980);
    checkroute(
        "yellow", tenylist, createteny, [](Teny& e) { e.updateteny(), e.ytown(); }, 2235);
    checkroute(
        "red", tenrlist, createtenr, [](Tenr& e) { e.updatetenr(), e.rtown(); }, 1490);
}

TEST(Road, TurnTakesEffectOnTheStepAfterReachingThePoint) {
    // A red enemy that has just reached (600, 420) still heads up; its next step goes left
    // and restarts the run's distance from there.
    resetall();
    Tenr r;
    r.x = 600, r.y = 423, r.checkpoint = 1, r.checktrav = 57;
    routestep(r, 3);
    EXPECT_EQ(r.y, 420);
    EXPECT_EQ(r.checkpoint, 1.0f);
    EXPECT_EQ(r.checktrav, 60);
    routestep(r, 3);
    EXPECT_EQ(r.x, 597);
    EXPECT_EQ(r.y, 420);
    EXPECT_EQ(r.checkpoint, 2.0f);
    EXPECT_EQ(r.checktrav, 3);
    EXPECT_EQ(r.travel, 6.0);
}

TEST(Road, AHeadingOfZeroStandsStillButCountsItsSteps) {
    Teng g; // a fresh record: every field 0, nowhere on the route
    g.x = 300, g.y = 300;
    routestep(g, 1.5f);
    EXPECT_EQ(g.x, 300);
    EXPECT_EQ(g.y, 300);
    EXPECT_EQ(g.travel, 1.5f);
    EXPECT_EQ(g.checktrav, 1.5f);
}

TEST(Road, BlueSpeedFollowsTheStrictRoadArea) {
    struct Case {
        const char* what;
        float X, Y; // before the step; the centre is 15 further on each axis
        int roadv;
    } cases[] = {
        {"open water", 300, 440, 0},
        {"middle of the bottom run", 300, 420, 1},
        {"centre x 30, on a run's row", 15, 60, 0},
        {"centre x 31", 16, 60, 1},
        {"centre x 60, left connector only", 45, 150, 0},
        {"centre x 59", 44, 150, 1},
        {"centre x 600, right connector only", 585, 90, 0},
        {"centre x 601", 586, 90, 1},
        {"centre x 630", 615, 90, 0},
        {"centre x 629", 614, 90, 1},
        {"centre y 90 on a run", 300, 75, 0},
        {"centre y 89 on a run", 300, 74, 1},
        {"centre y 60 on a run", 300, 45, 0},
        {"entry connector below the window, X 586", 586, 480, 1},
        {"entry connector below the window, X 614", 614, 480, 1},
        {"beside the entry connector, X 585", 585, 480, 0},
        {"beside the entry connector, X 615", 615, 480, 0},
        {"town connector at the top", 30, -10, 1},
    };
    for (const Case& c : cases) {
        tenb b;
        b.X = c.X, b.Y = c.Y, b.DX = 0.5f, b.DY = 1;
        crossstep(b);
        EXPECT_EQ(b.roadv, c.roadv) << c.what;
        float dy = c.roadv ? 0.4f : 0.8f;
        EXPECT_EQ(b.DY, dy) << c.what;
        EXPECT_EQ(b.Y, c.Y - dy) << c.what;
        EXPECT_EQ(b.X, c.X + 0.5f) << c.what;
    }
}

TEST(Road, BlueBouncesOnlyBeyondTheSides) {
    struct Case {
        float X, DX; // before the step; X + DX is where it lands
        float dxafter;
    } cases[] = {
        {629, 2, -2},       // lands on 631: back
        {628, 2, 2},        // lands on exactly 630: on
        {1, -2, 2},         // lands on -1: back
        {2, -2, -2},        // lands on exactly 0: on
        {640, 1.5f, -1.5f}, // far beyond the side: flipped, not put back
    };
    for (const Case& c : cases) {
        tenb b;
        b.X = c.X, b.Y = 300, b.DX = c.DX;
        crossstep(b);
        float landed = b.X;
        crossbounce(b);
        EXPECT_EQ(b.X, landed) << c.X; // never moved back by the bounce itself
        EXPECT_EQ(b.DX, c.dxafter) << c.X << " " << c.DX;
    }
}

TEST(Road, BlueIsBornAtTheBottomWithItsLevelsHitPoints) {
    resetall();
    struct Case {
        int level, hp;
    } cases[] = {{1, 2}, {39, 2}, {40, 3}, {51, 3}};
    for (const Case& c : cases) {
        level = c.level;
        createtenb();
    }
    std::vector<int> hps;
    tenblist.walk([&](tenb& b) {
        hps.push_back(b.hp);
        EXPECT_EQ(b.Y, 480);
        EXPECT_EQ(b.X, float(int(b.X)));
        EXPECT_GE(b.X, 0);
        EXPECT_LE(b.X, 630);
        EXPECT_GE(b.DX, -3);
        EXPECT_LE(b.DX, 3);
        EXPECT_EQ(b.roadv, 0);
    });
    EXPECT_EQ(hps, (std::vector<int>{2, 2, 3, 3}));
}

TEST(Road, BlueArrivesWhereverItsXIsOnceYFallsBelowOne) {
    resetall();
    createtenb();
    tenb* b = nullptr;
    tenblist.walk([&](tenb& r) { b = &r; });
    b->X = 300, b->Y = 1.9f, b->DX = 0;
    b->updatetenb(), b->btown();
    EXPECT_GE(b->Y, 1.0f); // about 1.1: still in play
    EXPECT_EQ(b->slot, 0);
    b->updatetenb(), b->btown();
    EXPECT_LT(b->Y, 1.0f);
    EXPECT_EQ(b->slot, -1);
    EXPECT_EQ(b->X, 300);
    EXPECT_EQ(lives, 49);
}

} // namespace
