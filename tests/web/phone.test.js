// The web version on a phone: Chromium emulating one (touch, mobile, 851x393 at 2.75 device
// pixels per CSS pixel) plays a short game by taps alone, with the bar of buttons for every
// key; the picture and the buttons fit in landscape and in portrait; no browser gesture acts
// over the game; and the sound starts with a touch, which a phone's browser counts only when
// it ends.
"use strict";
const assert = require("node:assert");
const {after, before, describe, test} = require("node:test");
const h = require("./helpers.js");

const landscape = {width: 851, height: 393, deviceScaleFactor: 2.75, isMobile: true,
                   hasTouch: true, isLandscape: true};
const portrait = {width: 393, height: 851, deviceScaleFactor: 2.75, isMobile: true,
                  hasTouch: true, isLandscape: false};
const kTitleText = [150, 200, 490, 250];  // "Click to Begin" at scale 3

let session;
before(async () => (session = await h.start()));
after(async () => session && session.stop());

// Boxes of the canvas, the bar and every button shown, in CSS pixels of the page.
function boxes(page) {
    return page.evaluate(() => {
        const box = (e) => {
            const r = e.getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, w: r.width,
                    h: r.height};
        };
        const shown = (e) => e.getClientRects().length > 0;
        return {
            canvas: box(document.getElementById("canvas")),
            bar: box(document.getElementById("bar")),
            line: box(document.getElementById("line")),
            buttons: Array.from(document.querySelectorAll("#bar button")).filter(shown).map(
                (b) => ({id: b.id, ...box(b)})),
            turn: shown(document.getElementById("turn")),
            taps: shown(document.getElementById("taps")),
            keys: shown(document.getElementById("keys")),
            coarse: matchMedia("(pointer: coarse)").matches,
        };
    });
}

function inside(b, vw, vh, what) {
    assert.ok(b.left >= -0.5 && b.top >= -0.5 && b.right <= vw + 0.5 && b.bottom <= vh + 0.5,
              `${what} (${JSON.stringify(b)}) is off the ${vw}x${vh} screen`);
}

function buttonsfit(b, vw, vh) {
    assert.deepEqual(b.buttons.map((x) => x.id).sort(),
                     ["end", "fit", "full", "music", "pause", "sound", "speed", "wave"]);
    for (const x of b.buttons) {
        assert.ok(x.w >= 44 && x.h >= 44, `button ${x.id} is ${x.w}x${x.h}, under 44x44`);
        inside(x, vw, vh, `button ${x.id}`);
        const c = b.canvas;
        assert.ok(x.right <= c.left || x.left >= c.right || x.bottom <= c.top || x.top >= c.bottom,
                  `button ${x.id} lies over the picture`);
    }
}

