// Drawing straight into the pixels of a software canvas (canvas.cpp): the few operations SDL's
// software renderer spends nearly all its time on, each giving exactly the pixels SDL's own x86
// blitter gives, on every platform. Everything else still goes through SDL's renderer.
#pragma once

#include "platform/records.h"

#include <SDL.h>

#include <cstdint>

// True while drawing goes to a canvas in memory whose pixels the calls below may write.
bool CanvasDirect();
// With false, every drawing goes through SDL's renderer, as it does for GL: the tests draw
// both ways and compare. On by default.
void CanvasUseDirect(bool on);

// Tiles frame `frame` over the whole canvas from (x, y), its colour and alpha multiplied by
// `rgba` (red in the low byte, alpha in the high) and blended by its alpha. False when only SDL
// can: a position between pixels.
bool CanvasTile(const Image* image, int frame, uint32_t rgba, float x, float y);
// Copies the opaque pixels of an unturned, untinted frame with its corner at (x, y), a fraction
// cut off towards zero as SDL's renderer cuts it.
void CanvasImage(const Image* image, int frame, float x, float y);
// Blends the colour r, g, b by alpha a over the rectangles, clipped to the canvas, as SDL's
// software renderer blends a fill (at alpha 255 it fills them).
void CanvasFill(const SDL_Rect* rects, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Draws a glyph of the built-in font (its sixteen rows, high bit leftmost) in an opaque colour
// (0xAARRGGBB) in the cell at (x, y), w by h, unturned, as SDL's renderer stretches it. False
// for a cell that SDL must draw: one not wholly on the canvas.
bool CanvasGlyph(const uint8_t rows[16], float x, float y, float w, float h, uint32_t colour);
// Before SDL draws on the canvas or it is shown: what CanvasTile holds back goes in first.
void CanvasSettle();
// Forgets the tinted copies of the pictures, and anything held back: the canvas is going away.
void CanvasForget();

// One pixel over another by the top byte of `src`, as SDL's x86 blitter blends it: each channel
// (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel with 255 for s. SDL's plain-C blitter,
// which WebAssembly gets, rounds differently; this one is the same everywhere.
inline uint32_t BlendOver(uint32_t dst, uint32_t src) {
    uint32_t a = src >> 24;
    if (a == 0) return dst;
    if (a == 255) return src;
    uint32_t na = 255 - a;
    // Two channels per multiply, each in 16 bits of its own: red and blue, then green and alpha.
    uint32_t rb = ((src & 0xFF00FF) * a >> 8 & 0xFF00FF) + ((dst & 0xFF00FF) * na >> 8 & 0xFF00FF);
    uint32_t ga = ((src >> 8 & 0xFF) * a >> 8 | (a * 255 >> 8) << 16) +
                  ((dst >> 8 & 0xFF00FF) * na >> 8 & 0xFF00FF);
    return rb | ga << 8;
}

// A pixel with the tint `rgba` multiplied into each channel, rounded to the nearest.
inline uint32_t TintPixel(uint32_t pixel, uint32_t rgba) {
    // Pixel channels from the low byte are b, g, r, a; the tint's are r, g, b, a. Written out
    // rather than from tables of shifts: the page's two builds must lay out their data alike
    // (web/simd.cmake), and only one of them would keep such tables in memory.
    auto times = [](uint32_t p, uint32_t t) { return ((p & 255) * (t & 255) + 127) / 255; };
    return times(pixel, rgba >> 16) | times(pixel >> 8, rgba >> 8) << 8 |
           times(pixel >> 16, rgba) << 16 | times(pixel >> 24, rgba >> 24) << 24;
}
