// The real window: opening it with its renderer, turning its events into the game's input,
// keeping it responsive through pauses, and closing it. F11 belongs to the window alone.
#include "platform/pinternal.h"

#include <algorithm>

namespace {

bool closerequested = false; // the close button was pressed; the game never asks
Uint64 lastpump = 0;         // SDL_GetTicks64 of the last event handling
uint64_t pressflip[8];       // 1 + the flip count when each button last went down; 0: never

void setwindowicon() {
    std::string path = FindDataFile("korbeth-td-icon.bmp", nullptr);
    if (path.empty()) return;
    if (SDL_Surface* icon = SDL_LoadBMP(path.c_str())) {
        SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
        SDL_SetWindowIcon(gWindow, icon);
        SDL_FreeSurface(icon);
    }
}

void togglefullscreen() {
    bool full = SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(gWindow, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// SDL's buttons are left, middle, right; the game's are left, right, middle.
int gamebutton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return b;
    }
}

// A release that arrives together with its press (a quick tap) waits for the next frame:
// the game reads clicks from the held state, which would otherwise never be seen as 1.
bool waitsforframe(const SDL_Event& e) {
    if (e.type != SDL_MOUSEBUTTONUP) return false;
    int b = gamebutton(e.button.button);
    return b >= 0 && b < 8 && pressflip[b] == gFlips + 1;
}

// Mouse positions arrive already mapped to canvas pixels by the renderer's logical size; in
// the letterbox bars they fall outside the canvas, which InputPointer clamps.
void handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11)
            togglefullscreen();
        else if (e.key.keysym.sym >= 0 && e.key.keysym.sym < 512)
            InputKeyDown(e.key.keysym.sym);
        break;
    case SDL_MOUSEMOTION: InputPointer(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN: {
        int b = gamebutton(e.button.button);
        InputPointer(e.button.x, e.button.y);
        InputMouseDown(b);
        if (b < 8) pressflip[b] = gFlips + 1;
        break;
    }
    case SDL_MOUSEBUTTONUP:
        InputPointer(e.button.x, e.button.y);
        InputMouseUp(gamebutton(e.button.button));
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            InputFocusChanged();
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            closerequested = true;
        break;
    case SDL_QUIT: closerequested = true; break;
    default: break;
    }
}

} // namespace

void WindowOpen(int w, int h) {
    if (gWindow) return;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        Fatal((std::string("cannot start the video: ") + SDL_GetError()).c_str());
#ifdef __EMSCRIPTEN__
    // A page keeps the canvas at w by h pixels and scales it itself; SDL would otherwise make
    // the canvas's pixels follow the size the page gives it.
    Uint32 sizing = 0;
#else
    Uint32 sizing = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    gWindow = SDL_CreateWindow(gCaption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                               h, sizing);
    if (!gWindow) Fatal((std::string("cannot open the window: ") + SDL_GetError()).c_str());
    // No vsync: Flip paces the frames itself.
    gRenderer =
        SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!gRenderer)
        gRenderer =
            SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!gRenderer) Fatal((std::string("cannot draw in the window: ") + SDL_GetError()).c_str());
    SDL_RenderSetLogicalSize(gRenderer, w, h);
    setwindowicon();
    RenderOpen(w, h);
    RenderPresent();
    gPumpEvents = WindowPumpEvents;
}

void WindowPumpEvents() {
    // Every input query lands here, a thousand times a frame with many towers: handle the
    // window's events at most once a millisecond.
    Uint64 now = SDL_GetTicks64();
    if (now == lastpump) return;
    lastpump = now;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (waitsforframe(e)) break; // it and what follows stay queued, in order
        SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        handle(e);
    }
}

void WindowPause(int ms) {
    // Pumping keeps the window from looking hung; the events stay queued for the next query.
    Uint64 end = SDL_GetTicks64() + Uint64(std::max(ms, 0));
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
        SDL_PumpEvents();
        SDL_Delay(Uint32(std::min<Uint64>(10, end - now)));
    }
}

void WindowClose() {
    SoundClose();
    RenderReset();
    if (gRenderer) SDL_DestroyRenderer(gRenderer);
    if (gWindow) SDL_DestroyWindow(gWindow);
    gRenderer = nullptr, gWindow = nullptr, gPumpEvents = nullptr;
    SDL_Quit();
}
