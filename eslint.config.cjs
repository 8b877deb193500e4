// ESLint's rules for the page's JavaScript (web/) and the web tests' (tests/web/), run by
// tests/web/lint.sh: ESLint's recommended set, with the globals each kind of file really has.
// CommonJS, so that ESLint's modules are found where tests/web/deps.sh installs them (NODE_PATH).
"use strict";
const js = require("@eslint/js");
const globals = require("globals");

// What Emscripten's output gives the libraries' functions, which are copied into it: the
// library's own declaration, the program's memory, file system, strings, suspending (Asyncify),
// its page's Module and the functions the program exports (webpage.cpp's webpress, webtap,
// webseek and websetX).
const emscripten = {
    mergeInto: "readonly",
    LibraryManager: "readonly",
    Module: "readonly",
    HEAPU8: "readonly",
    HEAPF64: "readonly",
    FS: "readonly",
    stringToUTF8: "readonly",
    UTF8ToString: "readonly",
    Asyncify: "readonly",
    _webpress: "readonly",
    _webtap: "readonly",
    _webseek: "readonly",
    _websetpaused: "readonly",
    _websetspeed: "readonly",
    _websetvolume: "readonly",
    _websetmusic: "readonly",
    _websetmuted: "readonly",
    _websetcrisp: "readonly",
    _websetpausehidden: "readonly",
    callMain: "readonly",
};

// web/service-worker.js is the template web/worker.cmake fills in: its list of the site's files
// stands on a line of its own, as @KORBETH_FILES@, which is no JavaScript. Linted as the build
// with no files would write it; the line stays where it was, so every place found is the
// template's own.
const worker = {
    meta: {name: "korbeth-worker-template"},
    preprocess: (text) => [text.replace(/^@KORBETH_FILES@/m, "")],
    postprocess: (messages) => messages.flat(),
};

module.exports = [
    js.configs.recommended,
    {
        // The Emscripten libraries of the program (src/platform/webjs.h): they run on a page and
        // under Node (the runner), where only the paths their code takes are reached.
        files: ["web/library_*.js"],
        languageOptions: {
            sourceType: "script",
            globals: {...globals.browser, ...emscripten, process: "readonly", __dirname: "readonly"},
        },
    },
    {
        // The page's scripts, beside index.html, which defines Module for Emscripten's loader.
        files: ["web/continue.js", "web/menu.js", "web/pad.js", "web/touch.js", "web/watch.js",
                "web/zoom.js"],
        languageOptions: {
            sourceType: "script",
            globals: {...globals.browser, Module: "readonly"},
        },
    },
    {
        files: ["web/service-worker.js"],
        processor: worker,
        languageOptions: {sourceType: "script", globals: globals.serviceworker},
    },
    {
        files: ["web/serve.js", "web/webp.js", "web/pack.js", "web/sdl-lean.js"],
        languageOptions: {sourceType: "commonjs", globals: globals.node},
    },
    {
        // The tests run in Node, and the functions they hand to page.evaluate run in the page.
        files: ["tests/web/*.js"],
        languageOptions: {
            sourceType: "commonjs",
            globals: {...globals.node, ...globals.browser, Module: "readonly"},
        },
    },
];
