// What the program reads from the page and leaves there for the tests: where its data sit, the
// pictures and the sounds fetched after the rest, the renderer the page's address asks
// for, an opaque canvas, and the renderer and game state it settled on (Module.renderer,
// Module.desynchronized, Module.state, Module.firstState; Module.later, the sounds' fetches).
// An Emscripten JavaScript library, linked into the program with --js-library (web/web.cmake);
// src/platform/webjs.h declares each function for web.cpp.

mergeInto(LibraryManager.library, {
    // Under Node the runner's data sit beside its script; a page has its files packed at the
    // root.
    webbasepath: function(out, size) {
        var dir = "/";
        if (typeof process == "object" && process.versions && process.versions.node)
            dir = __dirname + "/";
        stringToUTF8(dir, out, size);
    },

    // A page's pictures are not in its first download: its title screen shows none, and they
    // would only hold up its first frame. The page fetches and decodes each as the program asks for it
    // (Module.laterpicture, in index.html), by when the WebAssembly is in, and it is written
    // where the program looks for it; the program waits for it (webcoming) before the game's
    // own screen. Nor are its sounds: a browser plays nothing before the player's first tap.
    // Each is fetched from sounds/ once the first frame is shown and the pictures are in, and
    // written where the program looks for it at its next play. Module.later resolves when all
    // the sounds have come (to the names of those that could not).
    weblater__deps: ["$FS"],
    weblater: function(file, path) {
        if (typeof addEventListener != "function" || typeof fetch != "function") return 0;
        var name = UTF8ToString(file), where = UTF8ToString(path);
        var coming = Module.coming = Module.coming || {};
        var picture = Module.laterpicture && Module.laterpicture(name);
        if (picture) {
            coming[where] = picture.then(function(bytes) {
                FS.writeFile(where, bytes);
            }).catch(function(e) {
                console.error("korbeth-td: no picture " + name + ": " + e.message);
            }).then(function() {
                delete coming[where];
            });
            return 1;
        }
        var later = Module.laterfiles = Module.laterfiles || [];
        later.push({name: name, where: where});
        if (later.length > 1) return 1;
        Module.later = new Promise(function(done) {
            var fetchall = function() {
                done(Promise.all(later.map(function(f) {
                    return fetch("sounds/" + encodeURIComponent(f.name))
                        .then(function(r) {
                            if (!r.ok) throw new Error("the server answered " + r.status);
                            return r.arrayBuffer();
                        })
                        .then(function(bytes) {
                            FS.writeFile(f.where, new Uint8Array(bytes));
                            return null;
                        })
                        .catch(function(e) {
                            console.error("korbeth-td: no sound " + f.name + ": " + e.message);
                            return f.name;
                        });
                })).then(function(failed) {
                    return failed.filter(Boolean);
                }));
            };
            addEventListener("firstframe", function() {
                Promise.all(Object.keys(coming).map(function(k) {
                    return coming[k];
                })).then(fetchall);
            }, {once: true});
        });
        return 1;
    },

    webcoming: function(path) {
        return Module.coming && Module.coming[UTF8ToString(path)] ? 1 : 0;
    },

    // Whether the page is played with a finger, as the page's own styles tell a phone.
    webtouchonly: function() {
        return typeof matchMedia == "function" && matchMedia("(pointer: coarse)").matches ? 1 : 0;
    },

    // The renderer named by the page's address, as in index.html?renderer=opengles2; empty when
    // there is none or there is no page.
    webrenderer: function(out, size) {
        var name = "";
        if (typeof location == "object" && typeof URLSearchParams == "function")
            name = new URLSearchParams(location.search).get("renderer") || "";
        stringToUTF8(name, out, size);
    },

    // The software renderer's canvas is opaque, and said to be before SDL asks for it: an
    // opaque canvas is put on screen without blending it over the page.
    // A browser that draws without a GPU (its WebGL is a software rasteriser) copies a canvas
    // for its compositor on the page's own thread in every frame, with the page's layout and
    // paint around it: nearly 2 ms of each frame with the CPU slowed four times. A
    // desynchronized canvas hands its frames to the compositor itself. With a GPU that copy
    // costs little, and a desynchronized canvas may be drawn straight into the buffer being
    // scanned out, which tears a picture that changes all over: there it stays synchronized.
    // Module.desynchronized says which; the page tells which kind of browser it is in
    // (Module.gpuless, index.html).
    webopaquecanvas: function() {
        if (!Module.canvas) return;
        var software = typeof Module.gpuless == "function" && Module.gpuless();
        Module.desynchronized = software;
        Module.canvas.getContext("2d", {alpha: false, desynchronized: software});
    },

    // The window's settings, kept between visits in the browser's storage under one key, as
    // the same "key = value" text the desktop keeps in its settings file. A browser that
    // forbids storage (a private window, a page opened from a file) keeps none, and the game
    // plays at its defaults.
    webloadsettings: function(out, size) {
        try {
            if (typeof localStorage != "object") return 0; // Node, or no storage at all
            var text = localStorage.getItem("korbeth-td.settings");
            if (typeof text != "string") return 0;
            stringToUTF8(text, out, size);
            return 1;
        } catch {
            return 0;
        }
    },
    websavesettings: function(text) {
        try {
            localStorage.setItem("korbeth-td.settings", UTF8ToString(text));
            return 1;
        } catch {
            return 0;
        }
    },

    // Which renderer SDL settled on, for the tests and the benchmark.
    webrendererused: function(name) {
        Module.renderer = UTF8ToString(name);
    },

    // The game's state after the last flip shown, where the tests read it as they read the
    // flips; and the first state shown, which for a continued game is where it went on.
    webstate: function(tick, hi, lo) {
        var hex = function(v) {
            return ("0000000" + (v >>> 0).toString(16)).slice(-8);
        };
        Module.state = {tick: tick, checksum: hex(hi) + hex(lo)};
        if (!Module.firstState) Module.firstState = Module.state;
    },
});
