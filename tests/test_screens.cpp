// The title, game-over and victory screens and the water, played through the whole program.
#include "harness.h"
#include "shell/screens.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Title, ShowsItsFiveLinesAtTheirPlacesAndScales) {
    HeadlessLogTexts(true);
    std::vector<DrawnText> first;
    play("", 1, Backend::HeadlessNone, [&](uint64_t) { first = HeadlessTexts(); });
    HeadlessLogTexts(false);
    struct Line {
        std::string text;
        float scale, x, y;
    } want[] = {
        {"Korbeth's Tower", 5, 30, 70},
        {"Defense", 5, 190, 120},
        {"Click to Begin", 3, 150, 200},
        {"Designed by Korbeth", 2, 150, 390},
        {std::string("Visit ") + makerurltext() + "!", 1, 150, 430},
    };
    ASSERT_EQ(first.size(), 5u);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(first[i].text, want[i].text);
        EXPECT_EQ(first[i].sx, want[i].scale);
        EXPECT_EQ(first[i].sy, want[i].scale);
        EXPECT_EQ(first[i].x, want[i].x);
        EXPECT_EQ(first[i].y, want[i].y);
        EXPECT_EQ(first[i].r + first[i].g + first[i].b, 3 * 255); // white at the first start
    }
    EXPECT_EQ(std::string(makerurltext()).find("://"), std::string::npos);
}

