// What the player hears: the sound-track renderer's mixer sums channels as SDL_mixer does (at
// the channels' volume, held after each channel, oldest play giving way), the window's limiter
// passes quiet mixes and rounds off loud ones below full scale, the radar's repeated sonar adds
// up to a steady tone, and whole demos mixed that way never clip; the window's device opens
// again after it closed.
#include "command.h"
#include "mixdown.h"
#include "music/mixing.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A sound that holds one value for n samples.
Samples level(int16_t v, size_t n) { return Samples(n, v); }

TEST(Mixdown, ChannelsAreAddedInOrderAndHeldAfterEachAddition) {
    // SDL_mixer adds channel 0, then 1, then 2 and so on into the buffer, each at a quarter of
    // full volume, holding the running sum within 16 bits each time: nine plays of 16000 (4000
    // each) reach 36000 and are held at 32767 before -16000 (-4000) comes, giving 28767 where a
    // sum held only once would give 32000. The limiter then makes the output of either.
    Samples up = level(16000, 4), down = level(-16000, 4);
    std::vector<Cue> cues(9, Cue{0, &up});
    cues.push_back({0, &down});
    Track t = mixdown(cues);
    ASSERT_EQ(t.out.size(), 4u);
    for (int16_t s : t.out) EXPECT_EQ(s, Limit(28767));
    EXPECT_EQ(t.clipped, 4);
    EXPECT_EQ(t.loudest, 8 * 16000);
    EXPECT_EQ(t.mixpeak, 28767);
    // The other order reaches 32000 without being held.
    std::reverse(cues.begin(), cues.end());
    t = mixdown(cues);
    EXPECT_EQ(t.out[0], Limit(32000));
    EXPECT_EQ(t.clipped, 0);
    EXPECT_EQ(t.limited, 4);
}

TEST(Limiter, PassesQuietMixesRisesOnlyAndStaysBelowItsCeiling) {
    // Every sample the mixer can hand it. Below the knee a sample comes out exactly as the
    // channels would sound at full volume; above it the curve keeps rising, so that louder
    // stays louder, but never reaches the ceiling, let alone full scale; both signs alike.
    int16_t before = Limit(-32768);
    for (int m = -32768; m <= 32767; m++) {
        int16_t y = Limit(int16_t(m));
        if (std::abs(m * kMakeUp) <= kKnee) {
            ASSERT_EQ(y, m * kMakeUp) << m;
        }
        ASSERT_GE(y, before) << m;
        ASSERT_LT(std::abs(y), kCeiling) << m;
        if (m > -32768) {
            ASSERT_EQ(Limit(int16_t(-m)), -y) << m;
        }
        before = y;
    }
    // No corner at the knee: just above it a step in still gives nearly a full step out.
    int atknee = kKnee / kMakeUp;
    EXPECT_GE(Limit(int16_t(atknee + 1)) - Limit(int16_t(atknee)), kMakeUp - 1);
    // Twice the knee, as two of the loudest plays started together, is squeezed well inside.
    int16_t twice = Limit(int16_t(2 * atknee));
    EXPECT_GT(twice, kKnee + (kCeiling - kKnee) / 2);
    EXPECT_LT(twice, kCeiling - (kCeiling - kKnee) / 8);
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

TEST(Sound, TheRadarsRepeatedSonarAddsUpToASteadyTone) {
    // Started every frame for 25, 30 or 35 frames before a pulse (radar levels 1 to 3), the
    // copies must not cancel into a flutter: played on their frames, and played on the window
    // mixer's 1024-sample buffers, as a real device starts them.
    Samples sonar = readwav(kBin + "/Sonar.wav");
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
    // The busiest games we have, mixed as the window would mix them: nothing held at 16 bits
    // inside the mixer, nothing at full scale after the limiter, and every play heard to its
    // end on the 32 channels. The loudest play alone lies within 6 dB of full scale.
    for (const char* demo : {"win", "stress"}) {
        Outcome o = runcommand(
            "'" + kBin + "/soundtrack' --figures '" KORBETH_SOURCE_DIR "/demos/" + demo + ".txt'");
        ASSERT_EQ(o.status, 0) << demo;
        EXPECT_EQ(figure(o.out, "clipped samples"), 0) << demo << ":\n" << o.out;
        EXPECT_GT(figure(o.out, "plays"), 1000) << demo << ":\n" << o.out;
        EXPECT_LT(figure(o.out, "peak"), dbfs(kCeiling)) << demo << ":\n" << o.out;
        EXPECT_EQ(figure(o.out, "plays cut short"), 0) << demo << ":\n" << o.out;
        double loudest = figure(o.out, "loudest single play");
        EXPECT_GE(loudest, -6) << demo;
        EXPECT_LE(loudest, -1) << demo;
    }
}

// The window's sound opens with each window and closes with it. Closed, it opens again with the
// next window; a pause and its end, with no mixer open (none yet, none any more), reach none.
TEST(Sound, TheDeviceOpensAgainAfterItClosedAndAPauseNeedsNoOpenMixer) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    std::string was = driver ? driver : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Backend backend = gBackend;
    gBackend = Backend::Window;
    SoundHold(true);
    SoundHold(false);
    for (int round = 1; round <= 2; round++) {
        SoundOpen();
        EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1) << "no device at opening " << round;
        SoundHold(true);
        SoundHold(false);
        SoundClose();
        EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "open after closing " << round;
        SoundHold(true);
        SoundHold(false);
    }
    gBackend = backend;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (driver)
        setenv("SDL_AUDIODRIVER", was.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

} // namespace
