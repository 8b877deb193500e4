// Measures the page's frame intervals in headless Chromium (see webflips.sh): the time between
// two of the browser's frames that each showed a new frame of the game. During the first
// wave with two guns, or with --stress during the busiest stretch of the stress demo, which the
// page watches as a replay, fast-forwarded to the stretch. With --throttle, the same again with
// the CPU slowed down that many times, as DevTools does to stand in for a phone; with --display,
// on a slower display.
"use strict";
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

// A display slower than 60 Hz, as a phone saving its battery: the browser's frames reach the
// page only every (60 / rate)th time. Runs before the page's own scripts.
function slowdisplay(rate) {
    const every = Math.round(60 / rate);
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => {
        const held = (t) => (Math.round(t / (1000 / 60)) % every ? raf(held) : f(t));
        return raf(held);
    };
}

// The stress demo's fullest stretch: 45 towers, hundreds of enemies, explosions. The page gets
// there at four times the speed and holds still until the measurement starts.
const kStressFrom = 79400;

// Opens the page watching the stress demo, paused after flip kStressFrom. The page's own
// script sets Module; its setter adds the replay's arguments and file before the game starts.
async function openstress(session, query, prepare) {
    const script = fs.readFileSync(path.join(h.root, "demos", "stress.txt"), "utf8");
    const args = ["--play", "/stress.txt", "--speed", "4", "--pause-at", String(kStressFrom)];
    const page = await session.browser.newPage();
    await page.setViewport({width: 1000, height: 640});
    await page.evaluateOnNewDocument((script, args) => {
        let module;
        Object.defineProperty(window, "Module", {
            configurable: true,
            get: () => module,
            set: (m) => {
                module = m;
                // The page's own Module starts with no arguments; later assignments are SDL's.
                if (m.arguments && m.arguments.length) return;
                m.arguments = args;
                m.preRun = [...(m.preRun || []),
                            () => m.FS_createDataFile("/", "stress.txt", script, true, false)];
            },
        });
    }, script, args);
    if (prepare) await page.evaluateOnNewDocument(prepare);
    await page.goto(session.url + query);
    console.log(`fast-forwarding the stress demo to flip ${kStressFrom}...`);
    await h.until(() => page.evaluate((n) => Module.flips && Module.flips.count >= n, kStressFrom),
                  () => `flip ${kStressFrom}`, 3600);
    await page.keyboard.press("f"); // back from four times the speed to one
    await page.keyboard.press("p"); // on again from the pause
    return page;
}

async function firstwave(session, query, prepare) {
    const page = await h.open(session, query, undefined, prepare);
    await h.click(page, 400, 300);
    // Two guns beside the road's first stretches.
    for (const [x, y] of [[685, 85], [315, 405], [685, 85], [525, 405]]) await h.click(page, x, y);
    await page.keyboard.press("Space");
    return page;
}

// The page's own figures over `seconds`, after a second to settle in.
async function measure(page, seconds, what) {
    await page.waitForFunction((n) => Module.flips.count > n, {timeout: 60000},
                               await page.evaluate(() => Module.flips.count + 60));
    const played = await page.evaluate(() => (Module.flips.take(), Module.flips.count));
    const start = Date.now();
    while (Date.now() - start < seconds * 1000) await new Promise((r) => setTimeout(r, 250));
    const taken = await page.evaluate(() => Module.flips.take());
    const pace = ((await page.evaluate(() => Module.flips.count)) - played) * 1000 /
                 (Date.now() - start);
    const ms = taken.intervals.sort((a, b) => a - b), work = taken.work.sort((a, b) => a - b);
    const used = await page.evaluate(
        () => Module.renderer + (Module.desynchronized ? " (desynchronized canvas)" : ""));
    const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
    const fixed = (v) => v.toFixed(2);
    console.log(`renderer ${used}: ${ms.length} flips shown in ${seconds} s of ${what}; ` +
                `the game played ${pace.toFixed(1)} frames a second`);
    console.log(`flip interval ms: median ${fixed(percentile(ms, 50))}  ` +
                `p99 ${fixed(percentile(ms, 99))}  slowest ${fixed(ms[ms.length - 1])}  ` +
                `mean ${fixed(mean)} (${(1000 / mean).toFixed(1)} frames a second)`);
    console.log(`frame work ms:     median ${fixed(percentile(work, 50))}  ` +
                `p99 ${fixed(percentile(work, 99))}  slowest ${fixed(work[work.length - 1])}`);
}

async function main() {
    const seconds = Number(option("--seconds", "12"));
    const renderer = option("--renderer", "");
    const throttle = Number(option("--throttle", "1"));
    const display = Number(option("--display", "60"));
    const stress = process.argv.includes("--stress");
    const query = renderer ? `?renderer=${renderer}` : "";
    let what = stress ? `the stress demo from flip ${kStressFrom}` : "the first wave";
    if (display < 60) what += ` on a ${display} Hz display`;
    const prepare = display < 60 ? `(${slowdisplay})(${display})` : undefined;
    const session = await h.start();
    try {
        const page = await (stress ? openstress : firstwave)(session, query, prepare);
        await measure(page, seconds, what);
        if (throttle > 1) {
            const cdp = await page.target().createCDPSession();
            await cdp.send("Emulation.setCPUThrottlingRate", {rate: throttle});
            await measure(page, seconds, `${what}, the CPU ${throttle} times slower`);
        }
    } finally {
        await session.stop();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
