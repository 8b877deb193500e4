// The limiter at the end of the window's mixer (see mixing.h), shared with the sound-track
// renderer.
#include "music/mixing.h"

#include <cstdlib>

int16_t Limit(int16_t mixed) {
    int64_t x = int64_t(mixed) * kMakeUp;
    int64_t size = std::llabs(x);
    if (size <= kKnee) return int16_t(x);
    const int64_t range = kCeiling - kKnee, d = size - kKnee;
    int64_t y = kKnee + range * d / (range + d);
    return int16_t(x < 0 ? -y : y);
}
