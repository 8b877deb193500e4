// The record of a cannon tower's shell, which src/effects moves: it flies straight, bursts on
// contact (one step later) or at the end of its range, and the burst takes a hit point from
// every enemy inside its radius.
#pragma once

#include <cstdint>

struct tbomb {
    float X = 0;       // x of the image's origin, pixels
    float Y = 0;       // y of the image's origin, pixels
    float dy = 0;      // y step per frame, pixels (before dx, as the record has always had it)
    float dx = 0;      // x step per frame, pixels
    int32_t br = 0;    // range budget left, pixels; -1 once it touched an enemy
    int32_t spd = 0;   // unused, always 0
    int32_t blast = 0; // unused, always 0
    int32_t upgrd = 0; // blast radius, pixels
    int32_t typ = 0;   // kind of bomb; the game makes only kind 0
    int slot = -1;     // place in shelllist
    void update();
    template <class V> void fields(V&& v) const {
        v("X", X), v("Y", Y), v("dy", dy), v("dx", dx), v("br", br), v("spd", spd),
            v("blast", blast), v("upgrd", upgrd), v("typ", typ);
    }
};
