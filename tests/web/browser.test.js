// The web version in a real browser: the page served on 127.0.0.1 in Debian's headless Chromium,
// played as a person would, with what the canvas shows checked against the native headless
// runner's frames of the same input.
"use strict";
const assert = require("node:assert");
const {after, before, describe, test} = require("node:test");
const h = require("./helpers.js");

let session;
before(async () => (session = await h.start()));
after(async () => session && session.stop());

const kTitleText = [150, 200, 490, 250]; // "Click to Begin" at scale 3
const kMoneyLine = [660, 452, 840, 468];

// The game's WebAssembly files the page fetched.
const wasmfetched = (page) => page.evaluate(() => performance.getEntriesByType("resource")
                                                      .map((e) => new URL(e.name).pathname)
                                                      .filter((p) => p.endsWith(".wasm")));

// The native runner's script of the first clicks: the title away, then a gun bought and placed.
const start = "11 click 400 300\n";
const buy = start + "21 click 685 85\n24 click 315 405\n";

describe("a game in the browser, played as a person would", () => {
    let page, title, playing, bought;
    before(async () => {
        title = h.nativeframes("", [5, 9]);
        playing = h.nativeframes(start, [40, 97, 151, 211]);
        bought = h.nativeframes(buy, [40, 97, 151, 211]);
        // The music asked to be silent: the sounds below are the effects' alone.
        page = await h.open(session, "?music=0");
    });

    test("the title shows, and the sound waits for the first click", async () => {
        await h.shows(page, title, kTitleText, "title");
        assert.equal(await page.evaluate(() => document.title), "Korbeth's Tower Defense");
        assert.equal(await page.evaluate(() => Module.renderer), "software");
        assert.deepEqual(await wasmfetched(page), ["/korbeth-td.simd.wasm"]);
        // A desktop browser holds a page's sound until the first gesture; headless Chromium lets
        // it play at once, so the test holds it as a desktop browser would.
        assert.equal(await page.evaluate(async () => {
            await Module.SDL2.audioContext.suspend();
            return Module.SDL2.audioContext.state;
        }), "suspended");
    });

    test("a click starts the game: the side panel, the road and the town as on the desktop",
         async () => {
             await h.click(page, 400, 300);
             await h.until(async () => h.panel(await h.frame(page)),
                           () => "the side panel's yellow");
             await h.shows(page, playing, undefined, "playing");
             // The click was the gesture the browser waits for before it lets a page sound.
             await h.until(() => page.evaluate(() => Module.SDL2.audioContext.state === "running"),
                           () => "the sound to start after the click");
             // From now on the page keeps the loudest sample SDL has sent to the speakers.
             await page.evaluate(() => {
                 const ctx = Module.SDL2.audioContext, meter = ctx.createAnalyser();
                 Module.SDL2.audio.scriptProcessorNode.connect(meter);
                 const samples = new Float32Array(meter.fftSize);
                 window.loudest = 0;
                 setInterval(() => {
                     meter.getFloatTimeDomainData(samples);
                     for (const v of samples)
                         window.loudest = Math.max(window.loudest, Math.abs(v));
                 }, 10);
             });
         });

    test("a gun bought and placed changes the money line", async () => {
        const line = h.steady(bought, kMoneyLine);
        assert.ok(h.differing(playing[0], bought[0], line).length > 20,
                  "the native frames show no change of the money line");
        await h.click(page, 685, 85);
        await h.click(page, 315, 405);
        await h.shows(page, bought, undefined, "bought");
    });

    test("Space brings enemies up the road, and the gun is heard firing at them", async () => {
        await page.keyboard.press("Space");
        await h.enemiescome(page, bought);
        assert.equal(await page.evaluate(() => window.loudest), 0, "a sound before the first shot");
        await h.until(() => page.evaluate(() => window.loudest > 0.01), () => "a gun shot heard");
    });

    test("P pauses the page as it pauses the window: \"PAUSED\", no flip; P again goes on",
         async () => {
             const flips = () => page.evaluate(() => Module.flips.count);
             const pausedshown = async () => h.pausedshown(await h.frame(page));
             await page.keyboard.press("p");
             await h.until(pausedshown, () => "\"PAUSED\" over the frame");
             const held = await flips();
             // Holding still can only be seen over a stretch of time: a second is plenty.
             await new Promise((r) => setTimeout(r, 1000));
             assert.equal(await flips(), held, "the game flipped while paused");
             // A frame handed to the browser just before the pause must not land over it.
             assert.ok(await pausedshown(), "\"PAUSED\" went from the held frame");
             await page.keyboard.press("p");
             await h.until(async () => (await flips()) > held + 10, () => "the game to go on");
             assert.equal(await pausedshown(), false, "\"PAUSED\" stays after P again");
         });

    test("Escape asked twice ends the game with \"Game ended\" over the last frame", async () => {
        await page.keyboard.press("Escape"); // "End this game?"
        await page.keyboard.press("Escape");
        await h.until(() => page.evaluate(() => document.getElementById("status").textContent ===
                                                "Game ended."),
                      () => "the page to say the game ended");
        const f = await h.frame(page), white = h.newsshown(f);
        assert.ok(white > 500, `only ${white} white pixels of "Game ended" on the canvas`);
        const [r, g, b] = h.pixel(f, 750, 240); // the panel's yellow, dimmed by the band
        assert.ok(r < 120 && g < 120 && b < 60, `the band over the last frame is missing`);
        assert.deepEqual(page.errors, []);
    });
});

