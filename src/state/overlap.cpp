// The overlap test on the pictures' one-bit masks of opaque pixels: a box test, then on each
// row of the boxes' overlap a few word ANDs. The enemies' hit tests against every bullet run it
// every frame, the game's hottest loop.
#include "state/overlap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// Pixel-centre sampling through both placements, turned and stretched alike: the slow, plain
// way, kept to check the masks' arithmetic against. A canvas pixel counts for an image when its
// centre, taken back through the turn and the stretch, falls on an opaque pixel of the frame.
// Its sine and cosine are the C library's, whose rounding differs between machines: no rule may
// ask for a turn or a stretch.
struct Placement {
    ImageMask m;
    float x, y, c, s, sx, sy;
    bool opaque(int u, int v) const { return (m.bits[v * m.words + (u >> 6)] >> (u & 63)) & 1; }
    bool at(float px, float py) const {
        float dx = px - x, dy = py - y;
        float u = (dx * c + dy * s) / sx, v = (-dx * s + dy * c) / sy;
        if (u < 0 || v < 0) return false;
        int iu = int(u), iv = int(v);
        return iu < m.w && iv < m.h && opaque(iu, iv);
    }
    void box(float& x0, float& y0, float& x1, float& y1) const {
        float cx[4] = {0, float(m.w), 0, float(m.w)}, cy[4] = {0, 0, float(m.h), float(m.h)};
        x0 = y0 = 1e30f, x1 = y1 = -1e30f;
        for (int i = 0; i < 4; i++) {
            float u = cx[i] * sx, v = cy[i] * sy;
            float X = x + u * c - v * s, Y = y + u * s + v * c;
            x0 = std::min(x0, X), x1 = std::max(x1, X), y0 = std::min(y0, Y), y1 = std::max(y1, Y);
        }
    }
};

bool framed(const Image* im, int f) { return im && f >= 0 && f < ImageFrames(im); }

} // namespace

// Not in the header: the tests check the masks' arithmetic against it.
bool ImagesOverlapGeneral(const Image* i1, int x1, int y1, int f1, const Image* i2, int x2, int y2,
                          int f2, float angle, float sx, float sy) {
    if (!framed(i1, f1) || !framed(i2, f2) || sx == 0 || sy == 0) return false;
    float rad = angle * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    Placement a{ImageMaskOf(i1, f1), float(x1), float(y1), c, s, sx, sy};
    Placement b{ImageMaskOf(i2, f2), float(x2), float(y2), c, s, sx, sy};
    float ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    a.box(ax0, ay0, ax1, ay1);
    b.box(bx0, by0, bx1, by1);
    int X0 = int(std::floor(std::max(ax0, bx0))), X1 = int(std::ceil(std::min(ax1, bx1)));
    int Y0 = int(std::floor(std::max(ay0, by0))), Y1 = int(std::ceil(std::min(ay1, by1)));
    for (int py = Y0; py < Y1; py++)
        for (int px = X0; px < X1; px++)
            if (a.at(px + 0.5f, py + 0.5f) && b.at(px + 0.5f, py + 0.5f)) return true;
    return false;
}

bool ImagesOverlap(const Image* i1, int x1, int y1, int f1, const Image* i2, int x2, int y2,
                   int f2) {
    if (!framed(i1, f1) || !framed(i2, f2)) return false;
    ImageMask a = ImageMaskOf(i1, f1), b = ImageMaskOf(i2, f2);
    // The overlap of the two boxes, in canvas pixels.
    int left = std::max(x1, x2), right = std::min(x1 + a.w, x2 + b.w);
    int top = std::max(y1, y2), bottom = std::min(y1 + a.h, y2 + b.h);
    if (left >= right || top >= bottom) return false;
    // Walk the rows of the overlap; on each row AND the two masks a word at a time, the second
    // shifted into the first's bit positions.
    int shift = x2 - x1;                 // pixel u of image 1 is pixel u - shift of image 2
    int u0 = left - x1, u1 = right - x1; // columns of image 1 in the overlap
    for (int y = top; y < bottom; y++) {
        const uint64_t* r1 = a.bits + (y - y1) * a.words;
        const uint64_t* r2 = b.bits + (y - y2) * b.words;
        for (int u = u0 & ~63; u < u1; u += 64) {
            uint64_t w1 = r1[u >> 6];
            // Bits of image 2 for image-1 columns u..u+63: columns u-shift.. of image 2.
            int v = u - shift;
            uint64_t w2 = 0;
            if (v >= 0) {
                int k = v >> 6, bit = v & 63;
                if (k < b.words) w2 = r2[k] >> bit;
                if (bit && k + 1 < b.words) w2 |= r2[k + 1] << (64 - bit);
            } else if (v > -64) {
                w2 = r2[0] << -v;
            }
            // Keep only the columns inside the overlap.
            uint64_t keep = ~uint64_t(0);
            if (u < u0) keep &= ~uint64_t(0) << (u0 - u);
            if (u1 - u < 64) keep &= (uint64_t(1) << (u1 - u)) - 1;
            if (w1 & w2 & keep) return true;
        }
    }
    return false;
}
