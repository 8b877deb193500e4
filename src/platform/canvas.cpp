// The software canvas's own drawing. The water is three layers tiled over the whole window, the
// second and third half and a third see-through; all three repeat every 192 pixels across and
// down, so they are blended on one 192x192 repeat and the window gets copies of it. Pictures
// copy their opaque runs and skip the see-through rest without looking at it. Fills blend and
// glyphs sample by SDL's own arithmetic, two pixels at a time in 64-bit words (fills four at a
// time with WebAssembly's SIMD, to the same pixels).
#include "platform/canvas.h"
#include "platform/records.h"
#include "platform/screen.h"

#include <SDL.h>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

namespace {

bool usedirect = true;

// Rows of pixels somewhere in memory; pitch counted in pixels.
struct Pixels {
    uint32_t* px;
    int w, h, pitch;
};

Pixels canvas() {
    return {static_cast<uint32_t*>(gCanvas->pixels), gCanvas->w, gCanvas->h, gCanvas->pitch / 4};
}

int wrap(int v, int n) { return (v % n + n) % n; }

// A w by h picture to tile, and how its pixels go on.
struct Source {
    const uint32_t* px;
    int w, h, pitch;
    int alpha; // 255: copied as they are; 1 to 254: all have this alpha, and px holds what they
               // add to a pixel below (scaled()); -1: each blended by its own (BlendOver)
};

// What a pixel of alpha a adds to the pixel it is blended over: BlendOver's first term.
uint32_t scaled(uint32_t pixel, uint32_t a) {
    uint32_t out = (a * 255 >> 8) << 24;
    for (int s = 0; s < 24; s += 8) out |= ((pixel >> s & 255) * a >> 8) << s;
    return out;
}

// Each byte of two pixels, four channels a pixel, times f / 256 and times f / 255, rounded
// down. The bytes go through the multiply in 16-bit lanes of their own, four at a time.
constexpr uint64_t kLanes = 0x00FF00FF00FF00FF;
uint64_t times256(uint64_t d, uint64_t f) {
    return ((d & kLanes) * f >> 8 & kLanes) + ((d >> 8 & kLanes) * f & ~kLanes);
}
uint64_t over255(uint64_t x) { // x / 255 in each lane, exact for x up to 255 * 255
    return (x + 0x0001000100010001 + (x >> 8 & kLanes)) >> 8 & kLanes;
}
uint64_t times255(uint64_t d, uint64_t f) {
    return over255((d & kLanes) * f) | over255((d >> 8 & kLanes) * f) << 8;
}

// Two pixels from p as one word, the first in the low half; and back.
uint64_t load2(const uint32_t* p) { return p[0] | uint64_t(p[1]) << 32; }
void store2(uint32_t* p, uint64_t v) { p[0] = uint32_t(v), p[1] = uint32_t(v >> 32); }

// n pixels, all of alpha 255 - na, over dst: BlendOver with the first term taken from `add`.
void over(uint32_t* dst, const uint32_t* add, int n, uint64_t na) {
    int i = 0;
    for (; i + 2 <= n; i += 2) store2(dst + i, load2(add + i) + times256(load2(dst + i), na));
    if (i < n) dst[i] = uint32_t(add[i] + times256(dst[i], na));
}

// n pixels of dst under a fill of alpha 255 - na whose colour, already times its alpha, is
// `add`: SDL's blend of a fill, each channel d * na / 255 rounded down, plus add.
void under(uint32_t* dst, uint32_t add, int n, uint64_t na) {
    uint64_t add2 = add | uint64_t(add) << 32;
    int i = 0;
#ifdef __wasm_simd128__
    // Four pixels a step, each byte in a 16-bit lane: d * na, then / 255 as over255 does it.
    v128_t f = wasm_i16x8_splat(int16_t(na)), one = wasm_i16x8_splat(1);
    v128_t add4 = wasm_i32x4_splat(int32_t(add));
    auto div255 = [one](v128_t x) {
        return wasm_u16x8_shr(wasm_i16x8_add(wasm_i16x8_add(x, one), wasm_u16x8_shr(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        v128_t d = wasm_v128_load(dst + i);
        v128_t lo = div255(wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(d), f));
        v128_t hi = div255(wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(d), f));
        wasm_v128_store(dst + i, wasm_i8x16_add(wasm_u8x16_narrow_i16x8(lo, hi), add4));
    }
#endif
    for (; i + 2 <= n; i += 2) store2(dst + i, add2 + times255(load2(dst + i), na));
    if (i < n) dst[i] = uint32_t(add + times255(dst[i], na));
}

// Covers `to` with copies of the source, a copy's corner at (x, y) of `to`.
void tile(Pixels to, const Source& s, int x, int y) {
    int u0 = wrap(-x, s.w);
    for (int row = 0; row < to.h; row++) {
        const uint32_t* src = s.px + size_t(wrap(row - y, s.h)) * s.pitch;
        uint32_t* dst = to.px + size_t(row) * to.pitch;
        for (int col = 0, u = u0; col < to.w; u = 0) {
            int n = std::min(s.w - u, to.w - col);
            if (s.alpha == 255)
                std::memcpy(dst + col, src + u, size_t(n) * 4);
            else if (s.alpha > 0)
                over(dst + col, src + u, n, uint64_t(255 - s.alpha));
            else
                for (int i = 0; i < n; i++) dst[col + i] = BlendOver(dst[col + i], src[u + i]);
            col += n;
        }
    }
}

// The water held back: the canvas is, everywhere, copies of this pattern laid from its corner.
// Layers that repeat with it are blended here instead of over the whole canvas.
struct Pattern {
    bool held = false;
    int w = 0, h = 0;         // pixels; a multiple of every held layer's size
    std::vector<uint32_t> px; // w by h
} pattern;

Pixels patternpixels() { return {pattern.px.data(), pattern.w, pattern.h, pattern.w}; }
Source patternsource() { return {pattern.px.data(), pattern.w, pattern.h, pattern.w, 255}; }

// Repeats the pattern to w by h, multiples of its size.
void widen(int w, int h) {
    if (w == pattern.w && h == pattern.h) return;
    std::vector<uint32_t> px(size_t(w) * h);
    tile({px.data(), w, h, w}, patternsource(), 0, 0);
    pattern.px = std::move(px);
    pattern.w = w, pattern.h = h;
}

// Frames with their tint multiplied in, remade only when the tint changes.
struct Tinted {
    uint32_t rgba = 0;
    std::vector<uint32_t> px; // the frame's w by h pixels, as Source::alpha says
    int alpha = 0;
};
std::map<std::pair<const Image*, int>, Tinted> tinted;

// The top-left pixel of a frame in its sheet, and the sheet's pitch in pixels.
const uint32_t* framepixels(const Image* im, int frame, int& pitch) {
    pitch = im->sheet->pitch / 4;
    return static_cast<const uint32_t*>(im->sheet->pixels) + size_t(im->fy[frame]) * pitch +
           im->fx[frame];
}

// Frame `frame` as a source to tile, tinted by rgba.
Source source(const Image* im, int frame, uint32_t rgba) {
    int pitch;
    const uint32_t* from = framepixels(im, frame, pitch);
    if (rgba == 0xFFFFFFFF) return {from, im->w, im->h, pitch, im->solid ? 255 : -1};
    Tinted& t = tinted[{im, frame}];
    if (t.px.empty() || t.rgba != rgba) {
        // Tinted, a picture without see-through pixels has the tint's alpha everywhere.
        uint32_t a = rgba >> 24;
        t.alpha = !im->solid ? -1 : int(a);
        t.px.resize(size_t(im->w) * im->h);
        for (int y = 0; y < im->h; y++)
            for (int x = 0; x < im->w; x++) {
                uint32_t p = TintPixel(from[size_t(y) * pitch + x], rgba);
                t.px[size_t(y) * im->w + x] = t.alpha > 0 && t.alpha < 255 ? scaled(p, a) : p;
            }
        t.rgba = rgba;
    }
    return {t.px.data(), im->w, im->h, im->w, t.alpha == 0 ? -1 : t.alpha};
}

// SDL's queued drawing happens first, then what is held back.
void flush() {
    SDL_RenderFlush(gRenderer);
    CanvasSettle();
}

} // namespace

bool CanvasDirect() { return usedirect && gCanvas && gRenderer; }
void CanvasUseDirect(bool on) {
    CanvasSettle();
    usedirect = on;
}

bool CanvasTile(const Image* im, int frame, uint32_t rgba, float x, float y) {
    if (!CanvasDirect() || x != std::floor(x) || y != std::floor(y)) return false;
    if (std::fabs(x) > 1e6f || std::fabs(y) > 1e6f) return false;
    int ox = int(x), oy = int(y);
    Source from = source(im, frame, rgba);
    Pixels c = canvas();
    if (from.alpha == 255 && im->w <= c.w && im->h <= c.h) {
        // Nothing of the canvas shows through: it becomes this picture's pattern.
        SDL_RenderFlush(gRenderer); // whatever it draws is covered at once
        pattern.held = true;
        pattern.w = im->w, pattern.h = im->h;
        pattern.px.resize(size_t(im->w) * im->h);
        tile(patternpixels(), from, ox, oy);
        return true;
    }
    if (pattern.held) {
        // A layer that repeats with the pattern, or nearly, goes on the pattern; one that would
        // make the repeat wider or taller than the canvas costs less on the canvas itself.
        int w = std::lcm(pattern.w, im->w), h = std::lcm(pattern.h, im->h);
        if (w <= c.w && h <= c.h) {
            widen(w, h);
            tile(patternpixels(), from, ox, oy);
            return true;
        }
    }
    flush();
    tile(c, from, ox, oy);
    return true;
}

void CanvasImage(const Image* im, int frame, float x, float y) {
    Pixels c = canvas();
    // SDL draws nothing for a picture wholly off the canvas, and cuts the fraction off the rest.
    if (!(x < float(c.w) && x + float(im->w) > 0 && y < float(c.h) && y + float(im->h) > 0)) return;
    flush();
    int px = int(x), py = int(y), pitch;
    const uint32_t* from = framepixels(im, frame, pitch);
    for (const Span& s : im->spans[frame]) {
        int row = py + s.y, a = std::max(px + s.x, 0), b = std::min(px + s.x + s.n, c.w);
        if (row < 0 || row >= c.h || a >= b) continue;
        std::memcpy(c.px + size_t(row) * c.pitch + a, from + size_t(s.y) * pitch + (a - px),
                    size_t(b - a) * 4);
    }
}

void CanvasFill(const SDL_Rect* rects, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    flush();
    Pixels c = canvas();
    // SDL's blend of a colour: each channel d * (255 - a) / 255 + c * a / 255, rounded down
    // twice; alpha d * (255 - a) / 255 + a.
    uint32_t add = uint32_t(a) << 24 | uint32_t(r * a / 255) << 16 | uint32_t(g * a / 255) << 8 |
                   uint32_t(b * a / 255);
    for (int i = 0; i < count; i++) {
        int x0 = std::max(rects[i].x, 0), x1 = std::min(rects[i].x + rects[i].w, c.w);
        int y0 = std::max(rects[i].y, 0), y1 = std::min(rects[i].y + rects[i].h, c.h);
        for (int y = y0; y < y1 && x0 < x1; y++) {
            uint32_t* row = c.px + size_t(y) * c.pitch + x0;
            if (a == 255)
                std::fill_n(row, x1 - x0, add);
            else
                under(row, add, x1 - x0, 255 - a);
        }
    }
}

bool CanvasGlyph(const uint8_t rows[16], float x, float y, float w, float h, uint32_t colour) {
    // The cell in whole pixels, as SDL's software renderer cuts it; one crossing the canvas's
    // edge SDL stretches through a scratch picture, which samples it otherwise.
    int cx = int(x), cy = int(y), cw = int(w), ch = int(h);
    Pixels c = canvas();
    if (cw < 1 || ch < 1 || cx < 0 || cy < 0 || cx + cw > c.w || cy + ch > c.h) return false;
    flush();
    // SDL's nearest sampling: the source pixel under each target pixel's centre, in 16.16.
    int incx = (8 << 16) / cw, incy = (16 << 16) / ch;
    uint32_t posy = uint32_t(incy / 2);
    for (int j = 0; j < ch; j++, posy += uint32_t(incy)) {
        uint8_t bits = rows[posy >> 16];
        uint32_t* dst = c.px + size_t(cy + j) * c.pitch + cx;
        uint32_t posx = uint32_t(incx / 2);
        for (int i = 0; i < cw; i++, posx += uint32_t(incx))
            if (bits << (posx >> 16) & 0x80) dst[i] = colour;
    }
    return true;
}

void CanvasSettle() {
    if (!pattern.held) return;
    pattern.held = false;
    if (gCanvas) tile(canvas(), patternsource(), 0, 0);
}

void CanvasForget() {
    pattern = Pattern{};
    tinted.clear();
}
