// The window's offer over the game's first frame (the last game, to be continued or not): what
// it says, where its button is, and the answer, which the game never sees as input. The shell
// makes it through the platform's door; the window holds the first flip until it is answered.
#pragma once

#include "frontend/frontend.h"

#include <functional>
#include <string>

// What the window offers over the game's first frame, in its own lettering, before the game
// goes on: `head` (a button when `takeable`: Enter or a click on it takes the offer), a
// smaller `detail` below it, and `other`, what a click anywhere else does. While a controller is
// in use, `padhead` and `padother` are shown instead when given, naming its buttons.
struct WindowOffer {
    std::string head, detail, other;
    bool takeable = false;
    // Called once, before the first flip is counted: true when the offer was taken, whose Enter
    // or click the game never sees; false for a click elsewhere, which the game then takes as
    // its own, or for Escape, which leaves the game's first screen waiting as it is.
    std::function<void(bool)> answer;
    std::string padhead, padother;
};
// The window holds the game at its first flip until the offer is answered (window backend).
void OfferInWindow(WindowOffer offer);

void RaiseOffer();                      // an offer made comes up, from this frame on
bool OfferUp();                         // an offer is on screen, waiting for its answer
bool OfferTakeable();                   // ... and has a button to take it
bool OfferTakes(int x, int y);          // canvas pixel (x, y) is on that button
void OfferButtonMiddle(int* x, int* y); // the middle of that button, canvas pixels
void AnswerOffer(bool take);            // takes the offer down and tells its answer
void DrawOffer(Painter& p);             // the offer, when it is up
void ForgetOffer();                     // none made, none up, as a new window starts
