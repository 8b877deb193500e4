// Painting helpers of the asset generator: colour arithmetic, hash noise, simple shapes and the
// shaded "part" that gives every sprite its outline and top-left lighting.
#include "assetgen.h"

#include <algorithm>
#include <cmath>

// Colours, samples noise and draws pixel sprites from shapes, which are predicates over a point. A
// shape is tested at each pixel centre to give a mask. part() turns that mask into distances from
// the edge, reads them as a height, and picks one of a ramp's four tones from its slope. Drawing
// goes straight into the canvas passed in, so later calls paint over earlier ones.
Rgb shade(Rgb c, double f, int add) {
    // The scaled channel is rounded before `add` goes on: 100 with f 0.2 and add 8 gives 28. The
    // floor is 1, so even black comes out as 1, 1, 1.
    auto one = [&](int v) { return uint8_t(std::clamp(int(std::lround(v * f)) + add, 1, 255)); };
    return {one(c.r), one(c.g), one(c.b)};
}

// t = 0 gives a and t = 1 gives b: 100 towards 200 at 0.28 is 128. t itself is not limited; only
// the resulting channel is.
Rgb mix(Rgb a, Rgb b, double t) {
    auto one = [&](int u, int v) {
        return uint8_t(std::clamp(int(std::lround(u + (v - u) * t)), 1, 255));
    };
    return {one(a.r, b.r), one(a.g, b.g), one(a.b, b.b)};
}

void Canvas::blit(const Canvas& c, int x, int y) {
    for (int j = 0; j < c.h; j++)
        for (int i = 0; i < c.w; i++)
            if (c.filled(i, j)) put(x + i, y + j, c.get(i, j));
}

uint32_t hash3(int x, int y, int seed) {
    // Unsigned arithmetic wraps, so negative coordinates are valid and a given input always hashes
    // to the same value.
    uint32_t h =
        uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ uint32_t(seed) * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Dividing by 2^32 - 1 makes both 0 and 1 reachable.
double hashunit(int x, int y, int seed) { return hash3(x, y, seed) / 4294967295.0; }

// The periods count lattice cells, not pixels, and like `cell` must not be 0. With cell 16 and
// period 4 the pattern repeats every 64 units: x = 60 lies between columns 3 and 4, and column 4
// wraps to 0.
double valuenoise(double x, double y, int cell, int periodx, int periody, int seed) {
    double fx = x / cell, fy = y / cell;
    // floor, not a plain cast, keeps the fractions in 0..1 left of zero: -0.5 becomes cell -1 with
    // fraction 0.5.
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx); // smoothstep hides the lattice
    ty = ty * ty * (3 - 2 * ty);
    auto at = [&](int i, int j) {
        // % keeps the sign of its left side, hence the second step: -1 with period 4 gives -1,
        // then 3.
        i = ((i % periodx) + periodx) % periodx; // wrap so the texture tiles
        j = ((j % periody) + periody) % periody;
        return hashunit(i, j, seed);
    };
    double a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    double b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

Ramp ramp(Rgb base) {
    Ramp r;
    // Tones run from dark to light, because part() uses its computed brightness as the index.
    r.tone[0] = shade(base, 0.62);
    r.tone[1] = base;
    r.tone[2] = mix(base, Rgb{255, 250, 235}, 0.28);
    r.tone[3] = mix(base, Rgb{255, 252, 240}, 0.62);
    r.line = shade(base, 0.2, 8);
    return r;
}

namespace {

std::vector<uint8_t> rasterise(const Canvas& c, const Shape& s) {
    std::vector<uint8_t> m(c.px.size(), 0);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) m[size_t(y) * c.w + x] = s(x + 0.5, y + 0.5) ? 1 : 0;
    return m;
}

// Chamfer distance from every inside pixel to the nearest outside one (the canvas border counts
// as outside), in pixels.
std::vector<double> distances(const Canvas& c, const std::vector<uint8_t>& m) {
    // Steps cost 1 straight and the root of 2 diagonally, so a long vertical bar five pixels wide
    // reads 1, 2, 3, 2, 1 across.
    const double big = 1e9, d1 = 1, d2 = 1.41421356;
    std::vector<double> d(m.size());
    auto in = [&](int x, int y) { return c.inside(x, y) && m[size_t(y) * c.w + x]; };
    auto get = [&](int x, int y) { return c.inside(x, y) ? d[size_t(y) * c.w + x] : 0.0; };
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) d[size_t(y) * c.w + x] = in(x, y) ? big : 0;
    // This pass carries distances down and right using only neighbours already visited; the next
    // mirrors it. Both are needed, and their scan directions must match the neighbours they read.
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            double& v = d[size_t(y) * c.w + x];
            if (v == 0) continue;
            v = std::min({v, get(x - 1, y) + d1, get(x, y - 1) + d1, get(x - 1, y - 1) + d2,
                          get(x + 1, y - 1) + d2});
        }
    for (int y = c.h - 1; y >= 0; y--)
        for (int x = c.w - 1; x >= 0; x--) {
            double& v = d[size_t(y) * c.w + x];
            if (v == 0) continue;
            v = std::min({v, get(x + 1, y) + d1, get(x, y + 1) + d1, get(x + 1, y + 1) + d2,
                          get(x - 1, y + 1) + d2});
        }
    return d;
}

} // namespace

