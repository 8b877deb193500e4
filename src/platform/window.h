// The real window as the rest of the platform drives it (window.cpp): opening and closing it, its
// events and waits, its offer at start and a game catching up; its own keys (windowkeys.cpp) and
// full screen (fullscreen.cpp); and what a controller's meaning reaches in it.
#pragma once

#include "frontend/menu.h"
#include "platform/driver.h"

#include <SDL.h>

void WindowOpen(int w, int h); // the real window with its renderer
// The window's handling of events as no window has begun it: nothing queued, held, asked or
// timed. Each window starts from it (WindowOpen), and so does each run (PlatformReset).
void WindowReset();
void WindowPumpEvents();  // the window's event handling, before an input query
void WindowPause(int ms); // waits while keeping the window responsive
void WindowFlipped();     // after a flip's pacing: holds while paused, then hands input
void WindowClose();
[[noreturn]] void WindowEnd(int status); // closes everything, ends the program with `status`

// ---- The window's offer at start, and a game catching up ----

void WindowAwaitOffer(); // holds the first flip, answering the window, until the offer is answered
void WindowCatchingUp(); // after each flip of a game catching up, in a window or none yet

// ---- The window's own controls (windowkeys.cpp), never seen by the game ----

// True when `e` is a key of the window's own (and carries it out); the game never sees it.
bool WindowKey(const SDL_KeyboardEvent& e);
// True when `e` is a key of the watched recording's timeline (and asks the driver for its flip).
bool TimelineKey(const SDL_KeyboardEvent& e);
// True when `e` is a key the pause menu takes while it is up, with its meaning in `*key`.
bool WindowMenuKey(const SDL_KeyboardEvent& e, MenuKey* key);
void ApplyVolume();      // the mixer's master volume and the music's from gControls
void ToggleFullscreen(); // full screen and back, with or without a window manager (fullscreen.cpp)
bool FullscreenNow();    // the window covers the screen, by the window manager or by hand
void FullscreenReset();  // no screen covered by hand, as a window left it that closed covering it

// ---- What a controller's meaning reaches in the window, through the device's sink (pad.cpp) ----

void QueueInput(const InputEvent& e); // to the game, as the mouse's and the keys' input goes
void EndByEscape();                   // what Escape does: ends the game, or stops watching
void WindowTogglePause();             // P: the pause and its menu, or back to the game
void WindowSlower();                  // one speed down, to 1
void WindowFaster();                  // one speed up, to 4

// ---- The watched recording's timeline (frontend/timeline.h), its keys' and the page's ----

// What a key of the timeline's or the d-pad asks for, asked of the driver; nothing when no
// recording with a timeline is watched.
void WindowTimeline(TimelineMove move);
// The driver takes the watched recording to `flip`; a paused window lets the frame of the new
// flip through (while the driver says a seek is asked) and stays paused.
void WindowSeek(int64_t flip);
