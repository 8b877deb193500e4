// The software canvas's own drawing against SDL's: every case is drawn twice, once through the
// canvas's direct paths and once through SDL's renderer alone, and the two canvases must agree
// in every byte, alpha included. SDL's fills, text and stretching are plain C on every platform;
// its per-pixel blend is the x86 one only on x86, which is where the blends are held to it
// exactly. The blend itself is checked against its formula for every input.
#include "harness.h"
#include "offscreen.h"
#include "platform/canvas.h"
#include "platform/screen.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

#if defined(__x86_64__) || defined(__i386__)
constexpr bool kSdlBlendsAsWe = true; // SDL's blitter is its MMX one here
#else
constexpr bool kSdlBlendsAsWe = false;
#endif

// Each channel of a pixel, alpha too, by the formula the canvas promises.
uint32_t blendformula(uint32_t d, uint32_t s) {
    uint32_t a = s >> 24, out = 0;
    if (a == 0) return d;
    if (a == 255) return s;
    for (int c = 0; c < 32; c += 8) {
        uint32_t sc = c == 24 ? 255 : s >> c & 255, dc = d >> c & 255;
        out |= ((sc * a >> 8) + (dc * (255 - a) >> 8)) << c;
    }
    return out;
}

TEST(CanvasBlend, EveryAlphaSourceAndTargetByTheFormula) {
    int wrong = 0;
    for (uint32_t a = 0; a < 256; a++)
        for (uint32_t s = 0; s < 256; s++)
            for (uint32_t d = 0; d < 256; d++) {
                // Each channel a different value, so that channels mixed up show.
                uint32_t src = a << 24 | s << 16 | (255 - s) << 8 | (s * 7 & 255);
                uint32_t dst = d << 24 | (d * 3 & 255) << 16 | d << 8 | (255 - d);
                if (BlendOver(dst, src) != blendformula(dst, src) && wrong++ < 5)
                    ADD_FAILURE() << std::hex << "0x" << src << " over 0x" << dst;
            }
    EXPECT_EQ(wrong, 0);
}

TEST(CanvasBlend, EveryAlphaSourceAndTargetAsSdlBlitsThem) {
    if (!kSdlBlendsAsWe) GTEST_SKIP() << "SDL's blitter here is not the x86 one";
    // Source row a, column s; the target one value d everywhere, all 256 of them in turn.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(src && dst);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    auto px = [](SDL_Surface* s, int x, int y) -> uint32_t& {
        return static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
    };
    for (uint32_t a = 0; a < 256; a++)
        for (uint32_t s = 0; s < 256; s++)
            px(src, s, a) = a << 24 | s << 16 | (255 - s) << 8 | (s * 7 & 255);
    int wrong = 0;
    for (uint32_t d = 0; d < 256; d++) {
        uint32_t below = d << 24 | (d * 3 & 255) << 16 | d << 8 | (255 - d);
        SDL_FillRect(dst, nullptr, below);
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        for (int a = 0; a < 256; a++)
            for (int s = 0; s < 256; s++)
                if (px(dst, s, a) != BlendOver(below, px(src, s, a)) && wrong++ < 5)
                    ADD_FAILURE() << std::hex << "0x" << px(src, s, a) << " over 0x" << below
                                  << ": SDL 0x" << px(dst, s, a);
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

// Pixels that differ from one another in every channel, none pure black unless `holes`, where
// every seventh one is: the see-through pixels of a picture.
std::vector<std::vector<uint32_t>> noise(int w, int h, uint32_t seed, bool holes) {
    std::vector<std::vector<uint32_t>> rows(h, std::vector<uint32_t>(w));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t p = seed >> 8 | 0x010101;
            rows[y][x] = holes && (x * 3 + y * 5) % 7 == 0 ? 0 : p;
        }
    return rows;
}

class CanvasDraw : public Offscreen {
  protected:
    Image *water = nullptr, *water1 = nullptr, *holed = nullptr, *odd = nullptr, *big = nullptr;
    void SetUp() override {
        Offscreen::SetUp();
        water = image("water.bmp", noise(64, 64, 1, false));
        water1 = image("water1.bmp", noise(96, 96, 2, false));
        holed = image("holed.bmp", noise(40, 30, 3, true));
        odd = image("odd.bmp", noise(7, 5, 4, false));
        big = image("big.bmp", noise(900, 500, 5, true)); // larger than the canvas
    }
    void TearDown() override {
        CanvasUseDirect(true);
        PlatformReset();
        Offscreen::TearDown();
    }

    // The canvas, alpha and all, after `draw` on a cleared one and a flip.
    std::vector<uint32_t> frame(const std::function<void()>& draw, bool direct) {
        CanvasUseDirect(direct);
        PlatformReset();
        SetBlend(3);
        Cls();
        draw();
        Flip(-1);
        CanvasUseDirect(true);
        auto* px = static_cast<const uint32_t*>(gCanvas->pixels);
        return std::vector<uint32_t>(px, px + size_t(gCanvas->pitch / 4) * gCanvas->h);
    }

