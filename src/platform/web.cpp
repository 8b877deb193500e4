// What changes when the program runs as WebAssembly, in a browser tab or under Node: the wait
// between frames gives the browser its thread back, the data folder, the renderer chosen by the
// page's address, the page's own count of flip intervals, the game's state and recording as
// the page reads them, and how the end of the program looks. The page's side of each is
// JavaScript (web/library_*.js), reached through webjs.h.
// This is the web's target file (target.h): only the Emscripten build compiles it.
#include "frontend/controls.h"
#include "frontend/frontend.h"
#include "frontend/menu.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/target.h"
#include "platform/webjs.h"
#include "platform/window.h"

#include <SDL.h>

#include <emscripten.h>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double woke = 0;     // emscripten_get_now() when the last wait between frames ended
bool staged = false; // the last frame was handed to the page's own showing (webstage)
bool waited = false; // and the program waited for the one before it to be shown
double nextdue = 0;  // when the next frame handed over is to be shown
double work = 0;     // the last frame's own work, in milliseconds

std::vector<uint64_t> pagepixels; // the canvas in the page's byte order, kept for its room
bool renderertold = false;        // the page knows the renderer SDL settled on

} // namespace

void TargetInit(bool) {
    // SDL's software renderer holds 60 frames a second where WebGL has no GPU under it, as in
    // a browser without hardware acceleration; the page's address can ask for another.
    char name[64];
    webrenderer(name, sizeof name);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, name[0] ? name : "software");
    if (!name[0] || std::strcmp(name, "software") == 0) webopaquecanvas();
    // A finger is not the game's pointer as it lands: the page holds it back until it lifts,
    // since a second finger may yet make it a pinch of the picture, and sends the tap itself
    // ("tap", webtap in webpage.cpp). SDL would press at once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The page shows its own menu over a paused game: the window's drawn one would show twice.
    SetMenuDrawn(false);
    webstarted();
    webflipsinit();
    webshowinit();
}

// The page's pictures and sounds are fetched after the rest (web.cmake makes them files of the
// site, not of its first download).
bool TargetDataFileLater(const char* file) {
    std::string path = std::string(KORBETH_DATADIR "/") + file;
    return weblater(file, path.c_str()) != 0;
}

bool TargetSoundAfterFirstFrame() { return true; }

void TargetAwaitDataFile(const char* file) {
    // The browser fetches and decodes it meanwhile; nothing is drawn, and no frame is counted.
    std::string path = std::string(KORBETH_DATADIR "/") + file;
    while (webcoming(path.c_str())) emscripten_sleep(10);
}

std::vector<std::string> TargetDataFolders() {
    char dir[4096];
    webbasepath(dir, sizeof dir);
    // A page (whose base is the root) has its files written into its data folder alone: each
    // look elsewhere costs a failed open, of which its start would make sixty.
    if (std::strcmp(dir, "/") == 0) return {KORBETH_DATADIR "/"};
    return {dir, std::string(dir) + KORBETH_RELDATADIR + "/", KORBETH_DATADIR "/"};
}

// The page keeps its games in the browser's storage, not in a folder.
std::string TargetStateFolder() { return ""; }
std::string TargetStateFolderNamed(const std::string&) { return ""; }

// Nor its settings, which the browser's storage keeps (TargetLoadSettings).
std::string TargetConfigFolder() { return ""; }
std::string TargetConfigFolderNamed() { return ""; }
bool TargetReplaceFile(const std::string&, const std::string&) {
    errno = ENOSYS;
    return false;
}

bool TargetLoadSettings(std::string* text) {
    // Settings are a few hundred bytes; a text of this size was never written by the game.
    std::vector<char> kept(16384);
    if (!webloadsettings(kept.data(), int(kept.size()))) return false;
    *text = kept.data();
    return true;
}
bool TargetSaveSettings(const std::string& text) { return websavesettings(text.c_str()) != 0; }

// One page, one game.
bool TargetLockFile(std::FILE*, bool) { return true; }
// Nor does it keep files of its own for a power cut to lose.
bool TargetMakeNewFile(const std::string&) {
    errno = ENOSYS;
    return false;
}
bool TargetSyncFile(std::FILE*) { return true; }

std::chrono::steady_clock::time_point TargetWaitUntil(std::chrono::steady_clock::time_point t) {
    using Clock = std::chrono::steady_clock;
    auto now = Clock::now();
    double nowms = emscripten_get_now();
    double due = nowms + std::chrono::duration<double, std::milli>(t - now).count();
    // Taken every frame: the paths below that wait for the browser's frames themselves set
    // their schedule from those frames, and a shift left over would move it twice.
    double shift = webtakeshift();
    if (gControls.speed == 1 && staged) {
        // The frame is on its way to the screen and the program draws the next meanwhile,
        // having waited already, before handing this one over, for the one before it.
        t += std::chrono::microseconds(int64_t(shift * 1000));
        nextdue = due + shift;
        if (!waited) webhop();
        waited = false;
        woke = emscripten_get_now();
        return t;
    }
    if (gControls.speed == 1) {
        double shown = webnextframe(due);
        woke = emscripten_get_now();
        // The display's frames become the schedule when they keep to the game's own, within a
        // millisecond (a 59.94 Hz screen, the 16 and 17 ms steps): a schedule of timers a shade
        // apart from them would now and then wait a whole frame for the next. A late frame
        // starts the schedule again from the frame that showed it.
        if (std::abs(shown - due) <= 1 || t <= now)
            return now + std::chrono::microseconds(int64_t((shown - nowms) * 1000));
        return t;
    }
    // Fast-forward presents more often than a display shows frames: timers pace it. The browser
    // shows a frame and hands over input only while the page waits, so even a late frame
    // yields once. Timers count whole milliseconds: the fraction left is spun.
    webshown(nowms);
    double ms = due - nowms;
    emscripten_sleep(ms >= 1 ? unsigned(ms) : 0);
    while (emscripten_get_now() < due) continue;
    woke = emscripten_get_now();
    return t;
}

