// The watched recording's timeline: what its keys ask for, the bar's layout and drawing, and the
// pointer's clicks and drags on it. The bar goes on the picture on screen only, as every
// overlay does, never into the canvas the game draws on.
#include "frontend/timeline.h"

#include "frontend/font.h"
#include "frontend/label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kJumpFlips = 10 * kFlipsPerSecond; // Left and Right
constexpr uint64_t kUsedMs = 2000;                   // the bar stands full after a key

// The bar's sizes at 840x480, canvas pixels.
constexpr float kThinH = 4;     // the thin bar: a line along the foot
constexpr float kFullH = 36;    // the full bar's band
constexpr float kNearH = 64;    // the pointer this near the foot makes the bar full
constexpr float kMargin = 8;    // the band's edges to the track and the time
constexpr float kTrackH = 6;    // the full track's thickness
constexpr float kMarkAbove = 4; // a level's mark stands this far above the track
constexpr float kKnobW = 4;     // where the recording stands
constexpr float kNumberGap = 4; // between two levels' numbers

constexpr Rgba kBand{0, 0, 0, 190}, kThinBand{0, 0, 0, 110};
constexpr Rgba kPlayed{232, 192, 96, 255}, kAhead{96, 96, 112, 255};
constexpr Rgba kMark{230, 230, 240, 255}, kKnob{255, 255, 255, 255};

const Timeline* shown = nullptr; // the timeline on screen, the driver's; or none
int64_t shownat = 0;             // the flip it stands at
float shownscale = 1;            // screen pixels a canvas pixel
bool near = false;               // the pointer is near the foot of the picture
bool dragging = false;           // the left button went down on the bar and is still held
int64_t dragged = -1;            // the flip the drag last asked for
uint64_t usedat = 0;             // the window's clock (ms) when a key was last used; 0: never

// Canvas pixels that look as large on screen as one canvas pixel at 840x480.
float unit(float scale) { return scale > 0 && scale < 1 ? 1 / scale : 1; }

float xof(const TimelineBar& bar, const Timeline& t, int64_t flip) {
    if (t.last <= 0) return bar.track.x;
    return bar.track.x + bar.track.w * float(std::clamp<int64_t>(flip, 0, t.last)) / float(t.last);
}

std::string timetext(int64_t at, int64_t last) { return clocktime(at) + " / " + clocktime(last); }

bool nearfoot(float x, float y) {
    float u = unit(shownscale);
    return x >= 0 && x < kTimelineW && y >= kCanvasH - kNearH * u && y < kCanvasH;
}

} // namespace

int64_t timelinetarget(const Timeline& t, int64_t at, TimelineMove move, bool paused) {
    int64_t to = -1;
    switch (move) {
    case TimelineMove::Back: to = at - kJumpFlips; break;
    case TimelineMove::On: to = at + kJumpFlips; break;
    case TimelineMove::LevelBack: {
        auto before = std::lower_bound(t.levels.begin(), t.levels.end(), at);
        to = before == t.levels.begin() ? 0 : *std::prev(before);
        break;
    }
    case TimelineMove::LevelOn: {
        auto after = std::upper_bound(t.levels.begin(), t.levels.end(), at);
        if (after == t.levels.end()) return -1;
        to = *after;
        break;
    }
    case TimelineMove::First: to = 0; break;
    case TimelineMove::Last: to = t.last; break;
    case TimelineMove::StepBack: to = paused ? at - 1 : -1; break;
    case TimelineMove::StepOn: to = paused ? at + 1 : -1; break;
    }
    if (to < 0 && (move == TimelineMove::StepBack || move == TimelineMove::StepOn)) return -1;
    to = std::clamp<int64_t>(to, 0, std::max<int64_t>(t.last, 0));
    return to == at ? -1 : to;
}

std::string clocktime(int64_t flips) {
    int64_t s = std::max<int64_t>(flips, 0) / kFlipsPerSecond;
    std::string secs = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
}

TimelineBar timelinebar(float scale, bool full) {
    float u = unit(scale);
    if (!full) {
        float h = kThinH * u;
        return {{0, kCanvasH - h, kTimelineW, h}, {0, kCanvasH - h, kTimelineW, h}, u, false};
    }
    float h = kFullH * u;
    // The time's room is that of the longest it says, "mmm:ss / mmm:ss", so the track does not
    // shift as the minutes grow.
    float timew = textwidth("000:00 / 000:00", u);
    float x = kMargin * u, w = kTimelineW - 3 * kMargin * u - timew;
    return {{0, kCanvasH - h, kTimelineW, h},
            {x, kCanvasH - kMargin * u - kTrackH * u, w, kTrackH * u},
            u,
            true};
}

