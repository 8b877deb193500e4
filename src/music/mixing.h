// The window's mixer has headroom and a limiter: every channel plays at a quarter of full scale,
// so that the busiest moments add up without reaching SDL's 16-bit clamp, and the finished mix
// is brought back up and its peaks rounded off below full scale. The sound-track renderer calls
// the same function, so what it measures is what the player hears.
#pragma once

#include <cstdint>

constexpr int kFullVolume = 128;   // SDL_mixer's full channel volume (MIX_MAX_VOLUME)
constexpr int kChannelVolume = 32; // each channel's volume in the mixer: 12 dB of headroom
constexpr int kMakeUp = kFullVolume / kChannelVolume; // gain that undoes the channel volume
constexpr int kMusicVolume = 6; // the music's volume to start with, in eighths: under the effects

constexpr int kKnee = 23197;    // -3 dBFS: below it the limiter passes the mix unchanged
constexpr int kCeiling = 30934; // -0.5 dBFS: the limiter's output comes near it, never to it

// One sample of the mixed channels, each played at kChannelVolume: the make-up gain, then the
// limit. Transparent up to the knee, so that a single play sounds exactly as loud as its file;
// above it the excess d is squeezed to R d / (R + d), R being the distance from the knee to the
// ceiling: the slope is 1 at the knee and falls smoothly, the curve only rises, and the ceiling
// is never reached. Integer arithmetic, so the game and the renderer agree to the sample.
int16_t Limit(int16_t mixed);
