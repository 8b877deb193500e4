// Two fingers zoom and pan the picture on a phone (Chromium emulating a 375x667 one, with
// touch events of two touch points), and the game never sees it: a pinch and a pan make no
// press, taps on the zoomed picture land where they touch, and the recording the page saves
// holds the taps alone and plays in the native runner. Panning stops at the picture's edges,
// Fit and a double tap of two fingers bring the whole picture back, and the view is kept across
// a reload and a rotation. Zoomed in, a life lost out of view is marked at the view's edge. A
// desktop's wheel zooms only with Ctrl held, and then the picture alone.
"use strict";
const assert = require("node:assert");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const {after, before, describe, test} = require("node:test");
const h = require("./helpers.js");

const sideways = {width: 667, height: 375, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                  isLandscape: true};
const upright = {width: 375, height: 667, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                 isLandscape: false};
const kEntrance = [615, 470]; // canvas pixels: the road where it comes in at the bottom edge
const kGunButton = [685, 85];
const kGunCell = [575, 465];  // the middle of the cell at (570, 450), beside the entrance

let session;
before(async () => (session = await h.start()));
after(async () => session && session.stop());

// A page whose first load starts at the fit, whatever an earlier page of the browser left; a
// reload keeps its own view.
function open(viewport, query = "") {
    return h.open(session, query, viewport, () => {
        if (sessionStorage.getItem("korbeth-zoom-test")) return;
        sessionStorage.setItem("korbeth-zoom-test", "opened");
        localStorage.removeItem("korbeth-td.view");
    });
}

// The picture's box on the page now, and the stage it may fill: beside the bar sideways, above
// it upright (CSS pixels).
function where(page) {
    return page.evaluate(() => {
        const c = document.getElementById("canvas").getBoundingClientRect();
        const s = document.getElementById("side").getBoundingClientRect();
        const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
        const beside = s.left > vw / 2; // the bar's column, right of the picture
        return {left: c.left, top: c.top, right: c.right, bottom: c.bottom, width: c.width,
                height: c.height,
                stage: beside ? {left: 0, top: 0, right: s.left, bottom: vh}
                              : {left: 0, top: 0, right: vw, bottom: s.top}};
    });
}

// Canvas pixel (x, y) on the screen, and back.
const onscreen = (r, [x, y]) => [r.left + (x + 0.5) * r.width / h.W,
                                 r.top + (y + 0.5) * r.height / h.H];
const oncanvas = (r, [x, y]) => [(x - r.left) * h.W / r.width, (y - r.top) * h.H / r.height];
const inside = (s, [x, y]) => x >= s.left && x < s.right && y >= s.top && y < s.bottom;
const near = (a, b, what, tol = 0.75) =>
    assert.ok(Math.abs(a - b) <= tol, `${what}: ${a}, not ${b}`);

// Fingers through the browser's own input, as a touch screen sends them: `points` are the
// fingers down after the event, each [x, y] in CSS pixels, numbered in order.
async function fingers(page) {
    const cdp = await page.createCDPSession();
    const send = (type, points) => cdp.send("Input.dispatchTouchEvent", {
        type, touchPoints: points.map(([x, y], id) => ({x, y, id, radiusX: 4, radiusY: 4}))});
    // The browser's own frames between the fingers' moves, which a tab gets only in front.
    const frames = async (n) => {
        await page.bringToFront();
        await page.evaluate((n) => new Promise((done) => {
            const step = () => (n-- > 0 ? requestAnimationFrame(step) : done());
            step();
        }), n);
    };
    return {
        // One finger lands, and a moment later a second: a pinch as people make it. The
        // fingers then move to `to` in steps and lift together.
        async pinch(from, to, steps = 12) {
            await send("touchStart", [from[0]]);
            await frames(3);
            await send("touchStart", from);
            for (let i = 1; i <= steps; i++) {
                const at = from.map((p, k) => p.map((v, j) => v + (to[k][j] - v) * i / steps));
                await send("touchMove", at);
                await frames(1);
            }
            await send("touchEnd", []);
            await frames(2);
        },
        // Two fingers side by side move by (dx, dy), in strokes short enough to stay on screen.
        async pan(r, dx, dy) {
            const s = r.stage, cx = (s.left + s.right) / 2, cy = (s.top + s.bottom) / 2;
            const strokes = Math.max(1, Math.ceil(Math.max(Math.abs(dx) / (s.right - s.left),
                                                           Math.abs(dy) / (s.bottom - s.top)) * 2));
            const sx = dx / strokes, sy = dy / strokes;
            for (let k = 0; k < strokes; k++) {
                const from = [[cx - 30 - sx / 2, cy - sy / 2], [cx + 30 - sx / 2, cy - sy / 2]];
                await this.pinch(from, from.map(([x, y]) => [x + sx, y + sy]), 8);
            }
        },
        // Fingers either side of point p, from `from` to `to` CSS pixels apart.
        spread(p, from, to) {
            const at = (d) => [[p[0] - d / 2, p[1]], [p[0] + d / 2, p[1]]];
            return this.pinch(at(from), at(to));
        },
        // Both fingers down and up at once, still.
        async twotap([a, b]) {
            await send("touchStart", [a, b]);
            await frames(1);
            await send("touchEnd", []);
        },
    };
}

