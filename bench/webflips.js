// Measures the page's flip intervals during a wave in headless Chromium (see webflips.sh).
"use strict";
const h = require("../tests/web/helpers.js");

function option(name, fallback) {
    const i = process.argv.indexOf(name);
    return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function main() {
    const seconds = Number(option("--seconds", "12"));
    const renderer = option("--renderer", "");
    const session = await h.start();
    try {
        const page = await h.open(session, renderer ? `?renderer=${renderer}` : "");
        await h.click(page, 400, 300);
        // Two guns beside the road's first stretches.
        for (const [x, y] of [[685, 85], [315, 405], [685, 85], [525, 405]])
            await h.click(page, x, y);
        await page.keyboard.press("Space");
        // The first second of the wave settles in; then the page's own figures are taken.
        await page.waitForFunction((n) => Module.flips.count > n, {timeout: 60000},
                                   await page.evaluate(() => Module.flips.count + 60));
        await page.evaluate(() => Module.flips.take());
        const start = Date.now();
        while (Date.now() - start < seconds * 1000) await new Promise((r) => setTimeout(r, 250));
        const taken = await page.evaluate(() => Module.flips.take());
        const ms = taken.intervals.sort((a, b) => a - b), work = taken.work.sort((a, b) => a - b);
        const used = await page.evaluate(() => Module.renderer);
        const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
        const fixed = (v) => v.toFixed(2);
        console.log(`renderer ${used}: ${ms.length} flips in ${seconds} s of the first wave`);
        console.log(`flip interval ms: median ${fixed(percentile(ms, 50))}  ` +
                    `p99 ${fixed(percentile(ms, 99))}  slowest ${fixed(ms[ms.length - 1])}  ` +
                    `mean ${fixed(mean)} (${(1000 / mean).toFixed(1)} frames a second)`);
        console.log(`frame work ms:     median ${fixed(percentile(work, 50))}  ` +
                    `p99 ${fixed(percentile(work, 99))}  slowest ${fixed(work[work.length - 1])}`);
    } finally {
        await session.stop();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
