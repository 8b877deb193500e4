// Full screen and back (F11, Alt+Enter). A window manager is asked to make the window full
// screen. A bare X server (a kiosk, a virtual display) has none to answer, and SDL would then
// draw for a screen-sized window that never grew, a cropped, zoomed picture: there the window
// covers the screen itself, which the server does at once.
#include "frontend/controls.h"
#include "platform/screen.h"
#include "platform/window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace {

bool covering = false; // full screen done by hand, on a bare X server
SDL_Rect windowed{};   // where the window was before it covered the screen

// True on an X server without a window manager: none has announced itself on the root window.
bool barex() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(gWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // SDL has loaded Xlib already; the game borrows three of its functions rather than link it.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return false;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
    auto get = reinterpret_cast<GetProperty>(SDL_LoadFunction(xlib, "XGetWindowProperty"));
    auto xfree = reinterpret_cast<Free>(SDL_LoadFunction(xlib, "XFree"));
    bool none = false;
    if (intern && get && xfree) {
        Display* d = info.info.x11.display;
        Atom check = intern(d, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        none = check == None ||
               get(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n,
                   &after, &data) != Success ||
               n == 0;
        if (data) xfree(data);
    }
    SDL_UnloadObject(xlib);
    return none;
#else
    return false;
#endif
}

void cover() {
    SDL_GetWindowPosition(gWindow, &windowed.x, &windowed.y);
    SDL_GetWindowSize(gWindow, &windowed.w, &windowed.h);
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(gWindow), &screen) != 0) return;
    SDL_SetWindowBordered(gWindow, SDL_FALSE);
    SDL_SetWindowPosition(gWindow, screen.x, screen.y);
    SDL_SetWindowSize(gWindow, screen.w, screen.h);
    covering = true;
}

void uncover() {
    SDL_SetWindowSize(gWindow, windowed.w, windowed.h);
    SDL_SetWindowPosition(gWindow, windowed.x, windowed.y);
    SDL_SetWindowBordered(gWindow, SDL_TRUE);
    covering = false;
}

} // namespace

void FullscreenReset() {
    covering = false;
    windowed = SDL_Rect{};
}

bool FullscreenNow() {
    return gWindow && (covering || SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void ToggleFullscreen() {
    if (!gWindow) return;
    if (covering) {
        uncover();
    } else if (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(gWindow, 0);
    } else if (barex()) {
        cover();
    } else {
        SDL_SetWindowFullscreen(gWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    gControls.fullscreen = FullscreenNow();
}
