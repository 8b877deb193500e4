// The built-in font as the player reads it: characters that are easily taken for one another
// stay clearly apart on the canvas, however large the text is drawn.
#include "frontend/font.h"
#include "platform/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The canvas pixels one character covers when drawn alone at a whole scale.
std::vector<bool> drawn(char ch, int scale) {
    Cls();
    SetDrawScale(float(scale), float(scale));
    const char text[2] = {ch, 0};
    DrawTextAt(text, 10, 10);
    SetDrawScale(1, 1);
    Flip(-1);
    std::vector<bool> px;
    for (int y = 0; y < 16 * scale; y++)
        for (int x = 0; x < 8 * scale; x++) px.push_back(HeadlessPixel(10 + x, 10 + y) != 0);
    return px;
}

TEST(Font, LookalikesStayApartAtEveryScale) {
    PlatformInit(Backend::HeadlessSoft);
    PlatformReset();
    OpenScreen(840, 480, 0, 60, 0);
    // The panel's "Level1" once read "Levell": its "1" and "l" were six font pixels apart.
    const char pairs[][2] = {{'1', 'l'}, {'1', 'I'}, {'1', '7'}, {'0', 'O'},
                             {'0', 'D'}, {'5', 'S'}, {'8', 'B'}, {'6', 'b'}};
    for (int scale = 1; scale <= 4; scale++)
        for (auto [a, b] : pairs) {
            std::vector<bool> pa = drawn(a, scale), pb = drawn(b, scale);
            int differ = 0;
            for (size_t i = 0; i < pa.size(); i++) differ += pa[i] != pb[i];
            EXPECT_GE(differ, 8 * scale * scale)
                << "'" << a << "' and '" << b << "' at scale " << scale;
        }
}

TEST(Font, TheOneHasAFlagAndAFoot) {
    // Read from the glyph table: a flag reaching at least two columns left of the stem above
    // the middle, and a foot wider than the "l"'s bottom row.
    auto row = [](char c, int r) { return kFont[c - 32][r]; };
    auto leftmost = [](uint8_t bits) {
        for (int col = 0; col < 8; col++)
            if (bits & (0x80 >> col)) return col;
        return 8;
    };
    int stem = leftmost(row('1', 9)), flag = 8;
    for (int r = 3; r < 8; r++) flag = std::min(flag, leftmost(row('1', r)));
    EXPECT_LE(flag, stem - 2);
    EXPECT_GT(__builtin_popcount(row('1', 12)), __builtin_popcount(row('l', 12)) + 2);
}

} // namespace
