// Frame pacing by the clock the game sees: sixty frames make exactly one second, and the
// headless clock moves only by that schedule at each flip and by each pause.
#include "platform/headless.h"
#include "platform/pacing.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

namespace {

TEST(Pacing, EverySixtyFramesTakeOneSecond) {
    // Any sixty consecutive frames, wherever they start: forty of 17 ms and twenty of 16 ms.
    for (uint64_t start : {0ull, 1ull, 2ull, 59ull, 60ull, 6007ull, 1000000001ull}) {
        int sum = 0, longer = 0;
        for (uint64_t n = start; n < start + 60; n++) {
            int step = FrameStepMs(n);
            ASSERT_TRUE(step == 16 || step == 17) << n;
            sum += step;
            longer += step == 17;
        }
        EXPECT_EQ(sum, 1000) << start;
        EXPECT_EQ(longer, 40) << start;
    }
}

TEST(Pacing, HeadlessClockMovesByFlipsAndPauses) {
    PlatformInit(Backend::HeadlessNone);
    PlatformReset();
    int64_t expect = 0;
    for (uint64_t n = 0; n < 150; n++) {
        int before = ClockMillis();
        Flip(-1);
        expect += FrameStepMs(n);
        ASSERT_EQ(HeadlessMillis(), expect) << "after flip " << n;
        ASSERT_EQ(ClockMillis() - before, FrameStepMs(n));
        if (n == 59) {
            EXPECT_EQ(HeadlessMillis(), 1000);
        }
        if (n == 71) {
            Pause(10000); // the game-over step's pause
            Pause(0);
            Pause(-20);
            expect += 10000;
            EXPECT_EQ(HeadlessMillis(), expect);
        }
    }
    EXPECT_EQ(HeadlessFlips(), 150u);
    // A reset starts the clock and the schedule again.
    PlatformReset();
    Flip(-1);
    EXPECT_EQ(HeadlessMillis(), FrameStepMs(0));
}

} // namespace
