// Drawing on the offscreen canvas, read back pixel by pixel: blending and the clamped alpha,
// ovals, turned and stretched rectangles, the font's glyphs, tiling over the whole canvas and
// images whose pure black is transparent.
#include "frontend/font.h"
#include "offscreen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00,
                   kBlue = 0x0000FF;

class PlatformDraw : public Offscreen {
  protected:
    void SetUp() override {
        Offscreen::SetUp();
        Cls();
    }
    // What the player sees once the frame is shown.
    uint32_t at(int x, int y) {
        Flip(-1);
        return HeadlessPixel(x, y);
    }
};

// Channels within a rounding step of each other.
::testing::AssertionResult near(uint32_t got, uint32_t want) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int(got >> s & 255) - int(want >> s & 255)) > 2)
            return ::testing::AssertionFailure()
                   << std::hex << "got 0x" << got << ", want 0x" << want;
    return ::testing::AssertionSuccess();
}

TEST_F(PlatformDraw, RectanglesBlendByTheClampedAlpha) {
    struct Case {
        float alpha;
        uint32_t want; // blue over red
    } cases[] = {{1, kBlue}, {0.5f, 0x800080}, {0.25f, 0xBF0040},
                 {0, kRed},  {2, kBlue},       {-1, kRed}};
    for (auto c : cases) {
        SetAlpha(1);
        SetColor(255, 0, 0);
        DrawRect(10, 10, 40, 20);
        SetAlpha(c.alpha);
        SetColor(0, 0, 255);
        DrawRect(10, 10, 40, 20);
        EXPECT_TRUE(near(at(30, 20), c.want)) << "alpha " << c.alpha;
    }
    // The rectangle covers exactly its box.
    SetAlpha(1);
    DrawRect(10, 10, 40, 20);
    EXPECT_EQ(at(10, 10), kBlue);
    EXPECT_EQ(at(49, 29), kBlue);
    EXPECT_EQ(at(50, 20), kBlack);
    EXPECT_EQ(at(30, 30), kBlack);
    EXPECT_EQ(at(9, 20), kBlack);
}

TEST_F(PlatformDraw, OvalFillsItsBoxButNotTheCorners) {
    DrawOval(100, 100, 60, 40);
    for (auto [x, y] : {std::pair{130, 120}, {101, 120}, {158, 120}, {130, 101}, {130, 138}})
        EXPECT_EQ(at(x, y), kWhite) << x << "," << y;
    for (auto [x, y] : {std::pair{100, 100},
                        {159, 100},
                        {100, 139},
                        {159, 139},
                        {99, 120},
                        {161, 120},
                        {130, 98},
                        {130, 141}})
        EXPECT_EQ(at(x, y), kBlack) << x << "," << y;
}

TEST_F(PlatformDraw, RectanglesTurnAndStretchAboutTheirCorner) {
    struct Case {
        float angle, sx, sy, x, y, w, h;
        std::vector<std::pair<int, int>> inside, outside;
    } cases[] = {
        // A quarter clockwise: the width now runs down, the height to the left.
        {90,
         1,
         1,
         200,
         200,
         40,
         10,
         {{195, 220}, {191, 238}},
         {{205, 220}, {195, 245}, {185, 220}}},
        {180, 1, 1, 500, 300, 20, 10, {{490, 295}, {482, 292}}, {{505, 305}, {490, 305}}},
        {0, 2, 3, 300, 300, 10, 10, {{301, 301}, {318, 328}}, {{321, 310}, {310, 331}}},
        {90, 2, 1, 600, 100, 10, 10, {{595, 118}}, {{595, 122}, {605, 110}}},
    };
    for (const auto& c : cases) {
        Cls();
        SetDrawAngle(c.angle);
        SetDrawScale(c.sx, c.sy);
        DrawRect(c.x, c.y, c.w, c.h);
        SetDrawAngle(0);
        SetDrawScale(1, 1);
        for (auto [x, y] : c.inside)
            EXPECT_EQ(at(x, y), kWhite) << c.angle << ": " << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_EQ(at(x, y), kBlack) << c.angle << ": " << x << "," << y;
    }
}

