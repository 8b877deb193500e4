// What the page around the canvas reaches and hears: its buttons press the window's keys, and
// it is told when the window's controls change, so that a phone, which has no keyboard, can do
// everything the keys do. Built into the web version only, beside web.cpp (see target.h).
#include "platform/pinternal.h"
#include "platform/webjs.h"

#include <emscripten.h>

// A key pressed and let go, as the keyboard would send it: the window takes its own keys and
// hands the game's to the game (and to a recording) by the same road as a real key. Called for
// the page's "press" events (web/library_events.js) with an SDL key code (32 Space, 27 Escape,
// 'p').
extern "C" EMSCRIPTEN_KEEPALIVE void webpress(int key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.windowID = gWindow ? SDL_GetWindowID(gWindow) : 0;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

void TargetControlsShown() {
    webcontrols(gControls.paused, gControls.speed, gControls.muted, gControls.music);
}
