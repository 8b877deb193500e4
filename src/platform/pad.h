// A game controller's device beside the mouse (pad.cpp): the controllers themselves, their events
// and their sticks, while the window is open. What they mean (PadInUse, PadAsking, PadPointer,
// PadMouseSeen, PadPlace) is frontend/pad.h's.
#pragma once

#include "frontend/menu.h"

#include <SDL.h>

void PadOpen();                    // with the window: controllers are taken from now on
void PadClose();                   // with the window: every controller let go, all forgotten
void PadReset();                   // no tick yet: the next one moves nothing
bool PadEvent(const SDL_Event& e); // true when `e` was a controller's, and carried out
void PadTick();                    // the stick and a held d-pad move the pointer, in real time
bool PadMoving();                  // the pointer is moving by itself: wait briefly for events
bool PadPresent();                 // a controller is plugged in
// A press that answers the window's offer (A on its button or elsewhere, B), with `take` its
// answer; false for anything else.
bool PadOfferPress(const SDL_Event& e, bool* take);
// A press the pause menu takes while it is up, with its meaning; false for anything else.
bool PadMenuPress(const SDL_Event& e, MenuKey* key);