describe("a short game on a phone held sideways, by taps alone", () => {
    let page, playing, bought;
    const flips = () => page.evaluate(() => Module.flips.count);
    const afterflips = async (n) => {
        const from = await flips();
        await h.until(async () => (await flips()) >= from + n, () => `${n} more flips`);
    };
    const pressed = (id) => page.$eval(`#${id}`, (b) => b.getAttribute("aria-pressed"));
    before(async () => {
        playing = h.nativeframes("11 click 400 300\n", [40, 97, 151, 211]);
        bought = h.nativeframes("11 click 400 300\n21 click 685 85\n24 click 315 405\n",
                                [40, 97, 151, 211]);
        page = await h.open(session, "", landscape);
    });

    // A phone's browser holds a page's sound until a gesture, and again after the page was in
    // the background; headless Chromium lets it play at once, so the test holds it as a phone
    // would. The loader resumes it at a touch's start, where a phone refuses; a touch that
    // ends must do it, and does so once the loader's own listeners are spent.
    test("the sound waits for a touch, the end of a touch counts, and a tap starts the game",
         async () => {
             const audio = () => page.evaluate(() => Module.SDL2.audioContext.state);
             const hold = () => page.evaluate(() => Module.SDL2.audioContext.suspend());
             await hold();
             assert.equal(await audio(), "suspended");
             await h.tap(page, 400, 300);
             await h.until(async () => (await audio()) === "running",
                           () => "the sound to start with the first tap");
             await h.until(async () => h.panel(await h.frame(page)),
                           () => "the side panel's yellow");
             await h.shows(page, playing, undefined, "phone-playing");
             // A touch in the margin beside the picture: nothing for the game, but a gesture.
             await hold();
             const c = (await boxes(page)).canvas;
             await page.touchscreen.touchStart(c.left / 2, (c.top + c.bottom) / 2);
             await afterflips(10);
             assert.equal(await audio(), "suspended", "the sound came back before the touch ended");
             await page.touchscreen.touchEnd();
             await h.until(async () => (await audio()) === "running",
                           () => "the sound to come back when the touch ended");
         });

    test("the picture is the largest 840:480 box beside the bar, and every button fits",
         async () => {
             const b = await boxes(page);
             assert.ok(b.coarse, "the emulated phone has no coarse pointer");
             const c = b.canvas;
             assert.ok(Math.abs(c.w / c.h - 840 / 480) < 0.01, `aspect ${c.w}x${c.h}`);
             inside(c, 851, 393, "the picture");
             // The phone is wide: the height is what limits the picture.
             assert.ok(c.h > 393 - 1, `the picture is ${c.w}x${c.h}, not the screen's height`);
             assert.ok(b.bar.left >= c.right, "the bar is not beside the picture");
             buttonsfit(b, 851, 393);
             inside(b.line, 851, 393, "the help line");
             assert.ok(b.taps && !b.keys, "the help line speaks of keys on a touch screen");
             assert.ok(!b.turn, "the hint to turn the device shows in landscape");
             await h.snapshot(page, "phone-landscape");
         });

    test("a gun bought and placed by taps", async () => {
        await h.tap(page, 685, 85);
        await afterflips(3);
        await h.tap(page, 315, 405);
        await h.shows(page, bought, undefined, "phone-bought");
    });

    test("the next-wave button brings enemies up the road", async () => {
        await h.tapon(page, "#wave");
        await h.enemiescome(page, bought);
        await h.snapshot(page, "phone-landscape-wave");
    });

    test("the pause button shows \"PAUSED\" and the menu and stops the flips; Resume goes on",
         async () => {
             await h.tapon(page, "#pause");
             await h.until(async () => h.pausedshown(await h.frame(page)),
                           () => "\"PAUSED\" over the frame");
             assert.equal(await pressed("pause"), "true");
             assert.ok(await page.$eval("#menu", (d) => d.open), "no menu over the paused game");
             const held = await flips();
             // Holding still can only be seen over a stretch of time: a second is plenty.
             await new Promise((r) => setTimeout(r, 1000));
             assert.equal(await flips(), held, "the game flipped while paused");
             await h.snapshot(page, "phone-landscape-menu");
             await h.tapon(page, "#resume");
             await h.until(async () => (await flips()) > held + 10, () => "the game to go on");
             assert.equal(await pressed("pause"), "false");
         });

    test("fast-forward steps through 2x and 4x back to 1x; sound goes off and on", async () => {
        const speed = () => page.$eval("#speedshown", (e) => e.textContent);
        for (const want of ["2x", "4x", "1x"]) {
            await h.tapon(page, "#speed");
            await h.until(async () => (await speed()) === want, () => `the speed to read ${want}`);
        }
        for (const want of ["true", "false"]) {
            await h.tapon(page, "#sound");
            await h.until(async () => (await pressed("sound")) === want,
                          () => `the sound button pressed: ${want}`);
        }
    });

    test("full screen by the browser's own, turned the long way, and back", async () => {
        // Headless Chromium has no screen to turn: the page's asking is what is seen.
        await page.evaluate(() => {
            window.locks = [];
            screen.orientation.lock = (how) => window.locks.push(how) && Promise.resolve();
        });
        for (const want of [true, false]) {
            await h.tapon(page, "#full");
            await h.until(() => page.evaluate((w) => !!document.fullscreenElement === w, want),
                          () => `full screen ${want ? "on" : "off"}`);
        }
        assert.deepEqual(await page.evaluate(() => window.locks), ["landscape"]);
    });

    test("the end button asks first, holding the game; the second time it ends it", async () => {
        const asking = () => page.$eval("#endask", (d) => d.open);
        await h.tapon(page, "#end");
        await h.until(asking, () => "the question");
        await h.until(async () => (await pressed("pause")) === "true",
                      () => "the game to hold while the page asks");
        await h.snapshot(page, "phone-landscape-ask");
        await h.tapon(page, "#endask button[value=keep]");
        await h.until(async () => !(await asking()) && (await pressed("pause")) === "false",
                      () => "the game to go on after \"Keep playing\"");
        await afterflips(10);
        assert.ok(h.panel(await h.frame(page)), "the game ended without being asked to");
        await h.tapon(page, "#end");
        await h.until(asking, () => "the question again");
        await h.tapon(page, "#endask button[value=end]");
        await h.until(() => page.evaluate(() => document.getElementById("status").textContent ===
                                                "Game ended."),
                      () => "the page to say the game ended");
        assert.ok(await page.$eval("#wave", (b) => b.disabled), "buttons work after the end");
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

test("held upright: the picture spans the width, the buttons under it, all on screen",
     async () => {
         const page = await h.open(session, "", portrait);
         const b = await boxes(page);
         const c = b.canvas;
         assert.ok(Math.abs(c.left) < 0.5 && Math.abs(c.w - 393) < 0.5,
                   `the picture is ${c.w} wide at ${c.left}, not the screen's 393`);
         assert.ok(Math.abs(c.w / c.h - 840 / 480) < 0.01, `aspect ${c.w}x${c.h}`);
         inside(c, 393, 851, "the picture");
         assert.ok(b.bar.top >= c.bottom, "the bar is not under the picture");
         buttonsfit(b, 393, 851);
         inside(b.line, 393, 851, "the help line");
         assert.ok(b.turn, "no hint to turn the device");
         // Taps still land where the player sees them on the smaller picture.
         await h.tap(page, 400, 300);
         await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
         await h.snapshot(page, "phone-portrait");
         assert.deepEqual(page.errors, []);
         await page.close();
     });

test("a touch that begins outside the picture reaches the game as nothing", async () => {
    const page = await h.open(session, "", landscape);
    const title = h.nativeframes("", [5, 9]);
    const c = (await boxes(page)).canvas;
    assert.ok(c.left >= 4, "no room left of the picture to touch");
    const y = (c.top + c.bottom) / 2;
    // Begun in the margin left of the picture (close enough for the browser to give it to
    // the canvas), slid onto the picture and let go there; then a tap in the margin.
    await page.touchscreen.touchStart(c.left / 2, y);
    await page.touchscreen.touchMove(c.left + 200, y);
    await page.touchscreen.touchEnd();
    await page.touchscreen.tap(c.left / 2, y);
    const from = await page.evaluate(() => Module.flips.count);
    await h.until(() => page.evaluate((n) => Module.flips.count > n + 30, from),
                  () => "30 more flips");
    assert.ok(!h.panel(await h.frame(page)), "a touch from outside started the game");
    await h.shows(page, title, kTitleText, "phone-title-still");
    await h.snapshot(page, "phone-landscape-title");
    // A tap on the picture's edge is still a click.
    await page.touchscreen.tap(c.left + 1, y);
    await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
    await page.close();
});

test("no browser gesture over the game; the help line's text stays selectable", async () => {
    const page = await h.open(session, "", landscape);
    const css = await page.evaluate(() => {
        const of = (sel) => getComputedStyle(document.querySelector(sel));
        return {
            canvas: [of("#canvas").touchAction, of("#canvas").userSelect],
            bar: [of("#bar").touchAction, of("#bar").userSelect],
            page: [of("html").overscrollBehaviorY, of("body").overscrollBehaviorY],
            line: of("#line").userSelect,
        };
    });
    assert.deepEqual(css.canvas, ["none", "none"]);
    assert.deepEqual(css.bar, ["none", "none"]);
    assert.deepEqual(css.page, ["none", "none"]);
    assert.notEqual(css.line, "none");
    // Where CSS is not enough, a finger's slide over the game is cancelled.
    await page.evaluate(() => {
        window.slides = [];
        addEventListener("touchmove", (e) => window.slides.push(e.defaultPrevented));
    });
    const c = (await boxes(page)).canvas;
    await page.touchscreen.touchStart(c.left + 100, c.top + 100);
    await page.touchscreen.touchMove(c.left + 100, c.top + 160);
    await page.touchscreen.touchEnd();
    assert.deepEqual(await page.evaluate(() => window.slides), [true]);
    await page.close();
});

// The hints of a phone go once they have served: the sound's with the first tap that starts
// it, the zoom's for good once it has been said.
test("the zoom is said once, ever; the sound's hint goes once the sound has started", async () => {
    const page = await h.open(session, "", landscape);
    const shown = (id) => page.$eval(`#${id}`, (e) =>
        e.getClientRects().length > 0 && getComputedStyle(e).visibility === "visible");
    assert.ok(await shown("zoomhint"), "the zoom is not said on the first visit");
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    assert.ok(await shown("soundhint"), "the sound's hint is gone before the sound started");
    // A tap beside the picture, which starts no game (one kept would be offered at the reload).
    const c = (await boxes(page)).canvas;
    await page.touchscreen.tap(c.left / 2, (c.top + c.bottom) / 2);
    await h.until(async () => !(await shown("soundhint")), () => "the sound's hint to go");
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "running");
    // Two fingers on the picture: it has served.
    const cdp = await page.createCDPSession();
    const fingers = (type, points) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints: points});
    await fingers("touchStart", [{x: c.left + 100, y: c.top + 100, id: 1},
                                 {x: c.left + 200, y: c.top + 150, id: 2}]);
    await fingers("touchEnd", []);
    await h.until(async () => !(await shown("zoomhint")), () => "the zoom's hint to go");
    await page.reload();
    await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 0),
                  () => "the first frame after the reload");
    assert.equal(await shown("zoomhint"), false, "the zoom is said again after a reload");
    assert.deepEqual(page.errors, []);
    await page.close();
});
