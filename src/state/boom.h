// The record of an explosion, which src/effects plays: ten frames of the strip, four updates
// each, centred on its point. It harms nothing and outlives the game reset.
#pragma once

#include <cstdint>

struct TBoom {
    float x = 0;       // centre, pixels
    float y = 0;       // centre, pixels
    int32_t frame = 0; // strip frame shown, 0 to 9
    int32_t scale = 0; // 1 from creation; the drawing does not use it
    int32_t timer = 0; // updates the current frame has been shown, 0 to 3
    int slot = -1;     // place in boomlist
    void Update();
    template <class V> void fields(V&& v) const {
        v("x", x), v("y", y), v("frame", frame), v("scale", scale), v("timer", timer);
    }
};
