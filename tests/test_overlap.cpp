// The pixel-exact overlap test behind every hit in the game: the fast word-wise path must say
// what sampling both placed images pixel by pixel says, for any sizes and offsets.
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/records.h"
#include "state/overlap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

bool ImagesOverlapGeneral(const Image*, int, int, int, const Image*, int, int, int, float angle,
                          float sx, float sy);

namespace {

// A one-frame image from rows of '#' (opaque) and '.' (transparent).
Image picture(const std::vector<std::string>& rows) {
    Image im;
    im.h = int(rows.size());
    im.w = int(rows[0].size());
    im.words = (im.w + 63) / 64;
    im.mask.assign(1, std::vector<uint64_t>(size_t(im.words) * im.h, 0));
    for (int y = 0; y < im.h; y++)
        for (int x = 0; x < im.w; x++)
            if (rows[y][x] == '#') im.mask[0][y * im.words + (x >> 6)] |= uint64_t(1) << (x & 63);
    return im;
}

Image randompicture(std::mt19937& rng) {
    static const int widths[] = {1, 2, 7, 30, 63, 64, 65, 100, 128, 130};
    int w = widths[rng() % std::size(widths)], h = 1 + int(rng() % 12);
    int density = 1 + int(rng() % 20); // percent: sparse images make near misses likely
    std::vector<std::string> rows(h, std::string(w, '.'));
    for (auto& r : rows)
        for (auto& c : r)
            if (int(rng() % 100) < density) c = '#';
    return picture(rows);
}

class Overlap : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformInit(Backend::HeadlessNone);
        PlatformReset(); // angle 0, scale 1: the fast path
    }
};

TEST_F(Overlap, FastPathAgreesWithSampling) {
    std::mt19937 rng(20240601);
    int hits = 0, misses = 0;
    for (int round = 0; round < 300; round++) {
        Image a = randompicture(rng), b = randompicture(rng);
        for (int k = 0; k < 40; k++) {
            // Offsets that make the boxes overlap, touch or just miss, on both sides.
            int x1 = int(rng() % 50), y1 = int(rng() % 50);
            int x2 = x1 - b.w + int(rng() % (a.w + b.w + 1));
            int y2 = y1 - b.h + int(rng() % (a.h + b.h + 1));
            bool want = ImagesOverlapGeneral(&a, x1, y1, 0, &b, x2, y2, 0, 0, 1, 1);
            ASSERT_EQ(ImagesOverlap(&a, x1, y1, 0, &b, x2, y2, 0), want)
                << a.w << "x" << a.h << " at " << x1 << "," << y1 << " against " << b.w << "x"
                << b.h << " at " << x2 << "," << y2;
            ASSERT_EQ(ImagesOverlap(&b, x2, y2, 0, &a, x1, y1, 0), want) << "swapped";
            (want ? hits : misses)++;
        }
    }
    // Both answers must have been exercised for the comparison to mean anything.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, 1000);
}

TEST_F(Overlap, ExactCases) {
    Image square = picture(std::vector<std::string>(10, "##########"));
    Image dot = picture({"#"});
    Image corner = picture({"#.........", "..........", ".........."}); // one opaque pixel
    std::vector<std::string> widerows(3, std::string(100, '.'));
    widerows[1][70] = '#'; // beyond the first mask word
    Image wide = picture(widerows);
    struct Case {
        const char* what;
        const Image *a, *b;
        int x1, y1, x2, y2;
        bool want;
    } cases[] = {
        {"touching right edge", &square, &square, 0, 0, 10, 0, false},
        {"touching bottom edge", &square, &square, 0, 0, 0, 10, false},
        {"touching corner", &square, &square, 0, 0, 10, 10, false},
        {"one shared corner pixel", &square, &square, 0, 0, 9, 9, true},
        {"one shared pixel up-left", &square, &square, 0, 0, -9, -9, true},
        {"dots on one pixel", &dot, &dot, 5, 5, 5, 5, true},
        {"dots side by side", &dot, &dot, 5, 5, 6, 5, false},
        {"transparent pixels never count", &corner, &square, 0, 0, 1, 0, false},
        {"the opaque pixel does", &corner, &square, 0, 0, -9, 0, true},
        {"pixel in the second word", &wide, &dot, 0, 0, 70, 1, true},
        {"beside it", &wide, &dot, 0, 0, 71, 1, false},
        {"far apart", &square, &square, 0, 0, 500, 300, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImagesOverlap(c.a, c.x1, c.y1, 0, c.b, c.x2, c.y2, 0), c.want) << c.what;
}

// The sampling that the fast path is checked against places both images turned and stretched
// as drawing would; a turn or a stretch left set by a draw step changes no hit of the game's.
TEST_F(Overlap, OnlyThePlacementsGivenCountNotTheDrawSettings) {
    Image bar = picture({std::string(20, '#')}); // 20 wide, 1 high
    Image dot = picture({"#"});
    // Unturned, the bar lies along row 100 and misses the dot ten rows below its start.
    EXPECT_FALSE(ImagesOverlapGeneral(&bar, 100, 100, 0, &dot, 100, 110, 0, 0, 1, 1));
    // Turned a quarter clockwise about their corners, both lie in column 99: they meet.
    EXPECT_TRUE(ImagesOverlapGeneral(&bar, 100, 100, 0, &dot, 100, 110, 0, 90, 1, 1));
    EXPECT_FALSE(ImagesOverlapGeneral(&bar, 100, 100, 0, &dot, 100, 121, 0, 90, 1, 1));
    // Doubled, two diagonal neighbours cover each other's corner pixel.
    EXPECT_FALSE(ImagesOverlapGeneral(&dot, 0, 0, 0, &dot, 1, 1, 0, 0, 1, 1));
    EXPECT_TRUE(ImagesOverlapGeneral(&dot, 0, 0, 0, &dot, 1, 1, 0, 0, 2, 2));

    SetDrawAngle(90);
    SetDrawScale(2, 2);
    EXPECT_FALSE(ImagesOverlap(&bar, 100, 100, 0, &dot, 100, 110, 0)) << "turned by the drawing";
    EXPECT_FALSE(ImagesOverlap(&dot, 0, 0, 0, &dot, 1, 1, 0)) << "stretched by the drawing";
    SetDrawAngle(0);
    SetDrawScale(1, 1);
}

} // namespace
