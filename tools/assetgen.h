// The asset generator's shared toolkit: a small RGB canvas, hash noise, the shading helpers that
// give every sprite the same pixel-art look, and the writers for BMP, PNG and WAV files.
// Everything is integer-seeded and free of clocks, so two runs write the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- Colours and the canvas ----

struct Rgb {
    uint8_t r, g, b; // 0..255 each; (0,0,0) is the game's transparent colour
};

constexpr Rgb kEmpty{0, 0, 0};

// Scales a colour by f and adds a constant, clamped to 1..255 so that it stays visible.
Rgb shade(Rgb c, double f, int add = 0);
// Linear mix: t = 0 gives a, t = 1 gives b; never pure black.
Rgb mix(Rgb a, Rgb b, double t);

struct Canvas {
    int w = 0, h = 0;    // size, pixels
    std::vector<Rgb> px; // row-major, top row first
    Canvas(int w, int h) : w(w), h(h), px(size_t(w) * h, kEmpty) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgb get(int x, int y) const { return inside(x, y) ? px[size_t(y) * w + x] : kEmpty; }
    bool filled(int x, int y) const {
        Rgb c = get(x, y);
        return c.r || c.g || c.b;
    }
    void put(int x, int y, Rgb c) {
        if (inside(x, y)) px[size_t(y) * w + x] = c;
    }
    // Copies another canvas with its top-left corner at (x, y), skipping its empty pixels.
    void blit(const Canvas& c, int x, int y);
};

// ---- Noise ----

// A well-mixed 32-bit hash of three integers.
uint32_t hash3(int x, int y, int seed);
// Hash as a real in 0..1.
double hashunit(int x, int y, int seed);
// Smooth value noise in 0..1 on a lattice of `cell` pixels, repeating every `period` lattice
// cells in both directions (so a tile of period*cell pixels wraps without seams).
double valuenoise(double x, double y, int cell, int periodx, int periody, int seed);

// ---- Shaded parts ----

// A colour ramp for one material, darkest to lightest, plus its outline.
struct Ramp {
    Rgb tone[4]; // shadow, mid, light, highlight
    Rgb line;    // outline drawn round the part
};
Ramp ramp(Rgb base);

using Shape = std::function<bool(double x, double y)>; // pixel centre -> inside?

// Paints a shape in pixel-art shading lit from the top-left, with a one-pixel outline round it.
// `round` (pixels) is how far in from the edge the shading keeps bending: large for domes, small
// for flat plates. `lift` brightens (+) or darkens (-) the whole part by that many ramp steps.
void part(Canvas& c, const Shape& s, const Ramp& r, int round = 3, double lift = 0,
          bool outline = true);
// Fills a shape in one flat colour, no outline.
void flat(Canvas& c, const Shape& s, Rgb colour);

// The opaque pixels of shapes painted by `part`, each with its outline ring when its flag is
// set: the hit shape of a sprite, kept when the sprite is repainted.
Canvas silhouette(int w, int h, const std::vector<std::pair<Shape, bool>>& shapes);
// Fits a repainted sprite to a hit shape: empty pixels inside the shape get `fill`, painted
// pixels outside it are cleared.
void keepshape(Canvas& c, const Canvas& shape, Rgb fill);

Shape disc(double cx, double cy, double r);
Shape ellipse(double cx, double cy, double rx, double ry);
Shape box(double x0, double y0, double x1, double y1); // x0 <= x < x1, y0 <= y < y1
Shape polygon(std::vector<std::pair<double, double>> points);
Shape either(Shape a, Shape b);
Shape without(Shape a, Shape b);

// ---- Files ----

void writebmp24(const std::string& path, const Canvas& c);
// 32-bit BMP with an alpha channel: alpha 0 where the canvas is empty, else opaque.
void writebmp32(const std::string& path, const Canvas& c);
// Truecolour+alpha PNG with stored (uncompressed) deflate blocks.
void writepng(const std::string& path, const Canvas& c);
// The same packed by runs: small for a picture scaled up by whole numbers.
void writepngpacked(const std::string& path, const Canvas& c);
// Windows icon file holding the canvases, each as a 32-bit image with its transparency mask,
// sides up to 256.
void writeico(const std::string& path, const std::vector<Canvas>& images);
// Mono 16-bit PCM at 44100 Hz.
void writewav(const std::string& path, const std::vector<int16_t>& samples);

constexpr int kRate = 44100; // sound sample rate, samples per second

// ---- The generators, one per catalogue entry ----

Canvas makewater();
Canvas makewater1();
Canvas makeroad();
Canvas maketown();
Canvas makewhite();
Canvas makegreen();
Canvas makered();
Canvas makeyellow();
Canvas makeblue();
Canvas makegun(int level);
Canvas makecannon(int level);
void cannonhead(Canvas& c, int level); // the turret and barrels alone, for the icon
Canvas makeradar(int level);
Canvas makebullet();
Canvas makebomb();
Canvas makeexplode();
Canvas makeicon();
// The icon `k` times as large, every pixel a k by k square.
Canvas scaledup(const Canvas& c, int k);
// The icon drawn at `side` pixels square, under its own size: each pixel the average of those
// it covers, and empty where most of them are.
Canvas scaleddown(const Canvas& c, int side);
// The icon for a launcher that cuts its own shape: `size` square, the dark blue of the icon's rim
// to every edge, the icon whole inside the circle that any cut keeps.
Canvas makemaskableicon(int size);

std::vector<int16_t> makebombsound();
std::vector<int16_t> makegunsound();
std::vector<int16_t> makesonarsound();
