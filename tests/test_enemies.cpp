// The enemies' hits, deaths and arrivals as the entity pass runs them, and a whole game left
// undefended until the town falls.
#include "assets/catalogue.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "harness.h"
#include "shell/entitypass.h"
#include "state/bullet.h"
#include "state/enemies.h"
#include "state/overlap.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Enemies : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        PlatformInit(Backend::HeadlessNone);
        loadcatalogue();
    }
    void SetUp() override { resetall(); }
};

// A bullet standing still over the middle of a cell whose top-left is (x, y).
tbullet* bulletover(float x, float y) {
    createbullet(x + 12, y + 12, 1000, 0, 0, 0);
    tbullet* b = nullptr;
    bulletlist.walk([&](tbullet& r) { b = &r; });
    return b;
}

template <class E> E* last(EntityList<E>& list) {
    E* e = nullptr;
    list.walk([&](E& r) { e = &r; });
    return e;
}

// A road-bound enemy parked at (x, y): heading 0 moves nothing.
template <class E> E* parked(EntityList<E>& list, void (*make)(), float x, float y) {
    make();
    E* e = last(list);
    e->x = decltype(e->x)(x), e->y = decltype(e->y)(y), e->checkpoint = 0;
    return e;
}

void white() { createtenw(1); }
void whitefive() { createtenw(5); }

TEST_F(Enemies, HitTestAgreesWithThePixelTestAtEveryOffset) {
    // The death checks skip the pixel test for bullets whose box misses the enemy's; that
    // must never change an answer, at any offset and for every kind.
    const Image* imgs[] = {whiteimg, greenimg, yellowimg, redimg, blueimg};
    tbullet b;
    for (const Image* img : imgs) {
        HitBox c = hitboxof(img, 100, 200);
        int hits = 0;
        for (float dy = -45; dy <= 45; dy += 0.5f)
            for (float dx = -45; dx <= 45; dx += 0.5f) {
                b.X = 100 + dx, b.Y = 200 + dy;
                bool pixel = ImagesOverlap(img, 100, 200, 0, bulletimg, int(b.X), int(b.Y), 0);
                ASSERT_EQ(bullethits(c, b), pixel) << dx << "," << dy;
                hits += pixel;
            }
        EXPECT_GT(hits, 0);
        b.X = 112, b.Y = 212; // the middle of the cell, where the tests below put their bullets
        EXPECT_TRUE(bullethits(c, b));
    }
}

TEST_F(Enemies, RoadKindsTakeEveryOverlappingBulletThenDieWithTheirReward) {
    auto road = [](auto& list, void (*make)(), auto death) {
        return [&list, make, death](int hits, int& hpafter, bool& removed) {
            auto* e = parked(list, make, 300, 300);
            for (int i = 0; i < hits; i++) bulletover(300, 300);
            bulletover(500, 100); // elsewhere: left alone
            death(*e);
            hpafter = e->hp;
            removed = e->slot < 0;
        };
    };
    // Lambdas with captures cannot become plain pointers; keep them in a table of closures.
    struct Kind {
        const char* what;
        std::function<void(int, int&, bool&)> run;
    };
    std::vector<Kind> kinds = {
        {"white", road(tenwlist, white, [](Tenw& e) { e.wdeath(); })},
        {"white of the button", road(tenwlist, whitefive, [](Tenw& e) { e.wdeath(); })},
        {"green", road(tenglist, createteng, [](Teng& e) { e.gdeath(); })},
        {"yellow", road(tenylist, createteny, [](Teny& e) { e.ydeath(); })},
        {"red", road(tenrlist, createtenr, [](Tenr& e) { e.rdeath(); })},
    };
    struct Want {
        int kind, hits, hpafter;
        bool removed;
        int reward;
    } wants[] = {
        {0, 0, 1, false, 0}, {0, 1, 0, true, 1},  {0, 3, -2, true, 1}, // all three used up
        {1, 4, 1, false, 0}, {1, 5, 0, true, 1},                       // five hits for five
        {2, 1, 1, false, 0}, {2, 2, 0, true, 2},  {3, 2, 1, false, 0},
        {3, 4, -1, true, 3}, {4, 4, 1, false, 0}, {4, 5, 0, true, 5},
    };
    for (const Want& w : wants) {
        resetall();
        int hp = 0;
        bool removed = false;
        kinds[w.kind].run(w.hits, hp, removed);
        std::string what = std::string(kinds[w.kind].what) + " hit " + std::to_string(w.hits);
        EXPECT_EQ(hp, w.hpafter) << what;
        EXPECT_EQ(removed, w.removed) << what;
        EXPECT_EQ(money, 250 + w.reward) << what;
        EXPECT_EQ(bulletlist.size(), 1) << what; // only the far bullet is left
    }
}

TEST_F(Enemies, HitPointsAtZeroDieOnTheNextCheckAtOneLive) {
    auto* dead = parked(tenglist, createteng, 300, 300);
    auto* alive = parked(tenglist, createteng, 300, 300);
    dead->hp = 0, alive->hp = 1; // as a bomb or radar pulse leaves them
    entitypass();
    EXPECT_LT(dead->slot, 0);
    EXPECT_GE(alive->slot, 0);
    EXPECT_EQ(money, 252);
}

TEST_F(Enemies, ABulletOverTwoEnemiesHitsOnlyTheFirstToCheck) {
    auto* w1 = parked(tenwlist, whitefive, 300, 300);
    auto* w2 = parked(tenwlist, whitefive, 300, 300);
    auto* g = parked(tenglist, createteng, 300, 300);
    bulletover(300, 300);
    entitypass();
    EXPECT_EQ(w1->hp, 4);
    EXPECT_EQ(w2->hp, 5);
    EXPECT_EQ(g->hp, 2);
    EXPECT_TRUE(bulletlist.empty());
}

