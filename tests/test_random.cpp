// The random generator must match its definition bit for bit: replays depend on it.
#include "platform/platform.h"
#include "state/random.h"

#include <gtest/gtest.h>

namespace {

// Pins the generator to literal values and to its recurrence: a test seeds the shared state,
// draws, then reads the state back. Seeding first makes the tests independent of each other, but
// draws within a test must keep their order.
TEST(Random, FirstDrawsFromTheStartState) {
    SeedRandom(0); // 0 stands for the start state, 4660
    EXPECT_EQ(CurrentSeed(), 4660);
    EXPECT_EQ(RandomInt(100000, 1), 41899);
    EXPECT_EQ(RandomInt(100000, 1), 21257);
    EXPECT_EQ(RandomInt(100000, 1), 69429);
    EXPECT_EQ(CurrentSeed(), 2049422479);
}

TEST(Random, BothArgumentOrdersAndSeeds) {
    SeedRandom(4660);
    const int dice[] = {3, 2, 5, 1, 4, 2, 5, 3};
    for (int d : dice) EXPECT_EQ(RandomInt(1, 6), d);
    SeedRandom(12345);
    const int rolls[] = {2, 10, 8, 7, 4, 11, 7, 12};
    for (int r : rolls) EXPECT_EQ(RandomInt(12, 1), r);
    EXPECT_EQ(CurrentSeed(), 196416856);
}

// The sign bit is dropped: 0x80000005 becomes 5 and -1 becomes 0x7FFFFFFF. That value and 0 would
// hold the state at 0 for good, so both give 4660.
TEST(Random, SeedIsMaskedAndDegenerateSeedsFallBack) {
    struct Case {
        int seed, state;
    } cases[] = {{0, 4660}, {0x7FFFFFFF, 4660}, {-1, 4660}, {int(0x80000005), 5}, {77, 77}};
    for (auto c : cases) {
        SeedRandom(c.seed);
        EXPECT_EQ(CurrentSeed(), c.state) << c.seed;
    }
}

TEST(Random, RangesStayInsideTheirBounds) {
    SeedRandom(99);
    for (int i = 0; i < 20000; i++) {
        int a = RandomInt(12, 1);
        ASSERT_GE(a, 1);
        ASSERT_LE(a, 12);
        double r = RandomReal(255, 0);
        ASSERT_GE(r, 0);
        // Reals stay below the larger bound, whichever argument it is; integers may reach both.
        ASSERT_LT(r, 255);
        double d = RandomReal(-30, 30);
        ASSERT_GE(d, -30);
        ASSERT_LT(d, 30);
    }
    EXPECT_EQ(RandomInt(5, 5), 5);
}

TEST(Random, EveryDrawTakesTwoSteps) {
    // One draw moves the state by two steps, whatever kind of draw it is.
    SeedRandom(1000);
    RandomInt(1, 2);
    int afterint = CurrentSeed();
    SeedRandom(1000);
    RandomReal(0, 1);
    EXPECT_EQ(CurrentSeed(), afterint);
    // The product can pass 10^14, too big for a 32-bit int.
    long long s = 1000;
    s = s * 48271 % 2147483647;
    s = s * 48271 % 2147483647;
    EXPECT_EQ(afterint, int(s));
}

} // namespace
