// The window's offer over the game's first frame: drawn on the picture on screen only, never
// into the canvas the game draws on, and answered before the game sees any input.
#include "frontend/offer.h"

#include "frontend/label.h"
#include "frontend/pad.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kButtonY = kPanelTop + 10, kDetailY = kPanelTop + 52, kOtherY = kPanelTop + 76;

WindowOffer offer;
bool asked = false; // an offer was made, to come up with the game's first frame
bool up = false;    // it is on screen, waiting for its answer

// What the offer says: a controller's player reads its buttons.
const std::string& head() {
    return PadInUse() && !offer.padhead.empty() ? offer.padhead : offer.head;
}
const std::string& other() {
    return PadInUse() && !offer.padother.empty() ? offer.padother : offer.other;
}

// The button: the head line at twice the font's size, with room around it.
Box button() {
    float w = textwidth(head(), 2) + 24;
    return {(kCanvasW - w) / 2, float(kButtonY), w, 40};
}

} // namespace

void OfferInWindow(WindowOffer o) {
    offer = std::move(o);
    asked = true;
}

void RaiseOffer() {
    up = up || asked;
    asked = false;
}

bool OfferUp() { return up; }
bool OfferTakeable() { return up && offer.takeable; }

bool OfferTakes(int x, int y) {
    if (!OfferTakeable()) return false;
    Box b = button();
    return float(x) >= b.x && float(x) < b.x + b.w && float(y) >= b.y && float(y) < b.y + b.h;
}

void OfferButtonMiddle(int* x, int* y) {
    Box b = button();
    *x = int(b.x + b.w / 2), *y = int(b.y + b.h / 2);
}

void AnswerOffer(bool take) {
    if (!up) return;
    up = asked = false;
    // Taken out first: the answer sets up what the game goes on with, which may offer nothing.
    bool taken = take && offer.takeable;
    auto answer = std::move(offer.answer);
    offer = WindowOffer{};
    if (answer) answer(taken);
}

void DrawOffer(Painter& p) {
    if (!up) return;
    float w =
        std::max({textwidth(head(), 2), textwidth(offer.detail, 1), textwidth(other(), 2)}) + 48;
    p.fill({(kCanvasW - w) / 2, float(kPanelTop), w, float(kOtherY - kPanelTop + 42)},
           {0, 0, 0, 190}, true);
    if (offer.takeable) {
        Box b = button();
        p.fill(b, {40, 120, 60, 255}, true);
        p.fill({b.x + 2, b.y + 2, b.w - 4, b.h - 4}, {24, 84, 40, 255}, true);
    }
    centred(p, head(), float(kButtonY + 4), 2, 255);
    centred(p, offer.detail, float(kDetailY), 1, 200);
    centred(p, other(), float(kOtherY), 2, 255);
}

void ForgetOffer() {
    offer = WindowOffer{};
    asked = up = false;
}
