// The pacing of the window's frames (system.cpp): the schedule by which 60 frames take exactly
// one second, and the wait in real time for the next frame's slot.
#pragma once

#include <cstdint>

// Frame n (counted from 0) lasts 16 ms, plus 1 ms on 40 of every 60 frames, so that 60 frames
// take exactly one second.
int FrameStepMs(uint64_t n);
// The same step in microseconds when fast-forwarding `speed` times (the window's F key).
int FrameStepUs(uint64_t n, int speed);
// Waits in real time for the next frame slot by that schedule (the window backend's Flip, and
// the pacing bench, which needs no window).
void PaceFrame();
