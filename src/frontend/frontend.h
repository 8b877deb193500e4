// The window's furniture: what the window shows over the game's picture and what its controls
// mean, in plain C++ without SDL, so that tables of cases test it and every backend lays it out
// alike. The platform hands it the machine's events and its clock, and draws what it lays out
// through a Painter; the game never sees any of it, so recordings hold none of it.
#pragma once

#include <cstdint>

// The picture the game draws and the window shows, in canvas pixels: what the furniture is laid
// out on, and where the pointer may go.
constexpr int kCanvasW = 840, kCanvasH = 480;

// A rectangle of the canvas, pixels.
struct Box {
    float x, y, w, h;
};

struct Rgba {
    uint8_t r, g, b, a; // a: 255 opaque
};

// What the furniture draws with; the platform puts it on the window's picture, never into the
// canvas the game draws on.
class Painter {
  public:
    virtual ~Painter() = default;
    // Fills `box` with `colour`, blended by its alpha when `blend`, else copied as it is.
    virtual void fill(const Box& box, Rgba colour, bool blend) = 0;
    // Glyph `index` of the built-in font (0 for ' ' up to 95) stretched over `cell`, its set
    // pixels in the grey `grey`, its others left as they are.
    virtual void glyph(int index, const Box& cell, uint8_t grey) = 0;
};
