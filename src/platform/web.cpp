// What changes when the program runs as WebAssembly, in a browser tab or under Node: the wait
// between frames gives the browser its thread back, the data folder, the renderer chosen by the
// page's address, the page's own count of flip intervals, the game's state and recording as
// the page reads them, and how the end of the program looks.
// This is the web's target file (target.h): only the Emscripten build compiles it.
#include "platform/pinternal.h"

#include <emscripten.h>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include <cmath>
#include <cstring>
#include <vector>

namespace {

double woke = 0;     // emscripten_get_now() when the last wait between frames ended
bool staged = false; // the last frame was handed to the page's own showing (webstage)
bool waited = false; // and the program waited for the one before it to be shown
double nextdue = 0;  // when the next frame handed over is to be shown
double work = 0;     // the last frame's own work, in milliseconds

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

// The page's own count of its frames, kept where a test or a benchmark can read them:
// Module.flips.count frames presented; Module.flips.take() hands over, since the last take, the
// intervals between the moments two frames were shown and the time each frame's own work took
// (from the end of the wait before it to its present), in milliseconds.
EM_JS(void, webflipsinit, (), {
    var f = Module.flips = {count : 0, last : 0, intervals : [], work : []};
    f.take = function() {
        var taken = {intervals : f.intervals, work : f.work};
        f.intervals = [];
        f.work = [];
        return taken;
    };
    var keep = function(list, v) {
        list.push(v);
        if (list.length > 100000) list.splice(0, 50000);
    };
    f.presented = function(work) {
        if (f.count++ > 0) keep(f.work, work);
    };
    f.shown = function(at) {
        if (f.last > 0) keep(f.intervals, at - f.last);
        f.last = at;
    };
});

EM_JS(void, webpresented, (double work), { Module.flips.presented(work); });
EM_JS(void, webshown, (double at), { Module.flips.shown(at); });

// Waits for the browser's frame that shows what was presented at `due` (performance.now()'s
// milliseconds) or just after, and returns that frame's time. A canvas reaches the screen only
// in the browser's own frames, at the display's pace: starting the next frame's work right
// after one of them leaves the whole interval for it, where a timer's moment falls anywhere
// in the display's frame and a long frame then misses it. The first of those frames after the
// present is the one that showed it, whichever the wait ends at (a faster display has two or
// more in a game's frame).
// The work goes on in a task of its own, once the browser has drawn: run inside its frame it
// would hold that frame back. A timer stands in for the browser's frames where they come too
// seldom: a display slower than the game (a phone saving its battery shows 30 frames a second)
// then shows the newest frame it can while the game keeps its pace, and a hidden page gets
// none at all.
EM_ASYNC_JS(double, webnextframe, (double due), {
    var nextframe = function(cap) {
        return new Promise(function(resolve) {
            var raf = 0, timer = 0;
            raf = requestAnimationFrame(function(t) {
                clearTimeout(timer);
                resolve(t);
            });
            timer = setTimeout(
                function() {
                    cancelAnimationFrame(raf);
                    resolve(-1);
                },
                cap);
        });
    };
    // A late frame takes the browser's next frame, which may have begun before the present.
    var late = due <= performance.now();
    var first = true, t = 0;
    for (;;) {
        t = await nextframe(Math.max(due - performance.now(), 0) + 10);
        var drawn = t >= 0;
        if (!drawn) t = performance.now();
        if (first && drawn) Module.flips.shown(t);
        first = false;
        if (t >= due - 1 || late) break;
    }
    await new Promise(function(resolve) { Module.webshow.hop(resolve); });
    return t;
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

// The frame the program has finished and handed over, put on the page's canvas in the browser's
// first frame at or after its moment (`due`, performance.now()'s milliseconds): the program
// meanwhile draws the next. A frame that took longer than the display's frame is then still
// shown in time when the next is quicker, as only the pair must fit in two.
// stage() hands a frame over (RGBA bytes, w by h, at `pixels` of the program's memory), false
// when the canvas is no 2D canvas of that size (WebGL, or a canvas the page has resized); wait()
// resolves once the frame handed over has been shown, and drop() forgets it (SDL is about to
// show a newer one). A hidden page gets no frames at all, so a timer stands in.
EM_JS(void, webshowinit, (), {
    var show = Module.webshow = {
        pending : false,
        canvas : null, // the canvas frames go to, and its 2D context
        ctx : null,
        due : 0,
        waiter : null,
        raf : 0,
        timer : 0,
        shift : 0,   // how far the game's moments move to fall on the display's frames
        last : 0,    // the browser's last frame, and how many in a row came a game's frame
        steady : 0,  // (or half of one) after the one before (keeptime)
        even : false // whether the last of them did
    };
    var channel = new MessageChannel();
    var hops = [];
    channel.port1.onmessage = function() { hops.shift()(); };
    // Runs `f` in a task of its own, once the browser has drawn: the program's work run inside
    // the browser's frame would hold that frame back.
    show.hop = function(f) {
        hops.push(f);
        channel.port2.postMessage(0);
    };
    // Forgets the frame handed over, and hands back whoever waits for it to be shown.
    var settle = function() {
        cancelAnimationFrame(show.raf);
        show.raf = 0;
        show.pending = false;
        var waiter = show.waiter;
        show.waiter = null;
        return waiter;
    };
    var put = function(at, drawn) {
        var waiter = settle();
        var ctx = show.ctx;
        // The program's memory may have grown, and moved, since the frame was handed over.
        if (!show.image || show.image.data.buffer != HEAPU8.buffer ||
            show.image.data.byteOffset != show.pixels || show.image.width != show.w ||
            show.image.height != show.h)
            show.image = new ImageData(
                new Uint8ClampedArray(HEAPU8.buffer, show.pixels, show.w * show.h * 4), show.w,
                show.h);
        ctx.putImageData(show.image, 0, 0);
        if (drawn) {
            Module.flips.shown(at);
            // The frames' moments follow the display's own: on a display that keeps time with
            // the game, each frame is then due at the very browser frame that is to show it,
            // with the most room on either side. Started anywhere else, a frame handed over
            // just after one browser frame is only shown at the next, nearly a frame past its
            // moment, and a little delay then drops it. A display that does not keep time
            // with the game (30 or 144 frames a second), or a frame a missed browser frame
            // made late, keeps the game's own pace instead.
            var late = at - show.due;
            if (show.steady >= 3 && show.even ? late >= -8 : Math.abs(late) <= 1)
                show.shift += late;
        }
        if (waiter) show.hop(waiter);
    };
    // Counts the browser's frames in a row that came a game's frame (or half of one) after
    // the one before: a missed frame or two changes nothing, any other gap starts again.
    var keeptime = function(at) {
        var gap = at - show.last, frames = Math.round(gap / 16.667);
        show.last = at;
        show.even = Math.abs(gap - 16.667) < 1 || Math.abs(gap - 8.333) < 1;
        if (show.even)
            show.steady++;
        else if (frames < 2 || frames > 3 || Math.abs(gap - frames * 16.667) >= 1)
            show.steady = 0;
    };
    var frame = function(at) {
        show.raf = 0;
        keeptime(at);
        if (!show.pending) return;
        // Half a frame early is still this frame's turn on a 60 Hz display; a faster one shows
        // it at the next of its own frames that is.
        if (at < show.due - 8) {
            show.raf = requestAnimationFrame(frame);
            return;
        }
        put(at, true);
    };
    // Puts a frame the browser has not shown 100 ms past its moment. One timer serves many
    // frames, each shown long before it fires: a timer set and cleared every frame took a fifth
    // of a millisecond of each frame with the CPU slowed four times.
    var watch = function() {
        show.timer = 0;
        if (!show.pending) return;
        var left = show.due + 100 - performance.now();
        if (left > 0)
            show.timer = setTimeout(watch, left);
        else
            put(performance.now(), false);
    };
    show.stage = function(pixels, w, h, due) {
        var canvas = Module.canvas;
        if (!canvas || canvas.width != w || canvas.height != h) return false;
        // A canvas keeps the kind of context it first gave out (null: a WebGL one).
        if (show.canvas != canvas) {
            show.canvas = canvas;
            show.ctx = canvas.getContext("2d");
        }
        if (!show.ctx) return false;
        show.pixels = pixels;
        show.w = w;
        show.h = h;
        show.due = due + show.shift;
        show.pending = true;
        if (!show.raf) show.raf = requestAnimationFrame(frame);
        if (!show.timer)
            show.timer = setTimeout(watch, Math.max(show.due - performance.now(), 0) + 100);
        return true;
    };
    show.drop = function() {
        var waiter = settle();
        if (waiter) waiter();
    };
    // The game's last frame goes on the canvas at once: the page says the game has ended right
    // after, and whoever reads that must find the frame that says so too.
    show.flush = function() {
        if (show.pending) put(performance.now(), false);
    };
});

EM_JS(int, webstage, (const void* pixels, int w, int h, double due),
      { return Module.webshow.stage(pixels, w, h, due) ? 1 : 0; });

// Returns once the frame handed over has been shown (at once when there is none), or at
// `deadline` (moved as the frames' moments are, to follow the display) forgets it unseen: a display
// slower than the game's 60 frames a second (a phone saving its battery shows 30) shows the newest
// frames it can, and the game keeps its pace. True when it waited.
EM_ASYNC_JS(int, webwaitshown, (double deadline), {
    var show = Module.webshow;
    if (!show.pending) return 0;
    await new Promise(function(resolve) {
        var timer = setTimeout(
            function() {
                if (show.pending) show.drop();
            },
            Math.max(deadline + show.shift - performance.now(), 0));
        show.waiter = function() {
            clearTimeout(timer);
            resolve();
        };
    });
    return 1;
});

EM_JS(void, webdrop, (), { Module.webshow.drop(); });

// How far the game's moments have moved since the last call (milliseconds), to follow the
// display's frames: frames handed over meanwhile were moved already.
EM_JS(double, webtakeshift, (), {
    var shift = Module.webshow.shift;
    Module.webshow.shift = 0;
    return shift;
});

EM_JS(void, webflush, (), { Module.webshow.flush(); });

// Lets the browser have its turn (input, its frame) and comes back as soon as it has.
EM_ASYNC_JS(void, webhop, (),
            { await new Promise(function(resolve) { Module.webshow.hop(resolve); }); });

// The software renderer's canvas is opaque, and said to be before SDL asks for it: an opaque
// canvas is put on screen without blending it over the page.
// A browser that draws without a GPU (its WebGL is a software rasteriser) copies a canvas
// for its compositor on the page's own thread in every frame, with the page's layout and
// paint around it: nearly 2 ms of each frame with the CPU slowed four times. A
// desynchronized canvas hands its frames to the compositor itself. With a GPU that copy
// costs little, and a desynchronized canvas may be drawn straight into the buffer being
// scanned out, which tears a picture that changes all over: there it stays synchronized.
// Module.desynchronized says which.
EM_JS(void, webopaquecanvas, (), {
    if (!Module.canvas) return;
    var software = false;
    try {
        var gl = document.createElement("canvas").getContext("webgl");
        if (gl) {
            var info = gl.getExtension("WEBGL_debug_renderer_info");
            var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
            software = [ "SwiftShader", "llvmpipe", "softpipe" ].some(
                function(s) { return name.indexOf(s) >= 0; });
            var lose = gl.getExtension("WEBGL_lose_context");
            if (lose) lose.loseContext();
        }
    } catch (e) {
    }
    Module.desynchronized = software;
    Module.canvas.getContext("2d", {alpha : false, desynchronized : software});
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
    if (!name[0] || std::strcmp(name, "software") == 0) webopaquecanvas();
    webreader();
    webflipsinit();
    webshowinit();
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
    static std::vector<uint64_t> rgba;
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
    rgba.resize(pairs);
    const auto* in = static_cast<const uint64_t*>(canvas->pixels);
    uint64_t* out = rgba.data();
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
    staged = webstage(rgba.data(), canvas->w, canvas->h, nextdue) != 0;
    return staged;
}

void TargetFlipped() {
    static bool told = false;
    SDL_RendererInfo info;
    if (!told && gScreen && SDL_GetRendererInfo(gScreen, &info) == 0) {
        webrendererused(info.name);
        told = true;
    }
    webpresented(staged ? work : emscripten_get_now() - woke);
    if (gStateProbe) {
        uint64_t sum = gStateProbe();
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
    std::string outcome = gDriver ? gDriver->outcome() : "";
    const char* text = outcome.empty() ? "Game ended" : "Replay over";
    DrawTextAt(text, 420 - float(std::strlen(text)) * 8 * 3 / 2, 216);
    SetDrawScale(1, 1);
    RenderPresent();
    webflush();
    SoundClose();
    webended(status, outcome.c_str());
    for (;;) emscripten_sleep(60000);
}

// The page's console is not a terminal anyone reads.
bool TargetAtTerminal() { return false; }

// A page keeps the canvas at its own size in pixels and scales it itself; SDL would otherwise
// make the canvas's pixels follow the size the page gives it.
uint32_t TargetWindowFlags() { return 0; }
