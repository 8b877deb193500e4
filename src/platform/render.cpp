// Drawing through SDL's renderer, the same code for the window and for the offscreen canvas:
// the global draw state, images turned and stretched about their top-left corner, tiles,
// filled rectangles and ovals, and text in the built-in font. On a canvas in memory the water,
// unturned pictures, see-through fills and upright text go straight into its pixels instead
// (canvas.cpp), to the same pixels.
#include "frontend/controls.h"
#include "frontend/font.h"
#include "frontend/frontend.h"
#include "frontend/overlay.h"
#include "frontend/timeline.h"
#include "platform/canvas.h"
#include "platform/counters.h"
#include "platform/platform.h"
#include "platform/records.h"
#include "platform/run.h"
#include "platform/screen.h"
#include "platform/target.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

DrawState gDraw;
SDL_Renderer* gRenderer = nullptr;
SDL_Surface* gCanvas = nullptr;

namespace {

// The canvas texture the window's frames go to under GL (a canvas in memory needs none), and a
// copy of the last finished frame, which the window can show again while the game draws the
// next.
SDL_Texture* target = nullptr;
SDL_Texture* shown = nullptr;
int canvasw = kCanvasW, canvash = kCanvasH; // pixels

SDL_Texture* fonttex = nullptr;    // the 96 glyphs side by side, white where set
SDL_Texture* screenfont = nullptr; // the same for the screen's overlays, when it is not gRenderer
std::vector<Image*> textured;      // images whose tex belongs to the current renderer

// Software blits that modulate colour or alpha run pixel by pixel in plain C, and the water's
// see-through layers do that over the whole canvas every frame. So tiles come from a copy of
// the frame with the tint baked in, remade only when the tint changes.
struct Baked {
    SDL_Texture* tex = nullptr;
    uint32_t tint = 0; // r, g, b, alpha, 8 bits each, as baked
};
std::map<std::pair<Image*, int>, Baked> baked; // by image and frame

// Room for an oval's runs of pixels and a fan's corners and triangles, kept from one drawing to
// the next so that drawing them allocates nothing.
std::vector<SDL_Rect> ovalruns;
std::vector<SDL_Vertex> fanpoints;
std::vector<int> fantriangles;

// Without a renderer, or for a frame never shown, every call only keeps the draw state: replays
// and a continued game catching up run thousands of frames a second this way.
bool drawing() { return gRenderer && gBackend != Backend::HeadlessNone && !gFrameHeld; }

// SDL is about to draw: what the canvas's own drawing holds back goes in first.
bool viasdl() {
    if (!drawing()) return false;
    CanvasSettle();
    return true;
}

uint8_t alpha8() { return uint8_t(std::lround(std::clamp(gDraw.alpha, 0.0f, 1.0f) * 255)); }
uint8_t colour8(int c) { return uint8_t(std::clamp(c, 0, 255)); }

SDL_BlendMode blendmode() {
    switch (gDraw.blend) {
    case 4: return SDL_BLENDMODE_ADD;
    case 5: return SDL_BLENDMODE_MOD;
    default: return SDL_BLENDMODE_BLEND; // black must stay transparent in every other mode
    }
}

// For filled rectangles: an opaque colour blended by alpha is that colour, alpha included, and
// SDL's software renderer fills it without blending, several times faster.
SDL_BlendMode fillmode() {
    SDL_BlendMode mode = blendmode();
    return mode == SDL_BLENDMODE_BLEND && alpha8() == 255 ? SDL_BLENDMODE_NONE : mode;
}

bool turned() { return gDraw.angle != 0 || gDraw.sx != 1 || gDraw.sy != 1; }

// A fill the canvas does faster itself, to SDL's pixels: a see-through one with its own blend,
// an opaque one as plain stores (SDL's goes a pixel at a time in WebAssembly).
bool ownfill() {
    SDL_BlendMode mode = fillmode();
    return CanvasDirect() && (mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_NONE);
}

// Fills rectangles in the colour and alpha in force.
void fill(const SDL_Rect* rects, int count) {
    if (ownfill()) {
        CanvasFill(rects, count, colour8(gDraw.r), colour8(gDraw.g), colour8(gDraw.b), alpha8());
        return;
    }
    SDL_SetRenderDrawBlendMode(gRenderer, fillmode());
    SDL_SetRenderDrawColor(gRenderer, colour8(gDraw.r), colour8(gDraw.g), colour8(gDraw.b),
                           alpha8());
    SDL_RenderFillRects(gRenderer, rects, count);
}

uint32_t tintrgba() {
    return colour8(gDraw.r) | colour8(gDraw.g) << 8 | colour8(gDraw.b) << 16 |
           uint32_t(alpha8()) << 24;
}

SDL_Texture* texture(Image* im) {
    if (!im->tex) {
        im->tex = SDL_CreateTextureFromSurface(gRenderer, im->sheet);
        if (!im->tex) return nullptr;
        textured.push_back(im);
    }
    return im->tex;
}

SDL_Texture* makefont(SDL_Renderer* renderer) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96 * 8, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < 16; y++) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int c = 0; c < 96; c++)
            for (int x = 0; x < 8; x++) row[c * 8 + x] = (kFont[c][y] << x) & 0x80 ? 0xFFFFFFFF : 0;
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

