// Bullets on their own: how long a range lasts, the drawing turn put back, the shot sound.
#include "assets/catalogue.h"
#include "effects/effects.h"
#include "platform/headless.h"
#include "state/bullet.h"
#include "state/state.h"

#include <gtest/gtest.h>

namespace {

class Bullets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        PlatformInit(Backend::HeadlessSoft);
        loadcatalogue();
        OpenScreen(840, 480, 0, 60, 0);
        SetBlend(3);
    }
    void SetUp() override { resetall(); }
};

// Runs the bullets' part of the entity pass until none is left; returns the passes made.
int flyout() {
    int passes = 0;
    while (!bulletlist.empty() && passes < 10000) {
        bulletlist.walk([](tbullet& b) { b.update(); });
        reaplists();
        passes++;
    }
    return passes;
}

TEST_F(Bullets, RangeGivesHalfItsValuePlusOneUpdates) {
    struct Case {
        int range, updates;
    } cases[] = {{50, 26}, {75, 38}, {0, 1}, {1, 1}, {2, 2}, {200, 101}};
    for (const Case& c : cases) {
        createbullet(-500, -500, c.range, -2, 0, 90); // far off the window: flies on regardless
        EXPECT_EQ(flyout(), c.updates) << c.range;
    }
}

TEST_F(Bullets, MovesAfterDrawingAndLeavesTheDrawingUnturned) {
    createbullet(100.5f, 200.25f, 10, 1.5f, -2, 37);
    tbullet* b = nullptr;
    bulletlist.walk([&](tbullet& r) { b = &r; });
    bulletlist.walk([](tbullet& r) { r.update(); });
    EXPECT_EQ(b->X, 102.0f);
    EXPECT_EQ(b->Y, 198.25f);
    EXPECT_EQ(b->btr, 8);
    EXPECT_EQ(b->ang, 37);
    DrawSettings d = HeadlessDrawSettings();
    EXPECT_EQ(d.angle, 0);
    EXPECT_EQ(d.sx, 1);
    EXPECT_EQ(d.sy, 1);
}

TEST_F(Bullets, DrawnTurnedHalfwayRoundFromTheirHeadingAboutTheirOrigin) {
    // The picture points along the heading + 180: a heading of -180 draws it as it is, below
    // and right of (X, Y); a heading of 0 turns it about (X, Y) to lie above and left.
    struct Case {
        float ang;
        int litx, lity;   // inside the drawn bullet
        int darkx, darky; // where the other heading would have drawn it
    } cases[] = {{-180, 102, 105, 98, 95}, {0, 98, 95, 102, 105}};
    for (const Case& c : cases) {
        resetall();
        Cls();
        createbullet(100, 100, 10, 0, 0, c.ang);
        bulletlist.walk([](tbullet& b) { b.update(); });
        EXPECT_NE(HeadlessPixel(c.litx, c.lity), 0u) << c.ang;
        EXPECT_EQ(HeadlessPixel(c.darkx, c.darky), 0u) << c.ang;
    }
}

TEST_F(Bullets, EveryShotPlaysTheSoundOnce) {
    int before = HeadlessPlaysOf("gun shot2.wav");
    for (int i = 0; i < 3; i++) createbullet(100, 100, 50, 2, 0, 0); // one frame, three guns
    EXPECT_EQ(HeadlessPlaysOf("gun shot2.wav") - before, 3);
    EXPECT_EQ(bulletlist.size(), 3);
    flyout();
    EXPECT_EQ(HeadlessPlaysOf("gun shot2.wav") - before, 3); // flying makes no sound
}

} // namespace
