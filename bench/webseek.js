// Times seeks in the web page (see webseek.sh): the win demo is watched with ?play=, played
// through once unseen for its keyframes at full speed, then paused; with the CPU throttled, the
// page asks for random flips as its timeline does ("seek" events) and each is timed until the
// game's timeline news names the flip asked for, which the window sends once the frame of that
// flip is drawn.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const h = require("../tests/web/helpers.js");

function option(name, fallback) {
    const i = process.argv.indexOf(name);
    return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// The same flips every run for a seed: a small linear congruential generator.
function randoms(seed) {
    let s = seed >>> 0;
    return () => (s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 2 ** 32;
}

async function main() {
    const seeks = Number(option("--seeks", "100"));
    const throttle = Number(option("--throttle", "4"));
    const random = randoms(Number(option("--seed", "42")));
    const folder = h.copysite();
    fs.mkdirSync(path.join(folder, "recordings"));
    fs.copyFileSync(path.join(h.root, "demos", "win.txt"), path.join(folder, "recordings", "win.txt"));
    const session = await h.start({folder});
    try {
        const page = await h.open(session, "?play=recordings/win.txt");
        // The timeline comes once the recording is played through.
        const last = await h.until(() => page.evaluate(() => {
            const bar = document.getElementById("seekbar");
            return !document.getElementById("seek").hidden && Number(bar.max) > 0 &&
                   Number(bar.max);
        }), () => "the timeline", 300);
        await page.evaluate(() => {
            window.benchat = -1;
            addEventListener("timeline", (e) => (window.benchat = e.detail.at));
        });
        await page.keyboard.press("p");
        await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\"");
        const cdp = await page.target().createCDPSession();
        await cdp.send("Emulation.setCPUThrottlingRate", {rate: throttle});
        const ms = [];
        for (let i = 0; i < seeks; i++) {
            const flip = 1 + Math.floor(random() * (last - 1));
            ms.push(await page.evaluate((flip) => new Promise((done) => {
                const start = performance.now();
                const heard = (e) => {
                    if (e.detail.at !== flip) return;
                    removeEventListener("timeline", heard);
                    done(performance.now() - start);
                };
                addEventListener("timeline", heard);
                dispatchEvent(new CustomEvent("seek", {detail: {flip}}));
            }), flip));
        }
        await cdp.send("Emulation.setCPUThrottlingRate", {rate: 1});
        if (page.errors.length) throw new Error("the page failed: " + page.errors.join("; "));
        ms.sort((a, b) => a - b);
        const median = ms[Math.floor((ms.length - 1) / 2)];
        console.log(`seek: ${ms.length} seeks, median ${median.toFixed(0)} ms, ` +
                    `max ${ms[ms.length - 1].toFixed(0)} ms (win demo, ${last} flips, ` +
                    `CPU throttled ${throttle}x)`);
        await page.close();
    } finally {
        await session.stop();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
