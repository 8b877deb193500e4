// The page's events, and the program's side of them.
//
// The parts of the page (index.html, continue.js, watch.js, touch.js, menu.js, zoom.js, pad.js)
// and the program (the functions of this library) talk to one another through the events
// below, and through nothing else: no part calls a function another part has left on Module or on window, and
// none sets a hook for another to call. (What Emscripten and SDL put on Module is theirs: the
// scripts start the program with its arguments, preRun, FS and run dependencies, and touch.js
// wakes SDL's sound.) Each event is a CustomEvent on `window`, sent with dispatchEvent and
// heard with addEventListener, so a part that hears nothing simply adds no listener. Every
// event, who sends it -> who hears it, and its detail:
//
// "gamestarted"  the program -> index.html, continue.js, touch.js, menu.js
//     {readGameFile(path, from, length)}: as the program starts, before its first frame (again
//     when it starts over for a new game).
//     readGameFile hands back the text of a file of the program's own file system from byte
//     `from` (0 when left out), `length` bytes of it or all that follows (null when there is no
//     file), so that the page can keep the recording the program writes there by what it adds.
// "controls"  the program -> touch.js, pad.js, menu.js
//     {paused, speed, volume, muted, music, musicon, crisp, pausehidden, pad}: the window's
//     controls (speed 1, 2 or 4; the effects' volume and the music's, 0 to 8, the music's 0
//     being off and `musicon` what music on comes back at; crisp pixels, the whole-number
//     scaling; pausing while hidden) as the game shows them, and whether a controller is in use
//     (its pointer shown), with its first frame, whenever they change and whenever the page sets
//     one.
// "press"  touch.js, menu.js -> the program
//     {key}: a key pressed and let go, as the keyboard would send it (an SDL key code: 32 Space,
//     27 Escape, 112 P); heard from "gamestarted" on.
// "setcontrol"  touch.js, menu.js -> the program
//     {name, value}: sets one of the window's controls to `value`, as "controls" names them
//     (paused, speed, volume, muted, music, crisp, pausehidden; a flag is 0 or 1), and nothing
//     else: the program answers with "controls". Heard from "gamestarted" on.
// "tap"  zoom.js -> the program
//     {x, y}: a lone finger touched the picture at canvas pixel (x, y) and lifted: a click
//     there; heard from "gamestarted" on.
// "watching"  watch.js -> touch.js, menu.js
//     {name}: the program will play the recording `name`, not the player's game; sent before
//     the program starts.
// "timeline"  the program -> watch.js
//     {at, last, levels}: a recording with a timeline is watched and stands at flip `at` of
//     its `last`; `levels` are the flips its levels' waves start at, in order. Sent ten times a
//     second as it plays, and at each flip while paused.
// "seek"  watch.js -> the program
//     {flip}: the player asks for flip `flip` of the recording watched, as a click on the
//     window's timeline would; heard from "gamestarted" on.
// "say"  watch.js -> index.html
//     {text}: news for the line under the canvas.
// "lifelost"  the program -> zoom.js
//     {x, y}: an enemy reached the town and took a life; (x, y) is the middle of its cell, in
//     the canvas's pixels. Not sent while a continued game catches up.
// "firstframe"  the program -> index.html, the program
//     {}: the game's first frame is on the canvas: the page's loading box goes, and the
//     program's sounds are fetched (library_page.js).
// "gameended"  the program -> index.html, touch.js, menu.js, continue.js, watch.js
//     {status, outcome}: the program has ended, its last frame on the canvas: the exit status
//     the game would have had and, for a watched recording, what watching came to ("" else).
// "newgame"  continue.js -> the program
//     {}: after "gameended", the player asks for another game: the program starts over from
//     the title, recording a new game into the same file from its start, and sends
//     "gamestarted" again. Sent once the page has kept all of the game that ended.
//
// tests/web/interface.test.js holds every file to this list. The tests read the page as they
// always have, through Module.flips, Module.state and the like (library_frames.js,
// library_page.js), which no part of the page reads.
// An Emscripten JavaScript library, linked into the program with --js-library (web/web.cmake);
// src/platform/webjs.h declares each function for web.cpp and webpage.cpp.

