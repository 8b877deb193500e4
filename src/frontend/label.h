// The window's own lettering, shared by its overlays, its offer and its notes: lines of the
// built-in font, on a dark box or centred on the picture.
#pragma once

#include "frontend/frontend.h"

#include <string_view>

// Where the offer's panel and the progress line stand: below the title's "Click to Begin".
constexpr int kPanelTop = 262; // pixels

// The width of `text` at `scale`, pixels.
float textwidth(std::string_view text, float scale);
// `text` at `scale` from (x, y), white on a dark box that keeps it readable over any part of
// the map.
void label(Painter& p, std::string_view text, float x, float y, float scale);
// `text` at `scale` centred across the picture at height y, in the grey `grey`.
void centred(Painter& p, std::string_view text, float y, float scale, uint8_t grey);
