// What the window draws over the game's frame: "PAUSED", the fast-forward tag, the volume and a
// note for the player.
// They go on the picture on screen only, never into the canvas the game draws on, which must
// hold the game's own frame for the next one.
#include "platform/pinternal.h"

#include <cstring>
#include <string>

namespace {

constexpr int kCanvasW = 840, kCanvasH = 480; // the logical size the window shows

// A line of the built-in font at `scale`, in white on a dark box that keeps it readable over
// any part of the map.
void label(const char* text, float x, float y, float scale) {
    SDL_Texture* font = FontTexture();
    if (!font) return;
    float w = float(std::strlen(text)) * 8 * scale, h = 16 * scale, pad = 2 * scale;
    SDL_SetRenderDrawBlendMode(gScreen, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(gScreen, 0, 0, 0, 170);
    SDL_FRect box{x - pad, y - pad, w + 2 * pad, h + 2 * pad};
    SDL_RenderFillRectF(gScreen, &box);
    SDL_SetTextureColorMod(font, 255, 255, 255);
    SDL_SetTextureAlphaMod(font, 255);
    SDL_SetTextureBlendMode(font, SDL_BLENDMODE_BLEND);
    for (const char* t = text; *t; t++) {
        int ch = static_cast<unsigned char>(*t);
        if (ch < 32 || ch > 127) continue;
        SDL_Rect src{(ch - 32) * 8, 0, 8, 16};
        SDL_FRect dst{x + float(t - text) * 8 * scale, y, 8 * scale, h};
        SDL_RenderCopyF(gScreen, font, &src, &dst);
    }
}

bool volumeup() { return SDL_GetTicks64() < gControls.volumeshown; }

// A note for the player, and until when it shows (0: from its first frame on screen).
constexpr uint64_t kNoteMs = 10000;
std::string note;
uint64_t noteuntil = 0;

bool noteup() { return !note.empty() && (noteuntil == 0 || SDL_GetTicks64() < noteuntil); }

} // namespace

void DrawOverlays() {
    if (gControls.paused) label("PAUSED", kCanvasW / 2 - 96, kCanvasH / 2 - 32, 4);
    // The corner tags sit at the top of the map's right edge, left of the side panel.
    if (gControls.speed != 1) {
        std::string tag = std::to_string(gControls.speed) + "x";
        label(tag.c_str(), 640 - float(tag.size()) * 16, 8, 2);
    }
    if (volumeup()) {
        int shown = gControls.musicshown ? gControls.music : gControls.volume;
        std::string v = gControls.muted ? "MUTED"
                        : gControls.musicshown && shown == 0
                            ? "MUSIC OFF"
                            : (gControls.musicshown ? "MUSIC " : "VOLUME ") +
                                  std::string(size_t(shown), '#') +
                                  std::string(size_t(8 - shown), '.');
        label(v.c_str(), 640 - float(v.size()) * 8, gControls.speed != 1 ? 48 : 8, 1);
    }
    if (noteup()) {
        if (noteuntil == 0) noteuntil = SDL_GetTicks64() + kNoteMs;
        label(note.c_str(), 8, kCanvasH - 26, 1);
    }
    DrawOffer();
}

bool OverlaysShown() {
    return gControls.paused || gControls.speed != 1 || volumeup() || noteup() || OfferUp() ||
           NoteUp();
}

void ShowNote(const std::string& text) {
    note = text;
    noteuntil = 0;
}

int OverlayKey() {
    return int(gControls.paused) | gControls.speed << 1 | int(volumeup()) << 4 |
           gControls.volume << 5 | int(gControls.muted) << 9 | int(gControls.integerscale) << 10 |
           gControls.music << 11 | int(gControls.musicshown) << 15 | int(noteup()) << 16 |
           int(OfferUp()) << 17 | int(NoteUp()) << 18;
}
