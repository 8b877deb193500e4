// Random play: seeded monkey input through the whole program, with the state checked after
// every flip (each entity in one list, nothing NaN, members in range, money moved only by the
// rules). bench/soak.sh plays the same monkey for a million ticks and more.
#include "command.h"
#include "continuing.h"
#include "monkey.h"

#include <gtest/gtest.h>

namespace {

class Monkey : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Monkey, RandomPlayBreaksNoRule) {
    bool rich = GetParam() % 2 == 1;
    monkey::Outcome o = monkey::run(GetParam(), 50000, rich);
    EXPECT_EQ(o.sim.ended, "ticks") << o.sim.message;
    EXPECT_EQ(o.faults, 0) << o.first;
    // The monkey must actually play, or the checks above prove little.
    EXPECT_GT(o.towersbuilt, 2);
    EXPECT_GT(o.upgrades, 0);
    EXPECT_GT(o.toplevel, 3);
    EXPECT_GT(o.games, 1); // lost at least once, and started again
    if (rich) {
        EXPECT_GT(o.events, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// Killed every 20,000 flips and continued from its file each time, the monkey's game is the one
// it plays without a break, and every checksum its file holds is met when it catches up.
// bench/soak_continue.sh plays ten million flips, continued every 100,000.
TEST(MonkeyContinued, KilledAndContinuedTenTimesItPlaysTheSameGame) {
    fs::path d = scratchdir("continued");
    monkey::Continued c = monkey::continued(7, 200000, 20000, (d / "game.txt").string());
    EXPECT_EQ(c.fault, "");
    EXPECT_EQ(c.pieces, 10u);
    EXPECT_EQ(c.sum, c.straight) << "the continued game ended elsewhere";
    // Each continuation checks every checksum before it: 33 in each 20,000 flips.
    EXPECT_GE(c.checked, 33u * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9));
    fs::remove_all(d);
}

// The checker itself must refuse money that no rule can make, or a silent pass means nothing.
TEST(MonkeyMoney, LegalAndIllegalChanges) {
    struct Case {
        int32_t before, now;
        int64_t maxreward;
        bool legal;
    } cases[] = {
        {250, 150, 0, true},                            // a gun built
        {250, 75, 0, true},                             // a radar built
        {250, 254, 10, true},                           // rewards
        {250, 254, 3, false},                           // more rewards than enemies could pay
        {100, 300, 0, false},                           // money from nowhere
        {250, 249, 0, false},                           // a loss no price explains
        {1000, 1100, 0, true},                          // the level bonus
        {1000, 1101, 0, false}, {1000, 1155, 50, true}, // rewards, then the bonus
        {250, 0, 0, true},                              // the button's money-losing event
        {150, 200, 0, true},                            // a level-1 gun sold
        {400, 212, 0, false},                           // no price is 188
    };
    for (const Case& c : cases)
        EXPECT_EQ(monkey::moneyexplained(c.before, c.now, c.maxreward), c.legal)
            << c.before << " -> " << c.now;
}

} // namespace