test("a browser without WebAssembly's SIMD gets the plain build, which draws the same game",
     async () => {
         // The ghost's range is a see-through fill, which the two builds blend each their own way.
         const bought = h.nativeframes(buy, [40, 97, 151, 211]);
         const page = await h.open(session, "", undefined, () => {
             WebAssembly.validate = () => false;
         });
         assert.deepEqual(await wasmfetched(page), ["/korbeth-td.wasm"]);
         await h.click(page, 400, 300);
         await h.until(async () => h.panel(await h.frame(page)), () => "the side panel's yellow");
         await h.click(page, 685, 85);
         await h.click(page, 315, 405);
         await h.shows(page, bought, undefined, "plain-bought");
         assert.deepEqual(page.errors, []);
         await page.close();
     });

test("the page fits the canvas to the tab, aspect kept and pixels crisp", async () => {
    const page = await h.open(session, "", {width: 1000, height: 640});
    const box = () => page.evaluate(() => {
        const c = document.getElementById("canvas"), r = c.getBoundingClientRect();
        const keys = document.getElementById("keys");
        const line = document.getElementById("line").getBoundingClientRect();
        return {w: c.width, h: c.height, cw: r.width, ch: r.height, left: r.left, top: r.top,
                line: [line.left, line.top, line.right, line.bottom],
                look: getComputedStyle(c).imageRendering,
                page: getComputedStyle(document.body).backgroundColor,
                keys: keys.hidden ? "" : keys.textContent,
                buttons: Array.from(document.querySelectorAll("#bar button"))
                             .filter((b) => b.getClientRects().length)
                             .map((b) => {
                                 const r = b.getBoundingClientRect();
                                 return {id: b.id, bottom: r.bottom, right: r.right};
                             })};
    });
    for (const [vw, vh] of [[1000, 640], [600, 900], [1600, 500]]) {
        await page.setViewport({width: vw, height: vh});
        await h.until(async () => (await box()).cw <= vw, () => `the canvas to fit ${vw}x${vh}`);
        const b = await box();
        const where = `in a ${vw}x${vh} tab`;
        assert.deepEqual([b.w, b.h], [840, 480], `the canvas keeps its own pixels ${where}`);
        assert.ok(Math.abs(b.cw / b.ch - 840 / 480) < 0.01, `aspect ${b.cw}x${b.ch} ${where}`);
        assert.ok(b.cw <= vw && b.top + b.ch <= vh, `${b.cw}x${b.ch} overflows ${where}`);
        // Under it: the bar of buttons and the line of keys.
        assert.ok(b.cw > vw - 2 || b.ch > vh - 70, `${b.cw}x${b.ch} does not fill ${where}`);
        assert.ok(Math.abs(b.left - (vw - b.cw) / 2) < 1, `not centred ${where}`);
        assert.ok(b.top >= 0 && b.line[0] >= 0 && b.line[2] <= vw && b.line[3] <= vh,
                  `the line of keys (${b.line}) runs off the page ${where}`);
        assert.equal(b.look, "pixelated");
        assert.match(b.page, /^rgb\((\d|[1-3]\d), (\d|[1-3]\d), (\d|[1-3]\d)\)$/, "a dark page");
        for (const key of ["Space", "P", "F", "M", "-", "=", "N", "[", "]", "I", "Esc"])
            assert.ok(b.keys.split(/\s+/).includes(key), `the key line lacks ${key}`);
        // With a mouse too, every setting has a button, not only a key.
        for (const id of ["pause", "sound", "music", "full", "end"])
            assert.ok(b.buttons.some((x) => x.id === id), `no ${id} button ${where}`);
        for (const x of b.buttons)
            assert.ok(x.bottom <= vh && x.right <= vw, `the ${x.id} button is off the page ${where}`);
    }
    // The scaled canvas still takes its clicks where the player sees them: the title goes.
    await h.click(page, 400, 300);
    await h.until(async () => h.panel(await h.frame(page)),
                  () => "the game to start from a click on the scaled canvas");
    const icon = await page.evaluate(async () => {
        const link = document.querySelector("link[rel=icon]");
        const res = await fetch(link.href);
        const bytes = new Uint8Array(await res.arrayBuffer());
        return {status: res.status, type: res.headers.get("content-type"), png: bytes[1] === 80};
    });
    assert.deepEqual(icon, {status: 200, type: "image/png", png: true});
    await page.close();
});

