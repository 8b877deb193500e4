// The frame loop, played through the whole program: when Space takes effect, how Escape ends
// the program, and the per-frame re-seeding that makes every run replayable.
#include "harness.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "state/random.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(FrameLoop, EscapeEndsTheProgramAfterTheFlipWithStatusZero) {
    SimResult r = play(std::string(kStartGame) + "10 key escape\n", 1000);
    EXPECT_EQ(r.ended, "escape");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.ticks, 10u);
}

TEST(FrameLoop, KeysPressedOnTheTitleAreForgotten) {
    // Space and Escape on the title screen: no wave, no exit once the game starts.
    std::vector<int> waveons;
    SimResult r = play("1 key space\n1 key escape\n" + std::string(kStartGame), 40,
                       Backend::HeadlessNone, [&](uint64_t) { waveons.push_back(waveon); });
    EXPECT_EQ(r.ended, "ticks");
    for (int w : waveons) EXPECT_EQ(w, 0);
}

TEST(FrameLoop, SpaceStartsTheWaveInTheNextFrameAndTheScriptRunsAfterIt) {
    // Space delivered after flip 20 is seen by step 8 of the frame shown by flip 21; the level
    // script, step 6, first runs in the frame after that and spawns level 1's first enemy.
    std::map<uint64_t, std::pair<int, int>> at;
    play(std::string(kStartGame) + "20 key space\n20 key space\n", 24, Backend::HeadlessNone,
         [&](uint64_t t) {
             at[t] = {waveon, tenwlist.size()};
         });
    EXPECT_EQ(at[20], std::make_pair(0, 0));
    EXPECT_EQ(at[21], std::make_pair(1, 0));
    EXPECT_EQ(at[22], std::make_pair(1, 1));
    EXPECT_EQ(at[24], std::make_pair(1, 1)); // two presses started one wave
}

TEST(FrameLoop, StoredSeedMovesOnByExactlyOneDrawEachFrame) {
    std::vector<int> seeds;
    play(std::string(kStartGame) + "5 key space\n", 400, Backend::HeadlessNone, [&](uint64_t t) {
        if (t >= 4) seeds.push_back(seed);
    });
    ASSERT_GT(seeds.size(), 300u);
    for (size_t i = 1; i < seeds.size(); i++) {
        SeedRandom(seeds[i - 1]);
        RandomInt(1, 2);
        ASSERT_EQ(CurrentSeed(), seeds[i]) << "frame " << i;
    }
}

// A machine up for 24.8 days has a clock past the largest int: the frame's draw wraps round with
// it (the sanitizers would stop an overflow) and the game is the one it always was.
TEST(FrameLoop, AClockAboutToWrapPlaysTheSameGame) {
    const std::string script = std::string(kStartGame) + "6 key space\n";
    auto run = [&](int64_t from) {
        std::vector<uint64_t> sums;
        play(script, 700, Backend::HeadlessNone, [&](uint64_t t) {
            if (t == 1) gVirtualMillis = from; // set after the reset at the first flip
            if (t % 50 == 0) sums.push_back(statechecksum());
        });
        return sums;
    };
    EXPECT_EQ(run(0), run(int64_t(INT32_MAX) - 1001780 - 3000));
    EXPECT_EQ(run(0), run(int64_t(UINT32_MAX) - 3000));
}

TEST(FrameLoop, TwoRunsOfOneScriptPlayTheSameGame) {
    const std::string script = std::string(kStartGame) + "6 key space\n700 key space\n";
    auto run = [&]() {
        std::vector<uint64_t> sums;
        play(script, 1500, Backend::HeadlessNone, [&](uint64_t t) {
            if (t % 50 == 0) sums.push_back(statechecksum());
        });
        return sums;
    };
    auto a = run(), b = run();
    EXPECT_EQ(a, b);
}

TEST(FrameLoop, FirstStartStateIsTheSameInEveryRun) {
    // The generator starts from its fixed state, so the stored seed and the game-over colour
    // drawn at the first start never vary.
    int s1 = 0, r1 = 0, s2 = 0, r2 = 0;
    play("", 1, Backend::HeadlessNone, [&](uint64_t) { s1 = seed, r1 = fadered; });
    play("", 1, Backend::HeadlessNone, [&](uint64_t) { s2 = seed, r2 = fadered; });
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(r1, r2);
    EXPECT_GE(r1, 1);
    EXPECT_LE(r1, 255);
}

} // namespace
