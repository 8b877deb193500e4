// The window's two lines for the player, over the frame on screen and never in the canvas: the
// note, a line at the picture's foot for ten seconds ("This game is not being kept"), and the
// progress of a wait with no frame to show, in the middle ("Catching up with the last game: 40%"),
// and the hint of a first start.
#pragma once

#include "frontend/frontend.h"

#include <cstdint>
#include <string>

// The note from the next frame on screen for ten seconds; a later one replaces it. Headless
// backends show none.
void ShowNote(const std::string& text);
// Whether the note shows at `now` (the window's clock, ms).
bool NoteShown(uint64_t now);
// Draws the note with its top at `y`, canvas pixels; its first drawing starts its ten seconds.
void DrawNote(Painter& p, float y, uint64_t now);

// The progress line, until "" takes it down.
void ShowProgress(const std::string& text);
bool ProgressShown();
void DrawProgress(Painter& p);

// The hint of a first start, "P: pause and settings", in the picture's top-left corner for a
// few seconds from its first showing.
void ShowHint();
bool HintShown(uint64_t now);
void DrawHint(Painter& p, uint64_t now);

// All taken down at once, as a new window starts.
void ForgetNotes();
