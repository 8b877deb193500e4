// Our own atan2, which a bullet's angle comes from: the C library's signs and ends, the
// correctly rounded angle where glibc's is one unit off, and, above all, the same float angle
// in degrees as the glibc atan2 that every golden checksum was recorded with.
#include "state/exactmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kInf = INFINITY;

uint64_t bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The bullet's angle exactly as towershoot takes it, in degrees as a float.
float degrees(double radians) { return float(radians * (180.0 / std::numbers::pi)); }

TEST(ExactAtan2, SignsAndEndsAreTheCLibrarys) {
    struct Case {
        float y, x;
        double want;
    } cases[] = {
        {0.0f, 1.0f, 0.0},
        {-0.0f, 1.0f, -0.0},
        {0.0f, 0.0f, 0.0},
        {-0.0f, 0.0f, -0.0},
        {0.0f, -0.0f, kPi},
        {-0.0f, -0.0f, -kPi},
        {0.0f, -1.0f, kPi},
        {-0.0f, -1.0f, -kPi},
        {1.0f, 0.0f, kPi / 2},
        {1.0f, -0.0f, kPi / 2},
        {-1.0f, 0.0f, -kPi / 2},
        {1.0f, 1.0f, kPi / 4},
        {-1.0f, -1.0f, -3 * kPi / 4},
        {kInf, kInf, kPi / 4},
        {kInf, -kInf, 3 * kPi / 4},
        {-kInf, 5.0f, -kPi / 2},
        {3.0f, kInf, 0.0},
        {-3.0f, -kInf, -kPi},

        {3e38f, 1e-45f, kPi / 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bits(exactatan2(c.y, c.x)), bits(c.want))
            << "atan2(" << c.y << ", " << c.x << ")";
    EXPECT_TRUE(std::isnan(exactatan2(NAN, 1.0f)));
    EXPECT_TRUE(std::isnan(exactatan2(1.0f, NAN)));
}

// Where glibc's atan2 is one unit in the last place off, ours gives the correctly rounded angle
// (worked out to 300 bits): it is the more accurate of the two, not merely another one.
TEST(ExactAtan2, CorrectlyRoundedWhereGlibcIsNot) {
    struct Case {
        float y, x;
        double want;
    } cases[] = {
        {0x1.87c36p+0f, 0x1.f9809p+3f, 0x1.8b908b7f6edf0p-4},
        {-0x1.7bb2f8p+2f, 0x1.9a1038p+3f, -0x1.bbffa0f56f089p-2},
        {-0x1.384896p+4f, -0x1.62a9dp+1f, -0x1.b639aeba57cd9p+0},
        {0x1.ff8cdp+3f, -0x1.ca63ccp+3f, 0x1.2695a2cb23c4bp+1},
    };
    for (const Case& c : cases) EXPECT_EQ(exactatan2(c.y, c.x), c.want) << c.y << ", " << c.x;
}

// The angles the game has always had: towershoot's shapes (an aim point a whole number of
// pixels from the tower, over half of a distance to an enemy within the longest range) and
// random floats of every size give the same float in degrees as glibc's atan2.
TEST(ExactAtan2, SameAnglesAsGlibc) {
    int checked = 0, differing = 0;
    auto same = [&](float y, float x) {
        checked++;
        float ours = degrees(exactatan2(y, x)), glibc = degrees(std::atan2(double(y), double(x)));
        if (std::memcmp(&ours, &glibc, sizeof ours) != 0 && ++differing < 10)
            ADD_FAILURE() << "atan2(" << std::hexfloat << y << ", " << x << "): " << ours
                          << " degrees, glibc " << glibc;
    };
    for (int ex = 1; ex <= 125; ex += 4)
        for (int ey = 0; ey <= 125; ey += 3) {
            float d = float(std::sqrt(double(ex) * ex + double(ey) * ey));
            if (d > 125) continue;
            float half = d / 2;
            for (int dx = -300; dx <= 300; dx += 5)
                for (int dy = -300; dy <= 300; dy += 7) same(-(float(dx) / half), float(dy) / half);
        }
    std::mt19937_64 random(18);
    std::uniform_real_distribution<float> near(-40, 40);
    for (int i = 0; i < 1000000; i++) {
        uint64_t r = random();
        float y, x;
        uint32_t a = uint32_t(r), b = uint32_t(r >> 32);
        std::memcpy(&y, &a, sizeof y);
        std::memcpy(&x, &b, sizeof x);
        if (std::isfinite(y) && std::isfinite(x)) same(y, x);
        same(near(random), near(random));
    }
    EXPECT_EQ(differing, 0) << "of " << checked;
}

} // namespace
