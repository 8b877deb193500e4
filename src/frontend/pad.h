// What a game controller means in the window: its pointer, which steps between the targets the
// game told of or moves with the left stick, and the mouse's and keys' input its buttons become.
// Plain C++ with no device and no clock: the platform hands in the presses, the sticks' readings
// and the time, and carries out what it means through a PadSink.
#pragma once

#include "frontend/timeline.h"
#include "frontend/menu.h"

#include <cstdint>
#include <vector>

// A controller's buttons by position, whatever is printed on them, so that pads labelled
// otherwise play alike.
enum class PadButton {
    South,         // A on an Xbox pad
    East,          // B
    West,          // X
    North,         // Y
    Start,         // the right one of the middle pair
    Back,          // the left one of the middle pair
    LeftShoulder,  // the upper left
    RightShoulder, // the upper right
    Up,            // the d-pad's four
    Down,
    Left,
    Right,
    Other, // any other button: it means nothing, but the controller is in use
};

// One controller's left stick as it stands.
struct PadStick {
    int id;       // the controller, as the platform numbers them
    int16_t x, y; // the axes, -32768 to 32767, right and down positive
};

// Where the controller's meaning goes, and what it must know of the window: carried out by the
// platform, which alone reaches the game's input and the window's controls.
class PadSink {
  public:
    virtual ~PadSink() = default;
    virtual void move(int x, int y) = 0;      // the game's pointer to canvas pixel (x, y)
    virtual void down() = 0;                  // the left button pressed
    virtual void up() = 0;                    // the left button released
    virtual void space() = 0;                 // Space, as the keyboard gives it
    virtual void escape() = 0;                // what Escape does: ends the game, or stops watching
    virtual void togglepause() = 0;           // the window's pause, on or off
    virtual void slower() = 0;                // the window's speed one step down
    virtual void faster() = 0;                // the window's speed one step up
    virtual void seek(TimelineMove move) = 0; // the watched recording's timeline, as its keys do
    virtual void cursor(bool shown) = 0;      // the system's cursor over the window, or none
    virtual bool paused() const = 0;          // the window is paused
    virtual bool watching() const = 0; // a recording plays: the player's input is not the game's
    // Every open controller's stick as it stands now, in the order they were plugged in.
    virtual void sticks(std::vector<PadStick>& into) const = 0;
};

// Where the meaning goes from now on. The platform's sink while its window is open; a test's.
void PadConnect(PadSink* sink);
// Everything back as it starts: no controller in use, none in hand, nothing held or asked, the
// pointer in its starting place. Nothing goes to the sink.
void PadForget();

// ---- What the platform hands in ----

// Controller `id` pressed or let go of `button`; `ms` is the caller's clock in milliseconds,
// from which a d-pad direction held repeats (after 350 ms, then every 120 ms).
void PadPress(int id, PadButton button, uint64_t ms);
void PadRelease(int id, PadButton button);
// An axis of controller `id`'s left stick moved to `value`: past the dead zone, it is in use.
void PadTilted(int id, int value);
// Controller `id` was unplugged, `last` when none is left. True when it was the one in hand: its
// A and its d-pad are let go (the platform then pauses, so the game waits for the player).
bool PadLost(int id, bool last);
// The time moved on to `ms`, `stepms` since the last call, with the sticks as they stand: a held
// d-pad direction repeats, the stick in hand moves the pointer, and while the mouse has the
// pointer a stick tilted anew takes it back. Nothing moves while the window is paused or asks.
void PadAdvance(uint64_t ms, uint64_t stepms, const std::vector<PadStick>& sticks);
// The pointer is moving by itself, a d-pad held or the stick in hand tilted: the platform should
// come back soon.
bool PadMovesItself(const std::vector<PadStick>& sticks);
// A press of controller `id` while the window's offer waits, `onbutton` when the pointer is on
// the offer's button: A takes it there and declines it elsewhere, B declines it. True for those,
// with `*take` the answer; false for any other button.
bool PadAnswersOffer(int id, PadButton button, bool onbutton, bool* take);
// A press while the pause menu is up: the d-pad moves and steps, A takes, B closes. True with
// `*key` for those; false for any other button (Start pauses and goes on as ever).
bool PadMenuKey(PadButton button, MenuKey* key);
// The mouse or a finger moved or pressed at canvas (x, y): the pointer is the mouse's again, and
// each stick as it stands now is its resting place, from which only a new tilt takes it back.
void PadMouseSeen(int x, int y);
// The pointer to canvas (x, y), the controller in use (the offer puts it on its button).
void PadPlace(int x, int y);

// ---- What the window shows of it ----

// True while the last input of the player's came from a controller: the window then draws the
// controller's pointer and names its buttons in its hints (a web page's help line too).
bool PadInUse();
bool PadAsking();                // "End this game?" waits: the game holds as if paused
bool PadPointer(int* x, int* y); // where its pointer is, canvas pixels; true while in use
