// The demos replayed through the whole program: their checksums must match the golden files
// kept beside them, the same demo must play the same game every time, and the winning demo
// must win the way a player would, every wave at its own length.
#include "harness.h"

#include "enemies/levels.h"
#include "enemies/leveltable.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string demofile(const std::string& name) {
    std::ifstream f(std::string(KORBETH_SOURCE_DIR) + "/demos/" + name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Checksums of a whole run: every 600 flips, and the last one under the key 0.
using Sums = std::map<uint64_t, uint64_t>;

struct Replay {
    SimResult result;
    Sums sums;
};

// Plays a demo from the program's start; `watch` sees the state after every flip.
Replay playdemo(const std::string& name, std::function<void(uint64_t)> watch = nullptr) {
    Replay run;
    SimOptions o;
    o.ticks = 1000000;
    o.onflip = [&](uint64_t t) {
        if (t % 600 == 0) run.sums[t] = statechecksum();
        if (watch) watch(t);
    };
    run.result = simulate(demofile(name + ".txt"), o);
    run.sums[0] = statechecksum();
    return run;
}

// The golden file: "TICK HEX" lines, the last one "end TICK HEX"; # starts a comment.
Sums golden(const std::string& name, uint64_t& endtick) {
    Sums sums;
    std::istringstream in(demofile(name + ".golden"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        unsigned long long tick = 0, sum = 0;
        if (std::sscanf(line.c_str(), "end %llu %llx", &tick, &sum) == 2) {
            endtick = tick;
            sums[0] = sum;
        } else if (std::sscanf(line.c_str(), "%llu %llx", &tick, &sum) == 2) {
            sums[tick] = sum;
        }
    }
    return sums;
}

std::string hex(uint64_t v) {
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}

class DemoSync : public testing::TestWithParam<const char*> {};

TEST_P(DemoSync, ChecksumsMatchTheGoldenFile) {
    std::string name = GetParam();
    uint64_t endtick = 0;
    Sums want = golden(name, endtick);
    ASSERT_GT(want.size(), 1u) << "no golden checksums for " << name;
    Replay run = playdemo(name);
    EXPECT_EQ(run.result.ended, "escape");
    EXPECT_EQ(run.result.ticks, endtick);
    // Report the first tick that differs: that is where the game's rules changed.
    for (auto& [tick, sum] : want) {
        if (tick == 0) continue;
        ASSERT_TRUE(run.sums.count(tick)) << name << " ended before flip " << tick;
        ASSERT_EQ(hex(run.sums[tick]), hex(sum)) << name << " first differs by flip " << tick;
    }
    EXPECT_EQ(run.sums.size(), want.size()) << name << " ran on past its golden file";
    EXPECT_EQ(hex(run.sums[0]), hex(want[0])) << name << " differs at its end";
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoSync, testing::Values("win", "stress", "events"));

// The same replay twice in one process: nothing may leak from the first game into the second.
TEST(DemoRepeat, TheEventsDemoPlaysTheSameGameTwiceInOneProcess) {
    Replay first = playdemo("events");
    Replay second = playdemo("events");
    EXPECT_EQ(first.result.ticks, second.result.ticks);
    EXPECT_EQ(first.sums, second.sums);
}

// The events demo: every roll from 1 to 12 comes up. The roll is read in the frame in which
// the taunts start over, which is the frame of the event (the flash shows one frame more).
TEST(DemoEvents, SetsOffEveryOneOfTheTwelveButtonEvents) {
    std::set<int> rolls;
    int last = 1, events = 0;
    Replay run = playdemo("events", [&](uint64_t) {
        if (last >= 14 && clicks == 1) rolls.insert(eventroll), events++;
        last = clicks;
    });
    EXPECT_EQ(run.result.ended, "escape");
    EXPECT_EQ(rolls, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_GE(events, 12);
}

// Each wave's length without towers or button presses: the level script alone, frame by frame
// as the frame loop drives it, from the first frame after Space to the frame that ends it.
std::vector<int> wavelengths() {
    resetall();
    std::vector<int> frames(kLevels + 1, 0);
    for (int L = 1; L <= kLevels; L++) {
        waveon = 1;
        while (level == L && waveon == 1 && endstate == 0) {
            frames[L]++;
            rtimer--, ytimer--, btimer--, gtimer--, wtimer--;
            levelscript();
        }
    }
    resetall();
    return frames;
}

TEST(DemoWin, ReachesVictoryAliveWithEveryWaveAtItsOwnLength) {
    std::vector<int> want = wavelengths();
    ASSERT_EQ(want[1], 910);

    // Frames of each level with its wave on: the Space frame, then every frame of the wave but
    // its last, which ends the wave and shows the next level; for the last level up to the
    // frame that starts the countdown.
    std::vector<int> seen(kLevels + 1, 0);
    int lowestlives = 50, victorylevel = 0, victorylives = -1;
    int maxclicks = 1;
    bool victory = false, titleafter = false;
    Replay run = playdemo("win", [&](uint64_t) {
        if (phase == Phase::play) {
            if (waveon == 1 && endstate == 0 && level >= 1 && level <= kLevels) seen[level]++;
            if (!victory) lowestlives = std::min(lowestlives, int(lives));
            maxclicks = std::max(maxclicks, int(clicks));
        }
        if (phase == Phase::victory && !victory) {
            victory = true;
            victorylevel = level;
            victorylives = lives;
        }
        if (victory && phase == Phase::title) titleafter = true;
    });
    EXPECT_EQ(run.result.ended, "escape");
    ASSERT_TRUE(victory);
    EXPECT_TRUE(titleafter);
    EXPECT_EQ(victorylevel, 51);
    EXPECT_GE(victorylives, 0);
    EXPECT_GE(lowestlives, 0);
    // No press on a level-3 button: the taunts never moved and no event was rolled.
    EXPECT_EQ(maxclicks, 1);
    EXPECT_EQ(eventroll, 0);
    for (int L = 1; L <= kLevels; L++) EXPECT_EQ(seen[L], want[L]) << "level " << L;
}

} // namespace