// A finger's tap on canvas pixel p of the zoomed picture, which must be in view.
async function tapat(page, p) {
    const r = await where(page);
    const [x, y] = onscreen(r, p);
    assert.ok(inside(r.stage, [x, y]), `canvas pixel ${p} is out of view (${x}, ${y})`);
    await page.touchscreen.tap(x, y);
}

const flips = (page) => page.evaluate(() => Module.flips.count);
async function afterflips(page, n) {
    const from = await flips(page);
    await h.until(async () => (await flips(page)) >= from + n, () => `${n} more flips`);
}

// The native runner's state at the end of a recording, with its entities.
function runner(file) {
    const trace = path.join(h.scratch("korbeth-zoom-trace-"), "trace.txt");
    const r = spawnSync(path.join(h.native, "bin", "tdsim"),
                        ["--trace", trace, "--every", "1", "--entities", file], {encoding: "utf8"});
    const lines = r.status === 0 ? fs.readFileSync(trace, "utf8").trim().split("\n") : [];
    return {status: r.status, out: r.stdout + r.stderr,
            last: lines.length ? JSON.parse(lines[lines.length - 1]) : null};
}

describe("a game played zoomed in on a phone held sideways", () => {
    let page, hand, fit;
    before(async () => {
        page = await open(sideways);
        hand = await fingers(page);
    });
    after(() => page.close());

    test("a pinch over the side panel zooms at least 2x about the fingers", async () => {
        await h.tap(page, 400, 300);
        await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
        fit = await where(page);
        // Fingers either side of the gun's button, spread to two and a half times as far apart.
        const a = onscreen(fit, [650, 40]), b = onscreen(fit, [750, 150]);
        const mid = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
        const spread = (p) => p.map((v, j) => mid[j] + (v - mid[j]) * 2.5);
        const under = oncanvas(fit, mid);
        await hand.pinch([a, b], [spread(a), spread(b)]);
        const r = await where(page);
        assert.ok(r.width >= 2 * fit.width - 0.5, `zoomed to ${r.width / fit.width}x`);
        assert.ok(Math.abs(r.width / r.height - 840 / 480) < 0.01, `aspect ${r.width}x${r.height}`);
        const now = oncanvas(r, mid);
        assert.ok(Math.hypot(now[0] - under[0], now[1] - under[1]) < 2,
                  `canvas pixel ${under} was under the fingers, now ${now}`);
        await h.snapshot(page, "zoom-pinched");
    });

    test("taps buy a gun, two fingers pan to the road's entrance, a tap places it there",
         async () => {
             await tapat(page, kGunButton);
             await afterflips(page, 3);
             let r = await where(page);
             const [ex, ey] = onscreen(r, kEntrance);
             assert.ok(!inside(r.stage, [ex, ey]), "the entrance was in view already");
             const s = r.stage;
             await hand.pan(r, (s.left + s.right) / 2 - ex, (s.top + s.bottom) / 2 - ey);
             r = await where(page);
             assert.ok(inside(r.stage, onscreen(r, kEntrance)), "the entrance is not in view");
             assert.ok(r.width >= 2 * fit.width - 0.5, "the pan changed the zoom");
             await tapat(page, kGunCell);
             const bought = h.nativeframes(
                 `11 click 400 300\n21 click ${kGunButton.join(" ")}\n` +
                     `24 click ${kGunCell.join(" ")}\n`, [40, 97, 151, 211]);
             await h.shows(page, bought, undefined, "zoom-bought");
             await h.snapshot(page, "zoom-placed");
         });

    test("the saved recording holds the taps' presses alone and plays with the gun built",
         async () => {
             const dir = h.scratch("korbeth-zoom-save-");
             const cdp = await session.browser.target().createCDPSession();
             await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: dir});
             await afterflips(page, 30);
             await page.click("#save");
             const saved = await h.until(
                 () => fs.readdirSync(dir).find((f) => /^korbeth-td-.*\.txt$/.test(f)),
                 () => "the saved recording");
             const file = path.join(dir, saved);
             // Each press with where the pointer was: the three taps', and no other.
             const lines = fs.readFileSync(file, "utf8").split("\n");
             const presses = [];
             let pointer = null;
             for (const line of lines) {
                 const m = line.match(/^\d+ move (\d+) (\d+)$/);
                 if (m) pointer = [Number(m[1]), Number(m[2])];
                 if (/^\d+ down$/.test(line)) presses.push(pointer);
             }
             assert.deepEqual(presses.slice(1), [kGunButton, kGunCell],
                              `the presses recorded: ${JSON.stringify(presses)}`);
             assert.equal(presses.length, 3);
             const played = runner(file);
             assert.equal(played.status, 0, played.out);
             const guns = played.last.towerlist_items.filter((t) => t.kind === "tgun");
             assert.deepEqual(guns.map((t) => [t.X, t.Y]), [[570, 450]]);
             assert.deepEqual(page.errors, []);
         });
});