bool TargetShowCanvas(const SDL_Surface* canvas) {
    // SDL would copy the canvas to a texture, convert it to the page's byte order on the way
    // to its window surface, copy that into the page and make it opaque there: four passes over
    // every pixel where this is one, and a third of the page's frame.
    SDL_RendererInfo info;
    bool ours = canvas && gScreen && SDL_GetRendererInfo(gScreen, &info) == 0 &&
                info.flags & SDL_RENDERER_SOFTWARE && canvas->w % 2 == 0 &&
                canvas->pitch == canvas->w * 4;
    if (!ours) {
        if (staged) webdrop();
        staged = false;
        return false;
    }
    work = emscripten_get_now() - woke;
    // Its pixels are about to be overwritten. Past this frame's own moment, the one before it
    // is not shown at all.
    waited = webwaitshown(nextdue + 2) != 0;
    // Two pixels a step (four with SIMD): red and blue change places, and alpha is made opaque.
    size_t pairs = size_t(canvas->w) * size_t(canvas->h) / 2;
    pagepixels.resize(pairs);
    const auto* in = static_cast<const uint64_t*>(canvas->pixels);
    uint64_t* out = pagepixels.data();
    constexpr uint64_t kGreen = 0x0000ff000000ff00u, kLow = 0x000000ff000000ffu;
    size_t i = 0;
#ifdef __wasm_simd128__
    v128_t opaque = wasm_i32x4_splat(int32_t(0xff000000u));
    for (; i + 2 <= pairs; i += 2) {
        v128_t v = wasm_v128_load(in + i);
        v = wasm_i8x16_shuffle(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
        wasm_v128_store(out + i, wasm_v128_or(v, opaque));
    }
#endif
    for (; i < pairs; i++) {
        uint64_t v = in[i];
        out[i] = 0xff000000ff000000u | (v & kGreen) | (v >> 16 & kLow) | (v & kLow) << 16;
    }
    staged = webstage(pagepixels.data(), canvas->w, canvas->h, nextdue) != 0;
    return staged;
}

void TargetFlipped() {
    SDL_RendererInfo info;
    if (!renderertold && gScreen && SDL_GetRendererInfo(gScreen, &info) == 0) {
        webrendererused(info.name);
        renderertold = true;
    }
    webpresented(staged ? work : emscripten_get_now() - woke);
    if (gStateProbe) {
        uint64_t sum = gStateProbe();
        webstate(double(gFlips), int(uint32_t(sum >> 32)), int(uint32_t(sum)));
    }
    // A watched recording's timeline, for the page's control under the canvas: ten times a
    // second as it plays, and at each flip while paused (a seek's or a step's).
    const Timeline* t = CurrentFeed() == Feed::Driver ? gDriver->timeline() : nullptr;
    if (t && t->last > 0 && (gFlips % 6 == 0 || gControls.paused)) {
        std::vector<double> levels(t->levels.begin(), t->levels.end());
        webtimeline(double(gFlips), double(t->last), levels.data(), int(levels.size()));
    }
}

// A page is closed with its tab, which keeps the game already.
bool TargetEndAsked() { return false; }

void TargetEnd(int status) {
    // A page cannot close itself: the last frame stays, dimmed, with the news over it, and the
    // program sleeps, for good or until the page asks for a new game (its SDL handlers stay in
    // place, harmless, instead of calling into a program that has gone). The window's tags would
    // only hide the news.
    gControls.paused = false;
    gControls.speed = 1;
    SetBlend(3);
    SetDrawAngle(0);
    SetDrawScale(1, 1);
    SetColor(0, 0, 0);
    SetAlpha(0.6f);
    DrawRect(0, 200, kCanvasW, 80);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetDrawScale(3, 3);
    std::string outcome = gDriver ? gDriver->outcome() : "";
    const char* text = outcome.empty() ? "Game ended" : "Replay over";
    DrawTextAt(text, 420 - float(std::strlen(text)) * 8 * 3 / 2, 216);
    SetDrawScale(1, 1);
    RenderPresent();
    webflush();
    SoundClose();
    webended(status, outcome.c_str());
    // The ended game rests here for good, its stack never to go on: a page's program has no
    // exceptions to unwind it with. The next game, if the page asks for one ("newgame"), is the
    // program run again from its main on a stack of its own (StartOver says so to it): begun
    // from here, through a pointer, its waits could not be paused and resumed, since Asyncify
    // follows no call through a pointer.
    gEnded = true;
    webrest();
    std::abort();
}

// The page's console is not a terminal anyone reads.
bool TargetAtTerminal() { return false; }
// A phone's page has its bar of buttons and its own menu for the keys.
bool TargetTouchOnly() { return webtouchonly() != 0; }

// A page keeps the canvas at its own size in pixels and scales it itself; SDL would otherwise
// make the canvas's pixels follow the size the page gives it.
uint32_t TargetWindowFlags() { return 0; }