TEST_F(Enemies, BlueKilledByBulletsIsMovedOnceMoreThenRemovedAndPaidOnce) {
    createtenb();
    tenb* b = last(tenblist);
    b->X = 300, b->Y = 280, b->DX = 0, b->hp = 1; // over water between two runs
    bulletover(300, 279);                         // where its first step takes it (Y 279.2)
    entitypass();
    EXPECT_EQ(b->hp, 0);
    EXPECT_GE(b->slot, 0); // still on the map
    EXPECT_TRUE(bulletlist.empty());
    EXPECT_EQ(money, 250);

    reaplists();
    bulletover(300, 278); // where its second step takes it: used up for nothing
    entitypass();
    EXPECT_EQ(b->Y, 280 - 0.8f - 0.8f); // it did take that step
    EXPECT_LT(b->slot, 0);
    EXPECT_TRUE(bulletlist.empty());
    EXPECT_EQ(money, 254);

    reaplists();
    for (int i = 0; i < 5; i++) entitypass();
    EXPECT_EQ(money, 254);
    EXPECT_EQ(lives, 50);
}

TEST_F(Enemies, KilledAtTheTownPaysTheRewardAndStillCostsALife) {
    // A white enemy stepping onto y 0 over a bullet.
    auto* w = parked(tenwlist, white, 30, 1);
    w->checkpoint = 4;
    bulletover(30, 0);
    // A blue enemy with no hit points left crossing y 1.
    createtenb();
    tenb* b = last(tenblist);
    b->X = 400, b->Y = 1.5f, b->DX = 0, b->hp = 0;
    entitypass();
    EXPECT_EQ(w->y, 0);
    EXPECT_LT(w->slot, 0);
    EXPECT_LT(b->slot, 0);
    EXPECT_EQ(money, 250 + 1 + 4);
    EXPECT_EQ(lives, 48);
    // The platform is told where each life went: the middle of the enemy's cell at the town.
    using Place = std::pair<float, float>;
    EXPECT_EQ(HeadlessLivesLost(), (std::vector<Place>{{45.0f, 15.0f}, {415.0f, b->Y + 15}}));
    reaplists();
    entitypass();
    EXPECT_EQ(money, 255);
    EXPECT_EQ(lives, 48);
    EXPECT_EQ(HeadlessLivesLost().size(), 2u);
}

// Space pressed again and again, nothing built: the waves come, the town falls, the game-over
// fade runs one step a frame with its pause, and the title comes back.
TEST(EnemiesGame, UndefendedTownFallsToTheGameOverAndTheTitle) {
    std::string script = kStartGame;
    for (int t = 10; t < 9000; t += 60) script += std::to_string(t) + " key space\n";
    struct Seen {
        int lives, level, enemies;
        Phase phase;
        int64_t ms;
        size_t told; // lives lost the platform was told of
    };
    std::vector<Seen> seen;
    play(script, 9000, Backend::HeadlessNone, [&](uint64_t) {
        int enemies =
            tenwlist.size() + tenglist.size() + tenylist.size() + tenblist.size() + tenrlist.size();
        seen.push_back(
            {lives, level, enemies, phase, HeadlessMillis(), HeadlessLivesLost().size()});
    });
    ASSERT_EQ(seen.size(), 9000u);

    // The first white of level 1 comes in the first frame of the wave and reaches the town
    // 4470 frames later; nothing reaches it before.
    size_t firstloss = 0, over = 0, title = 0;
    int maxlevel = 0, maxenemies = 0;
    for (size_t i = 0; i < seen.size(); i++) {
        if (!firstloss && seen[i].lives < 50) firstloss = i;
        if (!over && seen[i].lives < 0) over = i;
        if (!title && seen[i].phase == Phase::title && i > 10) title = i;
        maxlevel = std::max(maxlevel, seen[i].level);
        maxenemies = std::max(maxenemies, seen[i].enemies);
    }
    ASSERT_GT(firstloss, 0u);
    ASSERT_GT(over, firstloss);
    ASSERT_GT(title, over);
    EXPECT_GE(firstloss, 4470u);
    EXPECT_GT(maxlevel, 4);
    EXPECT_GT(maxenemies, 51);
    // Lives only fall, one arrival at a time, until the game is over; the platform hears of
    // each as it is lost, at the top edge, where the town is.
    for (size_t i = 1; i <= over; i++) EXPECT_LE(seen[i].lives, seen[i - 1].lives);
    for (size_t i = 0; i <= over; i++) EXPECT_EQ(seen[i].told, size_t(50 - seen[i].lives)) << i;
    for (auto [x, y] : HeadlessLivesLost()) {
        EXPECT_TRUE(15 <= x && x <= 645) << x;
        EXPECT_LT(y, 16) << y;
    }
    // Each fade frame is held 100 ms longer than a frame's slot.
    for (size_t i = over + 1; i < title; i++)
        EXPECT_GE(seen[i].ms - seen[i - 1].ms, 116) << "frame " << i;
    // Then the reset and the title, waiting for a click that never comes.
    EXPECT_EQ(seen[title].lives, 50);
    EXPECT_EQ(seen[title].level, 1);
    EXPECT_EQ(seen[title].enemies, 0);
    EXPECT_EQ(seen.back().phase, Phase::title);
}

} // namespace
