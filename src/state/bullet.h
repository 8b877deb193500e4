// The record of a gun tower's bullet, which src/effects moves: it flies straight, drawn turned
// by its heading, until its range budget is spent or an enemy's death check consumes it.
#pragma once

#include <cstdint>

struct tbullet {
    float X = 0;     // x of the image's origin, pixels
    float Y = 0;     // y of the image's origin, pixels
    float dx = 0;    // x step per frame, pixels
    float dy = 0;    // y step per frame, pixels
    int32_t btr = 0; // range budget left, pixels; falls by 2 a frame
    float ang = 0;   // heading, degrees
    int slot = -1;   // place in bulletlist
    void update();
    template <class V> void fields(V&& v) const {
        v("X", X), v("Y", Y), v("dx", dx), v("dy", dy), v("btr", btr), v("ang", ang);
    }
};