// `round` is the bevel's width in pixels and must be above 0, since it is a divisor.
void part(Canvas& c, const Shape& s, const Ramp& r, int round, double lift, bool outline) {
    std::vector<uint8_t> m = rasterise(c, s);
    std::vector<double> d = distances(c, m);
    auto in = [&](int x, int y) { return c.inside(x, y) && m[size_t(y) * c.w + x]; };
    // Height climbs from 0 outside to 1 at `round` pixels deep and stays level beyond, so the
    // middle of a large shape has no slope.
    auto h = [&](int x, int y) {
        return c.inside(x, y) ? std::min(d[size_t(y) * c.w + x], double(round)) / round : 0.0;
    };
    std::vector<Rgb> out = c.px;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            Rgb& o = out[size_t(y) * c.w + x];
            if (in(x, y)) {
                // The surface faces the light where it rises towards the bottom-right.
                double slope = (h(x + 1, y + 1) - h(x - 1, y - 1)) * round / 2;
                // Level ground gives 1.3, the base tone. With round 2, a straight left edge has
                // slope 1 and gives 2.5, tone 2; the right edge gives 0.1, tone 0. Slope peaks
                // near 1.41, just short of 3, so tone 3 needs a positive lift.
                double v = 1.3 + 1.2 * slope + lift;
                o = r.tone[std::clamp(int(std::floor(v)), 0, 3)];
            } else if (outline && (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1))) {
                // The line lies outside the shape, widening it by a pixel and covering whatever
                // was drawn there before.
                o = r.line;
            }
        }
    c.px = out;
}

void flat(Canvas& c, const Shape& s, Rgb colour) {
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++)
            if (s(x + 0.5, y + 0.5)) c.put(x, y, colour);
}

Shape disc(double cx, double cy, double r) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r; };
}

Shape ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        double u = (x - cx) / rx, v = (y - cy) / ry;
        return u * u + v * v < 1;
    };
}

Shape box(double x0, double y0, double x1, double y1) {
    // Half-open edges let adjoining boxes share no pixel: 0 to 4 covers pixels 0 to 3.
    return [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

Shape polygon(std::vector<std::pair<double, double>> p) {
    return [p](double x, double y) {
        bool in = false;
        // Even-odd rule: each edge crossed to the right of the point flips `in`. j starts at the
        // last corner, which closes the outline, and winding does not matter.
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            auto [xi, yi] = p[i];
            auto [xj, yj] = p[j];
            // The first test also rules out horizontal edges, so the division never meets yj ==
            // yi.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}

Shape either(Shape a, Shape b) {
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}

Shape without(Shape a, Shape b) {
    return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

// Each bool says whether that shape gets an outline. The pixel rule is the same as in part(), so
// the result matches what part() would cover.
Canvas silhouette(int w, int h, const std::vector<std::pair<Shape, bool>>& shapes) {
    Canvas c(w, h);
    const Rgb on{255, 255, 255};
    for (const auto& [s, outline] : shapes) {
        std::vector<uint8_t> m = rasterise(c, s);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                auto in = [&](int i, int j) { return c.inside(i, j) && m[size_t(j) * w + i]; };
                if (in(x, y) ||
                    (outline && (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1))))
                    c.put(x, y, on);
            }
    }
    return c;
}

// Call this after all other drawing: it trims what spills over the shape and fills the gaps, while
// pixels already painted inside keep their colour.
void keepshape(Canvas& c, const Canvas& shape, Rgb fill) {
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            if (!shape.filled(x, y))
                c.put(x, y, kEmpty);
            else if (!c.filled(x, y))
                c.put(x, y, fill);
        }
}
