// The level script driven frame by frame as the frame loop drives it during a wave (timers
// down by one, then the script), without drawing: spawn frames, level ends and their bonus.
#include "enemies/enemies.h"
#include "enemies/levels.h"
#include "enemies/leveltable.h"
#include "state/enemies.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int listed(int kind) {
    switch (kind) {
    case kWhite: return tenwlist.size();
    case kGreen: return tenglist.size();
    case kYellow: return tenylist.size();
    case kBlue: return tenblist.size();
    default: return tenrlist.size();
    }
}

// What one wave did, frames counted from the first frame after Space.
struct Wave {
    int frames = 0;                  // to the frame that ended it
    std::vector<int> spawns[kKinds]; // frames in which each kind spawned
};

// One frame of a running wave as the entity pass and the frame loop make it.
void waveframe() {
    rtimer--, ytimer--, btimer--, gtimer--, wtimer--;
    levelscript();
}

// Starts the current level's wave and runs it to its end step (or, for the last level, to
// the countdown). Enemies are cleared first so that the lists count this wave's spawns.
Wave playwave() {
    Wave w;
    tenwlist.clear(), tenglist.clear(), tenylist.clear(), tenblist.clear(), tenrlist.clear();
    reaplists();
    int before[kKinds];
    for (int k = 0; k < kKinds; k++) before[k] = listed(k);
    waveon = 1;
    while (waveon == 1 && endstate == 0 && w.frames < 100000) {
        w.frames++;
        waveframe();
        for (int k = 0; k < kKinds; k++) {
            while (listed(k) > before[k]) w.spawns[k].push_back(w.frames), before[k]++;
        }
    }
    return w;
}

TEST(Levels, LevelOneSendsTenWhitesAHundredAndOneFramesApartThenPaysTheBonus) {
    resetall();
    Wave w = playwave();
    std::vector<int> want;
    for (int i = 0; i < 10; i++) want.push_back(1 + 101 * i);
    EXPECT_EQ(w.spawns[kWhite], want);
    EXPECT_EQ(w.frames, 910); // ends in the frame of its last spawn, all ten still on the road
    EXPECT_EQ(tenwlist.size(), 10);
    tenwlist.walk([](Tenw& e) { EXPECT_EQ(e.hp, 1); });
    EXPECT_EQ(level, 2);
    EXPECT_EQ(waveon, 0);
    EXPECT_EQ(money, 275);
    EXPECT_EQ(wcount, 0);
    EXPECT_EQ(wtimer, 0);
}

TEST(Levels, LevelFourEndsOnItsTwentiethWhiteWithAllGreensOut) {
    resetall();
    for (int i = 0; i < 3; i++) playwave();
    ASSERT_EQ(level, 4);
    ASSERT_EQ(gtimer, 100);
    Wave w = playwave();
    EXPECT_EQ(w.spawns[kGreen], (std::vector<int>{101, 252, 403, 554, 705}));
    EXPECT_EQ(w.spawns[kWhite].size(), 20u);
    EXPECT_EQ(w.frames, w.spawns[kWhite].back());
    EXPECT_EQ(w.frames, 1 + 19 * 81);
    EXPECT_EQ(level, 5);
    EXPECT_EQ(gtimer, 25);
}

TEST(Levels, TheEndOfLevelTwentyNineSendsLevelThirtysFirstRed) {
    resetall();
    while (level < 29) playwave();
    Wave w = playwave();
    EXPECT_EQ(w.spawns[kRed], (std::vector<int>{w.frames})); // in the end step's own frame
    EXPECT_EQ(w.spawns[kBlue].size(), 25u);
    EXPECT_EQ(level, 30);
    EXPECT_EQ(waveon, 0);
    EXPECT_EQ(rcount, 1);
    EXPECT_EQ(rtimer, 100);
    // Level 30 needs two more reds, the first 101 frames into its wave.
    tenrlist.clear();
    Wave next = playwave();
    EXPECT_EQ(next.spawns[kRed], (std::vector<int>{101, 202}));
    EXPECT_EQ(level, 31);
}

TEST(Levels, EveryWaveSendsWhatItsRowAsksAndTheWholeGameLasts83079Frames) {
    resetall();
    int total = 0;
    for (int L = 1; L <= kLevels; L++) {
        ASSERT_EQ(level, L);
        Wave w = playwave();
        total += w.frames;
        for (int k = 0; k < kKinds; k++) {
            int want = levels[L - 1].spawn[k].n;
            if (k == kRed && L == 29) want = 1; // level 30's first red
            if (k == kRed && L == 30) want = 2;
            EXPECT_EQ(int(w.spawns[k].size()), want) << "level " << L << " kind " << k;
        }
        // The wave ends in the frame of a spawn.
        bool spawned = false;
        for (auto& s : w.spawns) spawned = spawned || (!s.empty() && s.back() == w.frames);
        EXPECT_TRUE(spawned) << "level " << L;
    }
    EXPECT_EQ(total, 83079);
    EXPECT_EQ(endstate, 1);
    EXPECT_EQ(level, 51);
    EXPECT_EQ(waveon, 1);

    // After the last level nothing more comes and the counters stay at their numbers.
    int before =
        tenwlist.size() + tenglist.size() + tenylist.size() + tenblist.size() + tenrlist.size();
    for (int i = 0; i < 3000; i++) waveframe();
    EXPECT_EQ(tenwlist.size() + tenglist.size() + tenylist.size() + tenblist.size() +
                  tenrlist.size(),
              before);
    EXPECT_EQ(wcount, 250);
    EXPECT_EQ(gcount, 200);
    EXPECT_EQ(ycount, 150);
    EXPECT_EQ(bcount, 100);
    EXPECT_EQ(rcount, 100);
    EXPECT_EQ(endstate, 1);
}

TEST(Levels, ClearedSpawnStateRestartsTheLevelInTheNextFrame) {
    // What the button's restart event leaves: the current level sends its whole wave again.
    resetall();
    level = 2, waveon = 1;
    for (int i = 0; i < 200; i++) waveframe(); // whites in frames 1, 82 and 163
    ASSERT_EQ(wcount, 3);
    wcount = gcount = ycount = bcount = rcount = 0;
    wtimer = gtimer = ytimer = btimer = rtimer = 0;
    tenwlist.clear();
    Wave w = playwave();
    EXPECT_EQ(w.spawns[kWhite].front(), 1);
    EXPECT_EQ(w.spawns[kWhite].size(), 20u);
    EXPECT_EQ(level, 3);
}

TEST(Levels, BonusIsTheFloatElevenTenthsInDoubleTruncated) {
    struct Case {
        int32_t before, after;
    } cases[] = {
        {0, 0},
        {9, 9},
        {10, 11},
        {250, 275},
        {275, 302},
        {4194303, 4613733},
        {100000000, 110000002}, // the float factor's excess shows on large amounts
        {-9, -9},               // truncated toward zero
        {-10, -11},
        {2147483647, 2147483647}, // no wrap past the largest amount
    };
    for (const Case& c : cases) EXPECT_EQ(levelbonus(c.before), c.after) << c.before;

    // And it is what an end step pays, on the money of that moment.
    resetall();
    money = 10;
    playwave();
    EXPECT_EQ(money, 11);
}

} // namespace
