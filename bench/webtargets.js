// Measures how large the game's targets are on a phone (see webtargets.sh): the page in
// headless Chromium emulating 375x667 and 412x915 phones, sideways and upright, at the fit and
// at the largest zoom. Prints, for every target, its size in CSS pixels and millimetres at the
// fit, and the zoom that brings its smaller side to 9 mm.
"use strict";
const h = require("../tests/web/helpers.js");

// The game's targets, in canvas pixels: the pixels a press counts on (the tests are strict).
const kTargets = [
    ["build button (gun, cannon, radar)", 29, 29], // 670 < x < 700, 70 < y < 100
    ["tower cell, to select a tower", 29, 29],     // X < x < X + 30, Y < y < Y + 30
    ["tower cell, to place a tower", 30, 30],
    ["Sell line of the tower panel", 154, 19],      // 670 < x < 825, 330 < y < 350
    ["Upgrade line of the tower panel", 154, 19],   // 670 < x < 825, 420 < y < 440
    ["maker's link on the title", 289, 19],         // 150 < x < 440, 430 < y < 450
];
const kGoal = 9;                // millimetres
const kPxPerMm = 96 / 25.4;     // CSS's millimetre: 96 CSS pixels an inch
const phones = [];
for (const [w, hh] of [[375, 667], [412, 915]]) {
    phones.push({name: `${w}x${hh} sideways`, viewport: {width: hh, height: w, deviceScaleFactor: 2,
                 isMobile: true, hasTouch: true, isLandscape: true}});
    phones.push({name: `${w}x${hh} upright`, viewport: {width: w, height: hh, deviceScaleFactor: 2,
                 isMobile: true, hasTouch: true, isLandscape: false}});
}

async function main() {
    const session = await h.start();
    const rows = [];
    try {
        for (const phone of phones) {
            // Each phone from the fit, whatever view the one before left kept.
            const page = await h.open(session, "", phone.viewport,
                                      () => localStorage.removeItem("korbeth-td.view"));
            const width = () => page.$eval("#canvas", (c) => c.getBoundingClientRect().width);
            const fit = (await width()) / h.W; // CSS pixels a canvas pixel
            // As far in as the page goes: Ctrl and the wheel, over the picture.
            const c = await h.at(page, 420, 240);
            await page.mouse.move(c.x, c.y);
            await page.keyboard.down("Control");
            for (let i = 0; i < 6; i++) await page.mouse.wheel({deltaY: -500});
            await page.keyboard.up("Control");
            const most = (await width()) / h.W / fit;
            const bar = await page.$$eval("#bar button", (bs) => bs.filter((b) => !b.hidden).map(
                (b) => [b.getBoundingClientRect().width, b.getBoundingClientRect().height]));
            for (const [what, w, hh] of kTargets) {
                const px = [w * fit, hh * fit], side = Math.min(...px);
                const zoom = (kGoal * kPxPerMm) / side;
                rows.push([phone.name, what, `${px[0].toFixed(1)} x ${px[1].toFixed(1)}`,
                           `${(px[0] / kPxPerMm).toFixed(1)} x ${(px[1] / kPxPerMm).toFixed(1)}`,
                           zoom <= 1 ? "at the fit" :
                           `${zoom.toFixed(2)}x${zoom > most + 1e-9 ? ` (the most is ${most}x: ` +
                               `${(side * most / kPxPerMm).toFixed(2)} mm)` : ""}`]);
            }
            const small = bar.reduce((a, b) => (Math.min(...b) < Math.min(...a) ? b : a));
            rows.push([phone.name, "the bar's smallest button (not zoomed)",
                       `${small[0].toFixed(1)} x ${small[1].toFixed(1)}`,
                       `${(small[0] / kPxPerMm).toFixed(1)} x ${(small[1] / kPxPerMm).toFixed(1)}`,
                       "-"]);
            await page.close();
        }
    } finally {
        await session.stop();
    }
    console.log("| phone | target | at the fit, CSS px | at the fit, mm | 9 mm at |");
    console.log("|---|---|---|---|---|");
    for (const r of rows) console.log(`| ${r.join(" | ")} |`);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
