// What the page around the canvas reaches and hears: its buttons press the window's keys, its
// menu sets the window's controls, and it is told when they change, so that a phone, which has
// no keyboard, can do everything the keys do and the menu shows what the keys set; the taps of a
// finger, which the page tells from a pinch; the seeks of a watched recording's timeline under
// the canvas; and where a life is lost, which a zoomed picture points to. Built into the web
// version only, beside web.cpp (see target.h).
#include "frontend/controls.h"
#include "frontend/pad.h"
#include "platform/screen.h"
#include "platform/target.h"
#include "platform/webjs.h"
#include "platform/window.h"

#include <SDL.h>

#include <emscripten.h>

#include <algorithm>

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

// A tap of a finger at canvas pixel (x, y): a left press and release there, as the mouse would
// send them, so that the window treats it as a click (one outside the canvas is none). Called
// for the page's "tap" events, which the page sends when a lone finger lifts.
extern "C" EMSCRIPTEN_KEEPALIVE void webtap(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = gWindow ? SDL_GetWindowID(gWindow) : 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// The player asked the page's timeline for flip `flip` of the recording being watched. Called
// for the page's "seek" events (web/library_events.js).
extern "C" EMSCRIPTEN_KEEPALIVE void webseek(int flip) { WindowSeek(flip); }
// The page's menu and buttons set each control to the value they show, not by the key that
// steps it: a key does more than its control (the volume keys unmute and show the volume over
// the picture). The page hears back at once, while the game holds too, so that it shows what
// the window now has. Called for the page's "setcontrol" events (web/library_events.js).
extern "C" EMSCRIPTEN_KEEPALIVE void websetpaused(int on) {
    gControls.paused = on;
    TargetControlsShown();
}
extern "C" EMSCRIPTEN_KEEPALIVE void websetspeed(int speed) {
    gControls.speed = speed >= 4 ? 4 : speed >= 2 ? 2 : 1;
    TargetControlsShown();
}
// Effects' volume, 0 (silent) to 8 eighths of full.
extern "C" EMSCRIPTEN_KEEPALIVE void websetvolume(int eighths) {
    gControls.volume = std::clamp(eighths, 0, 8);
    ApplyVolume();
    TargetControlsShown();
}
// The music's volume, 0 (off) to 8; muting stays as it is, a setting of its own.
extern "C" EMSCRIPTEN_KEEPALIVE void websetmusic(int eighths) {
    gControls.music = std::clamp(eighths, 0, 8);
    if (gControls.music > 0) gControls.musicon = gControls.music;
    ApplyVolume();
    TargetControlsShown();
}
extern "C" EMSCRIPTEN_KEEPALIVE void websetmuted(int on) {
    gControls.muted = on;
    ApplyVolume();
    TargetControlsShown();
}
extern "C" EMSCRIPTEN_KEEPALIVE void websetcrisp(int on) {
    gControls.integerscale = on;
    TargetControlsShown();
}
extern "C" EMSCRIPTEN_KEEPALIVE void websetpausehidden(int on) {
    gControls.pausehidden = on;
    TargetControlsShown();
}

void TargetControlsShown() {
    webcontrols(gControls.paused, gControls.speed, gControls.volume, gControls.muted,
                gControls.music, gControls.musicon, gControls.integerscale, gControls.pausehidden,
                PadInUse());
}

void TargetLifeLost(float x, float y) { weblifelost(x, y); }
