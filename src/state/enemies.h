// The five enemy kinds' records, with their three per-frame operations (update, death check,
// arrival check), which src/enemies defines; and the bullet hit test that the death checks
// make, beside the records it reads. Each kind keeps its own number types, because the route's
// turn test is an exact comparison made in them.
#pragma once

#include "platform/platform.h"
#include "state/bullet.h"
#include "state/overlap.h"

#include <cstdint>

// Blue enemy: drifts straight up across the water, bouncing off the playfield's sides.
struct tenb {
    float X = 0;       // left edge of its 30x30 cell, pixels
    float Y = 0;       // top edge of the cell, pixels
    float DX = 0;      // sideways drift, pixels per frame
    float DY = 0;      // upward step of the current frame, pixels (0.8, or 0.4 over the road)
    int32_t roadv = 0; // 1 while the centre was over the road at the start of the step
    int32_t hp = 0;    // hit points left
    int slot = -1;     // place in tenblist
    void updatetenb();
    void bdeath();
    void btown();
    template <class V> void fields(V&& v) const {
        v("X", X), v("Y", Y), v("DX", DX), v("DY", DY), v("roadv", roadv), v("hp", hp);
    }
};

// The road-bound kinds share their fields' names and order; their types differ by kind.
#define ROAD_ENEMY_FIELDS                                                                          \
    template <class V> void fields(V&& v) const {                                                  \
        v("x", x), v("y", y), v("hp", hp), v("checkpoint", checkpoint), v("travel", travel),       \
            v("checktrav", checktrav);                                                             \
    }

// White enemy: 1 pixel per frame along the road.
struct Tenw {
    int32_t x = 0, y = 0;   // top-left of its 30x30 cell, pixels
    int32_t hp = 0;         // hit points left
    int32_t checkpoint = 0; // heading on the route: 1 up (right side), 2 left, 3 right, 4 up (left)
    float travel = 0;       // pixels moved since creation
    float checktrav = 0;    // pixels moved since the last turn point
    int slot = -1;          // place in tenwlist
    void updatetenw();
    void wdeath();
    void wtown();
    ROAD_ENEMY_FIELDS
};

// Green enemy: 1.5 pixels per frame.
struct Teng {
    float x = 0, y = 0;     // top-left of its cell, pixels
    int32_t hp = 0;         // hit points left
    int32_t checkpoint = 0; // heading on the route
    float travel = 0;       // pixels moved since creation
    float checktrav = 0;    // pixels moved since the last turn point
    int slot = -1;          // place in tenglist
    void updateteng();
    void gdeath();
    void gtown();
    ROAD_ENEMY_FIELDS
};

// Yellow enemy: 2 pixels per frame.
struct Teny {
    int32_t x = 0, y = 0;   // top-left of its cell, pixels
    int32_t hp = 0;         // hit points left
    int32_t checkpoint = 0; // heading on the route
    int32_t travel = 0;     // pixels moved since creation
    int32_t checktrav = 0;  // pixels moved since the last turn point
    int slot = -1;          // place in tenylist
    void updateteny();
    void ydeath();
    void ytown();
    ROAD_ENEMY_FIELDS
};

// Red enemy: 3 pixels per frame; its heading is a real.
struct Tenr {
    float x = 0, y = 0;    // top-left of its cell, pixels
    int32_t hp = 0;        // hit points left
    float checkpoint = 0;  // heading on the route, compared with 1.0 to 4.0
    double travel = 0;     // pixels moved since creation
    int32_t checktrav = 0; // pixels moved since the last turn point
    int slot = -1;         // place in tenrlist
    void updatetenr();
    void rdeath();
    void rtown();
    ROAD_ENEMY_FIELDS
};

#undef ROAD_ENEMY_FIELDS

// An enemy's image placed for its bullet test, with the bullet's image and both sizes.
struct HitBox {
    const Image* img;    // the kind's image, frame 0
    int x, y;            // top-left, pixels
    int w, h;            // the image's size, pixels
    const Image* bullet; // the bullet's image, frame 0
    int bw, bh;          // the bullet image's size, pixels
};
HitBox hitboxof(const Image* img, int x, int y);

// The death checks' test: the same answer as ImagesOverlap of the enemy image at (x, y) and
// the bullet image at the bullet's truncated position, both frame 0. It runs for every enemy
// against every bullet, every frame: the game's hottest loop. Boxes that do not meet cannot
// have pixels that meet, so only the few bullets near the enemy go to the pixel test.
inline bool bullethits(const HitBox& c, const tbullet& b) {
    int bx = int(b.X), by = int(b.Y);
    return bx < c.x + c.w && c.x < bx + c.bw && by < c.y + c.h && c.y < by + c.bh &&
           ImagesOverlap(c.img, c.x, c.y, 0, c.bullet, bx, by, 0);
}
