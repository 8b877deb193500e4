// The window's lettering: the built-in font's lines, measured, boxed and centred.
#include "frontend/label.h"

#include "frontend/font.h"

float textwidth(std::string_view text, float scale) { return float(glyphcount(text)) * 8 * scale; }

void label(Painter& p, std::string_view text, float x, float y, float scale) {
    float pad = 2 * scale;
    p.fill({x - pad, y - pad, textwidth(text, scale) + 2 * pad, 16 * scale + 2 * pad},
           {0, 0, 0, 170}, true);
    drawtext(p, text, x, y, scale, 255);
}

void centred(Painter& p, std::string_view text, float y, float scale, uint8_t grey) {
    drawtext(p, text, (kCanvasW - textwidth(text, scale)) / 2, y, scale, grey);
}
