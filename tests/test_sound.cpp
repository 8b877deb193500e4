// What the player hears: the sound-track renderer's mixer sums channels as SDL_mixer does (held
// after each channel, oldest play giving way), the radar's repeated sonar adds up to a steady
// tone, and whole demos mixed that way never clip.
#include "command.h"
#include "mixdown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// A sound that holds one value for n samples.
Samples level(int16_t v, size_t n) { return Samples(n, v); }

TEST(Mixdown, ChannelsAreAddedInOrderAndHeldAfterEachAddition) {
    // SDL_mixer adds channel 0, then 1, then 2 into the buffer, holding the running sum within
    // 16 bits each time: 30000 + 10000 is held at 32767 before -20000 comes, giving 12767 where
    // a sum held only once would give 20000.
    Samples a = level(30000, 4), b = level(10000, 4), c = level(-20000, 4);
    Track t = mixdown({{0, &a}, {0, &b}, {0, &c}});
    ASSERT_EQ(t.out.size(), 4u);
    for (int16_t s : t.out) EXPECT_EQ(s, 12767);
    EXPECT_EQ(t.clipped, 4);
    EXPECT_EQ(t.loudest, 20000);
    // The other order reaches 20000 without being held.
    t = mixdown({{0, &c}, {0, &b}, {0, &a}});
    EXPECT_EQ(t.out[0], 20000);
    EXPECT_EQ(t.clipped, 0);
}

TEST(Mixdown, APlayTakesTheLowestFreeChannelElseTheOldestGivesWay) {
    Samples longone = level(1000, 10), shortone = level(100, 2);
    struct Case {
        const char* what;
        std::vector<Cue> cues;
        std::vector<int16_t> out; // the mix
        int cut, overlap, channels;
    };
    const Case cases[] = {
        {"two channels, two plays: both sound",
         {{0, &longone}, {1, &shortone}},
         {1000, 1100, 1100, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
         0,
         2,
         2},
        {"a third play halts the first, the oldest",
         {{0, &longone}, {1, &longone}, {2, &shortone}},
         {1000, 2000, 1100, 1100, 1000, 1000, 1000, 1000, 1000, 1000, 1000},
         1,
         3,
         2},
        {"a channel is free again once its play has ended",
         {{0, &longone}, {1, &shortone}, {3, &shortone}},
         {1000, 1100, 1100, 1100, 1100, 1000, 1000, 1000, 1000, 1000},
         0,
         2,
         2},
    };
    for (const Case& c : cases) {
        Track t = mixdown(c.cues, 2);
        EXPECT_EQ(t.out, Samples(c.out.begin(), c.out.end())) << c.what;
        EXPECT_EQ(t.cut, c.cut) << c.what;
        EXPECT_EQ(t.overlap, c.overlap) << c.what;
        EXPECT_EQ(t.channelsused, c.channels) << c.what;
    }
}

TEST(Mixdown, DipsAreFallsBelowTheLoudestSoFar) {
    const size_t n = kTrackRate / 2;
    Samples rising(n), halved(n);
    for (size_t i = 0; i < n; i++) {
        double tone = std::sin(2 * 3.14159265358979 * 600 * double(i) / kTrackRate);
        rising[i] = int16_t(tone * 20000 * double(i) / n);
        halved[i] = int16_t(tone * (i > n / 3 && i < 2 * n / 3 ? 10000 : 20000));
    }
    EXPECT_LT(deepestdip(rising, 0, n), 0.5);
    EXPECT_NEAR(deepestdip(halved, 0, n), 6.02, 0.2);
}

Samples readwav(const std::string& file) {
    std::ifstream f(kBin + "/" + file, std::ios::binary);
    std::vector<char> b{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    Samples s;
    for (size_t i = 44; i + 1 < b.size(); i += 2)
        s.push_back(int16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8));
    return s;
}

TEST(Sound, TheRadarsRepeatedSonarAddsUpToASteadyTone) {
    // Started every frame for 25, 30 or 35 frames before a pulse (radar levels 1 to 3), the
    // copies must not cancel into a flutter: played on their frames, and played on the window
    // mixer's 1024-sample buffers, as a real device starts them.
    Samples sonar = readwav("Sonar.wav");
    ASSERT_FALSE(sonar.empty());
    for (size_t quantum : {size_t(0), size_t(1024)})
        for (int n : {25, 30, 35}) {
            std::vector<Cue> cues;
            for (int k = 0; k < n; k++) {
                size_t at = size_t(k) * kFrameSamples;
                if (quantum) at = (at + quantum - 1) / quantum * quantum;
                cues.push_back({at, &sonar});
            }
            Track t = mixdown(cues);
            EXPECT_LT(deepestdip(t.out, 0, size_t(n) * kFrameSamples), 6)
                << n << " copies, quantum " << quantum;
            EXPECT_EQ(t.clipped, 0);
        }
}

// A figure the sound-track renderer printed, by its label; NaN when it is missing.
double figure(const std::string& out, const std::string& label) {
    std::string text = "\n" + out;
    size_t at = text.find("\n" + label + " ");
    return at == std::string::npos ? std::nan("") : std::atof(text.c_str() + at + label.size() + 2);
}

TEST(Sound, WholeDemosNeverClip) {
    // The busiest games we have, mixed as the window would mix them.
    for (const char* demo : {"win", "stress"}) {
        Outcome o = runcommand(
            "'" + kBin + "/soundtrack' --figures '" KORBETH_SOURCE_DIR "/demos/" + demo + ".txt'");
        ASSERT_EQ(o.status, 0) << demo;
        EXPECT_EQ(figure(o.out, "clipped samples"), 0) << demo << ":\n" << o.out;
        EXPECT_GT(figure(o.out, "plays"), 1000) << demo << ":\n" << o.out;
    }
}

} // namespace
