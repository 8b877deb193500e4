// The web page's declared interfaces hold, read from the sources (no build, no browser): every
// event sent or heard is in the list at the top of web/library_events.js, sent and heard by
// exactly the parts it names; no part of the page reaches another's functions or hooks on Module;
// the functions of web/library_*.js are those src/platform/webjs.h declares, with as many
// arguments, and those that suspend the program are named to Asyncify in web/web.cmake, which
// links every library and copies every script the page loads.
"use strict";
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const {test} = require("node:test");

const root = path.resolve(__dirname, "../..");
const read = (name) => fs.readFileSync(path.join(root, name), "utf8");

const libraries = fs.readdirSync(path.join(root, "web"))
                      .filter((f) => /^library_\w+\.js$/.test(f))
                      .map((f) => "web/" + f);
const scripts = [
    "web/continue.js", "web/menu.js", "web/pad.js", "web/touch.js", "web/watch.js", "web/zoom.js",
];
const parts = ["web/index.html", ...scripts]; // the page's parts, beside the program

// Who a declared event names, as files of web/; "the program" is its libraries, any of them.
const named = (who) => who.split(/,\s*/).map((w) => (w === "the program" ? w : "web/" + w));
const label = (f) => (libraries.includes(f) ? "the program" : f);

// The list at the top of library_events.js: {name: {senders, hearers}}.
function declared() {
    const events = {};
    for (const line of read("web/library_events.js").split("\n")) {
        if (!line.startsWith("//")) break;
        const m = line.match(/^\/\/ "(\w+)"\s+(.+?) -> (.+)$/);
        if (m) events[m[1]] = {senders: named(m[2]).sort(), hearers: named(m[3]).sort()};
    }
    return events;
}

// Every part of the page, and the program, that sends or hears `name`.
function users(name, pattern) {
    const found = [...libraries, ...parts].filter((f) => pattern(name).test(read(f)));
    return [...new Set(found.map(label))].sort();
}
const sends = (name) => new RegExp(`new CustomEvent\\("${name}"`);
const hears = (name) => new RegExp(`addEventListener\\("${name}"`);

test("every event is declared, and sent and heard by exactly the parts the list names", () => {
    const events = declared();
    assert.deepEqual(Object.keys(events).sort(),
                     ["controls", "firstframe", "gameended", "gamestarted", "lifelost", "newgame",
                      "press", "say", "seek", "setcontrol", "tap", "timeline", "watching"]);
    for (const [name, {senders, hearers}] of Object.entries(events)) {
        for (const f of [...senders, ...hearers])
            assert.ok(f === "the program" || fs.existsSync(path.join(root, f)),
                      `"${name}" names ${f}, which is not there`);
        assert.deepEqual(users(name, sends), senders, `who sends "${name}"`);
        assert.deepEqual(users(name, hears), hearers, `who hears "${name}"`);
    }
    for (const f of [...libraries, ...parts])
        for (const [, name] of read(f).matchAll(/new CustomEvent\("(\w+)"/g))
            assert.ok(name in events, `${f} sends "${name}", which library_events.js does not list`);
});

test("no part of the page reaches the program's functions or the tests' window on Module",
     () => {
         // What the libraries leave on Module is for the tests and the benchmark to read.
         const left = new Set();
         for (const f of libraries)
             for (const [, member] of read(f).matchAll(/Module\.(\w+) = /g)) left.add(member);
         assert.ok(left.has("flips") && left.has("state"), `left on Module: ${[...left]}`);
         for (const f of parts) {
             const text = read(f);
             for (const [, member] of text.matchAll(/Module\.(\w+)/g)) {
                 assert.ok(!left.has(member), `${f} reads Module.${member}, left for the tests`);
                 assert.ok(!member.startsWith("_"), `${f} calls the program's ${member}`);
             }
             assert.doesNotMatch(text, /Module\.on[A-Z]\w* =/, `${f} sets a hook on Module`);
         }
         for (const f of libraries)
             assert.doesNotMatch(read(f), /Module\.on[A-Z]/, `${f} calls a hook on Module`);
     });

// The functions of the libraries: {name: {file, args, body}}.
function libraryfunctions() {
    const functions = {};
    for (const f of libraries) {
        const pieces = read(f).split(/^ {4}(\w+): function\(([^)]*)\) \{$/m);
        for (let i = 1; i < pieces.length; i += 3) {
            assert.ok(!(pieces[i] in functions), `${pieces[i]} is written twice`);
            const args = pieces[i + 1].split(",").filter((a) => a.trim()).length;
            functions[pieces[i]] = {file: f, args, body: pieces[i + 2]};
        }
    }
    return functions;
}

test("the libraries' functions are those webjs.h declares, each with as many arguments", () => {
    const functions = libraryfunctions();
    const header = {};
    for (const [, name, args] of read("src/platform/webjs.h")
             .matchAll(/^(?:void|int|double) (\w+)\(([^)]*)\);$/gm))
        header[name] = args.split(",").filter((a) => a.trim()).length;
    assert.ok(Object.keys(header).length >= 15, `webjs.h declares ${Object.keys(header)}`);
    assert.deepEqual(Object.keys(functions).sort(), Object.keys(header).sort());
    for (const [name, {file, args}] of Object.entries(functions))
        assert.equal(args, header[name], `${name} (${file}) and webjs.h differ in arguments`);
});

test("the functions the program waits in are named to Asyncify, and no others", () => {
    const waits = Object.entries(libraryfunctions())
                      .filter(([, {body}]) => /Asyncify\.handle(?:Async|Sleep)/.test(body))
                      .map(([name]) => name);
    assert.ok(waits.includes("webnextframe"), `waits: ${waits}`);
    const rules = read("web/web.cmake");
    const imports = rules.match(/-sASYNCIFY_IMPORTS=([\w,]+)/);
    assert.ok(imports, "web.cmake names no ASYNCIFY_IMPORTS");
    assert.deepEqual(imports[1].split(",").sort(), waits.sort());
});

test("web.cmake links every library and copies every script the page loads", () => {
    const rules = read("web/web.cmake");
    const linked = rules.match(/set\(KORBETH_JS_LIBRARIES([^)]*)\)/)[1]
                       .match(/web\/library_\w+\.js/g);
    assert.deepEqual(linked.sort(), libraries.slice().sort());
    const copied = rules.match(/foreach\(file ([^)]*)\)\s+configure_file/)[1].split(/\s+/);
    // The page itself is written once the game is built, with the sizes of its files.
    if (/-DTEMPLATE=\$\{CMAKE_SOURCE_DIR\}\/web\/index\.html/.test(rules))
        copied.push("index.html");
    const loaded = [...read("web/index.html").matchAll(/<script[^>]* src="([^"]+)"/g)]
                       .map((m) => m[1])
                       .filter((src) => src !== "korbeth-td.js"); // the build's own
    assert.deepEqual(loaded.sort(), scripts.map((f) => path.basename(f)).sort());
    for (const file of ["index.html", ...loaded])
        assert.ok(copied.includes(file), `web.cmake does not copy ${file} to the site`);
});