int64_t timelineflipat(const TimelineBar& bar, const Timeline& t, float x) {
    if (bar.track.w <= 0 || t.last <= 0) return 0;
    double f = double(x - bar.track.x) / double(bar.track.w) * double(t.last);
    return std::clamp<int64_t>(std::llround(f), 0, t.last);
}

void DrawTimeline(Painter& p, const Timeline& t, int64_t at, const TimelineBar& bar) {
    const Box& k = bar.track;
    float x = xof(bar, t, at);
    float u = bar.unit;
    p.fill(bar.band, bar.full ? kBand : kThinBand, true);
    p.fill({k.x, k.y, x - k.x, k.h}, kPlayed, false);
    p.fill({x, k.y, k.x + k.w - x, k.h}, kAhead, false);
    float numbered = -1e9f; // the right end of the last level's number drawn
    for (size_t i = 0; i < t.levels.size(); i++) {
        float mx = std::floor(xof(bar, t, t.levels[i]));
        if (!bar.full) {
            p.fill({mx, k.y, u, k.h}, kMark, false);
            continue;
        }
        p.fill({mx, k.y - kMarkAbove * u, u, k.h + kMarkAbove * u}, kMark, false);
        // Each level's number stands over the right of its mark (over its left at the track's
        // end), where it clears the one before.
        std::string n = std::to_string(i + 1);
        float nw = textwidth(n, u), nx = mx + u;
        if (nx + nw > k.x + k.w) nx = mx - nw;
        if (nx < numbered + kNumberGap * u) continue;
        drawtext(p, n, nx, k.y - kMarkAbove * u - 16 * u, u, 200);
        numbered = nx + nw;
    }
    if (!bar.full) return;
    float kh = k.h + 2 * kMarkAbove * u;
    p.fill({x - kKnobW * u / 2, k.y - kMarkAbove * u, kKnobW * u, kh}, kKnob, false);
    std::string time = timetext(at, t.last);
    float tx = kTimelineW - kMargin * u - textwidth(time, u);
    drawtext(p, time, tx, bar.band.y + (bar.band.h - 16 * u) / 2, u, 255);
}

void TimelineShown(const Timeline* t, int64_t at, float scale) {
    // A drag outlives a frame with no timeline: a seek plays its first flips unseen.
    shown = t && t->last > 0 ? t : nullptr, shownat = at, shownscale = scale;
}

bool TimelineUp() { return shown != nullptr; }

void DrawShownTimeline(Painter& p, bool paused, uint64_t now) {
    if (shown) DrawTimeline(p, *shown, shownat, timelinebar(shownscale, TimelineFull(paused, now)));
}

bool TimelineFull(bool paused, uint64_t now) {
    return near || dragging || paused || (usedat && now < usedat + kUsedMs);
}

float TimelineTop(bool paused, uint64_t now) {
    if (!shown) return kCanvasH;
    return timelinebar(shownscale, TimelineFull(paused, now)).band.y;
}

void TimelineUsed(uint64_t now) { usedat = now ? now : 1; }

int64_t TimelinePointer(float x, float y) {
    near = nearfoot(x, y);
    if (!shown || !dragging) return -1;
    int64_t f = timelineflipat(timelinebar(shownscale, true), *shown, x);
    if (f == dragged) return -1;
    dragged = f;
    return f;
}

int64_t TimelinePress(float x, float y) {
    near = nearfoot(x, y);
    if (!shown) return -1;
    // Pressed, the bar is the full one whatever it looked like: a tap on a touch screen comes
    // with no move before it to make it full.
    TimelineBar bar = timelinebar(shownscale, true);
    if (x < 0 || x >= kTimelineW || y < bar.band.y || y >= kCanvasH) return -1;
    dragging = true;
    dragged = timelineflipat(bar, *shown, x);
    return dragged;
}

void TimelineRelease() { dragging = false, dragged = -1; }

void ForgetTimeline() {
    shown = nullptr, shownat = 0, shownscale = 1;
    near = false, dragging = false, dragged = -1, usedat = 0;
}
