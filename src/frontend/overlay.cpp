// What the window draws over the game's frame: "PAUSED", the fast-forward tag, the volume, a
// note for the player, and while a controller is in use its pointer, its buttons' legend and
// its question before ending the game.
// They go on the picture on screen only, never into the canvas the game draws on, which must
// hold the game's own frame for the next one.
#include "platform/pinternal.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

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

// The controller's pointer, an arrow with its tip at the top-left: '#' dark outline, 'o' white.
// Both together read on the water, the road and the yellow side panel alike.
constexpr const char* kArrow[] = {
    "#",        "##",       "#o#",       "#oo#",       "#ooo#",      "#oooo#",
    "#ooooo#",  "#oooooo#", "#ooooooo#", "#oooooooo#", "#ooooo####", "#oo#oo#",
    "#o# #oo#", "##  #oo#", "#    #oo#", "      #oo#", "      ###",
};

void arrow(int x, int y) {
    static std::vector<SDL_Rect> dark, light;
    dark.clear(), light.clear();
    for (int row = 0; row < int(std::size(kArrow)); row++)
        for (int col = 0; kArrow[row][col]; col++) {
            char c = kArrow[row][col];
            if (c != ' ') (c == '#' ? dark : light).push_back({x + col, y + row, 1, 1});
        }
    SDL_SetRenderDrawBlendMode(gScreen, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(gScreen, 16, 16, 16, 255);
    SDL_RenderFillRects(gScreen, dark.data(), int(dark.size()));
    SDL_SetRenderDrawColor(gScreen, 255, 255, 255, 255);
    SDL_RenderFillRects(gScreen, light.data(), int(light.size()));
}

// The controller's buttons, over the map's foot: the side panel's money and lives stay clear.
constexpr const char* kLegend =
    "A click  B cancel  X tower  Y next wave  Start pause  LB/RB speed  Back end";
constexpr float kLegendY = kCanvasH - 22;

} // namespace

void DrawOverlays() {
    bool pad = PadInUse();
    if (gControls.paused) {
        label("PAUSED", kCanvasW / 2 - 96, kCanvasH / 2 - 32, 4);
        if (pad) label("Start to go on", kCanvasW / 2 - 112, kCanvasH / 2 + 48, 2);
    }
    if (PadAsking()) {
        label("End this game?", kCanvasW / 2 - 224, kCanvasH / 2 - 120, 4);
        label("A end   B go on", kCanvasW / 2 - 120, kCanvasH / 2 - 40, 2);
    }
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
    bool legend = pad && !OfferUp();
    if (legend) label(kLegend, 8, kLegendY, 1);
    if (noteup()) {
        if (noteuntil == 0) noteuntil = SDL_GetTicks64() + kNoteMs;
        label(note.c_str(), 8, legend ? kLegendY - 24 : kCanvasH - 26, 1);
    }
    DrawOffer();
    int x, y;
    if (PadPointer(&x, &y)) arrow(x, y);
}

bool OverlaysShown() {
    return gControls.paused || gControls.speed != 1 || volumeup() || noteup() || OfferUp() ||
           NoteUp() || PadInUse() || PadAsking();
}

void ShowNote(const std::string& text) {
    note = text;
    noteuntil = 0;
}

uint64_t ControlsKey() {
    return uint64_t(gControls.paused) | uint64_t(gControls.speed) << 1 | uint64_t(volumeup()) << 4 |
           uint64_t(gControls.volume) << 5 | uint64_t(gControls.muted) << 9 |
           uint64_t(gControls.integerscale) << 10 | uint64_t(gControls.music) << 11 |
           uint64_t(gControls.musicshown) << 15 | uint64_t(noteup()) << 16 |
           uint64_t(OfferUp()) << 17 | uint64_t(NoteUp()) << 18 | uint64_t(PadAsking()) << 19 |
           uint64_t(PadInUse()) << 20;
}

uint64_t OverlayKey() {
    int x, y;
    uint64_t pointer = PadPointer(&x, &y) ? uint64_t(y * kCanvasW + x + 1) : 0; // under 2^19
    return ControlsKey() | pointer << 21;
}