test("the maker's line on the title opens the maker's page in a new tab", async () => {
    const title = h.nativeframes("", [5, 9]);
    const page = await h.open(session);
    // Every tab opened from here on, whatever address it starts at.
    const tabs = [];
    const opened = (t) => t.type() === "page" && tabs.push(t);
    session.browser.on("targetcreated", opened);
    try {
        await h.click(page, 200, 440);
        const maker = await h.until(() => tabs.find((t) => t.url().startsWith(h.makerurl())),
                                    () => `a tab of ${h.makerurl()} (tabs opened: ` +
                                              `${tabs.map((t) => t.url()).join(", ") || "none"})`);
        // The new tab is in front. The game's tab, brought back, is still on the title (the
        // click on the line does not start the game) and draws its frames.
        await page.bringToFront();
        const back = await page.evaluate(() => Module.flips.count);
        await h.until(() => page.evaluate((n) => Module.flips.count > n + 30, back),
                      () => "the game's frames to go on with its tab in front again");
        await h.shows(page, title, kTitleText, "title-after-maker");
        assert.ok(!h.panel(await h.frame(page)), "the game started");
        // The next click, off the line, starts the game and opens nothing: the press opened
        // one tab, and only one.
        await h.click(page, 400, 300);
        await h.until(async () => h.panel(await h.frame(page)),
                      () => "the game to start from a click after the maker's tab");
        assert.deepEqual(tabs.map((t) => t.url()), [maker.url()]);
    } finally {
        session.browser.off("targetcreated", opened);
        for (const t of tabs) await (await t.page())?.close();
        await page.close();
    }
});

test("the other renderer, asked for by the address, draws the same game", async () => {
    // At 840x550 the page shows the canvas at its own size, so a screenshot reads it.
    const page = await h.open(session, "?renderer=opengles2", {width: 840, height: 550});
    assert.equal(await page.evaluate(() => Module.renderer), "opengles2");
    await h.shows(page, h.nativeframes("", [5, 9]), kTitleText, "webgl-title", h.shown, 3);
    await h.click(page, 400, 300);
    // The map only: GL samples the panel's text at its fractional scales a pixel aside.
    await h.shows(page, h.nativeframes("11 click 400 300\n", [40, 97, 151, 211]),
                  [0, 0, 660, 480], "webgl-playing", h.shown, 3);
    assert.deepEqual(page.errors, []);
    await page.close();
});
