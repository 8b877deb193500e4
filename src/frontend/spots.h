// What the game tells a controller's pointer each frame: where its targets are and what a cancel
// clicks. The game tells it through its door (platform.h includes this header); the controller's
// meaning reads the last finished frame's news to step and to cancel.
#pragma once

#include <utility>
#include <vector>

// What a player may press this frame, told by the game as it draws the frame, so that a
// controller's pointer can step between the targets and its cancel button knows what to click.
// None of it changes the game; unheard (the headless backends, unless a test listens), it is not
// kept at all.
enum class Spot {
    BuildButton, // a build button of the side panel
    Tower,       // a tower on the map: a press in it opens its panel
    PanelButton, // a button of the open tower panel
    Cell,        // in build mode, a free cell a tower may be placed on
};
// True when the news below is read at all; the game need not work it out otherwise.
bool SpotsWanted();
// A target of this frame: a press anywhere in the rectangle (x, y, w, h), canvas pixels, acts
// on it, and the pointer goes to its middle.
void PointAt(Spot spot, int x, int y, int w, int h);
// What a cancel would click this frame (leaving build mode, closing the tower panel): a click at
// canvas pixel (x, y), after those told before it in the same frame.
void CancelBy(int x, int y);

// ---- What the platform and the controller's meaning read ----

struct SpotTold {
    Spot spot;
    int x, y, w, h; // the rectangle, canvas pixels
};

// What the game told of its targets and its cancel in the last frame it finished, kept from one
// flip to the next; SpotsFlipped, at every flip, makes the frame's news the last.
struct SpotsNews {
    std::vector<SpotTold> targets;           // in the order told
    std::vector<std::pair<int, int>> cancel; // the clicks that cancel, canvas pixels, in order
};
const SpotsNews& LastSpots();
void SpotsFlipped();

// Whether anyone reads the news from now on: the window always, a headless backend when a test
// asks. Either way the news told so far is forgotten.
void SpotsListen(bool on);
// The news told so far forgotten, and whoever listens still listening.
void SpotsForget();
