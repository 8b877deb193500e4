// The sound-track renderer's mixer: plays placed at their frames and summed the way the window's
// mixer sums its channels, so that a replay can be heard, and measured, without a sound card.
#pragma once

#include "music/mixing.h"
#include "music/tune.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kTrackRate = 44100;  // samples per second, as the window's mixer is opened
constexpr int kFrameSamples = 735; // one frame of the 60 Hz loop at that rate
constexpr int kMixChannels = 32;   // as many channels as the window's mixer allocates

using Samples = std::vector<int16_t>; // mono 16-bit PCM

struct Cue {
    size_t at;            // first sample of the play, counted from the track's start
    const Samples* sound; // what is played, at full volume
};

struct Track {
    Samples out;          // the mix, mono (the device's two sides carry the same)
    long clipped = 0;     // samples held at 16 bits before the limiter, or at full scale after
    long limited = 0;     // samples that the limiter lowered
    int64_t loudest = 0;  // largest magnitude of the sum at full volume, before any limit
    int mixpeak = 0;      // largest magnitude of the channels' sum inside the mixer (held)
    int overlap = 0;      // most plays sounding at once, counted as if none had been cut
    int cut = 0;          // plays halted early so that a newer one got their channel
    int channelsused = 0; // most channels busy at once
};

// Mixes the cues, given in the order they were played (so `at` never decreases). A play takes
// the lowest free channel; when all are busy, the channel whose play began first is halted and
// reused. Every output sample adds the channels in channel order, each sample as loading it
// for the stereo device changed it and at kChannelVolume (scaled, truncated toward zero), and
// holds the running sum within 16 bits after each addition, as SDL's mixing does; the limiter
// of the window's mixer makes the output sample. The music, when given, is what the sum starts
// from, as SDL_mixer writes it first and adds the channels over it.
Track mixdown(const std::vector<Cue>& cues, int channels = kMixChannels,
              const Samples* music = nullptr);

// The music's samples over `length` samples as the window's mixer makes them before its
// channels, at `eighths` of full volume: each cue takes effect at its sample.
struct MusicChange {
    size_t at; // sample
    Tune tune;
    int level;
};
Samples musictrack(const std::vector<MusicChange>& changes, size_t length, int eighths);

// The largest difference between neighbouring samples from `from` up to `to`.
int largeststep(const Samples& s, size_t from = 0, size_t to = SIZE_MAX);
// The RMS of the samples from `from` up to `to`, as a magnitude (dbfs gives it in dB).
double rms(const Samples& s, size_t from = 0, size_t to = SIZE_MAX);

// The samples of a 16-bit mono WAV with the plain 44-byte header our generator writes; empty
// when the file cannot be read.
Samples readwav(const std::string& path);

// Full scale is 32768: a magnitude in dB below it (0 dBFS is full scale, -inf for silence).
double dbfs(double magnitude);
int peak(const Samples& s, size_t from = 0, size_t to = SIZE_MAX);

// How far the loudness falls below its highest point so far, at worst, between two samples, in
// dB: 0 for a sound that only rises or holds. Loudness is the RMS over 10 ms windows taken every
// 2.5 ms that lie wholly between the two samples.
double deepestdip(const Samples& s, size_t from, size_t to);
