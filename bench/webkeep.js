// Measures what the page's keeping of its game costs the page's own thread, in headless
// Chromium (see webkeep.sh): every second the page adds what the game's recording has gained
// to the browser's storage, and each time this takes the page's thread for a moment, between
// two frames. Measured in a new game's first minute and in a game continued from a kept game
// of 25 minutes (90,000 flips: the win demo's input, with the mouse moving every third flip
// as a player's does), while the mouse moves over the map.
"use strict";
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const h = require("../tests/web/helpers.js");

function option(name, fallback) {
    const i = process.argv.indexOf(name);
    return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const kLong = 90000; // flips of the long game: 25 minutes

// The long game's recording, as the window game writes one: the win demo's input but its
// Escape, the mouse moving every third flip between its clicks (which moves the game off the
// demo's course), and the level it stands at then, as the native runner plays it.
function longgame() {
    const version = fs.readFileSync(path.join(h.root, "CMakeLists.txt"), "utf8")
                        .match(/project\(korbeth-td VERSION ([\d.]+)/)[1];
    const demo = fs.readFileSync(path.join(h.root, "demos", "win.txt"), "utf8").split("\n")
                     .filter((l) => /^\d+ /.test(l) && !l.endsWith("key escape"));
    const lines = [];
    let next = 0;
    for (let tick = 40; tick <= kLong; tick += 3) {
        while (next < demo.length && Number(demo[next].split(" ")[0]) <= tick)
            lines.push(demo[next++]);
        const x = 100 + ((tick * 7) % 400), y = 100 + ((tick * 3) % 200);
        lines.push(`${tick} move ${x} ${y}`);
    }
    const text = [`# korbeth-td recording, version ${version}: a game played in the window, ` +
                  "ticks counted in flips", `# last flip ${String(kLong).padStart(10, "0")}`,
                  "# Watch it with  korbeth-td --play FILE,  play on with  korbeth-td " +
                  "--continue FILE,  check it with  tdsim FILE", ...lines, ""].join("\n");
    const file = path.join(h.scratch("korbeth-keep-"), "long.txt");
    fs.writeFileSync(file, text);
    const state = JSON.parse(execFileSync(path.join(h.native, "bin", "tdsim"),
                                          ["--ticks", String(kLong), file], {encoding: "utf8"}));
    return text + `# level ${kLong} ${state.level}\n`;
}

// Times every callback of a one-second timer the page sets (the keeping's), from its start to
// the end of its task's own work: Module-free, so that any build of the page is measured alike.
function timekeeping() {
    const real = window.setInterval.bind(window);
    window.keepings = [];
    window.setInterval = (f, ms, ...rest) => {
        if (ms !== 1000 || typeof f !== "function") return real(f, ms, ...rest);
        return real(() => {
            const start = performance.now();
            try {
                return f();
            } finally {
                window.keepings.push(performance.now() - start);
            }
        }, ms, ...rest);
    };
}

// Moves the mouse over the map for `seconds`, as a player does, and returns the keeping's
// times over them.
async function measure(page, seconds) {
    await page.evaluate(() => (window.keepings = []));
    const start = Date.now();
    for (let i = 0; Date.now() - start < seconds * 1000; i++) {
        const p = await h.at(page, 100 + ((i * 37) % 400), 100 + ((i * 23) % 200));
        await page.mouse.move(p.x, p.y);
        await new Promise((r) => setTimeout(r, 30));
    }
    return page.evaluate(() => window.keepings);
}

function report(what, ms, bytes) {
    ms.sort((a, b) => a - b);
    const fixed = (v) => v.toFixed(2);
    console.log(`${what} (recording ${(bytes / 1024).toFixed(0)} KB): ${ms.length} keepings, ` +
                `page's thread ms: median ${fixed(percentile(ms, 50))}  ` +
                `p90 ${fixed(percentile(ms, 90))}  slowest ${fixed(ms[ms.length - 1])}`);
}

// The recording's size as the page's Save recording would give it: read by the program.
const recorded = (page) => page.evaluate(() => {
    try {
        return Module.FS.stat("/games/game.txt").size;
    } catch {
        return 0;
    }
});

async function main() {
    const seconds = Number(option("--seconds", "20"));
    const session = await h.start();
    try {
        // A new game's first minute.
        const page = await h.open(session, "", undefined, timekeeping);
        await h.click(page, 400, 300);
        await page.keyboard.press("Space");
        const early = await measure(page, seconds);
        report("a new game, its first minute", early, await recorded(page));
        await page.close();

        // A kept game of 25 minutes, continued: kept as a page before this one kept it, which
        // a page that keeps games elsewhere takes over first.
        const long = longgame();
        const later = await session.browser.newPage();
        await later.setViewport({width: 1000, height: 640});
        await later.evaluateOnNewDocument(timekeeping);
        // Before the page's own scripts, on its first load only.
        await later.evaluateOnNewDocument((text) => {
            if (sessionStorage.getItem("korbeth-bench")) return;
            sessionStorage.setItem("korbeth-bench", "kept");
            localStorage.setItem("korbeth-td.game", text);
        }, long);
        await later.goto(session.url);
        await h.until(() => later.evaluate(() => !!document.getElementById("offer")),
                      () => "the offer to continue");
        await later.click("#offer button");
        await h.until(() => later.evaluate(() => Module.firstState), () => "the caught-up game",
                      600);
        await h.until(() => later.evaluate(() => Module.flips.count > 120),
                      () => "the continued game to go on");
        const late = await measure(later, seconds);
        report(`a game continued at flip ${kLong}, 25 minutes in`, late, await recorded(later));
        await later.close();
    } finally {
        await session.stop();
    }
}

if (process.argv.includes("--write-long")) {
    fs.writeFileSync(option("--write-long"), longgame());
} else {
    main().catch((e) => {
        console.error(e);
        process.exit(1);
    });
}
