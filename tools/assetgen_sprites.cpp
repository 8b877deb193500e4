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

// The green enemy's hit shape: six legs, a small head and an oval shell.
Canvas greenshape() {
    std::vector<std::pair<Shape, bool>> parts;
    for (int i = 0; i < 3; i++) {
        double y = 10 + i * 6;
        parts.push_back(
            {polygon({{15, y}, {2, y - 3 + i * 2.5}, {2, y - 1 + i * 2.5}, {15, y + 2}}), false});
        parts.push_back(
            {polygon({{15, y}, {28, y - 3 + i * 2.5}, {28, y - 1 + i * 2.5}, {15, y + 2}}), false});
    }
    parts.push_back({disc(15, 6, 4.5), true});
    parts.push_back({ellipse(15, 17, 9.5, 11), true});
    return silhouette(30, 30, parts);
}

Canvas makegreen() {
    // A beetle crawling upwards: jointed legs, a black head with eyes and mandibles, a dark
    // collar and two glossy wing cases parted down the middle.
    Canvas c(30, 30);
    const Ramp leg = ramp({52, 76, 40}), head = ramp({44, 56, 44}), collar = ramp({46, 112, 52}),
               shell = ramp({92, 184, 64}), jaw = ramp({196, 170, 96});
    for (int i = 0; i < 3; i++) {
        // Each leg: a thigh out from under the shell, then a shin bent forward or back.
        double y = 10 + i * 6, tip = y - 3 + i * 2.5;
        for (double s : {-1.0, 1.0}) {
            part(
                c,
                polygon({{15, y}, {15 + s * 10, y - 1 + i}, {15 + s * 10, y + 1 + i}, {15, y + 2}}),
                leg, 1, 0.2, false);
            part(c,
                 polygon({{15 + s * 9, y + i - 1},
                          {15 + s * 13, tip},
                          {15 + s * 13, tip + 2},
                          {15 + s * 9, y + i + 1}}),
                 leg, 1, -0.3, false);
        }
    }
    part(c, disc(15, 6, 4.5), head, 3, 0.2);
    for (double s : {-1.0, 1.0}) part(c, disc(15 + s * 2.4, 2.2, 1.3), jaw, 1, 0.3, false);
    part(c, ellipse(15, 17, 9.5, 11), shell, 6, 0.2);
    // The collar across the front of the shell, then the parting of the wing cases.
    part(
        c, [](double x, double y) { return ellipse(15, 17, 9.5, 11)(x, y) && y < 11.5; }, collar, 2,
        0.3, false);
    flat(c, box(14.6, 11.5, 15.4, 28), shade(shell.tone[0], 0.55));
    for (double s : {-1.0, 1.0}) {
        part(c, ellipse(15 + s * 4.5, 15.5, 1.4, 2.6), ramp({200, 250, 170}), 1, 1, false); // shine
        // Eyes on the sides of the head, white with a black pupil looking up.
        flat(c, box(15 + s * 3 - 1, 4, 15 + s * 3 + 1, 7), Rgb{236, 240, 228});
        flat(c, box(15 + s * 3 - 1, 4, 15 + s * 3 + 1, 5), Rgb{20, 20, 24});
    }
    keepshape(c, greenshape(), leg.line);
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

// The yellow enemy's hit shape: a diamond standing on its point.
Canvas yellowshape() {
    return silhouette(30, 30, {{polygon({{15, 1}, {29, 15}, {15, 29}, {1, 15}}), true}});
}

Canvas makeyellow() {
    // A stingray gliding over the road: a flat spotted diamond with eyes at its front, a whip
    // of a tail, and its shadow under the trailing edges of its wings.
    Canvas c(30, 30);
    const Ramp skin = ramp({240, 198, 52}), tail = ramp({200, 150, 44});
    const Rgb spot{168, 112, 34}, shadowcol{74, 64, 52};
    part(c, box(14, 20, 16, 29.5), tail, 1, 0, false);
    // Its wings: a diamond with rounded tips, above the shadow it casts on the road.
    Shape body = [](double x, double y) {
        double u = std::abs(x - 15);
        return u + std::abs(y - 12.5) < 12.5 && std::hypot(x - 15, y - 13.5) < 11.6;
    };
    part(c, body, skin, 6, 0.1);
    // The spots of its back, and a pale ridge down its spine.
    const double spots[][3] = {{8, 13, 1.3},      {22, 13, 1.3},  {11.5, 16.5, 1.5},
                               {18.5, 16.5, 1.5}, {5, 12.5, 1.0}, {25, 12.5, 1.0},
                               {15, 20, 1.2},     {11, 11, 0.9},  {19, 11, 0.9}};
    for (const auto& sp : spots)
        flat(
            c, [&](double x, double y) { return body(x, y) && disc(sp[0], sp[1], sp[2])(x, y); },
            spot);
    flat(c, box(14.5, 14, 15.5, 22), skin.tone[3]);
    eyes(c, 8.5, 3.5, 1.8);
    flat(c, box(13, 11.5, 17, 12.5), Rgb{96, 52, 20}); // a small grin
    flat(c, box(12, 10.5, 13, 11.5), Rgb{96, 52, 20});
    flat(c, box(17, 10.5, 18, 11.5), Rgb{96, 52, 20});
    keepshape(c, yellowshape(), shadowcol);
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

// An ellipse turned by `turn` radians (clockwise on screen).
Shape tilted(double cx, double cy, double rx, double ry, double turn) {
    double c = std::cos(turn), s = std::sin(turn);
    return [=](double x, double y) {
        double u = ((x - cx) * c + (y - cy) * s) / rx, v = (-(x - cx) * s + (y - cy) * c) / ry;
        return u * u + v * v < 1;
    };
}

Canvas makeradar(int level) {
    // A dish on a post, tipped towards the top-right with its feed horn held out in front of
    // it: bigger with each level, a mast with a warning lamp at level 2, a second mast and a
    // gold rim at level 3.
    Canvas c(30, 30);
    plinth(c, level);
    const Ramp steel = ramp({128, 136, 150}), dish = ramp({206, 214, 226}),
               bowl = ramp({150, 164, 186}), gold = ramp({232, 186, 52}),
               lamp = ramp({236, 56, 48}), horn = ramp({90, 170, 232});
    std::vector<double> masts = level == 1   ? std::vector<double>{}
                                : level == 2 ? std::vector<double>{24}
                                             : std::vector<double>{6, 24};
    for (double x : masts) {
        part(c, box(x - 0.8, 5, x + 0.8, 25), steel, 1);
        for (double y : {9.0, 15.0, 21.0}) flat(c, box(x - 1.8, y, x + 1.8, y + 1), steel.tone[2]);
        part(c, disc(x, 4.5, 1.7), lamp, 1, 0.8);
    }
    part(c, box(13.5, 15, 16.5, 25), steel, 1);                         // the post
    part(c, box(11, 22, 19, 25.5), steel, 1, -0.4);                     // and its foot
    const double turn = -0.6, rx = 6.5 + 1.5 * level, ry = 3.5 + level; // dish, pixels
    const double cx = 14, cy = 14 - 0.5 * level;
    part(c, tilted(cx, cy, rx, ry, turn), level == 3 ? gold : dish, 3, 0.2);
    // The hollow of the dish, seen from its open side: shaded where it curves away.
    part(c, tilted(cx + 0.6, cy - 0.9, rx - 1.6, ry - 1.4, turn), bowl, 3, -0.6, false);
    // The feed: a strut from the middle of the dish out to the horn at its focus.
    double fx = cx + 5 + level, fy = cy - 5 - level;
    for (double t = 0; t <= 1; t += 0.05)
        c.put(int(cx + 0.6 + (fx - cx - 0.6) * t), int(cy - 0.9 + (fy - cy + 0.9) * t),
              steel.tone[0]);
    part(c, disc(fx, fy, 1.4 + 0.2 * level), horn, 1, 0.6);
    return c;
}