TEST_F(PlatformDraw, TextIsTheFontsGlyphsTintedAndEnlargedSharply) {
    // Characters outside the font are skipped and take no room: "A" and "g" stay neighbours.
    SetColor(255, 0, 0);
    DrawTextAt("\tA\xC3\xA9g\x7F", 10, 10);
    SetColor(255, 255, 255);
    SetDrawScale(3, 2);
    DrawTextAt("Q", 100, 100);
    SetDrawScale(1, 1);
    Flip(-1);
    auto glyphbit = [](char c, int col, int row) { return (kFont[c - 32][row] << col) & 0x80; };
    for (int row = 0; row < 16; row++)
        for (int col = 0; col < 8; col++) {
            EXPECT_EQ(HeadlessPixel(10 + col, 10 + row), glyphbit('A', col, row) ? kRed : kBlack)
                << "A " << col << "," << row;
            EXPECT_EQ(HeadlessPixel(18 + col, 10 + row), glyphbit('g', col, row) ? kRed : kBlack)
                << "g " << col << "," << row;
            EXPECT_EQ(HeadlessPixel(26 + col, 10 + row), glyphbit(127, col, row) ? kRed : kBlack);
            // Each font pixel a sharp 3 by 2 block.
            for (int dy = 0; dy < 2; dy++)
                for (int dx = 0; dx < 3; dx++)
                    EXPECT_EQ(HeadlessPixel(100 + 3 * col + dx, 100 + 2 * row + dy),
                              glyphbit('Q', col, row) ? kWhite : kBlack)
                        << "Q " << col << "," << row;
        }
    EXPECT_EQ(HeadlessPixel(34, 12), kBlack) << "nothing after the last character";
}

TEST_F(PlatformDraw, TilesCoverTheWholeCanvasFromAnyOffset) {
    // Every pixel distinct and none black, so each canvas pixel names its source pixel.
    std::vector<std::vector<uint32_t>> rows(5, std::vector<uint32_t>(7));
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 7; x++) rows[y][x] = 0x102030u + uint32_t(y * 7 + x) * 0x030507u;
    Image* tile = image("tile.bmp", rows);
    ASSERT_NE(tile, nullptr);
    SetDrawAngle(30); // tiling ignores angle and scale
    SetDrawScale(2, 3);
    DrawTiled(tile, 3, -2, 0);
    Flip(-1);
    int wrong = 0;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 840; x++) {
            uint32_t want = rows[((y + 2) % 5 + 5) % 5][((x - 3) % 7 + 7) % 7];
            if (HeadlessPixel(x, y) != want && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": 0x"
                              << HeadlessPixel(x, y) << " instead of 0x" << want;
        }
    EXPECT_EQ(wrong, 0);
    // Colour and alpha apply to tiles too.
    SetDrawAngle(0);
    SetDrawScale(1, 1);
    Cls();
    SetColor(0, 0, 0);
    DrawTiled(tile, 0, 0, 0);
    EXPECT_EQ(at(400, 200), kBlack);
    auto scaled = [](uint32_t p, int r, int g, int b, float a) {
        return uint32_t((p >> 16 & 255) * r / 255 * a) << 16 |
               uint32_t((p >> 8 & 255) * g / 255 * a) << 8 | uint32_t((p & 255) * b / 255 * a);
    };
    struct Tint {
        int r, g, b;
        float a;
    } tints[] = {{255, 255, 255, 0.5f}, {255, 255, 255, 0.25f}, {255, 0, 255, 0.5f}};
    for (auto t : tints) {
        Cls();
        SetColor(t.r, t.g, t.b);
        SetAlpha(t.a);
        DrawTiled(tile, 0, 0, 0);
        EXPECT_TRUE(near(at(400, 200), scaled(rows[200 % 5][400 % 7], t.r, t.g, t.b, t.a)))
            << t.r << " " << t.g << " " << t.b << " " << t.a;
    }
}