TEST(Title, LinkAreaBoundsAreStrict) {
    struct Case {
        int x, y;
        bool link; // opens the page and stays; otherwise starts the game
    } cases[] = {
        {151, 431, true},  {439, 449, true},  {300, 440, true},  {150, 440, false},
        {440, 440, false}, {300, 430, false}, {300, 450, false}, {10, 10, false},
    };
    for (auto c : cases) {
        Phase after = Phase::play;
        SimResult r = play("3 click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n", 30,
                           Backend::HeadlessNone, [&](uint64_t) { after = phase; });
        EXPECT_EQ(HeadlessUrls(), c.link ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(after == Phase::title, c.link) << c.x << "," << c.y;
        EXPECT_EQ(r.ended, "ticks");
    }
}

TEST(Title, LinkOpensOncePerPressAndALaterClickStarts) {
    // The button held on the link for a second opens one page, not sixty.
    std::vector<Phase> phases;
    play("3 move 200 440\n3 down\n70 up\n80 click 200 440\n100 click 400 300\n", 110,
         Backend::HeadlessNone, [&](uint64_t) { phases.push_back(phase); });
    EXPECT_EQ(HeadlessUrls(), 2);
    EXPECT_EQ(HeadlessLastUrl(), makerurl());
    EXPECT_EQ(phases[99], Phase::title);
    EXPECT_EQ(phases[105], Phase::play);
}

TEST(GameOver, FadeStepsTowardsRedThenPausesResetsAndShowsTheTitle) {
    // From (250, 3, 1) the fade takes max(255 - 250, 3, 1) = 5 steps, each 100 ms longer than a
    // frame; the last is followed by the 10-second pause, the reset and the title.
    struct Seen {
        int r, g, b, lives, money;
        Phase phase;
        int64_t ms;
    };
    std::vector<Seen> seen;
    play(std::string(kStartGame) + "12 key space\n", 40, Backend::HeadlessNone, [&](uint64_t t) {
        if (t == 10) {
            fadered = 250, fadegreen = 3, fadeblue = 1;
            lives = -1;
            money = 999;
        }
        if (t >= 10)
            seen.push_back({fadered, fadegreen, fadeblue, lives, money, phase, HeadlessMillis()});
    });
    ASSERT_GE(seen.size(), 8u);
    for (int step = 1; step <= 4; step++) {
        EXPECT_EQ(seen[step].r, 250 + step);
        EXPECT_EQ(seen[step].g, std::max(0, 3 - step));
        EXPECT_EQ(seen[step].b, std::max(0, 1 - step));
        EXPECT_EQ(seen[step].phase, Phase::play);
        int64_t frame = seen[step].ms - seen[step - 1].ms; // the pause plus one frame's slot
        EXPECT_TRUE(frame == 116 || frame == 117) << frame;
    }
    // Step 5 completes the fade: the title's first flip comes after the 10-second pause.
    EXPECT_EQ(seen[5].phase, Phase::title);
    EXPECT_GE(seen[5].ms - seen[4].ms, 10100);
    EXPECT_EQ(seen[5].lives, 50);
    EXPECT_EQ(seen[5].money, 250);
    EXPECT_EQ(seen[5].r, 255);
    EXPECT_EQ(seen[5].g, 0);
}

TEST(GameOver, ASecondGameOverEndsInItsFirstStep) {
    std::vector<Phase> phases;
    std::vector<int64_t> ms;
    play(std::string(kStartGame) + "60 click 400 300\n", 80, Backend::HeadlessNone,
         [&](uint64_t t) {
             if (t == 10 || t == 70) lives = -1;
             if (t == 10) fadered = 255, fadegreen = 1, fadeblue = 1; // a fade of one step
             phases.push_back(phase);
             ms.push_back(HeadlessMillis());
         });
    EXPECT_EQ(phases[10], Phase::title); // flip 11: the title after the one-step fade
    EXPECT_EQ(phases[69], Phase::play);
    EXPECT_EQ(phases[70], Phase::title); // flip 71: the colour stayed red, no fade at all
    EXPECT_GE(ms[70] - ms[69], 10100);
}

TEST(GameOver, LivesAtZeroIsNotGameOver) {
    Phase last = Phase::title;
    play(std::string(kStartGame), 30, Backend::HeadlessNone, [&](uint64_t t) {
        if (t == 10) lives = 0;
        last = phase;
    });
    EXPECT_EQ(last, Phase::play);
    EXPECT_EQ(lives, 0);
}

TEST(Victory, CountdownThenAFreshPressResetsAndShowsTheTitle) {
    // The button goes down before the countdown ends and stays down: the victory screen waits
    // for its release and a new press.
    std::vector<Phase> phases;
    std::vector<int> levels, ends;
    play(std::string(kStartGame) + "15 move 400 300\n15 down\n40 up\n45 down\n46 up\n", 60,
         Backend::HeadlessNone, [&](uint64_t t) {
             if (t == 10) endstate = 1, endcount = 9, level = 51;
             phases.push_back(phase);
             levels.push_back(level);
             ends.push_back(endstate);
         });
    // Countdown: frames 11..20 count 9 down to -1; flip 20 is the first victory flip.
    EXPECT_EQ(phases[18], Phase::play);
    EXPECT_EQ(phases[19], Phase::victory);
    EXPECT_EQ(phases[44],
              Phase::victory); // flip 45: held since before, then released, not yet pressed
    EXPECT_EQ(phases[46], Phase::title); // flip 47: the title after the fresh press
    EXPECT_EQ(levels[46], 1);
    EXPECT_EQ(ends[46], 0);
}

TEST(Victory, ASecondGameHasTheShorterCountdown) {
    int endcountafter = 0;
    play(std::string(kStartGame) + "30 click 400 300\n40 click 400 300\n", 50,
         Backend::HeadlessNone, [&](uint64_t t) {
             if (t == 10) endstate = 1, endcount = 2;
             endcountafter = endcount;
         });
    EXPECT_EQ(endcountafter, 1000);
}

TEST(Water, CountersMoveEveryGameFrameAndDrawingStateIsRestored) {
    std::vector<int> a, b, c;
    play(std::string(kStartGame), 20, Backend::HeadlessNone,
         [&](uint64_t) { a.push_back(scrolla), b.push_back(scrollb), c.push_back(scrollc); });
    // Flips 1 to 3 are the title's: the water does not move there.
    EXPECT_EQ(a[2], 1);
    EXPECT_EQ(b[2], 2);
    EXPECT_EQ(c[2], 3);
    for (int i = 4; i < 20; i++) {
        EXPECT_EQ(a[i] - a[i - 1], 3);
        EXPECT_EQ(b[i] - b[i - 1], 4);
        EXPECT_EQ(c[i] - c[i - 1], -5);
    }
    SetAlpha(0.2f);
    SetDrawAngle(30);
    drawwater();
    DrawSettings d = HeadlessDrawSettings();
    EXPECT_EQ(d.alpha, 1);
    EXPECT_EQ(d.angle, 0);
}

} // namespace
