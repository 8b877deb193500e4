// What the window draws over the game's frame: "PAUSED" and the pause menu, the fast-forward tag,
// the volume and the muted mark, the question before ending, the player's note, the first
// start's hint, the offer and a wait's progress, a watched recording's timeline, and while a
// controller is in use its pointer, its buttons' legend and its question before ending the game.
// They go on the picture on screen only, never into the canvas the game draws on, which must
// hold the game's own frame for the next one.
#include "frontend/overlay.h"

#include "frontend/controls.h"
#include "frontend/label.h"
#include "frontend/menu.h"
#include "frontend/notes.h"
#include "frontend/offer.h"
#include "frontend/pad.h"
#include "frontend/timeline.h"

#include <iterator>
#include <string>

namespace {

bool volumeup(uint64_t now) { return now < gControls.volumeshown; }

// The controller's pointer, an arrow with its tip at the top-left: '#' dark outline, 'o' white.
// Both together read on the water, the road and the yellow side panel alike.
constexpr const char* kArrow[] = {
    "#",        "##",       "#o#",       "#oo#",       "#ooo#",      "#oooo#",
    "#ooooo#",  "#oooooo#", "#ooooooo#", "#oooooooo#", "#ooooo####", "#oo#oo#",
    "#o# #oo#", "##  #oo#", "#    #oo#", "      #oo#", "      ###",
};

void arrow(Painter& p, int x, int y) {
    for (int row = 0; row < int(std::size(kArrow)); row++)
        for (int col = 0; kArrow[row][col]; col++) {
            char c = kArrow[row][col];
            if (c == ' ') continue;
            Rgba colour = c == '#' ? Rgba{16, 16, 16, 255} : Rgba{255, 255, 255, 255};
            p.fill({float(x + col), float(y + row), 1, 1}, colour, false);
        }
}

// The controller's buttons, over the map's foot: the side panel's money and lives stay clear.
constexpr const char* kLegend =
    "A click  B cancel  X tower  Y next wave  Start pause  LB/RB speed  Back end";
constexpr float kLegendY = kCanvasH - 22;

// The menu shows with the pause it came with, unless a page shows its own.
bool menushown() { return gControls.paused && MenuUp() && MenuDrawn(); }

// While the sound or the music is off a mark stays in the corner, where the volume shows
// when it changes.
const char* mutedmark() {
    return gControls.muted ? "MUTED" : gControls.music == 0 ? "MUSIC OFF" : nullptr;
}

// The question Escape asks, over the held frame, where the controller's Back asks its own.
void question(Painter& p) {
    const char* head = gControls.question == Question::Quit ? "Quit the game?" : "End this game?";
    // A band under both lines, so that the title's own big letters do not read through.
    p.fill({0, kCanvasH / 2 - 132, kCanvasW, 120}, {0, 0, 0, 200}, true);
    label(p, head, (kCanvasW - textwidth(head, 4)) / 2, kCanvasH / 2 - 120, 4);
    const char* answers = "Escape or Enter: yes   any other key: no";
    label(p, answers, (kCanvasW - textwidth(answers, 1)) / 2, kCanvasH / 2 - 40, 1);
}

} // namespace

void DrawOverlays(Painter& p, uint64_t now) {
    bool pad = PadInUse();
    if (gControls.paused && !MenuKeysPage()) {
        label(p, "PAUSED", kCanvasW / 2 - 96, kCanvasH / 2 - 32, 4);
        if (pad && !menushown())
            label(p, "Start to go on", kCanvasW / 2 - 112, kCanvasH / 2 + 48, 2);
    }
    if (menushown()) DrawMenu(p);
    if (PadAsking()) {
        label(p, "End this game?", kCanvasW / 2 - 224, kCanvasH / 2 - 120, 4);
        label(p, "A end   B go on", kCanvasW / 2 - 120, kCanvasH / 2 - 40, 2);
    }
    if (gControls.question != Question::None && !PadAsking()) question(p);
    if (HintShown(now)) DrawHint(p, now);
    // The corner tags sit at the top of the map's right edge, left of the side panel.
    if (gControls.speed != 1) {
        std::string tag = std::to_string(gControls.speed) + "x";
        label(p, tag, 640 - textwidth(tag, 2), 8, 2);
    }
    if (volumeup(now)) {
        int shown = gControls.musicshown ? gControls.music : gControls.volume;
        std::string v = gControls.muted ? "MUTED"
                        : gControls.musicshown && shown == 0
                            ? "MUSIC OFF"
                            : (gControls.musicshown ? "MUSIC " : "VOLUME ") +
                                  std::string(size_t(shown), '#') +
                                  std::string(size_t(8 - shown), '.');
        label(p, v, 640 - textwidth(v, 1), gControls.speed != 1 ? 48 : 8, 1);
    } else if (const char* mark = mutedmark()) {
        label(p, mark, 640 - textwidth(mark, 1), gControls.speed != 1 ? 48 : 8, 1);
    }
    // While a recording is watched its timeline takes the foot, and the legend and the note
    // stand above it.
    DrawShownTimeline(p, gControls.paused, now);
    float foot = TimelineTop(gControls.paused, now) - kCanvasH;
    bool legend = pad && !OfferUp();
    if (legend) label(p, kLegend, 8, kLegendY + foot, 1);
    if (NoteShown(now)) DrawNote(p, (legend ? kLegendY - 24 : kCanvasH - 26) + foot, now);
    DrawOffer(p);
    if (ProgressShown()) DrawProgress(p);
    int x, y;
    if (PadPointer(&x, &y)) arrow(p, x, y);
}

bool OverlaysShown(uint64_t now) {
    return gControls.paused || gControls.speed != 1 || volumeup(now) || NoteShown(now) ||
           OfferUp() || ProgressShown() || PadInUse() || PadAsking() || TimelineUp() ||
           gControls.question != Question::None || HintShown(now) || mutedmark();
}

uint64_t ControlsKey(uint64_t now) {
    return uint64_t(gControls.paused) | uint64_t(gControls.speed) << 1 |
           uint64_t(volumeup(now)) << 4 | uint64_t(gControls.volume) << 5 |
           uint64_t(gControls.muted) << 9 | uint64_t(gControls.integerscale) << 10 |
           uint64_t(gControls.music) << 11 | uint64_t(gControls.musicshown) << 15 |
           uint64_t(NoteShown(now)) << 16 | uint64_t(OfferUp()) << 17 |
           uint64_t(ProgressShown()) << 18 | uint64_t(PadAsking()) << 19 |
           uint64_t(PadInUse()) << 20;
}

namespace {

// The menu's look and the rest of what the window shows: above the pointer in OverlayKey.
uint64_t menulook(uint64_t now) {
    return uint64_t(menushown()) | uint64_t(MenuAt()) << 1 | uint64_t(MenuKeysPage()) << 4 |
           uint64_t(gControls.question) << 5 | uint64_t(HintShown(now)) << 7 |
           uint64_t(gControls.fullscreen) << 8;
}

} // namespace

uint64_t OverlayKey(uint64_t now) {
    int x, y;
    uint64_t pointer = PadPointer(&x, &y) ? uint64_t(y * kCanvasW + x + 1) : 0; // under 2^19
    bool full = TimelineUp() && TimelineFull(gControls.paused, now);
    return ControlsKey(now) | pointer << 21 | menulook(now) << 41 | uint64_t(full) << 50;
}