mergeInto(LibraryManager.library, {
    // Sends "gamestarted", and from then on hears "press", "tap", "seek", "setcontrol" and
    // "newgame". Under Node there is no page. A program started over in the same page
    // ("newgame") hears the page as before: once.
    webstarted: function() {
        if (typeof dispatchEvent != "function") return;
        if (!Module.webheard) {
            Module.webheard = true;
            addEventListener("press", function(e) {
                _webpress(e.detail.key);
            });
            addEventListener("tap", function(e) {
                _webtap(e.detail.x, e.detail.y);
            });
            addEventListener("seek", function(e) {
                _webseek(e.detail.flip);
            });
            var setters = {
                paused: _websetpaused, speed: _websetspeed, volume: _websetvolume,
                music: _websetmusic, muted: _websetmuted, crisp: _websetcrisp,
                pausehidden: _websetpausehidden,
            };
            addEventListener("setcontrol", function(e) {
                var set = setters[e.detail.name];
                if (set) set(Number(e.detail.value));
            });
            Module.startnewgame = function() {
                Module.rested = Module.newgameasked = false;
                callMain(Module.arguments || []);
            };
            addEventListener("newgame", function() {
                Module.newgameasked = true;
                if (Module.rested) setTimeout(Module.startnewgame);
            });
        }
        var readGameFile = function(path, from, length) {
            from = from || 0;
            var stream;
            try {
                stream = FS.open(path, "r");
            } catch {
                return null;
            }
            try {
                var size = Math.max(0, FS.stat(path).size - from);
                if (length !== undefined) size = Math.min(size, length);
                var bytes = new Uint8Array(size);
                var got = size ? FS.read(stream, bytes, 0, size, from) : 0;
                return new TextDecoder().decode(bytes.subarray(0, got));
            } catch {
                return null;
            } finally {
                FS.close(stream);
            }
        };
        dispatchEvent(new CustomEvent("gamestarted", {detail: {readGameFile: readGameFile}}));
    },

    // Sleeps for good, never woken: the ended game's stack is left as it stands. A "newgame"
    // from then on runs the program again from its main, once the sleep has taken
    // the ended game's stack off, in a turn of the browser's own.
    webrest: function() {
        return Asyncify.handleSleep(function() {
            Module.rested = true;
            if (Module.newgameasked) setTimeout(Module.startnewgame);
        });
    },

    // Sends "controls".
    webcontrols: function(paused, speed, volume, muted, music, musicon, crisp, pausehidden, pad) {
        if (typeof dispatchEvent != "function") return;
        var detail = {
            paused: !!paused, speed: speed, volume: volume, muted: !!muted, music: music,
            musicon: musicon, crisp: !!crisp, pausehidden: !!pausehidden, pad: !!pad,
        };
        dispatchEvent(new CustomEvent("controls", {detail: detail}));
    },

    // Sends "lifelost", for a zoomed picture to point to a life lost out of its view.
    weblifelost: function(x, y) {
        if (typeof dispatchEvent != "function") return;
        dispatchEvent(new CustomEvent("lifelost", {detail: {x: x, y: y}}));
    },

    // Sends "timeline", for the page's control under the canvas.
    webtimeline: function(at, last, levels, count) {
        if (typeof dispatchEvent != "function") return;
        var marks = Array.from(HEAPF64.subarray(levels >> 3, (levels >> 3) + count));
        var detail = {at: at, last: last, levels: marks};
        dispatchEvent(new CustomEvent("timeline", {detail: detail}));
    },

    // Sends "gameended", for the page to say so under the canvas.
    webended: function(status, outcome) {
        if (typeof dispatchEvent != "function") return;
        var detail = {status: status, outcome: UTF8ToString(outcome)};
        dispatchEvent(new CustomEvent("gameended", {detail: detail}));
    },
});
