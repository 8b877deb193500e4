// The 30 by 30 sprites: five enemies, each with its own silhouette (their opaque pixels are
// their hit shapes), and the nine towers, whose bases grow and gain trim with every level.
#include "assetgen.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// Two eyes looking up, the way the enemies travel most of the time.
void eyes(Canvas& c, double y, double apart, double r) {
    const Ramp white = ramp({236, 236, 244});
    for (double s : {-1.0, 1.0}) {
        part(c, disc(15 + s * apart, y, r), white, 1, 0.4);
        flat(c, box(15 + s * apart - 1, y - 2, 15 + s * apart + 1, y), Rgb{30, 24, 40});
    }
}

Shape star(double cx, double cy, int points, double outer, double inner, double turn) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < 2 * points; i++) {
        double a = turn + i * kPi / points, r = i % 2 ? inner : outer;
        p.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return polygon(p);
}

// ---- Towers ----

// The stone plinth: larger with each level; iron studs at level 2, gold trim at level 3.
void plinth(Canvas& c, int level) {
    const Ramp stone = ramp({132, 128, 120}), iron = ramp({92, 96, 108}),
               gold = ramp({226, 178, 48});
    double m = 4 - level; // margin: 3, 2 or 1 pixels
    part(c, box(m, m, 30 - m, 30 - m), stone, 2);
    if (level == 3) {
        part(c, without(box(3, 3, 27, 27), box(5, 5, 25, 25)), gold, 1, 0, false);
    }
    if (level >= 2)
        for (double x : {m + 2.5, 27.5 - m})
            for (double y : {m + 2.5, 27.5 - m})
                part(c, disc(x, y, 1.6), level == 3 ? gold : iron, 1, 0.5);
}

} // namespace

// ---- Enemies ----

Canvas makewhite() {
    // A round slime blob.
    Canvas c(30, 30);
    const Ramp body = ramp({222, 222, 232});
    part(c, either(ellipse(15, 17, 13, 11.5), ellipse(15, 9, 7, 6)), body, 7);
    eyes(c, 14, 4.5, 2.6);
    flat(c, box(12, 21, 18, 22), Rgb{120, 120, 140}); // mouth
    return c;
}

Canvas makegreen() {
    // A beetle: six legs, a split shell and a small head, crawling upwards.
    Canvas c(30, 30);
    const Ramp shell = ramp({72, 168, 64}), dark = ramp({40, 70, 36});
    for (int i = 0; i < 3; i++) {
        double y = 10 + i * 6;
        part(c, polygon({{15, y}, {2, y - 3 + i * 2.5}, {2, y - 1 + i * 2.5}, {15, y + 2}}), dark,
             1, 0, false);
        part(c, polygon({{15, y}, {28, y - 3 + i * 2.5}, {28, y - 1 + i * 2.5}, {15, y + 2}}), dark,
             1, 0, false);
    }
    part(c, disc(15, 6, 4.5), dark, 2, 0.5);
    part(c, ellipse(15, 17, 9.5, 11), shell, 5);
    flat(c, box(14.6, 8, 15.4, 27), shade(shell.tone[0], 0.7)); // the split of the wing cases
    part(c, disc(11.5, 13, 1.6), ramp({160, 232, 140}), 1, 1, false);
    return c;
}

Canvas makered() {
    // A spiky star with one glaring eye.
    Canvas c(30, 30);
    const Ramp body = ramp({214, 48, 40});
    part(c, star(15, 15, 8, 14.5, 9.5, 0), body, 5);
    part(c, disc(15, 15, 4.5), ramp({246, 226, 120}), 2, 0.3);
    flat(c, box(14, 13, 16, 17), Rgb{60, 16, 12});
    return c;
}

Canvas makeyellow() {
    // A cut gem: four facets round a flat table.
    Canvas c(30, 30);
    const Ramp gem = ramp({238, 198, 40});
    part(c, polygon({{15, 1}, {29, 15}, {15, 29}, {1, 15}}), gem, 2);
    const Rgb facet[4] = {gem.tone[2], gem.tone[1], gem.tone[1], gem.tone[0]};
    const double corner[4][2] = {{1, 15}, {15, 1}, {15, 29}, {29, 15}};
    for (int k = 0; k < 4; k++) {
        // Each facet joins one corner of the table to the gem's edge: tint it by its side.
        double kx = corner[k][0], ky = corner[k][1];
        flat(
            c,
            [=](double x, double y) {
                double u = x - 15, v = y - 15;
                bool ingem = std::abs(u) + std::abs(v) < 12.5;
                bool side = (kx - 15) * u + (ky - 15) * v > 0 &&
                            std::abs((kx - 15) * u + (ky - 15) * v) >=
                                std::abs((ky - 15) * u - (kx - 15) * v);
                return ingem && side;
            },
            facet[k]);
    }
    part(c, polygon({{15, 9}, {21, 15}, {15, 21}, {9, 15}}), gem, 1, 1, false);
    flat(c, box(12, 11, 14, 13), Rgb{255, 252, 230}); // glint
    return c;
}

