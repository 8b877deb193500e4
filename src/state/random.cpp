// The game's random generator. Runs must replay exactly, so its every step is fixed: a 31-bit
// state, two steps of the minimal standard generator per draw, and one fixed way of turning
// the two states into a real in [0, 1).
#include "state/random.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kModulus = 2147483647; // 2^31 - 1
constexpr int kStartState = 4660;

int64_t state = kStartState;

int64_t step(int64_t s) { return s * 48271 % kModulus; }

// One draw: 0 <= r < 1.
double draw() {
    int64_t s1 = step(state);
    int64_t s2 = step(s1);
    state = s2;
    double low = double(s2 & 0x1FFFFFF8) / 134217728.0;   // / 2^27, always below 4
    return (double(s1 & 0x1FFFFFFC) + low) / 536870912.0; // / 2^29
}

} // namespace

int RandomInt(int a, int b) {
    int64_t d = int64_t(b) - a;
    double r = draw();
    if (d > 0) return int(a + int64_t(std::trunc(r * double(d + 1))));
    return int(b + int64_t(std::trunc(r * double(1 - d))));
}

double RandomReal(double a, double b) {
    double r = draw();
    if (b > a) return a + r * (b - a);
    return b + r * (a - b);
}

void SeedRandom(int s) {
    int64_t v = int64_t(uint32_t(s)) & 0x7FFFFFFF;
    state = (v == 0 || v == 0x7FFFFFFF) ? kStartState : v;
}

int CurrentSeed() { return int(state); }