    // Draws both ways and says where they differ. Blends may differ by a rounding step where
    // SDL's blitter is not the x86 one.
    void same(const std::string& what, const std::function<void()>& draw, bool blends) {
        std::vector<uint32_t> want = frame(draw, false), got = frame(draw, true);
        int tolerance = blends && !kSdlBlendsAsWe ? 1 : 0, wrong = 0;
        for (size_t i = 0; i < want.size(); i++)
            for (int c = 0; c < 32; c += 8)
                if (std::abs(int(got[i] >> c & 255) - int(want[i] >> c & 255)) > tolerance) {
                    if (wrong++ < 3)
                        ADD_FAILURE() << what << ": pixel " << i % 840 << "," << i / 840 << std::hex
                                      << " 0x" << got[i] << ", SDL 0x" << want[i];
                    break;
                }
        EXPECT_EQ(wrong, 0) << what << ": pixels that differ from SDL's";
    }

    // A background with every channel value somewhere, for what blends over it.
    void background() {
        SetAlpha(1);
        DrawTiled(big, -13, -7, 0);
        DrawTiled(holed, 5, 9, 0);
    }
};

// The water: three layers over the whole canvas, the second and third half and a third
// see-through, from offsets that make tiles cross every edge.
TEST_F(CanvasDraw, TiledLayersAsSdlTilesThem) {
    struct Offset {
        float x, y;
    } offsets[] = {{0, 0}, {3, -2}, {-70, -131}, {839, 479}, {-1, 1000}, {64, 96}, {-200, 7}};
    for (auto [x, y] : offsets) {
        std::ostringstream name;
        name << "water from " << x << "," << y;
        same(
            name.str(),
            [&] {
                SetAlpha(1);
                DrawTiled(water, x, y, 0);
                SetAlpha(0.5f);
                DrawTiled(water1, -y, 0, 0);
                SetAlpha(0.333333f);
                DrawTiled(water, -x, -y, 0);
            },
            true);
    }
    // Layers that cannot share the water's repeat, tinted ones, pictures with see-through
    // pixels, and tiles over what is already there.
    same(
        "odd sizes",
        [&] {
            DrawTiled(water, 1, 2, 0);
            SetAlpha(0.5f);
            DrawTiled(odd, -3, 4, 0);
            DrawTiled(water1, 5, 6, 0);
        },
        true);
    same(
        "tinted",
        [&] {
            SetColor(128, 200, 255);
            DrawTiled(water1, 10, 20, 0);
            SetAlpha(0.5f);
            DrawTiled(water, -10, -20, 0);
            SetColor(0, 0, 0);
            SetAlpha(0.25f);
            DrawTiled(water, 0, 0, 0);
        },
        true);
    same(
        "see-through pixels",
        [&] {
            background();
            DrawTiled(holed, -17, 23, 0);
            SetAlpha(0.5f);
            DrawTiled(holed, 17, -23, 0);
        },
        true);
    same(
        "larger than the canvas",
        [&] {
            DrawTiled(big, 100, -50, 0);
            SetAlpha(0.4f);
            DrawTiled(big, -300, 20, 0);
        },
        true);
    same(
        "over a frame",
        [&] {
            background();
            SetAlpha(0.5f);
            DrawTiled(water1, 33, 44, 0);
        },
        true);
    // Between pixels the canvas leaves the tiles to SDL.
    EXPECT_FALSE(CanvasTile(water, 0, 0xFFFFFFFF, 3.5f, 0));
    same(
        "between pixels", [&] { DrawTiled(water, 3.5f, -2.25f, 0); }, false);
}

// Pictures whose black is see-through, where the game puts them: at whole pixels and between,
// across every edge and off the canvas; and the cases SDL still draws: turned, stretched,
// mirrored, tinted, see-through.
TEST_F(CanvasDraw, PicturesAsSdlDrawsThem) {
    struct Place {
        float x, y;
    } places[] = {{100, 100},       {300.5f, 200.75f}, {-20, -10}, {-20.5f, -10.5f}, {820, 470},
                  {820.5f, 465.5f}, {-39.5f, 5},       {-40, 5},   {839.9f, 479.9f}, {900, 10}};
    same(
        "unturned",
        [&] {
            background();
            for (auto [x, y] : places) DrawImageAt(holed, x, y, 0);
        },
        false);
    struct Setting {
        const char* what;
        float angle, sx, sy, alpha;
        int r, g, b;
    } settings[] = {
        {"turned", 30, 1, 1, 1, 255, 255, 255},   {"half turned", 180, 1, 1, 1, 255, 255, 255},
        {"stretched", 0, 2, 3, 1, 255, 255, 255}, {"shrunk", 0, 0.9f, 0.9f, 1, 255, 255, 255},
        {"mirrored", 0, -1, 1, 1, 255, 255, 255}, {"see-through", 0, 1, 1, 0.8f, 255, 255, 255},
        {"tinted", 0, 1, 1, 1, 128, 64, 255},
    };
    for (const Setting& s : settings)
        same(
            s.what,
            [&] {
                background();
                SetDrawAngle(s.angle);
                SetDrawScale(s.sx, s.sy);
                SetAlpha(s.alpha);
                SetColor(s.r, s.g, s.b);
                for (auto [x, y] : places) DrawImageAt(holed, x, y, 0);
            },
            s.alpha != 1);
}

