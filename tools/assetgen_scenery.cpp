// The big pictures: the two tiling water textures, the cobbled road over exactly the road area,
// and the walled town with its gate over the road's exit at the top-left corner.
#include "assetgen.h"

#include "enemies/road.h"

#include <algorithm>
#include <cmath>

namespace {

// ---- Water ----

// Periodic in both directions: noise lattices divide the tile, so no seam shows when tiled.
Canvas water(int w, int h, int seed, double stretch) {
    const Rgb deep{20, 60, 114}, mid{26, 78, 140}, light{38, 98, 162}, foam{104, 168, 216},
        spark{186, 226, 244};
    Canvas c(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double sx = x / stretch; // stretched sampling makes long, lazy swells
            int px = int(std::lround(w / stretch));
            double base = 0.65 * valuenoise(sx, y, 16, px / 16, h / 16, seed) +
                          0.35 * valuenoise(sx, y, 8, px / 8, h / 8, seed + 1);
            double n = 0.6 * valuenoise(sx, y, 16, px / 16, h / 16, seed + 2) +
                       0.4 * valuenoise(sx, y, 8, px / 8, h / 8, seed + 3);
            double ridge = 1 - std::abs(2 * n - 1); // bright wavy lines where n crosses 0.5
            Rgb col = base < 0.38 ? deep : base < 0.6 ? mid : light;
            if (ridge > 0.93)
                col = foam;
            else if (ridge > 0.86)
                col = mix(col, foam, 0.45);
            if (ridge > 0.98 && hashunit(x, y, seed + 4) < 0.35) col = spark;
            c.put(x, y, col);
        }
    return c;
}

// ---- Road ----

// The pixel (x, y) covers x to x + 1, so it is road when it lies inside one of the game's road
// rectangles: x1 and y1 are the first pixels past it.
bool roadpixel(int x, int y) {
    // The road runs on past the window's top and bottom edges, so no kerb is drawn there.
    y = std::clamp(y, 0, 479);
    for (const RoadRect& r : roadarea)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
}

// Distance from a road pixel to the nearest edge of the road, up to 4.
int fromedge(int x, int y) {
    for (int d = 1; d <= 4; d++)
        for (int k = -d; k <= d; k++)
            if (!roadpixel(x + k, y - d) || !roadpixel(x + k, y + d) || !roadpixel(x - d, y + k) ||
                !roadpixel(x + d, y + k))
                return d;
    return 5;
}

Rgb cobble(int x, int y) {
    // Running-bond setts, 7 by 5 pixels plus joints, every other row shifted by half a sett. The
    // rows repeat every 30 pixels, lined up with the road's grid so that every run and connector
    // shows four whole rows between its kerbs.
    const int sw = 8, sh = 6;
    int row = (y + 2) / sh, shift = (row & 1) * (sw / 2);
    int col = (x + shift) / sw;
    int u = (x + shift) % sw, v = (y + 2) % sh;
    double tint = hashunit(col, row, 71);
    Rgb stone = mix(Rgb{150, 128, 98}, Rgb{178, 160, 128}, tint);
    if (hashunit(col, row, 72) < 0.12) stone = Rgb{134, 118, 96}; // an odd darker sett
    // Broad patches of wear and dirt, so the long runs do not look printed.
    stone = shade(stone, 0.88 + 0.18 * valuenoise(x, y, 20, 42, 24, 73));
    if (u == sw - 1 || v == sh - 1) return Rgb{92, 76, 58};    // joint
    if (u == 0 || v == 0) return shade(stone, 1.12, 6);        // lit edge
    if (u == sw - 2 || v == sh - 2) return shade(stone, 0.86); // shaded edge
    return stone;
}

// ---- Town ----

Canvas town() {
    Canvas t(112, 52);
    const Ramp stone = ramp({150, 146, 140}), wallface = ramp({120, 114, 108}),
               roof = ramp({178, 70, 48}), slate = ramp({84, 96, 128}),
               plaster = ramp({226, 212, 176}), wood = ramp({118, 80, 48}),
               flagr = ramp({210, 40, 40});
    // Houses behind the wall: plastered walls under tiled or slate roofs.
    struct House {
        double x0, y0, x1, y1; // pixels in the town picture
        bool slateroof;
    };
    const House houses[] = {{0, 2, 20, 24, false},
                            {70, 0, 88, 22, true},
                            {86, 4, 106, 24, false},
                            {4, 0, 16, 10, true}};
    for (const House& h : houses) {
        part(t, box(h.x0, h.y0 + 8, h.x1, h.y1), plaster, 1);
        part(t, polygon({{h.x0 - 1, h.y0 + 9}, {(h.x0 + h.x1) / 2, h.y0}, {h.x1 + 1, h.y0 + 9}}),
             h.slateroof ? slate : roof, 3);
        flat(t, box((h.x0 + h.x1) / 2 - 1, h.y0 + 13, (h.x0 + h.x1) / 2 + 2, h.y0 + 16),
             Rgb{60, 46, 30}); // window
    }
    // The curtain wall: walkway, merlons and the front face, broken by the gate.
    auto wallband = [](double y0, double y1) {
        return either(box(0, y0, 32, y1), box(58, y0, 106, y1));
    };
    part(t, wallband(26, 40), wallface, 2);
    part(t, wallband(22, 26), stone, 1, 0.6);
    for (int x = 1; x < 106; x += 8)
        if (x + 4 <= 32 || x >= 58) part(t, box(x, 18, x + 4, 22), stone, 1, 0.4);
    // Brick courses on the wall face.
    for (int y = 27; y < 40; y++)
        for (int x = 0; x < 106; x++)
            if (t.filled(x, y) && (x < 32 || x >= 58) && (y % 4 == 2 || (x + (y / 4) * 4) % 8 == 0))
                t.put(x, y, shade(t.get(x, y), 0.78));
    // A watchtower closes the wall's right end.
    part(t, box(100, 16, 111, 40), stone, 3);
    part(t, polygon({{98, 18}, {105.5, 6}, {113, 18}}), slate, 3);
    part(t, box(104, 25, 107, 30), wallface, 1, -1);
    // The gate: an arch band over the road between two towers with red roofs and banners.
    part(t, box(30, 22, 60, 29), stone, 2);
    flat(t, box(34, 29, 56, 31), Rgb{70, 62, 56}); // the arch's shadow on the road
    part(t, box(36, 24, 54, 27), wood, 1);         // the raised portcullis
    for (double cx : {26.0, 64.0}) {
        part(t, box(cx - 7, 14, cx + 7, 44), stone, 3);
        part(t, polygon({{cx - 9, 16}, {cx, 1}, {cx + 9, 16}}), roof, 4);
        part(t, box(cx - 2, 24, cx + 2, 30), wallface, 1, -1); // arrow slit
        part(t, polygon({{cx, 0}, {cx + 6, 2}, {cx, 4}}), flagr, 1, 0, false);
    }
    return t;
}

} // namespace

Canvas makewater() { return water(64, 64, 11, 1.0); }
Canvas makewater1() { return water(96, 96, 23, 2.0); }

Canvas makeroad() {
    Canvas c(840, 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 840; x++) {
            if (!roadpixel(x, y)) continue;
            int d = fromedge(x, y);
            Rgb col = d == 1   ? Rgb{70, 64, 60}    // outer line of the kerb
                      : d <= 3 ? Rgb{176, 170, 160} // kerbstones
                      : d == 4 ? Rgb{104, 90, 72}   // gutter
                               : cobble(x, y);
            if (d >= 2 && d <= 3 && (x + y) % 10 == 0) col = Rgb{140, 134, 126}; // kerb joints
            c.put(x, y, col);
        }
    return c;
}

Canvas maketown() {
    Canvas c(840, 480);
    c.blit(town(), 0, 0);
    return c;
}
