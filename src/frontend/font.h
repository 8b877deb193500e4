// The built-in 8x16 font that every text is drawn in, the game's and the window's: its glyphs,
// and the one walk along a line of text that every drawing of it follows.
#pragma once

#include "frontend/frontend.h"

#include <cstdint>
#include <string_view>

// For characters 32 to 127, sixteen rows of eight pixels, the high bit leftmost.
extern const uint8_t kFont[96][16];

// Calls each(glyph, at) for the characters of `text` that the font has, in order: `glyph` its
// index in kFont, `at` its cell along the line (0, 1, ...). A character the font lacks (a
// control, a byte past 127) is left out and takes no cell.
template <class Each> void forglyphs(std::string_view text, Each&& each) {
    int at = 0;
    for (char c : text) {
        int ch = static_cast<unsigned char>(c);
        if (ch >= 32 && ch <= 127) each(ch - 32, at++);
    }
}

// The cells `text` takes along its line.
int glyphcount(std::string_view text);

// `text` through the painter with its top-left at (x, y), each glyph `scale` times its size.
void drawtext(Painter& p, std::string_view text, float x, float y, float scale, uint8_t grey);
