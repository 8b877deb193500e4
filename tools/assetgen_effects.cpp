// Shots and effects: the bullet (nose up, since an upward shot is drawn unturned), the round
// bomb, the ten-frame explosion strip, and the window and desktop icon.
#include "assetgen.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// 4x4 ordered dither: thins smoke out in an even pixel pattern rather than noise.
const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// One explosion frame: a flash, a fireball whose ragged rim grows, then smoke that thins out.
Canvas boomframe(int f) {
    Canvas c(64, 64);
    const Rgb white{255, 252, 224}, yellow{255, 214, 72}, orange{246, 134, 34}, red{196, 54, 22},
        ember{120, 30, 14};
    auto ragged = [](double x, double y, double r, int seed) {
        double a = std::atan2(y - 32, x - 32);
        // Noise on the angle (period 8 around the circle) makes the rim lumpy but closed.
        double n = valuenoise((a + kPi) / (2 * kPi) * 64, 0, 8, 8, 1, seed);
        return std::hypot(x - 32, y - 32) / (r * (0.82 + 0.3 * n));
    };
    if (f == 0) {
        for (int k = 0; k < 8; k++) {
            double a = k * kPi / 4 + kPi / 8, len = k % 2 ? 13 : 18;
            for (double t = 4; t < len; t += 0.5)
                c.put(int(32 + t * std::cos(a)), int(32 + t * std::sin(a)),
                      t < len - 4 ? yellow : orange);
        }
        flat(c, disc(32, 32, 9), yellow);
        flat(c, disc(32, 32, 6), white);
        return c;
    }
    if (f <= 4) {
        const double radius[5] = {0, 13, 18, 22, 25};
        double r = radius[f], core = 0.55 - 0.1 * f;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                double d = ragged(x + 0.5, y + 0.5, r, 300 + f);
                if (d >= 1) continue;
                double n = valuenoise(x, y, 4, 16, 16, 400 + f) * 0.25;
                double t = d + n;
                c.put(x, y, t < core ? white : t < core + 0.25 ? yellow : t < 0.92 ? orange : red);
                if (d > 0.9) c.put(x, y, f >= 3 ? ember : red);
            }
        return c;
    }
    // Smoke: a few puffs that spread and rise while the dither takes more pixels away.
    int s = f - 5; // 0..4
    double thin = 0.12 + 0.17 * s;
    for (int p = 0; p < 6; p++) {
        double a = hashunit(p, 0, 500) * 2 * kPi, spread = 7 + 3.5 * s;
        double cx = 32 + spread * std::cos(a), cy = 32 + spread * std::sin(a) - 2 * s;
        double r = 9 + 2 * s + 3 * hashunit(p, 1, 500);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
                if (d >= 1) continue;
                if ((bayer[y % 4][x % 4] + 0.5) / 16 < thin + 0.35 * d * d) continue;
                int g = int(118 - 34 * d - 8 * s);
                Rgb col{uint8_t(g), uint8_t(g - 4), uint8_t(g - 8)};
                if (c.filled(x, y)) col = shade(col, 1.08); // overlapping puffs look denser
                if (s < 2 && d < 0.35 && hashunit(x, y, 600 + f) < 0.15) col = orange; // embers
                c.put(x, y, col);
            }
    }
    return c;
}

} // namespace

Canvas makebullet() {
    Canvas c(5, 9);
    part(c, either(polygon({{2.5, 1}, {4, 3.5}, {1, 3.5}}), box(1, 3.5, 4, 8)),
         ramp({214, 170, 64}), 1);
    flat(c, box(1, 1, 4, 3.5), Rgb{230, 130, 64}); // copper nose
    c.put(2, 1, Rgb{255, 210, 150});
    return c;
}

Canvas makebomb() {
    Canvas c(15, 15);
    part(c, disc(7.5, 7.5, 6.5), ramp({78, 80, 96}), 6);
    flat(c, box(4, 4, 6, 5), Rgb{220, 222, 236}); // glint
    flat(c, box(4, 5, 5, 6), Rgb{180, 184, 200});
    return c;
}

Canvas makeexplode() {
    Canvas c(640, 64);
    for (int f = 0; f < 10; f++) c.blit(boomframe(f), 64 * f, 0);
    return c;
}

Canvas makeicon() {
    // The top cannon's turret, doubled, on a rounded tile of water.
    Canvas c(64, 64), water = makewater(), head(30, 30);
    cannonhead(head, 3);
    auto tile = [](double x, double y, double r) {
        double dx = std::max(std::abs(x - 32) - (32 - r), 0.0);
        double dy = std::max(std::abs(y - 32) - (32 - r), 0.0);
        return dx * dx + dy * dy < r * r;
    };
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
            double px = x + 0.5, py = y + 0.5;
            if (!tile(px, py, 10)) continue;
            bool rim = x == 0 || y == 0 || x == 63 || y == 63 || !tile(px, py, 9);
            c.put(x, y, rim ? Rgb{16, 36, 72} : water.get(x, y));
        }
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 60; x++)
            if (head.filled(x / 2, y / 2)) c.put(x + 2, y, head.get(x / 2, y / 2));
    return c;
}
