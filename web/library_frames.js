// The page's side of showing the program's frames: the browser's own frames pace the game, the
// frame the program has finished goes on the canvas in the first of them at or after its moment,
// and the page counts its frames for the tests and the benchmark (Module.flips).
// An Emscripten JavaScript library, linked into the program with --js-library (web/web.cmake);
// src/platform/webjs.h declares each function for web.cpp.

mergeInto(LibraryManager.library, {
    // The page's own count of its frames, kept where a test or a benchmark can read them:
    // Module.flips.count frames presented; Module.flips.take() hands over, since the last take,
    // the intervals between the moments two frames were shown and the time each frame's own work
    // took (from the end of the wait before it to its present), in milliseconds.
    webflipsinit: function() {
        var f = Module.flips = {count: 0, last: 0, intervals: [], work: []};
        f.take = function() {
            var taken = {intervals: f.intervals, work: f.work};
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
            else if (typeof dispatchEvent == "function")
                dispatchEvent(new CustomEvent("firstframe")); // the page's loading box goes
            f.last = at;
        };
    },

    webpresented: function(work) {
        Module.flips.presented(work);
    },

    webshown: function(at) {
        Module.flips.shown(at);
    },

    // Waits for the browser's frame that shows what was presented at `due` (performance.now()'s
    // milliseconds) or just after, and returns that frame's time. A canvas reaches the screen
    // only in the browser's own frames, at the display's pace: starting the next frame's work
    // right after one of them leaves the whole interval for it, where a timer's moment falls
    // anywhere in the display's frame and a long frame then misses it. The first of those frames
    // after the present is the one that showed it, whichever the wait ends at (a faster display
    // has two or more in a game's frame).
    // The work goes on in a task of its own, once the browser has drawn: run inside its frame it
    // would hold that frame back. A timer stands in for the browser's frames where they come too
    // seldom: a display slower than the game (a phone saving its battery shows 30 frames a
    // second) then shows the newest frame it can while the game keeps its pace, and a hidden
    // page gets none at all.
    // Asynchronous: the program waits in it, which it may only do in the functions web.cmake
    // names to Asyncify (ASYNCIFY_IMPORTS).
    webnextframe: function(due) {
        return Asyncify.handleAsync(async () => {
            var nextframe = function(cap) {
                return new Promise(function(resolve) {
                    var raf = 0, timer = 0;
                    raf = requestAnimationFrame(function(t) {
                        clearTimeout(timer);
                        resolve(t);
                    });
                    timer = setTimeout(function() {
                        cancelAnimationFrame(raf);
                        resolve(-1);
                    }, cap);
                });
            };
            // A late frame takes the browser's next frame, which may have begun before the
            // present.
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
            await new Promise(function(resolve) {
                Module.webshow.hop(resolve);
            });
            return t;
        });
    },

    // The frame the program has finished and handed over, put on the page's canvas in the
    // browser's first frame at or after its moment (`due`, performance.now()'s milliseconds): the
    // program meanwhile draws the next. A frame that took longer than the display's frame is then
    // still shown in time when the next is quicker, as only the pair must fit in two.
    // stage() hands a frame over (RGBA bytes, w by h, at `pixels` of the program's memory), false
    // when the canvas is no 2D canvas of that size (WebGL, or a canvas the page has resized);
    // wait() resolves once the frame handed over has been shown, and drop() forgets it (SDL is
    // about to show a newer one). A hidden page gets no frames at all, so a timer stands in.
    webshowinit: function() {
        var show = Module.webshow = {
            pending: false,
            canvas: null, // the canvas frames go to, and its 2D context
            ctx: null,
            due: 0,
            waiter: null,
            raf: 0,
            timer: 0,
            shift: 0, // how far the game's moments move to fall on the display's frames
            last: 0, // the browser's last frame, and how many in a row came a game's frame
            steady: 0, // (or half of one) after the one before (keeptime)
            even: false // whether the last of them did
        };
        var channel = new MessageChannel();
        var hops = [];
        channel.port1.onmessage = function() {
            hops.shift()();
        };
        // Runs `f` in a task of its own, once the browser has drawn: the program's work run
        // inside the browser's frame would hold that frame back.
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
                // The frames' moments follow the display's own: on a display that keeps time
                // with the game, each frame is then due at the very browser frame that is to
                // show it, with the most room on either side. Started anywhere else, a frame
                // handed over just after one browser frame is only shown at the next, nearly a
                // frame past its moment, and a little delay then drops it. A display that does
                // not keep time with the game (30 or 144 frames a second), or a frame a missed
                // browser frame made late, keeps the game's own pace instead.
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
            // Half a frame early is still this frame's turn on a 60 Hz display; a faster one
            // shows it at the next of its own frames that is.
            if (at < show.due - 8) {
                show.raf = requestAnimationFrame(frame);
                return;
            }
            put(at, true);
        };
        // Puts a frame the browser has not shown 100 ms past its moment. One timer serves many
        // frames, each shown long before it fires: a timer set and cleared every frame took a
        // fifth of a millisecond of each frame with the CPU slowed four times.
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
        // The game's last frame goes on the canvas at once: the page says the game has ended
        // right after, and whoever reads that must find the frame that says so too.
        show.flush = function() {
            if (show.pending) put(performance.now(), false);
        };
    },

    webstage: function(pixels, w, h, due) {
        return Module.webshow.stage(pixels, w, h, due) ? 1 : 0;
    },

    // Returns once the frame handed over has been shown (at once when there is none), or at
    // `deadline` (moved as the frames' moments are, to follow the display) forgets it unseen: a
    // display slower than the game's 60 frames a second (a phone saving its battery shows 30)
    // shows the newest frames it can, and the game keeps its pace. True when it waited.
    // Asynchronous, as webnextframe.
    webwaitshown: function(deadline) {
        return Asyncify.handleAsync(async () => {
            var show = Module.webshow;
            if (!show.pending) return 0;
            await new Promise(function(resolve) {
                var timer = setTimeout(function() {
                    if (show.pending) show.drop();
                }, Math.max(deadline + show.shift - performance.now(), 0));
                show.waiter = function() {
                    clearTimeout(timer);
                    resolve();
                };
            });
            return 1;
        });
    },

    webdrop: function() {
        Module.webshow.drop();
    },

    // How far the game's moments have moved since the last call (milliseconds), to follow the
    // display's frames: frames handed over meanwhile were moved already.
    webtakeshift: function() {
        var shift = Module.webshow.shift;
        Module.webshow.shift = 0;
        return shift;
    },

    webflush: function() {
        Module.webshow.flush();
    },

    // Lets the browser have its turn (input, its frame) and comes back as soon as it has.
    // Asynchronous, as webnextframe.
    webhop: function() {
        return Asyncify.handleAsync(async () => {
            await new Promise(function(resolve) {
                Module.webshow.hop(resolve);
            });
        });
    },
});
