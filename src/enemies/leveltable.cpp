// The level table, one row per level: the white, green, yellow, blue and red waves as
// count/interval pairs, then the timer values the end step leaves for the next level.
#include "enemies/leveltable.h"

namespace {

constexpr Spawn no = {0, 0};

// End-step timer values; a covered timer not named is set to 0.
constexpr LevelRow row(Spawn w, Spawn g, Spawn y, Spawn b, Spawn r, int covers, int32_t ew = 0,
                       int32_t eg = 0, int32_t ey = 0, int32_t eb = 0, int32_t er = 0) {
    return {{w, g, y, b, r}, {ew, eg, ey, eb, er}, covers, false, false};
}

constexpr LevelRow whiteends(LevelRow r) {
    r.whiteends = true;
    return r;
}

constexpr LevelRow final(LevelRow r) {
    r.final = true;
    return r;
}

} // namespace

// Which timers an end step covers grows with the kinds the game has shown so far: white (1-2),
// then green (3-9), yellow (10-18), blue (19-29), red (30-50).
const LevelRow levels[kLevels] = {
    //   white       green       yellow      blue        red     covers  end timers w g y b r
    row({10, 100}, no, no, no, no, 1),                                    // 1
    row({20, 80}, no, no, no, no, 1),                                     // 2
    row({25, 50}, no, no, no, no, 2, 0, 100),                             // 3
    whiteends(row({20, 80}, {5, 150}, no, no, no, 2, 0, 25)),             // 4
    row({20, 80}, {10, 125}, no, no, no, 2, 0, 10),                       // 5
    row({35, 50}, {20, 100}, no, no, no, 2),                              // 6
    row({15, 125}, {30, 100}, no, no, no, 2),                             // 7
    row({15, 25}, {15, 90}, no, no, no, 2, 0, 100),                       // 8
    row({35, 5}, {5, 200}, no, no, no, 2),                                // 9
    row({5, 25}, {30, 50}, no, no, no, 3, 0, 0, 300),                     // 10
    row(no, {25, 75}, {3, 150}, no, no, 3, 0, 5, 100),                    // 11
    row(no, {25, 50}, {5, 125}, no, no, 3, 0, 20, 40),                    // 12
    row({25, 5}, {25, 25}, {13, 110}, no, no, 3),                         // 13
    row(no, {20, 50}, {15, 120}, no, no, 3, 0, 200),                      // 14
    row(no, {10, 25}, {20, 100}, no, no, 3),                              // 15
    row({5, 25}, {15, 25}, {20, 75}, no, no, 3),                          // 16
    row(no, {5, 25}, {25, 75}, no, no, 3),                                // 17
    row(no, no, {30, 130}, no, no, 3),                                    // 18
    row({20, 5}, {25, 15}, {35, 25}, no, no, 4, 0, 0, 0, 100),            // 19
    row({5, 5}, {20, 5}, {15, 25}, {3, 150}, no, 4),                      // 20
    row({21, 5}, {21, 15}, {21, 50}, {3, 125}, no, 4),                    // 21
    row(no, {20, 25}, {30, 50}, {5, 125}, no, 4),                         // 22
    row({23, 5}, {23, 25}, {23, 50}, {10, 100}, no, 4, 0, 100, 250, 100), // 23
    row({100, 1}, {15, 250}, {10, 300}, {3, 1000}, no, 4),                // 24
    row(no, {5, 150}, {40, 30}, {10, 100}, no, 4),                        // 25
    row(no, no, {30, 30}, {15, 75}, no, 4),                               // 26
    row(no, no, {30, 30}, {20, 75}, no, 4),                               // 27
    row(no, {20, 5}, {20, 30}, {20, 100}, no, 4),                         // 28
    row(no, no, no, {25, 50}, no, 4),                                     // 29
    row(no, {5, 150}, {10, 30}, {10, 100}, {3, 100}, 5, 0, 0, 0, 0, 75),  // 30
    row(no, no, {15, 30}, {10, 75}, {3, 100}, 5, 0, 0, 0, 0, 75),         // 31
    row(no, no, {20, 30}, {10, 75}, {5, 100}, 5),                         // 32
    row(no, no, {20, 30}, {10, 75}, {5, 100}, 5, 0, 0, 0, 0, 50),         // 33
    row(no, no, {50, 10}, no, no, 5, 0, 0, 0, 0, 75),                     // 34
    row(no, no, {20, 30}, {10, 100}, {5, 75}, 5, 0, 100, 350, 350, 900),  // 35
    row({100, 1}, {50, 5}, {20, 30}, {10, 100}, {5, 75}, 5),              // 36
    row(no, no, {5, 30}, {15, 100}, {5, 100}, 5, 0, 0, 50),               // 37
    row(no, no, {5, 30}, {10, 100}, {10, 50}, 5, 0, 0, 50),               // 38
    row(no, no, {5, 100}, {5, 150}, {15, 75}, 5),                         // 39
    row({100, 1}, {75, 2}, {50, 3}, no, {15, 4}, 5),                      // 40
    row(no, no, no, no, {25, 50}, 5),                                     // 41
    row(no, no, {100, 3}, no, no, 5),                                     // 42
    row(no, no, {50, 30}, {3, 200}, {25, 50}, 5, 10, 0, 0, 0, 50),        // 43
    row({10, 1}, no, {50, 30}, {5, 100}, {35, 50}, 5),                    // 44
    row(no, no, no, no, {75, 50}, 5),                                     // 45
    row({150, 1}, {100, 2}, {75, 3}, no, {50, 4}, 5),                     // 46
    row(no, no, no, {50, 100}, no, 5),                                    // 47
    row(no, no, {80, 30}, {25, 100}, {50, 50}, 5),                        // 48
    row(no, no, no, {50, 75}, {50, 50}, 5, 1000, 500, 300),               // 49
    row({10, 1}, {3, 1500}, {10, 300}, {50, 75}, {75, 50}, 5),            // 50
    final(row({250, 1}, {200, 10}, {150, 20}, {100, 30}, {100, 40}, 0)),  // 51
};