test("panning stops at the picture's edges, Fit and two double-tapped fingers show it whole, " +
         "a reload and a rotation keep the view", async () => {
    const page = await open(sideways);
    const hand = await fingers(page);
    const fit = await where(page);
    assert.ok(await page.$eval("#fit", (b) => b.disabled), "Fit works at the fit");
    // Three times as large, about the middle.
    const m = onscreen(fit, [420, 240]);
    await hand.spread(m, 80, 240);
    let r = await where(page);
    near(r.width / fit.width, 3, "the zoom", 0.02);
    // Far past each edge: the picture's edge stops at the stage's, and the stage stays covered.
    const far = r.width;
    for (const [dx, dy, edge] of [[far, 0, "left"], [0, far, "top"], [-far, 0, "right"],
                                  [0, -far, "bottom"]]) {
        await hand.pan(r, dx, dy);
        r = await where(page);
        near(r[edge], r.stage[edge], `the picture's ${edge} edge`);
        assert.ok(r.left <= r.stage.left + 0.5 && r.right >= r.stage.right - 0.5 &&
                  r.top <= r.stage.top + 0.5 && r.bottom >= r.stage.bottom - 0.5,
                  `the stage is not covered after the pan to the ${edge}: ${JSON.stringify(r)}`);
    }
    // Back to the middle; a reload keeps the view.
    await hand.pan(r, m[0] - (r.left + r.right) / 2, m[1] - (r.top + r.bottom) / 2);
    const before = await where(page);
    await page.reload();
    await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 0),
                  () => "the reloaded page's first frame");
    const reloaded = await where(page);
    for (const k of ["left", "top", "width", "height"])
        near(reloaded[k], before[k], `reloaded, ${k}`);
    // Turned upright: the same zoom of its fit, the same pixel in the middle of the stage.
    const middle = (r) => oncanvas(r, [(r.stage.left + r.stage.right) / 2,
                                       (r.stage.top + r.stage.bottom) / 2]);
    await page.setViewport(upright);
    // The page lays itself out again in more than one step (the bar moves, then the stage and
    // the picture follow it): the view is read once two reads in a row agree.
    let last = null;
    const turned = await h.until(async () => {
        const t = await where(page), same = JSON.stringify(t) === JSON.stringify(last);
        last = t;
        return t.width < before.width && same ? t : null;
    }, () => "the page to turn upright and stand still");
    const uprightfit = turned.stage.right - turned.stage.left; // upright, the fit spans the width
    near(turned.width / uprightfit, before.width / fit.width, "the zoom upright", 0.02);
    const [was, is] = [middle(before), middle(turned)];
    assert.ok(Math.hypot(was[0] - is[0], was[1] - is[1]) < 2, `middle ${was} became ${is}`);
    await h.snapshot(page, "zoom-upright");
    await page.setViewport(sideways);
    // Fit shows the whole picture where it was.
    await h.until(async () => (await where(page)).height > turned.height * 1.2,
                  () => "the page to turn sideways again");
    await h.tapon(page, "#fit");
    r = await where(page);
    for (const k of ["left", "top", "width", "height"]) near(r[k], fit[k], `at the fit, ${k}`);
    assert.ok(await page.$eval("#fit", (b) => b.disabled), "Fit works at the fit");
    // Zoomed again, two fingers tapped twice bring it back too; once is not enough.
    await hand.spread(m, 80, 180);
    const zoomed = await where(page);
    assert.ok(zoomed.width > 2 * fit.width, "no zoom");
    const two = [[m[0] - 40, m[1]], [m[0] + 40, m[1]]];
    await hand.twotap(two);
    near((await where(page)).width, zoomed.width, "zoom after one tap of two fingers");
    await hand.twotap(two);
    r = await where(page);
    for (const k of ["left", "top", "width", "height"]) near(r[k], fit[k], `double-tapped, ${k}`);
    // A second finger beside the picture, not on it, makes the first no tap either.
    const beside = [fit.left + 100, fit.top / 2];
    assert.ok(fit.top >= 20, "no room above the picture to touch");
    await hand.pinch([m, beside], [m, beside], 2);
    // None of it reached the game, which is still at its title some frames later.
    await afterflips(page, 10);
    assert.ok(!h.panel(await h.frame(page)),
              "a pinch, a pan, two fingers' taps or a finger beside the picture clicked");
    assert.deepEqual(page.errors, []);
    await page.close();
});

