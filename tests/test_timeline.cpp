// The watched recording's timeline without SDL: where its keys go, how the bar is laid out at
// any window size, what it draws thin and full, and what a press and a drag on it ask for.
#include "frontend/controls.h"
#include "frontend/notes.h"
#include "frontend/overlay.h"
#include "frontend/timeline.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every fill and every line of glyphs it was asked for, the glyphs back in characters.
struct Written : Painter {
    std::vector<Box> fills;
    std::vector<Box> cells;
    std::string text; // each run of glyphs side by side, then '|'
    float lasty = -1, lastx = 0;
    void fill(const Box& b, Rgba, bool) override { fills.push_back(b); }
    void glyph(int index, const Box& cell, uint8_t) override {
        if (cell.y != lasty || cell.x != lastx) text += text.empty() ? "" : "|";
        lasty = cell.y, lastx = cell.x + cell.w;
        text += char(index + 32);
        cells.push_back(cell);
    }
};

// The win demo's shape: 23:33 long, levels starting here and there.
const Timeline kLine{84789, {300, 2000, 5000, 5060, 84000}};

struct Fresh {
    Fresh() { forget(); }
    ~Fresh() { forget(); }
    static void forget() {
        ForgetTimeline();
        ForgetNotes();
        gControls = WindowControls{};
    }
};

