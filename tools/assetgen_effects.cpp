// Shots and effects: the bullet (nose up, since an upward shot is drawn unturned), the round
// bomb, the ten-frame explosion strip, and the window and desktop icon with the page's larger
// copies of it.
#include "assetgen.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
const Rgb kIconRim{16, 36, 72}; // the dark blue round the icon's tile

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
    // Smoke: round puffs that spread, rise and thin out. Each puff is shaded as a ball lit
    // from the top-left, the lower ones in front; smooth noise eats ever larger holes into
    // them, so that the cloud breaks up into soft wisps rather than into single pixels.
    int s = f - 5; // 0..4
    struct Puff {
        double x, y, r; // centre and radius, pixels
    };
    std::vector<Puff> puffs;
    for (int p = 0; p < 7; p++) {
        double a = hashunit(p, 0, 500) * 2 * kPi, spread = 7 + 2.5 * s + 4 * hashunit(p, 2, 500);
        puffs.push_back({32 + spread * std::cos(a), 32 + spread * std::sin(a) - 1.5 * s,
                         10 + 1.2 * s + 3 * hashunit(p, 1, 500)});
    }
    std::sort(puffs.begin(), puffs.end(), [](const Puff& a, const Puff& b) { return a.y < b.y; });
    const double lx = -0.48, ly = -0.56, lz = 0.67; // towards the light
    double cutoff = -0.1 + 0.24 * s;                // how much of each puff the noise may take
    for (const Puff& p : puffs)
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                double dx = (x + 0.5 - p.x) / p.r, dy = (y + 0.5 - p.y) / p.r;
                double d2 = dx * dx + dy * dy;
                if (d2 >= 1) continue;
                double n = valuenoise(x, y + 3 * s, 5, 13, 13, 700 + f) - 0.5;
                double left = (1 - d2) + 0.8 * n - cutoff; // what the noise leaves of the puff
                if (left <= 0) continue;
                double dz = std::sqrt(1 - d2), lit = std::max(0.0, dx * lx + dy * ly + dz * lz);
                double g = 58 + 92 * lit - 6 * s;
                if (left < 0.08 || d2 > 0.86) g *= 0.8; // a darker rim shapes each puff
                int v = std::clamp(int(g), 24, 230);
                Rgb col{uint8_t(v), uint8_t(std::max(1, v - 4)), uint8_t(std::max(1, v - 9))};
                if (s < 2 && d2 < 0.3 && hashunit(x / 2, y / 2, 600 + f) < 0.1)
                    col = s == 0 ? Rgb{255, 168, 56} : Rgb{214, 96, 36}; // embers
                c.put(x, y, col);
            }
    return c;
}

} // namespace

Canvas makebullet() {
    // A glowing tracer in a dark rim, so that it shows on the dark water and the pale road alike.
    // Its shape, the nose and body of a cartridge, is the hit shape the games were played with.
    Canvas shape = silhouette(
        5, 9, {{either(polygon({{2.5, 1}, {4, 3.5}, {1, 3.5}}), box(1, 3.5, 4, 8)), true}});
    Canvas c(5, 9);
    const Rgb rim{24, 24, 32}, core[3] = {{255, 255, 224}, {255, 232, 112}, {255, 168, 48}};
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            if (!shape.filled(x, y)) continue;
            bool edge = !shape.filled(x - 1, y) || !shape.filled(x + 1, y) ||
                        !shape.filled(x, y - 1) || !shape.filled(x, y + 1);
            // White-hot at the nose, cooling to orange at the tail; the middle column brightest.
            Rgb glow = core[y < 3 ? 0 : y < 6 ? 1 : 2];
            c.put(x, y, edge ? rim : x == 2 ? mix(glow, core[0], 0.5) : glow);
        }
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
            c.put(x, y, rim ? kIconRim : water.get(x, y));
        }
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 60; x++)
            if (head.filled(x / 2, y / 2)) c.put(x + 2, y, head.get(x / 2, y / 2));
    return c;
}

Canvas scaledup(const Canvas& c, int k) {
    Canvas out(c.w * k, c.h * k);
    for (int y = 0; y < out.h; y++)
        for (int x = 0; x < out.w; x++) out.put(x, y, c.get(x / k, y / k));
    return out;
}

Canvas scaleddown(const Canvas& c, int side) {
    Canvas out(side, side);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            int x0 = x * c.w / side, x1 = std::max(x0 + 1, (x + 1) * c.w / side);
            int y0 = y * c.h / side, y1 = std::max(y0 + 1, (y + 1) * c.h / side);
            int r = 0, g = 0, b = 0, n = 0;
            for (int v = y0; v < y1; v++)
                for (int u = x0; u < x1; u++)
                    if (c.filled(u, v)) {
                        Rgb p = c.get(u, v);
                        r += p.r, g += p.g, b += p.b, n++;
                    }
            if (2 * n < (x1 - x0) * (y1 - y0)) continue;
            // Black is the empty pixel: a dark one stays a shade above it.
            Rgb p{uint8_t(r / n), uint8_t(g / n), uint8_t(b / n)};
            if (!p.r && !p.g && !p.b) p.b = 1;
            out.put(x, y, p);
        }
    return out;
}

Canvas makemaskableicon(int size) {
    // The circle kept has a radius of 40% of the side: a square of side s fits inside it while
    // s is at most 0.4 * sqrt(2) = 0.566 of the side, so the icon takes half.
    Canvas icon = makeicon(), out(size, size);
    int k = size / 2 / icon.w;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) out.put(x, y, kIconRim);
    out.blit(scaledup(icon, k), (size - icon.w * k) / 2, (size - icon.h * k) / 2);
    return out;
}