// Filled rectangles and ovals at every alpha, over every channel value, at whole and
// fractional places, empty ones, and the flash event's rectangle larger than the canvas.
TEST_F(CanvasDraw, FillsAsSdlBlendsThem) {
    same(
        "every alpha",
        [&] {
            background();
            for (int a = 0; a < 256; a++) {
                SetColor(a * 37 % 256, 255 - a, a);
                SetAlpha(float(a) / 255);
                DrawRect(float(a % 64) * 13, float(a / 64) * 120, 13, 120);
            }
        },
        false);
    for (float alpha : {0.6f, 1.0f})
        same(
            alpha < 1 ? "places and sizes, see-through" : "places and sizes, opaque",
            [&] {
                background();
                SetColor(10, 200, 90);
                SetAlpha(alpha);
                DrawRect(669, 329, 165, 120);
                DrawRect(10.5f, 20.7f, 30.2f, 0.4f);
                DrawRect(50, 60, -20, -30);
                DrawRect(-10, -10, 30, 30);
                DrawRect(830, 470, 30, 30);
                SetAlpha(1);
                DrawRect(700, 100, 40, 40);
            },
            false);
    same(
        "flash",
        [&] {
            background();
            SetColor(200, 30, 120);
            SetAlpha(0.37f);
            DrawRect(0, 0, 1000, 481);
        },
        false);
    same(
        "ovals",
        [&] {
            background();
            SetColor(0, 255, 0);
            for (int i = 0; i < 6; i++) {
                SetAlpha(1.0f - float(i) / 6);
                DrawOval(float(i * 140 - 40), float(i * 70 - 30), float(60 + i * 40), 200);
            }
            SetDrawAngle(20); // turned: SDL's triangles
            DrawOval(300, 200, 100, 60);
        },
        false);
}

// Text in the built-in font at the game's scales and places, the victory screen's crossing the
// canvas's edge; and see-through or turned text, which SDL draws.
TEST_F(CanvasDraw, TextAsSdlDrawsIt) {
    struct Line {
        const char* text;
        float x, y, scale;
    } lines[] = {{"Towers", 660, 10, 3},
                 {"Regular Towers", 660, 50, 1.1f},
                 {"Money 250", 660.5f, 450.2f, 1},
                 {"Gun $100", 681, 100, 0.9f},
                 {"Korbeth's Tower", 30, 70, 5},
                 {"You Win!!", 0, 125, 12},
                 {"GAME OVER", 30, 170, 8},
                 {"edge", -10.5f, 470, 2},
                 {"Level1", 830, -5, 1}};
    for (float alpha : {1.0f, 0.5f})
        same(
            alpha == 1 ? "opaque" : "see-through",
            [&] {
                background();
                SetAlpha(alpha);
                for (const Line& l : lines) {
                    SetColor(int(l.x) & 255, 255, int(l.y) & 255);
                    SetDrawScale(l.scale, l.scale);
                    DrawTextAt(l.text, l.x, l.y);
                }
            },
            alpha != 1);
    same(
        "turned",
        [&] {
            SetDrawAngle(90);
            DrawTextAt("Turned", 400, 100);
        },
        false);
}

// The game's own frames, title, play, events and explosions, drawn both ways.
TEST_F(CanvasDraw, GameFramesAsSdlDrawsThem) {
    std::ifstream in(std::string(KORBETH_SOURCE_DIR) + "/demos/events.txt");
    std::stringstream script;
    script << in.rdbuf();
    // A checksum of every frame to tick 400: the title, towers bought, waves, four of the
    // button's events (two swarms, money lost, towers blown up) and their explosions.
    auto frames = [&](bool direct) {
        std::vector<uint64_t> sums;
        CanvasUseDirect(direct);
        Cls(); // the title draws over what the canvas holds, black in a new program
        play(script.str(), 400, Backend::HeadlessSoft, [&](uint64_t) {
            auto* px = static_cast<const uint32_t*>(gCanvas->pixels);
            uint64_t h = 1469598103934665603u;
            for (size_t i = 0; i < size_t(gCanvas->pitch / 4) * gCanvas->h; i++)
                h = (h ^ px[i]) * 1099511628211u;
            sums.push_back(h);
        });
        CanvasUseDirect(true);
        return sums;
    };
    if (!kSdlBlendsAsWe) GTEST_SKIP() << "the water blends differ from SDL's by a rounding step";
    std::vector<uint64_t> want = frames(false), got = frames(true);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i], want[i]) << "frame " << i + 1;
}

} // namespace