TEST(Timeline, EachMoveFromEachPlaceAsATable) {
    using M = TimelineMove;
    struct Case {
        int64_t at;
        M move;
        bool paused;
        int64_t want; // -1: no seek
    } cases[] = {
        {3000, M::Back, false, 2400}, // 10 seconds are 600 flips
        {3000, M::On, false, 3600},
        {200, M::Back, false, 0}, // held within the recording
        {84500, M::On, false, 84789},
        {0, M::Back, false, -1}, // there already
        {84789, M::On, false, -1},
        {3000, M::LevelBack, false, 2000}, // the level begun before
        {2000, M::LevelBack, false, 300},  // at a start, the one before it
        {2001, M::LevelBack, false, 2000},
        {300, M::LevelBack, false, 0}, // before the first level: the start
        {100, M::LevelBack, false, 0},
        {0, M::LevelBack, false, -1},
        {3000, M::LevelOn, false, 5000},
        {5000, M::LevelOn, false, 5060}, // at a start, the next
        {100, M::LevelOn, false, 300},
        {84000, M::LevelOn, false, -1}, // after the last level: nowhere
        {84500, M::LevelOn, false, -1},
        {3000, M::First, false, 0},
        {3000, M::Last, false, 84789},
        {3000, M::StepBack, true, 2999},
        {3000, M::StepOn, true, 3001},
        {3000, M::StepBack, false, -1}, // steps only while paused
        {3000, M::StepOn, false, -1},
        {0, M::StepBack, true, -1},
        {84789, M::StepOn, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timelinetarget(kLine, c.at, c.move, c.paused), c.want)
            << "from " << c.at << " move " << int(c.move) << (c.paused ? " paused" : "");
    // A recording with no level yet: the level keys go to its start, or nowhere.
    Timeline none{900, {}};
    EXPECT_EQ(timelinetarget(none, 500, M::LevelBack, false), 0);
    EXPECT_EQ(timelinetarget(none, 500, M::LevelOn, false), -1);
}

TEST(Timeline, ClockTimeAsATable) {
    struct Case {
        int64_t flips;
        const char* want;
    } cases[] = {{0, "0:00"},    {59, "0:00"},     {60, "0:01"},      {599, "0:09"}, {600, "0:10"},
                 {3600, "1:00"}, {84789, "23:33"}, {216000, "60:00"}, {-5, "0:00"}};
    for (const Case& c : cases) EXPECT_EQ(clocktime(c.flips), c.want) << c.flips;
}

// At any size of the window the bar stands at the canvas's foot and its lettering is at least
// as large on screen as at 840x480 (16 screen pixels high); the time's room never overlaps the
// track.
TEST(Timeline, TheBarKeepsItsSizeOnScreenAtAnyWindowSize) {
    for (float scale : {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 4.0f}) {
        for (bool full : {false, true}) {
            TimelineBar bar = timelinebar(scale, full);
            std::string at = "scale " + std::to_string(scale) + (full ? " full" : " thin");
            EXPECT_EQ(bar.band.y + bar.band.h, kCanvasH) << at;
            EXPECT_EQ(bar.band.x, 0) << at;
            EXPECT_EQ(bar.band.w, kTimelineW) << at << ": the side panel's foot stays clear";
            EXPECT_GE(bar.band.h * scale, full ? 36 : 4) << at;
            EXPECT_GE(bar.unit * scale, 1) << at;
            EXPECT_GE(bar.track.y, bar.band.y) << at;
            EXPECT_LE(bar.track.y + bar.track.h, kCanvasH) << at;
            EXPECT_GE(bar.track.x, 0) << at;
            if (full) {
                EXPECT_LE(bar.band.h, 36 * bar.unit) << at << ": no taller than needed";
                float timeleft = kTimelineW - 8 * bar.unit - 15 * 8 * bar.unit;
                EXPECT_LT(bar.track.x + bar.track.w, timeleft) << at;
                EXPECT_GT(bar.track.w, kTimelineW / 2) << at;
            } else {
                EXPECT_LE(bar.band.h, 4 * bar.unit) << at << ": thin is a line";
            }
        }
    }
    // From the track's left end to its right, flip 0 to the last; beyond it, held there.
    TimelineBar bar = timelinebar(1, true);
    const Box& k = bar.track;
    struct Case {
        float x;
        int64_t want;
    } cases[] = {{k.x, 0},
                 {k.x - 50, 0},
                 {k.x + k.w, kLine.last},
                 {k.x + k.w + 50, kLine.last},
                 {k.x + k.w / 2, (kLine.last + 1) / 2}};
    for (const Case& c : cases) EXPECT_EQ(timelineflipat(bar, kLine, c.x), c.want) << c.x;
}

// Full: the band, the track played and ahead, a mark a level, the numbers where they clear one
// another, the knob and the time. Thin: a line at the foot, its marks, no lettering.
TEST(Timeline, DrawnFullWithTimeAndLevelsAndThinAsALine) {
    Written full;
    TimelineBar bar = timelinebar(1, true);
    DrawTimeline(full, kLine, 5000, bar);
    // The second level's mark stands 10 pixels after the first's, whose number it would touch,
    // and the fourth's 0.4 pixels after the third's: their numbers give way. The fifth's, near
    // the track's end, stands left of its mark.
    EXPECT_EQ(full.text, "1|3|5|1:23 / 23:33");
    for (const Box& c : full.cells) {
        EXPECT_GE(c.y, bar.band.y);
        EXPECT_LE(c.y + c.h, kCanvasH);
        EXPECT_EQ(c.h, 16) << "the lettering at the font's own size at 840x480";
    }
    // The band, the two parts of the track, five marks and the knob.
    ASSERT_EQ(full.fills.size(), 1u + 2 + 5 + 1);
    const Box& played = full.fills[1];
    EXPECT_EQ(played.x, bar.track.x);
    EXPECT_NEAR(played.w, bar.track.w * 5000 / 84789, 0.01);

    Written thin;
    TimelineBar line = timelinebar(1, false);
    DrawTimeline(thin, kLine, 5000, line);
    EXPECT_EQ(thin.text, "");
    ASSERT_EQ(thin.fills.size(), 1u + 2 + 5);
    for (const Box& b : thin.fills) EXPECT_GE(b.y, kCanvasH - 4);

    // At half scale the lettering is twice as large in the canvas, as large as ever on screen.
    Written half;
    DrawTimeline(half, kLine, 5000, timelinebar(0.5f, true));
    for (const Box& c : half.cells) EXPECT_EQ(c.h, 32);
    EXPECT_NE(half.text.find("1:23 / 23:33"), std::string::npos);
}

// A press on the bar seeks there and begins a drag, which asks again whenever the flip under it
// changes, until the release; a press above the bar is not the timeline's. The bar stands full
// while the pointer is near the foot, while dragging, while paused and for two seconds after a
// key, and the note stands above it.
TEST(Timeline, PressDragAndReleaseAndWhenTheBarStandsFull) {
    Fresh fresh;
    EXPECT_FALSE(TimelineUp());
    EXPECT_EQ(TimelinePress(400, 470), -1) << "nothing watched";
    EXPECT_EQ(TimelineTop(false, 0), kCanvasH);
    TimelineShown(&kLine, 3000, 1);
    EXPECT_TRUE(TimelineUp());

    TimelineBar bar = timelinebar(1, true);
    const Box& k = bar.track;
    struct Step {
        const char* what;
        std::function<int64_t()> act;
        int64_t want;
        bool full; // at the window's clock 10000, not paused
    } steps[] = {
        {"the pointer far from the foot", [] { return TimelinePointer(400, 200); }, -1, false},
        {"near the foot", [] { return TimelinePointer(400, 430); }, -1, true},
        {"a press above the bar", [] { return TimelinePress(400, 430); }, -1, true},
        {"a press on the bar's left end", [&] { return TimelinePress(k.x, 470); }, 0, true},
        {"dragged to its middle", [&] { return TimelinePointer(k.x + k.w / 2, 470); },
         (kLine.last + 1) / 2, true},
        {"no further", [&] { return TimelinePointer(k.x + k.w / 2, 470); }, -1, true},
        {"dragged off the bar, up the picture: still dragging",
         [&] { return TimelinePointer(k.x + k.w, 100); }, kLine.last, true},
        {"let go",
         [] {
             TimelineRelease();
             return int64_t(-1);
         },
         -1, false},
        {"moved along after the release", [&] { return TimelinePointer(k.x, 100); }, -1, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.act(), s.want) << s.what;
        EXPECT_EQ(TimelineFull(false, 10000), s.full) << s.what;
    }
    EXPECT_TRUE(TimelineFull(true, 10000)) << "paused";
    TimelineUsed(10000);
    EXPECT_TRUE(TimelineFull(false, 11999)) << "a key just used";
    EXPECT_FALSE(TimelineFull(false, 12000));
    EXPECT_EQ(TimelineTop(false, 12000), kCanvasH - 4);
    EXPECT_EQ(TimelineTop(true, 12000), kCanvasH - 36);

    // The note stands above the bar, thin or full.
    ShowNote("This game is not being kept");
    for (bool paused : {false, true}) {
        gControls.paused = paused;
        Written w;
        DrawOverlays(w, 20000);
        float top = TimelineTop(paused, 20000);
        EXPECT_NE(w.text.find("This game is not being kept"), std::string::npos);
        for (const Box& c : w.cells)
            if (c.y < top) {
                EXPECT_LE(c.y + c.h, top) << "a glyph over the bar's band";
            }
    }
    TimelineShown(nullptr, 0, 1);
    EXPECT_FALSE(TimelineUp());
    Timeline empty{0, {}};
    TimelineShown(&empty, 0, 1);
    EXPECT_FALSE(TimelineUp()) << "a timeline with no flips to go to";
}

} // namespace
