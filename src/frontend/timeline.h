// The timeline the window shows while a recording is watched: a bar along the picture's foot
// with where the recording stands, its length, its levels' starts and the time, and what its
// keys, clicks and drags and a controller's d-pad ask for. Plain C++ like the other furniture:
// the platform hands in the recording's timeline, its flip, the pointer and the clock, and asks
// the driver for the flips this works out.
#pragma once

#include "frontend/frontend.h"

#include <cstdint>
#include <string>
#include <vector>

// A recording as the window's timeline shows it while it is watched: its last flip and the
// flips at which its levels' waves start, in order.
struct Timeline {
    int64_t last = 0;            // flips
    std::vector<int64_t> levels; // flips, rising
};

constexpr int64_t kFlipsPerSecond = 60;
// The bar stands along the map's foot only: the side panel's foot (money, lives, the level)
// stays in sight.
constexpr float kTimelineW = 660; // canvas pixels, from the left

// What the timeline's keys and a controller's d-pad ask for.
enum class TimelineMove {
    Back,      // Left, the d-pad's left: 10 seconds back
    On,        // Right, the d-pad's right: 10 seconds on
    LevelBack, // Page Up: the start of the last level begun before this flip
    LevelOn,   // Page Down: the start of the next level
    First,     // Home: flip 0, the program's start
    Last,      // End: the recording's last flip
    StepBack,  // ',' while paused: one flip back
    StepOn,    // '.' while paused: one flip on
};

// The flip `move` takes a recording standing at flip `at` to, within the recording; -1 when it
// asks for none (a step while running, no level after this one, already there).
int64_t timelinetarget(const Timeline& t, int64_t at, TimelineMove move, bool paused);

// Flips as the time they take at the normal speed, "m:ss" (minutes past 59 go on counting).
std::string clocktime(int64_t flips);

// Where the bar stands, canvas pixels. The window's screen may show the canvas smaller than its
// pixels (`scale` screen pixels a canvas pixel); the bar and its lettering then grow in the
// canvas so that on screen they never get smaller than at 840x480.
struct TimelineBar {
    Box band;   // the dark band along the foot, behind everything
    Box track;  // the line of the recording, from flip 0 at its left to its last at its right
    float unit; // canvas pixels that look as large as one at 840x480: the lettering's scale
    bool full;  // with the time, the levels' numbers and where the recording stands
};
// The bar thin (a line along the foot) or full (with the time, the levels' numbers and room
// for the pointer).
TimelineBar timelinebar(float scale, bool full);
// The flip of the recording under x, held within the track.
int64_t timelineflipat(const TimelineBar& bar, const Timeline& t, float x);
void DrawTimeline(Painter& p, const Timeline& t, int64_t at, const TimelineBar& bar);

// ---- The timeline the window shows, and what the player does to it ----

// Before the overlays are drawn: the recording being watched (nullptr for none), the flip it
// stands at and the screen's scale. The timeline is not kept, only pointed to; one with no
// flips (a driver that cannot seek) is none.
void TimelineShown(const Timeline* t, int64_t at, float scale);
// A timeline is shown: the overlays draw it, and the window's pointer goes to it.
bool TimelineUp();
// The timeline shown, thin or full as it stands at `now`.
void DrawShownTimeline(Painter& p, bool paused, uint64_t now);
// The bar stands full: the pointer near the foot or dragging it, the window paused, or a key of
// the timeline's used in the last two seconds (`now`, the window's clock, ms). Else it stands
// thin, hiding no more of the game than a line.
bool TimelineFull(bool paused, uint64_t now);
// Where the bar's band begins, canvas pixels from the top: what the overlays at the foot stand
// above. The canvas's height when no timeline is shown.
float TimelineTop(bool paused, uint64_t now);
// A key of the timeline's (or the d-pad) was used at `now`: the bar stands full a while.
void TimelineUsed(uint64_t now);

// The pointer moved to canvas (x, y): the flip to seek to while dragging, when it changed, or -1.
int64_t TimelinePointer(float x, float y);
// The left button went down at canvas (x, y): on the bar, the flip there, from which a drag
// begins; elsewhere -1, and nothing begins.
int64_t TimelinePress(float x, float y);
// The left button went up: a drag ends.
void TimelineRelease();

// Nothing shown, pointed at or dragged, as a new window finds it.
void ForgetTimeline();
