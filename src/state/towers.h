// The three tower records, whose operations src/towers defines. They share no base: towerlist
// holds them together and every walk picks out one kind by its `kind` (the same number seltype
// and buildtype use).
#pragma once

#include <cstdint>

// The tower kinds, by the numbers that seltype and buildtype hold (0 there means none).
enum TowerKind : int32_t { kGun = 1, kCannon = 2, kRadar = 3 };

struct tgun {
    static constexpr TowerKind kind = kGun;
    int32_t X = 0;          // left edge of its cell, a multiple of 30, pixels
    int32_t Y = 0;          // top edge of its cell, pixels
    int32_t rng = 0;        // range, pixels
    int32_t upgrd = 0;      // level, 1 to 3
    int32_t spd = 0;        // speed figure shown in the panel
    int32_t timer = 0;      // shot countdown, frames
    int32_t supgrades = 0;  // 1 while this is the selected tower
    int32_t smillisecs = 0; // selection stamp
    uint8_t fire = 0;       // 1 when a shot left this cell (set by towershoot)
    int slot = -1;          // place in towerlist
    void upgrade();         // despite its name, the click-to-select check of every frame
    void update();
    void shoot();
    template <class V> void fields(V&& v) const {
        v("X", X), v("Y", Y), v("rng", rng), v("upgrd", upgrd), v("spd", spd), v("timer", timer),
            v("supgrades", supgrades), v("smillisecs", smillisecs), v("fire", fire);
    }
};

struct tcan {
    static constexpr TowerKind kind = kCannon;
    int32_t X = 0;          // left edge of its cell, pixels
    int32_t Y = 0;          // top edge of its cell, pixels
    int32_t rng = 0;        // range, pixels
    int32_t upgrd = 0;      // level, 1 to 3
    int32_t timer = 0;      // shot countdown, frames (before spd in this record)
    int32_t spd = 0;        // speed figure shown in the panel
    int32_t b = 0;          // blast radius given to its bombs, pixels
    int32_t supgrades = 0;  // 1 while this is the selected tower
    int32_t smillisecs = 0; // selection stamp
    uint8_t fire = 0;       // 1 when a shot left this cell
    int slot = -1;          // place in towerlist
    void upgrade();         // despite its name, the click-to-select check of every frame
    void update();
    void shoot();
    template <class V> void fields(V&& v) const {
        v("X", X), v("Y", Y), v("rng", rng), v("upgrd", upgrd), v("timer", timer), v("spd", spd),
            v("b", b), v("supgrades", supgrades), v("smillisecs", smillisecs), v("fire", fire);
    }
};

struct trad {
    static constexpr TowerKind kind = kRadar;
    int32_t X = 0;          // left edge of its cell, pixels
    int32_t Y = 0;          // top edge of its cell, pixels
    int32_t rng = 0;        // range, pixels
    int32_t upgrd = 0;      // level, 1 to 3
    int32_t timer = 0;      // pulse countdown, frames
    int32_t spd = 0;        // speed figure shown in the panel
    float circtimer = 0;    // diameter of the pulse ring, pixels
    int32_t supgrades = 0;  // 1 while this is the selected tower
    int32_t smillisecs = 0; // selection stamp
    int32_t ctt = 0;        // 1 while the ring shows and grows
    int32_t blast = 0;      // 1 while fire found an enemy in range (cleared in the same call)
    int slot = -1;          // place in towerlist
    void upgrade();         // despite its name, the click-to-select check of every frame
    void update();
    void fire();
    template <class V> void fields(V&& v) const {
        v("X", X), v("Y", Y), v("rng", rng), v("upgrd", upgrd), v("timer", timer), v("spd", spd),
            v("circtimer", circtimer), v("supgrades", supgrades), v("smillisecs", smillisecs),
            v("ctt", ctt), v("blast", blast);
    }
};
