// The page's first frame on a phone (see webfirst.sh): each load in a browser profile of its
// own (nothing cached, no service worker), the CPU slowed four times and the network held to
// slow 4G by Chromium's DevTools, the site served with its gzip copies only, as a plain static
// host serves it (--brotli: with its Brotli copies too). Prints each load's time from opening
// the address to the browser frame that first showed the game's frame, what crossed the wire by
// then, and the median.
"use strict";
const h = require("../tests/web/helpers.js");

function option(name, fallback) {
    const i = process.argv.indexOf(name);
    return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// Slow 4G as Lighthouse and DevTools have it: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip.
const kSlow4G = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8,
                 uploadThroughput: 750e3 / 8};

// Runs before the page's scripts: notes the moment of the first browser frame after the game's
// first frame was shown, and what each file had cost on the wire by then.
function watchfirst() {
    const look = () => {
        if (window.Module && Module.flips && Module.flips.count > 0) {
            window.korbethFirst = {
                ms: performance.now(),
                files: performance.getEntriesByType("resource").map(
                    (r) => ({name: decodeURIComponent(r.name.replace(/.*\//, "")),
                             bytes: r.transferSize, start: r.startTime, end: r.responseEnd})),
            };
            return;
        }
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
}

async function load(session, throttle, network) {
    const context = await session.browser.createBrowserContext();
    try {
        const page = await context.newPage();
        await page.setViewport({width: 412, height: 823, isMobile: true, hasTouch: true});
        const cdp = await page.target().createCDPSession();
        await cdp.send("Network.enable");
        await cdp.send("Network.emulateNetworkConditions", network);
        await cdp.send("Emulation.setCPUThrottlingRate", {rate: throttle});
        await page.evaluateOnNewDocument(watchfirst);
        await page.goto(session.url, {waitUntil: "domcontentloaded"});
        return await h.until(() => page.evaluate(() => window.korbethFirst), () => "the first frame",
                             120);
    } finally {
        await context.close();
    }
}

async function main() {
    const loads = Number(option("--loads", "3"));
    const throttle = Number(option("--throttle", "4"));
    const brotli = process.argv.includes("--brotli");
    const network = process.argv.includes("--fast") ? {...kSlow4G, latency: 0,
        downloadThroughput: -1, uploadThroughput: -1} : kSlow4G;
    const session = await h.start({encodings: brotli ? ["br", "gzip"] : ["gzip"]});
    const times = [];
    try {
        for (let i = 0; i < loads; i++) {
            const got = await load(session, throttle, network);
            times.push(got.ms);
            const bytes = got.files.reduce((a, f) => a + f.bytes, 0);
            console.log(`load ${i + 1}: first frame at ${(got.ms / 1000).toFixed(2)} s, ` +
                        `${(bytes / 1024).toFixed(0)} KiB over the wire besides the page`);
            if (i === 0)
                for (const f of got.files)
                    console.log(`    ${f.name.padEnd(24)} ${(f.bytes / 1024).toFixed(1).padStart(7)}` +
                                ` KiB, from ${(f.start / 1000).toFixed(2)} s to ` +
                                `${(f.end / 1000).toFixed(2)} s`);
        }
    } finally {
        await session.stop();
    }
    times.sort((a, b) => a - b);
    console.log(`first frame, median of ${loads} loads (${brotli ? "Brotli" : "gzip"}, CPU ` +
                `${throttle}x, ${network.latency ? "slow 4G" : "no network limit"}): ` +
                `${(times[Math.floor(times.length / 2)] / 1000).toFixed(2)} s`);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
