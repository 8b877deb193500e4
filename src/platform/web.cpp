// What changes when the program runs as WebAssembly, in a browser tab or under Node: the wait
// between frames gives the browser its thread back, the data folder, the renderer chosen by the
// page's address, the page's own count of flip intervals, the game's state and recording as
// the page reads them, and how the end of the program looks.
// This is the web's target file (target.h): only the Emscripten build compiles it.
#include "platform/pinternal.h"

#include <emscripten.h>

#include <cstring>

namespace {

double woke = 0; // emscripten_get_now() when the last wait between frames ended

// Under Node the runner's data sit beside its script; a page has its files packed at the root.
EM_JS(void, webbasepath, (char* out, int size), {
    var dir = "/";
    if (typeof process == "object" && process.versions && process.versions.node)
        dir = __dirname + "/";
    stringToUTF8(dir, out, size);
});

// The renderer named by the page's address, as in index.html?renderer=opengles2; empty when
// there is none or there is no page.
EM_JS(void, webrenderer, (char* out, int size), {
    var name = "";
    if (typeof location == "object" && typeof URLSearchParams == "function")
        name = new URLSearchParams(location.search).get("renderer") || "";
    stringToUTF8(name, out, size);
});

// The interval since the last flip and the time the frame's own work took (from the end of the
// last wait to this flip), in milliseconds, kept where a test or a benchmark can read them:
// Module.flips.take() hands over those measured since the last take.
EM_JS(void, webflipped, (double now, double woke), {
    var f = Module.flips;
    if (!f) {
        f = Module.flips = {count : 0, last : 0, intervals : [], work : []};
        f.take = function() {
            var taken = {intervals : f.intervals, work : f.work};
            f.intervals = [];
            f.work = [];
            return taken;
        };
    }
    if (f.count > 0) {
        f.intervals.push(now - f.last);
        f.work.push(now - woke);
    }
    if (f.intervals.length > 100000) {
        f.intervals.splice(0, 50000);
        f.work.splice(0, 50000);
    }
    f.last = now;
    f.count++;
});

// The game's state after the last flip shown, where the tests read it as they read the flips;
// and the first state shown, which for a continued game is where it went on.
EM_JS(void, webstate, (double tick, int hi, int lo), {
    var hex = function(v) { return ("0000000" + (v >>> 0).toString(16)).slice(-8); };
    Module.state = {tick : tick, checksum : hex(hi) + hex(lo)};
    if (!Module.firstState) Module.firstState = Module.state;
});

// The page keeps the game's recording, which the program writes into its own file system:
// Module.readGameFile(path) hands the page a file's text (null when there is none).
EM_JS(void, webreader, (), {
    Module.readGameFile = function(path) {
        try {
            return FS.readFile(path, {encoding : "utf8"});
        } catch (e) {
            return null;
        }
    };
});

// Which renderer SDL settled on, for the tests and the benchmark.
EM_JS(void, webrendererused, (const char* name), { Module.renderer = UTF8ToString(name); });

// Tells the page, which says so under the canvas: the exit status the game would have had, and
// for a watched replay what watching came to.
EM_JS(void, webended, (int status, const char* outcome), {
    if (typeof Module.onGameEnded == "function") Module.onGameEnded(status, UTF8ToString(outcome));
});

} // namespace

void TargetInit(bool) {
    // SDL's software renderer holds 60 frames a second where WebGL has no GPU under it, as in
    // a browser without hardware acceleration; the page's address can ask for another.
    char name[64];
    webrenderer(name, sizeof name);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, name[0] ? name : "software");
    webreader();
}

std::vector<std::string> TargetDataFolders() {
    char dir[4096];
    webbasepath(dir, sizeof dir);
    return {dir, std::string(dir) + KORBETH_RELDATADIR + "/", KORBETH_DATADIR "/"};
}

// The page keeps its games in the browser's storage, not in a folder.
std::string TargetStateFolder() { return ""; }

// One page, one game.
bool TargetLockFile(std::FILE*, bool) { return true; }

void TargetWaitUntil(std::chrono::steady_clock::time_point t) {
    // The browser shows the frame and hands over input only while the page waits, so even a
    // late frame yields once. Timers count whole milliseconds: the fraction left is spun.
    double ms =
        std::chrono::duration<double, std::milli>(t - std::chrono::steady_clock::now()).count();
    double end = emscripten_get_now() + ms;
    emscripten_sleep(ms >= 1 ? unsigned(ms) : 0);
    while (emscripten_get_now() < end) continue;
    woke = emscripten_get_now();
}

void TargetFlipped() {
    static bool told = false;
    SDL_RendererInfo info;
    if (!told && gScreen && SDL_GetRendererInfo(gScreen, &info) == 0) {
        webrendererused(info.name);
        told = true;
    }
    webflipped(emscripten_get_now(), woke);
    if (gProbes.checksum) {
        uint64_t sum = gProbes.checksum();
        webstate(double(gFlips), int(uint32_t(sum >> 32)), int(uint32_t(sum)));
    }
}

void TargetEnd(int status) {
    // A page cannot close itself: the last frame stays, dimmed, with the news over it, and the
    // program sleeps for good (its SDL handlers stay in place, harmless, instead of calling
    // into a program that has gone). The window's tags would only hide the news.
    gControls.paused = false;
    gControls.speed = 1;
    SetBlend(3);
    SetDrawAngle(0);
    SetDrawScale(1, 1);
    SetColor(0, 0, 0);
    SetAlpha(0.6f);
    DrawRect(0, 200, 840, 80);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetDrawScale(3, 3);
    const char* text = WatchOutcome().empty() ? "Game ended" : "Replay over";
    DrawTextAt(text, 420 - float(std::strlen(text)) * 8 * 3 / 2, 216);
    SetDrawScale(1, 1);
    RenderPresent();
    SoundClose();
    webended(status, WatchOutcome().c_str());
    for (;;) emscripten_sleep(60000);
}

// The page's console is not a terminal anyone reads.
bool TargetAtTerminal() { return false; }

// A page keeps the canvas at its own size in pixels and scales it itself; SDL would otherwise
// make the canvas's pixels follow the size the page gives it.
uint32_t TargetWindowFlags() { return 0; }