TEST_F(PlatformDraw, PureBlackIsTransparentEvenWhenStretched) {
    std::vector<uint32_t> row;
    for (uint32_t c : {kRed, kBlack, kBlue}) row.insert(row.end(), 3, c);
    Image* strip = image("strip.bmp", {row, row, row});
    ASSERT_NE(strip, nullptr);
    SetColor(0, 255, 0);
    DrawRect(0, 0, 840, 480);
    SetColor(255, 255, 255);
    DrawImageAt(strip, 10, 10, 0);
    EXPECT_EQ(at(11, 11), kRed);
    EXPECT_EQ(at(14, 11), kGreen);
    EXPECT_EQ(at(17, 11), kBlue);
    SetDrawScale(4, 4);
    DrawImageAt(strip, 100, 100, 0);
    SetDrawScale(1, 1);
    EXPECT_TRUE(near(at(105, 106), kRed));
    EXPECT_EQ(at(118, 106), kGreen);
    EXPECT_TRUE(near(at(130, 106), kBlue));
    // Tinted: the colour multiplies the picture.
    SetColor(128, 128, 128);
    DrawImageAt(strip, 200, 10, 0);
    EXPECT_TRUE(near(at(201, 11), 0x800000));
    EXPECT_EQ(at(204, 11), kGreen);
}

// A picture that is mostly see-through is copied only where it has opaque pixels: they must
// land exactly where the whole picture would put them, at whole and at fractional positions,
// and the see-through rest must leave the canvas alone.
TEST_F(PlatformDraw, SparsePicturesLandWhereTheWholePictureWould) {
    std::vector<std::vector<uint32_t>> rows(40, std::vector<uint32_t>(60, kBlack));
    rows[25][37] = rows[25][38] = rows[26][37] = kRed; // a small L far from the corner
    Image* sparse = image("sparse.bmp", rows);
    ASSERT_NE(sparse, nullptr);
    SetColor(0, 255, 0);
    DrawRect(0, 0, 840, 480);
    SetColor(255, 255, 255);
    struct Case {
        float x, y; // where the picture's corner goes
        int px, py; // the canvas pixel its opaque corner lands on
    } cases[] = {{100, 100, 137, 125}, {300.5f, 200.5f, 337, 225}, {-20, -10, 17, 15}};
    for (const Case& c : cases) {
        DrawImageAt(sparse, c.x, c.y, 0);
        EXPECT_EQ(at(c.px, c.py), kRed) << c.x << "," << c.y;
        EXPECT_EQ(at(c.px + 1, c.py), kRed) << c.x << "," << c.y;
        EXPECT_EQ(at(c.px, c.py + 1), kRed) << c.x << "," << c.y;
        EXPECT_EQ(at(c.px + 1, c.py + 1), kGreen) << c.x << "," << c.y;
        EXPECT_EQ(at(c.px - 1, c.py), kGreen) << c.x << "," << c.y;
    }
    // Nothing opaque at all: nothing drawn.
    Image* empty = image("empty.bmp", std::vector<std::vector<uint32_t>>(8, {kBlack, kBlack}));
    ASSERT_NE(empty, nullptr);
    DrawImageAt(empty, 500, 300, 0);
    EXPECT_EQ(at(500, 300), kGreen);
}

TEST_F(PlatformDraw, StripFramesAndTurnedImages) {
    // Two 2x2 cells side by side: red then blue.
    std::vector<uint32_t> row = {kRed, kRed, kBlue, kBlue};
    writebmp(dir / "cells.bmp", {row, row});
    Image* cells = LoadImageStrip("cells.bmp", 2, 2, 0, 2, -1);
    ASSERT_NE(cells, nullptr) << LoadError();
    DrawImageAt(cells, 50, 50, 1);
    EXPECT_EQ(at(50, 50), kBlue);
    EXPECT_EQ(at(52, 50), kBlack);
    // A half turn puts the picture up and to the left of its corner.
    Image* block = image("block.bmp",
                         std::vector<std::vector<uint32_t>>(10, std::vector<uint32_t>(20, kBlue)));
    ASSERT_NE(block, nullptr);
    SetDrawAngle(180);
    DrawImageAt(block, 300, 300, 0);
    SetDrawAngle(0);
    EXPECT_TRUE(near(at(290, 295), kBlue));
    EXPECT_EQ(at(305, 305), kBlack);
}

} // namespace