SDL_Texture* font() {
    if (!fonttex) fonttex = makefont(gRenderer);
    return fonttex;
}

// The furniture's painter: straight onto the window's screen, over the frame shown there.
class ScreenPainter : public Painter {
  public:
    void fill(const Box& b, Rgba c, bool blend) override {
        SDL_SetRenderDrawBlendMode(gScreen, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(gScreen, c.r, c.g, c.b, c.a);
        SDL_FRect r{b.x, b.y, b.w, b.h};
        SDL_RenderFillRectF(gScreen, &r);
    }
    void glyph(int index, const Box& cell, uint8_t grey) override {
        if (gScreen != gRenderer && !screenfont) screenfont = makefont(gScreen);
        SDL_Texture* tex = gScreen == gRenderer ? font() : screenfont;
        if (!tex) return;
        SDL_SetTextureColorMod(tex, grey, grey, grey);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_Rect src{index * 8, 0, 8, 16};
        SDL_FRect dst{cell.x, cell.y, cell.w, cell.h};
        SDL_RenderCopyF(gScreen, tex, &src, &dst);
    }
};

// A picture without transparent pixels drawn at full alpha covers what is below it anyway:
// copying it unblended spares the software renderer most of its work on the water.
void tint(SDL_Texture* tex, bool solid) {
    uint8_t a = alpha8();
    SDL_BlendMode mode = blendmode();
    if (solid && a == 255 && mode == SDL_BLENDMODE_BLEND) mode = SDL_BLENDMODE_NONE;
    SDL_SetTextureColorMod(tex, colour8(gDraw.r), colour8(gDraw.g), colour8(gDraw.b));
    SDL_SetTextureAlphaMod(tex, a);
    SDL_SetTextureBlendMode(tex, mode);
}

// A texture of one frame with colour and alpha multiplied into its pixels.
SDL_Texture* bake(const Image* im, const SDL_Rect& src, uint32_t rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, src.w, src.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < src.h; y++) {
        auto* from =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(im->sheet->pixels) +
                                              (src.y + y) * im->sheet->pitch) +
            src.x;
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < src.w; x++) to[x] = TintPixel(from[x], rgba);
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = SDL_CreateTextureFromSurface(gRenderer, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Copies src of a texture so that its top-left corner lands on (x, y), stretched by the draw
// scale and turned clockwise about that corner. A negative scale mirrors about the corner.
void copy(SDL_Texture* tex, const SDL_Rect& src, float x, float y, float w, float h, bool smooth,
          bool solid) {
    tint(tex, solid && !turned()); // turned, the picture's edges must still blend
    if (!turned()) {
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(gRenderer, tex, &src, &dst);
        return;
    }
    SDL_SetTextureScaleMode(tex, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    float dw = w * std::fabs(gDraw.sx), dh = h * std::fabs(gDraw.sy);
    SDL_FPoint corner{gDraw.sx < 0 ? dw : 0, gDraw.sy < 0 ? dh : 0};
    int flip = (gDraw.sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (gDraw.sy < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_FRect dst{x - corner.x, y - corner.y, dw, dh};
    SDL_RenderCopyExF(gRenderer, tex, &src, &dst, gDraw.angle, &corner, SDL_RendererFlip(flip));
}

// Where the point (u, v) of a shape placed at (x, y) lands under the draw angle and scale.
struct Placer {
    float x, y, c, s;
    Placer(float x0, float y0) : x(x0), y(y0) {
        float rad = gDraw.angle * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(rad), s = std::sin(rad);
    }
    SDL_FPoint at(float u, float v) const {
        u *= gDraw.sx, v *= gDraw.sy;
        return {x + u * c - v * s, y + u * s + v * c};
    }
};

SDL_Vertex vertex(SDL_FPoint p) {
    return {p, {colour8(gDraw.r), colour8(gDraw.g), colour8(gDraw.b), alpha8()}, {0, 0}};
}

} // namespace

void RenderOpen(int w, int h) {
    canvasw = w, canvash = h;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(gScreen, &info) == 0 && info.flags & SDL_RENDERER_SOFTWARE) {
        // A software screen: the game draws on a canvas in memory, whose pixels the canvas's
        // own drawing reaches, and each finished frame is handed to the screen as a texture.
        gCanvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        gRenderer = gCanvas ? SDL_CreateSoftwareRenderer(gCanvas) : nullptr;
        shown =
            SDL_CreateTexture(gScreen, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!gRenderer || !shown)
            Fatal((std::string("cannot make the canvas: ") + SDL_GetError()).c_str());
        // Copied, not blended: the water leaves the canvas's alpha a little under opaque, and
        // the screen must show the very pixels the replay runner draws.
        SDL_SetTextureBlendMode(shown, SDL_BLENDMODE_NONE);
        Cls(); // a freshly opened window is black
        return;
    }
    gRenderer = gScreen;
    target = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    shown = SDL_CreateTexture(gRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target || !shown)
        Fatal((std::string("cannot make the canvas: ") + SDL_GetError()).c_str());
    SDL_SetRenderTarget(gRenderer, shown);
    Cls();
    SDL_SetRenderTarget(gRenderer, target);
    Cls(); // a freshly opened window is black
}

void RenderOffscreen(int w, int h) {
    if (!gCanvas) {
        gCanvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        gRenderer = gCanvas ? SDL_CreateSoftwareRenderer(gCanvas) : nullptr;
        if (!gRenderer)
            Fatal((std::string("cannot make the offscreen canvas: ") + SDL_GetError()).c_str());
    }
    // Opaque black, as a fresh window is: shots of the first frames stay readable, and a canvas
    // kept from a run before this one shows nothing of that run's last frame.
    Cls();
}

void RenderPresent() {
    if (!viasdl()) return;
    if (gCanvas) {
        SDL_RenderFlush(gRenderer); // the canvas is read straight from its pixels
        if (!gWindow || !shown) return;
        // With nothing drawn over it, a page puts the canvas on screen in one pass of its own.
        // The page runs while the frame waits its turn, and its menu may pause the game then:
        // the frame is shown with "PAUSED" over it after all.
        if (!OverlaysShown(SDL_GetTicks64()) && TargetShowCanvas(gCanvas) &&
            !OverlaysShown(SDL_GetTicks64())) {
            WindowNoteShown();
            return;
        }
        ShowFrame();
        return;
    }
    if (!gWindow || !target) return;
    // The game never clears the screen, so the frame lives on in the canvas texture; the
    // window's own back buffer is undefined after a present and only ever gets a copy.
    SDL_SetRenderTarget(gRenderer, shown);
    SDL_RenderCopy(gRenderer, target, nullptr, nullptr);
    ShowFrame();
}

void ShowFrame() {
    if (!gWindow || !shown) return;
    // Between flips the canvas still holds the frame on screen. A frame handed to the target
    // to show must not land over this one, which is newer or the same.
    if (gCanvas) {
        TargetShowCanvas(nullptr);
        SDL_UpdateTexture(shown, nullptr, gCanvas->pixels, gCanvas->pitch);
    }
    SDL_SetRenderTarget(gScreen, nullptr);
    // Set on the window, not on the canvas texture, whose own logical size is its size.
    if (bool(SDL_RenderGetIntegerScale(gScreen)) != gControls.integerscale)
        SDL_RenderSetIntegerScale(gScreen, SDL_bool(gControls.integerscale));
    // Only bars beside the frame need clearing: a canvas in memory is copied over every pixel
    // of its place, and in a browser a needless clear costs a pass over the whole screen.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(gScreen, &w, &h);
    if (!gCanvas || w != canvasw || h != canvash) {
        SDL_SetRenderDrawColor(gScreen, 0, 0, 0, 255);
        SDL_RenderClear(gScreen);
    }
    SDL_RenderCopy(gScreen, shown, nullptr, nullptr);
    // The timeline's bar keeps its size on screen however small the window shows the canvas.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(gScreen, &sx, &sy);
    // Asked of the driver whatever its feed: the frame a seek ends on is drawn while its driver
    // still plays unseen.
    TimelineShown(gDriver ? gDriver->timeline() : nullptr, int64_t(gFlips), std::min(sx, sy));
    ScreenPainter painter;
    DrawOverlays(painter, SDL_GetTicks64());
    // In a browser SDL would give the page its turn here, through a nested timer that holds the
    // frame some 4 ms; the pacing after each flip gives it its turn anyway (TargetWaitUntil).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    SDL_RenderPresent(gScreen);
    SDL_ResetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY);
    if (target) SDL_SetRenderTarget(gScreen, target);
    WindowNoteShown();
}

void RenderReset() {
    CanvasForget();
    for (auto& [key, b] : baked) SDL_DestroyTexture(b.tex);
    baked.clear();
    for (Image* im : textured) {
        if (im->tex) SDL_DestroyTexture(im->tex);
        im->tex = nullptr;
    }
    textured.clear();
    for (SDL_Texture* t : {fonttex, screenfont, target, shown})
        if (t) SDL_DestroyTexture(t);
    fonttex = screenfont = target = shown = nullptr;
    // The window's canvas in memory goes with it; the offscreen one stays for the next run.
    if (!gWindow) return;
    if (gRenderer != gScreen) {
        SDL_DestroyRenderer(gRenderer);
        SDL_FreeSurface(gCanvas);
        gCanvas = nullptr;
    }
    gRenderer = nullptr;
}

void Cls() {
    if (!viasdl()) return;
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
}

void DrawReset() { gDraw = DrawState{}; }

void SetBlend(int mode) { gDraw.blend = mode; }
void SetColor(int r, int g, int b) { gDraw.r = r, gDraw.g = g, gDraw.b = b; }
void SetAlpha(float a) { gDraw.alpha = a; }
void SetDrawAngle(float degrees) { gDraw.angle = degrees; }
void SetDrawScale(float sx, float sy) { gDraw.sx = sx, gDraw.sy = sy; }

void DrawImageAt(Image* image, float x, float y, int frame) {
    if (!drawing() || !image || frame < 0 || frame >= image->frames) return;
    if (CanvasDirect() && !turned() && tintrgba() == 0xFFFFFFFF &&
        blendmode() == SDL_BLENDMODE_BLEND) {
        CanvasImage(image, frame, x, y);
        return;
    }
    CanvasSettle();
    SDL_Texture* tex = texture(image);
    if (!tex) return;
    SDL_Rect src{image->fx[frame], image->fy[frame], image->w, image->h};
    // Unturned at a whole pixel, only the part with opaque pixels is copied: the rest would
    // leave the canvas as it is, and the town, an 840x480 picture that is mostly see-through,
    // would otherwise cost a blend of the whole canvas in every frame.
    if (!turned() && x == std::floor(x) && y == std::floor(y)) {
        const SDL_Rect& b = image->box[frame];
        if (b.w == 0) return;
        src = {src.x + b.x, src.y + b.y, b.w, b.h};
        copy(tex, src, x + float(b.x), y + float(b.y), float(b.w), float(b.h), true, image->solid);
        return;
    }
    copy(tex, src, x, y, float(image->w), float(image->h), true, image->solid);
}

void DrawTiled(Image* image, float x, float y, int frame) {
    if (!drawing() || !image || frame < 0 || frame >= image->frames) return;
    uint32_t want = tintrgba();
    if (blendmode() == SDL_BLENDMODE_BLEND && CanvasTile(image, frame, want, x, y)) return;
    CanvasSettle();
    SDL_Texture* tex = texture(image);
    if (!tex) return;
    float w = float(image->w), h = float(image->h);
    SDL_Rect src{image->fx[frame], image->fy[frame], image->w, image->h};
    if (want == 0xFFFFFFFF || blendmode() != SDL_BLENDMODE_BLEND) {
        tint(tex, image->solid);
    } else {
        Baked& b = baked[{image, frame}];
        if (!b.tex || b.tint != want) {
            if (b.tex) SDL_DestroyTexture(b.tex);
            b.tex = bake(image, src, want);
            b.tint = want;
        }
        if (!b.tex) return;
        tex = b.tex;
        src = {0, 0, image->w, image->h};
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    // The first column and row of tiles that reach into the canvas.
    float x0 = x - std::ceil(x / w) * w, y0 = y - std::ceil(y / h) * h;
    for (float ty = y0; ty < float(canvash); ty += h)
        for (float tx = x0; tx < float(canvasw); tx += w) {
            SDL_FRect dst{tx, ty, w, h};
            SDL_RenderCopyF(gRenderer, tex, &src, &dst);
        }
}

void DrawRect(float x, float y, float w, float h) {
    if (!viasdl()) return;
    if (!turned()) {
        SDL_FRect r{std::min(x, x + w), std::min(y, y + h), std::fabs(w), std::fabs(h)};
        if (ownfill()) {
            // In whole pixels as SDL's software renderer takes them: cut towards zero, and at
            // least one pixel each way.
            SDL_Rect at{int(r.x), int(r.y), std::max(int(r.w), 1), std::max(int(r.h), 1)};
            fill(&at, 1);
            return;
        }
        SDL_SetRenderDrawBlendMode(gRenderer, fillmode());
        SDL_SetRenderDrawColor(gRenderer, colour8(gDraw.r), colour8(gDraw.g), colour8(gDraw.b),
                               alpha8());
        SDL_RenderFillRectF(gRenderer, &r);
        return;
    }
    SDL_SetRenderDrawBlendMode(gRenderer, blendmode());
    Placer p(x, y);
    SDL_Vertex v[4] = {vertex(p.at(0, 0)), vertex(p.at(w, 0)), vertex(p.at(w, h)),
                       vertex(p.at(0, h))};
    const int tri[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(gRenderer, nullptr, v, 4, tri, 6);
}

void DrawOval(float x, float y, float w, float h) {
    if (!viasdl()) return;
    if (!turned()) {
        // One run of pixels per row, those whose centres lie inside the oval: the software
        // renderer fills a triangle fan by testing every pixel of every thin triangle's box,
        // many times the oval's own area, and the radar rings cost whole frames that way.
        float left = std::min(x, x + w), top = std::min(y, y + h);
        float rx = std::fabs(w) / 2, ry = std::fabs(h) / 2, cx = left + rx, cy = top + ry;
        if (rx <= 0 || ry <= 0) return;
        ovalruns.clear();
        int first = std::max(0, int(std::ceil(top - 0.5f)));
        int last = std::min(canvash - 1, int(std::ceil(top + 2 * ry - 0.5f)) - 1);
        for (int row = first; row <= last; row++) {
            float dy = (float(row) + 0.5f - cy) / ry;
            if (dy * dy >= 1) continue;
            float half = rx * std::sqrt(1 - dy * dy);
            int a = int(std::ceil(cx - half - 0.5f)), b = int(std::ceil(cx + half - 0.5f));
            if (b > a) ovalruns.push_back({a, row, b - a, 1});
        }
        if (!ovalruns.empty()) fill(ovalruns.data(), int(ovalruns.size()));
        return;
    }
    // A fan of triangles about the centre, fine enough that its edge looks round at any size.
    SDL_SetRenderDrawBlendMode(gRenderer, blendmode());
    float size = std::fabs(w * gDraw.sx) + std::fabs(h * gDraw.sy);
    int n = std::clamp(int(size), 16, 256);
    Placer p(x, y);
    fanpoints.assign(1, vertex(p.at(w / 2, h / 2)));
    fantriangles.clear();
    for (int i = 0; i < n; i++) {
        float t = 2 * std::numbers::pi_v<float> * float(i) / float(n);
        fanpoints.push_back(vertex(p.at(w / 2 * (1 + std::cos(t)), h / 2 * (1 + std::sin(t)))));
        fantriangles.insert(fantriangles.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    SDL_RenderGeometry(gRenderer, nullptr, fanpoints.data(), int(fanpoints.size()),
                       fantriangles.data(), int(fantriangles.size()));
}

void DrawTextAt(const char* text, float x, float y) {
    LogText(text, x, y);
    if (!viasdl() || !text) return;
    SDL_Texture* tex = font();
    if (!tex) return;
    Placer p(x, y);
    // Opaque and upright, a glyph sets its pixels to the colour and leaves the rest.
    bool direct = CanvasDirect() && gDraw.angle == 0 && gDraw.sx > 0 && gDraw.sy > 0 &&
                  tintrgba() >> 24 == 255 && blendmode() == SDL_BLENDMODE_BLEND;
    uint32_t colour = 0xFF000000 | uint32_t(colour8(gDraw.r)) << 16 |
                      uint32_t(colour8(gDraw.g)) << 8 | colour8(gDraw.b);
    forglyphs(text, [&](int glyph, int cell) {
        SDL_FPoint at = p.at(float(cell * 8), 0);
        if (direct && CanvasGlyph(kFont[glyph], at.x, at.y, 8 * gDraw.sx, 16 * gDraw.sy, colour))
            return;
        copy(tex, SDL_Rect{glyph * 8, 0, 8, 16}, at.x, at.y, 8, 16, false, false);
    });
}
