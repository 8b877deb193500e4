// Key and mouse state as the game reads it: press counts that a query collects, a held
// button that forgetting silences until the next press, focus changes that clear everything,
// and a pointer that never leaves the canvas.
#include "platform/pinternal.h"

#include <gtest/gtest.h>

namespace {

class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformInit(Backend::HeadlessNone);
        PlatformReset();
    }
};

TEST_F(Input, QueriesCollectPressCounts) {
    for (int i = 0; i < 3; i++) HeadlessKey(32);
    HeadlessKey(27);
    EXPECT_EQ(KeyPressed(32), 3);
    EXPECT_EQ(KeyPressed(32), 0) << "a query collects the presses";
    EXPECT_EQ(KeyPressed(27), 1);
    // Key codes the table cannot hold are ignored, not stored out of bounds.
    HeadlessKey(600);
    HeadlessKey(-1);
    EXPECT_EQ(KeyPressed(600), 0);
    EXPECT_EQ(KeyPressed(-1), 0);

    HeadlessDown();
    HeadlessUp();
    HeadlessDown();
    EXPECT_EQ(MouseClicked(1), 2);
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(MouseHeld(1), 1) << "the second press is still down";
    EXPECT_EQ(MouseClicked(2), 0);
}

TEST_F(Input, ForgettingClearsOnlyItsOwnKind) {
    HeadlessKey(32);
    HeadlessDown();
    ForgetMouseClicks();
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(MouseHeld(1), 0) << "held stays 0 after forgetting, though the button is down";
    EXPECT_EQ(KeyPressed(32), 1) << "forgetting the mouse keeps the keys";
    HeadlessUp();
    EXPECT_EQ(MouseHeld(1), 0);
    HeadlessDown();
    EXPECT_EQ(MouseHeld(1), 1) << "the next press is held again";

    HeadlessKey(27);
    ForgetKeys();
    EXPECT_EQ(KeyPressed(27), 0);
    EXPECT_EQ(MouseHeld(1), 1) << "forgetting the keys keeps the mouse";
    EXPECT_EQ(MouseClicked(1), 1);
}

TEST_F(Input, FocusChangeClearsEveryStateAndCount) {
    HeadlessKey(32);
    HeadlessKey(27);
    HeadlessDown();
    HeadlessFocus();
    EXPECT_EQ(KeyPressed(32), 0);
    EXPECT_EQ(KeyPressed(27), 0);
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(MouseHeld(1), 0);
    // Input after the change counts as usual.
    HeadlessKey(32);
    HeadlessDown();
    EXPECT_EQ(KeyPressed(32), 1);
    EXPECT_EQ(MouseHeld(1), 1);
}

TEST_F(Input, PointerStaysInsideTheCanvas) {
    struct Case {
        int x, y, wantx, wanty;
    } cases[] = {
        {420, 240, 420, 240}, {0, 0, 0, 0},         {839, 479, 839, 479}, {-5, 10, 0, 10},
        {900, 500, 839, 479}, {840, 480, 839, 479}, {100, -300, 100, 0},
    };
    for (auto c : cases) {
        HeadlessMove(c.x, c.y);
        EXPECT_EQ(PointerX(), c.wantx) << c.x << "," << c.y;
        EXPECT_EQ(PointerY(), c.wanty) << c.x << "," << c.y;
    }
}

} // namespace