test("zoomed in, a life lost out of view is marked at the view's edge, and the view stays",
     async () => {
         const page = await open(sideways);
         const hand = await fingers(page);
         await h.tap(page, 400, 300);
         await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
         // Zoomed in on the road's entrance, far from the town at the top left.
         const fit = await where(page);
         const e = onscreen(fit, [560, 400]);
         await hand.spread(e, 60, 180);
         await h.tapon(page, "#wave");
         for (const want of ["2x", "4x"]) {
             await h.tapon(page, "#speed");
             await h.until(() => page.$eval("#speedshown", (s, w) => s.textContent === w, want),
                           () => `the speed ${want}`);
         }
         const zoomed = await where(page);
         assert.ok(!inside(zoomed.stage, onscreen(zoomed, [45, 15])), "the town is in view");
         // The first enemy reaches the town some 4500 frames into the wave.
         const mark = await h.until(() => page.evaluate(() => {
             const m = document.querySelector(".lost");
             if (!m) return null;
             const b = m.getBoundingClientRect();
             return {x: (b.left + b.right) / 2, y: (b.top + b.bottom) / 2, text: m.textContent};
         }), () => "a marker of a life lost", 300);
         await h.snapshot(page, "zoom-marker");
         const r = await where(page);
         for (const k of ["left", "top", "width", "height"])
             assert.ok(Math.abs(r[k] - zoomed[k]) < 0.5, `the view moved: ${k}`);
         assert.match(mark.text, /^\u2212\d+$/);
         // At the stage's top left, where the town lies out of view.
         assert.ok(mark.x < r.stage.left + 40 && mark.y < r.stage.top + 40,
                   `the marker is at (${mark.x}, ${mark.y})`);
         await h.tapon(page, "#fit");
         assert.equal(await page.$$eval(".lost", (m) => m.length), 0, "a marker stays at the fit");
         assert.deepEqual(page.errors, []);
         await page.close();
     });

test("a desktop's wheel zooms nothing without Ctrl; with Ctrl, the picture and not the page, " +
         "and clicks on it land where they point", async () => {
    const page = await open({width: 1000, height: 640});
    await h.click(page, 400, 300);
    await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
    const fit = await where(page);
    const c = onscreen(fit, [620, 150]); // between the build buttons and the map
    await page.mouse.move(c[0], c[1]);
    const still = () => page.evaluate(() => {
        const canvas = document.getElementById("canvas");
        return [scrollX, scrollY, visualViewport.scale, getComputedStyle(canvas).transform];
    });
    const before = await still();
    for (const deltaY of [-400, 400, -400]) await page.mouse.wheel({deltaY});
    await afterflips(page, 5);
    assert.deepEqual(await still(), before, "the wheel without Ctrl changed something");
    assert.deepEqual(await where(page), fit);
    await page.keyboard.down("Control");
    await page.mouse.wheel({deltaY: -400});
    await page.keyboard.up("Control");
    const r = await h.until(async () => {
        const now = await where(page);
        return now.width > fit.width * 1.5 ? now : null;
    }, () => "Ctrl and the wheel to zoom the picture");
    const under = oncanvas(r, c);
    assert.ok(Math.hypot(under[0] - 620.5, under[1] - 150.5) < 2, `${under} under the pointer`);
    assert.equal(await page.evaluate(() => visualViewport.scale), 1, "the page zoomed");
    // The mouse buys and places a gun on the zoomed picture as on the whole one.
    const cell = [545, 165];
    for (const p of [kGunButton, cell])
        assert.ok(inside(r.stage, onscreen(r, p)), `canvas pixel ${p} is out of view`);
    await h.click(page, ...kGunButton);
    await h.click(page, ...cell);
    const bought = h.nativeframes(
        `11 click 400 300\n21 click ${kGunButton.join(" ")}\n24 click ${cell.join(" ")}\n`,
        [40, 97, 151, 211]);
    await h.shows(page, bought, undefined, "zoom-desktop-bought");
    await h.snapshot(page, "zoom-desktop");
    assert.deepEqual(page.errors, []);
    await page.close();
});
