// What drawing goes to and how: the draw settings the game's calls leave in force, the window and
// its renderer, the canvas the frames are drawn on, and the showing of a finished frame.
#pragma once

#include <SDL.h>

#include <string>

// Global, as the game expects: each setting stays in force until the game changes it
// (render.cpp).
struct DrawState {
    int r = 255, g = 255, b = 255; // colour that multiplies later drawing
    float alpha = 1;               // 0 to 1 (values outside draw as 0 or 1)
    float angle = 0;               // degrees, clockwise on screen
    float sx = 1, sy = 1;          // stretch about the top-left corner
    int blend = 0;                 // SetBlend mode; 3 is alpha blending
};
extern DrawState gDraw;
void DrawReset(); // every setting back to its start: white, opaque, upright, unscaled, blend 0

// The window's own, opened and closed with it (window.cpp).
extern SDL_Window* gWindow;   // the real window, or null
extern SDL_Renderer* gScreen; // the window's renderer, or null
// What the game draws on (render.cpp).
extern SDL_Renderer* gRenderer; // where drawing goes: gScreen under GL, the canvas's, or null
extern SDL_Surface* gCanvas;    // the canvas in memory (HeadlessSoft, a software window), or null
// The window caption, kept for the window that opens later (SetCaption, system.cpp).
extern std::string gCaption;

void RenderPresent();          // shows the back buffer (render.cpp)
void RenderReset();            // forgets textures made for a renderer that is going away
void RenderOpen(int w, int h); // the w by h canvas the window's frames are drawn on
// The offscreen w by h canvas of HeadlessSoft, black: made once, and kept for every run after.
void RenderOffscreen(int w, int h);

// The finished frames: the last one shown, kept so that it can be shown again with the
// overlays while the game holds still (render.cpp).
void ShowFrame();
void WindowNoteShown(); // ShowFrame has put the frame and the overlays on screen (window.cpp)
