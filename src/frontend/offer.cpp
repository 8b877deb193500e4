// The window's offer over the game's first frame (the last game, to be continued or not) and
// its note while a game catches up. Both are the window's, like "PAUSED": drawn on the picture
// on screen only, never into the canvas the game draws on, and answered before the game sees
// any input.
#include "platform/pinternal.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kCanvasW = 840; // the logical size the window shows, pixels
constexpr int kTop = 262;     // the offer's panel, below the title's "Click to Begin"
constexpr int kButtonY = kTop + 10, kDetailY = kTop + 52, kOtherY = kTop + 76; // pixels

WindowOffer offer;
bool asked = false; // an offer was made, to come up with the game's first frame
bool up = false;    // it is on screen, waiting for its answer
std::string note;

float textwidth(const std::string& text, float scale) { return float(text.size()) * 8 * scale; }

// A line of the built-in font at `scale` with its left edge at x, in the colour given.
void letters(const std::string& text, float x, float y, float scale, Uint8 grey) {
    SDL_Texture* font = FontTexture();
    if (!font) return;
    SDL_SetTextureColorMod(font, grey, grey, grey);
    SDL_SetTextureAlphaMod(font, 255);
    SDL_SetTextureBlendMode(font, SDL_BLENDMODE_BLEND);
    for (size_t i = 0; i < text.size(); i++) {
        int ch = static_cast<unsigned char>(text[i]);
        if (ch < 32 || ch > 127) continue;
        SDL_Rect src{(ch - 32) * 8, 0, 8, 16};
        SDL_FRect dst{x + float(i) * 8 * scale, y, 8 * scale, 16 * scale};
        SDL_RenderCopyF(gScreen, font, &src, &dst);
    }
}

void centred(const std::string& text, float y, float scale, Uint8 grey) {
    letters(text, (kCanvasW - textwidth(text, scale)) / 2, y, scale, grey);
}

void box(const SDL_FRect& r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
    SDL_SetRenderDrawBlendMode(gScreen, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(gScreen, red, green, blue, alpha);
    SDL_RenderFillRectF(gScreen, &r);
}

// What the offer says: a controller's player reads its buttons.
const std::string& head() {
    return PadInUse() && !offer.padhead.empty() ? offer.padhead : offer.head;
}
const std::string& other() {
    return PadInUse() && !offer.padother.empty() ? offer.padother : offer.other;
}

// The button: the head line at twice the font's size, with room around it.
SDL_FRect button() {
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
    SDL_FRect b = button();
    return float(x) >= b.x && float(x) < b.x + b.w && float(y) >= b.y && float(y) < b.y + b.h;
}

void OfferButtonMiddle(int* x, int* y) {
    SDL_FRect b = button();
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

void SetWindowNote(const std::string& text) { note = text; }
bool NoteUp() { return !note.empty(); }

void DrawOffer() {
    if (up) {
        float w =
            std::max({textwidth(head(), 2), textwidth(offer.detail, 1), textwidth(other(), 2)}) +
            48;
        box({(kCanvasW - w) / 2, float(kTop), w, float(kOtherY - kTop + 42)}, 0, 0, 0, 190);
        if (offer.takeable) {
            SDL_FRect b = button();
            box(b, 40, 120, 60, 255);
            box({b.x + 2, b.y + 2, b.w - 4, b.h - 4}, 24, 84, 40, 255);
        }
        centred(head(), float(kButtonY + 4), 2, 255);
        centred(offer.detail, float(kDetailY), 1, 200);
        centred(other(), float(kOtherY), 2, 255);
    }
    if (!note.empty()) {
        float w = textwidth(note, 2) + 24;
        box({(kCanvasW - w) / 2, float(kTop), w, 44}, 0, 0, 0, 190);
        centred(note, float(kTop + 6), 2, 255);
    }
}