Canvas makeblue() {
    // A fish swimming upwards across the water.
    Canvas c(30, 30);
    const Ramp scales = ramp({84, 162, 244}), fin = ramp({44, 104, 212});
    part(c, polygon({{15, 17}, {3, 29}, {15, 26}, {27, 29}}), fin, 1); // tail
    part(c, polygon({{8, 12}, {1, 20}, {8, 17}}), fin, 1);             // left fin
    part(c, polygon({{22, 12}, {29, 20}, {22, 17}}), fin, 1);          // right fin
    part(c, ellipse(15, 12, 9.5, 11.5), scales, 6);
    flat(c, ellipse(15, 15, 2.5, 6), Rgb{176, 214, 250}); // pale belly stripe
    eyes(c, 7, 3.5, 2.0);
    return c;
}

// ---- Towers ----

Canvas makegun(int level) {
    // A turret with one, two or three barrels.
    Canvas c(30, 30);
    plinth(c, level);
    const Ramp turret = ramp({100, 128, 72}), steel = ramp({160, 166, 178});
    const std::vector<double> barrels[4] = {{}, {15}, {12, 18}, {10.5, 15, 19.5}};
    for (double x : barrels[level]) {
        part(c, box(x - 1, 3, x + 1, 16), steel, 1, 0.3);
        flat(c, box(x - 1, 3, x + 1, 4), Rgb{44, 44, 52}); // muzzle
    }
    part(c, disc(15, 17, 5 + level), turret, 5);
    part(c, disc(15, 17, 2), level == 3 ? ramp({236, 190, 56}) : steel, 1, 0.5);
    return c;
}

// A squat iron turret with a bronze barrel; twin barrels and gold bands at the top level.
void cannonhead(Canvas& c, int level) {
    const Ramp turret = ramp({98, 84, 92}), bronze = ramp({192, 132, 64}),
               band = level == 3 ? ramp({240, 200, 70}) : ramp({110, 110, 120});
    double width = 4 + level;
    std::vector<double> barrels = level == 3 ? std::vector<double>{11.5, 18.5} : std::vector{15.0};
    if (level == 3) width = 5;
    for (double x : barrels) {
        part(c, box(x - width / 2, 2, x + width / 2, 17), bronze, 2);
        flat(c, box(x - width / 2 + 1, 2, x + width / 2 - 1, 3), Rgb{40, 30, 26}); // bore
        if (level >= 2) part(c, box(x - width / 2, 6, x + width / 2, 8), band, 1, 0, false);
    }
    part(c, disc(15, 18, 6 + level), turret, 6);
    part(c, disc(15, 18, 2.5), band, 1, 0.5);
}

Canvas makecannon(int level) {
    Canvas c(30, 30);
    plinth(c, level);
    cannonhead(c, level);
    return c;
}

Canvas makeradar(int level) {
    // A listening dish on a post; masts and a gold rim come with the levels.
    Canvas c(30, 30);
    plinth(c, level);
    const Ramp white = ramp({214, 220, 230}), mast = ramp({120, 128, 144}),
               gold = ramp({232, 186, 52}), lamp = ramp({236, 56, 48});
    if (level >= 2)
        for (double x : {6.5, 23.5}) {
            part(c, box(x - 1, 4, x + 1, 22), mast, 1);
            part(c, disc(x, 4, 1.6), lamp, 1, 0.8);
        }
    if (level == 3) part(c, disc(15, 15, 11), gold, 4);
    double r = 7.5 + level;
    part(c, disc(15, 15, r), white, 6, 0.3);
    // The bowl is hollow: lit on its far (bottom-right) side, shaded on the near one.
    part(c, disc(15, 15, r - 2.5), ramp({170, 182, 200}), 5, -0.8, false);
    part(c, box(14, 8, 16, 15), mast, 1, 0, false);
    part(c, disc(15, 15, 2), level == 3 ? lamp : ramp({90, 170, 232}), 1, 0.6);
    return c;
}
