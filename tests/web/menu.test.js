// The page's menu and the page's settings in the browser: the menu reached and changed by the
// keyboard alone, the game held while it shows; muting and music off as two settings that
// never undo each other, heard at the page's audio; a page hidden mid-wave pauses and comes
// back as it was left; and the Sound and Music settings kept across a reload.
"use strict";
const assert = require("node:assert");
const {after, before, describe, test} = require("node:test");
const h = require("./helpers.js");

let session;
before(async () => (session = await h.start()));
after(async () => session && session.stop());

const start = "11 click 400 300\n";
const buy = start + "21 click 685 85\n24 click 315 405\n";

// The last "controls" the page was told, from the first frame on.
const told = () => {
    addEventListener("controls", (e) => (window.told = e.detail));
};
const controls = (page) => page.evaluate(() => window.told);
const flips = (page) => page.evaluate(() => Module.flips.count);
const pressed = (page, id) => page.$eval(`#${id}`, (b) => b.getAttribute("aria-pressed"));
const focused = (page) => page.evaluate(() => document.activeElement.id ||
                                              document.activeElement.tagName.toLowerCase());

// From now on the page keeps, in window.loudest, the loudest sample SDL sends to the speakers
// since window.loudest was last set to 0.
async function listen(page) {
    await h.until(() => page.evaluate(() => Module.SDL2.audioContext.state === "running"),
                  () => "the sound to start");
    await page.evaluate(() => {
        const ctx = Module.SDL2.audioContext, meter = ctx.createAnalyser();
        Module.SDL2.audio.scriptProcessorNode.connect(meter);
        const samples = new Float32Array(meter.fftSize);
        window.loudest = 0;
        setInterval(() => {
            meter.getFloatTimeDomainData(samples);
            for (const v of samples) window.loudest = Math.max(window.loudest, Math.abs(v));
        }, 10);
    });
}

// A game with a gun placed, its first wave coming up the road.
async function inwave(page) {
    const bought = h.nativeframes(buy, [40, 97, 151, 211]);
    await h.click(page, 400, 300);
    await h.until(async () => h.panel(await h.frame(page)), () => "the side panel's yellow");
    await h.click(page, 685, 85);
    await h.click(page, 315, 405);
    await h.shows(page, bought, undefined, "menu-bought");
    await page.keyboard.press("Space");
    await h.enemiescome(page, bought);
}

describe("the menu by the keyboard alone", () => {
    let page;
    before(async () => {
        page = await h.open(session, "?music=0", undefined, told);
        await h.click(page, 400, 300);
        await h.until(async () => h.panel(await h.frame(page)), () => "the side panel's yellow");
    });

    test("P opens it over the held game with the focus on Resume", async () => {
        await page.keyboard.press("p");
        await h.until(() => page.$eval("#menu", (d) => d.open), () => "the menu");
        assert.equal(await focused(page), "resume");
        await h.until(async () => (await controls(page)).paused, () => "the game held");
        const held = await flips(page);
        await new Promise((r) => setTimeout(r, 1000));
        assert.equal(await flips(page), held, "the game flipped while the menu showed");
    });

    // Each line reached by Tab and changed by the keys a browser gives its controls, and the
    // window's own value changed with it, as the program tells it; the game still held.
    test("each line is reached by Tab and changes the window's own value", async () => {
        const held = await flips(page);
        const cases = [
            // [keys after a Tab, the focus, what the window then has]
            [["ArrowLeft", "ArrowLeft", "ArrowLeft"], "effects", (c) => c.volume === 5],
            [["ArrowRight", "ArrowRight"], "musicvolume", (c) => c.music === 2],
            [["ArrowRight"], "input", (c) => c.speed === 2],
            [[], "fullscreen", () => true],
            [["Space"], "crisp", (c) => c.crisp],
            [["Space"], "pausehidden", (c) => !c.pausehidden],
            [["Space"], "summary", () => true],
        ];
        for (const [keys, where, want] of cases) {
            await page.keyboard.press("Tab");
            assert.equal(await focused(page), where);
            for (const k of keys) await page.keyboard.press(k);
            await h.until(async () => want(await controls(page)),
                          async () => `${where} after ${keys}: ${JSON.stringify(await controls(page))}`);
        }
        assert.ok(await page.$eval("#controls", (d) => d.open), "the controls are not shown");
        assert.ok(await page.evaluate(() => document.body.classList.contains("crisp")));
        // The keys never reached the window: M, F and the rest would show in the controls.
        assert.deepEqual(await page.evaluate(() => [window.told.muted, window.told.paused]),
                         [false, true]);
        assert.equal(await flips(page), held, "the game flipped while the menu showed");
    });

    test("the window's keys show in the menu, which shows what they set", async () => {
        await page.keyboard.press("Escape");
        await h.until(async () => !(await controls(page)).paused, () => "the game to go on");
        assert.equal(await page.$eval("#menu", (d) => d.open), false);
        await page.keyboard.press("=");
        await page.keyboard.press("f");
        await page.keyboard.press("p");
        await h.until(() => page.$eval("#menu", (d) => d.open), () => "the menu again");
        // The keys may reach the window after P: the menu follows what the window tells.
        const shown = () => page.evaluate(() => [
            document.getElementById("effects").value,
            document.querySelector("#menu input[name=speed]:checked").value,
        ]);
        await h.until(async () => (await shown()).join() === "6,4",
                      async () => `the menu to show the effects at 6 and 4x: ${await shown()}`);
    });

    test("End game asks; Keep playing goes back to the menu, and P closes it", async () => {
        for (let i = 0; i < 12 && (await focused(page)) !== "menuend"; i++)
            await page.keyboard.press("Tab");
        assert.equal(await focused(page), "menuend");
        await page.keyboard.press("Enter");
        await h.until(() => page.$eval("#endask", (d) => d.open), () => "the question");
        assert.equal(await page.$eval("#endquestion", (p) => p.textContent), "End this game?");
        await page.keyboard.press("Escape"); // unanswered: the game is kept
        await h.until(() => page.$eval("#menu", (d) => d.open), () => "the menu after the question");
        assert.ok((await controls(page)).paused, "the game went on behind the question");
        await page.keyboard.press("p");
        await h.until(async () => !(await controls(page)).paused, () => "the game to go on");
        const going = await flips(page);
        await h.until(async () => (await flips(page)) > going + 10, () => "the game's flips");
        assert.ok(h.panel(await h.frame(page)), "the game ended");
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

test("sound off, then music off and on: the effects stay silent, the Sound button says so",
     async () => {
         const page = await h.open(session, "", undefined, told);
         await inwave(page);
         await listen(page);
         await h.until(() => page.evaluate(() => window.loudest > 0.01), () => "the game heard");
         await page.click("#sound");
         await h.until(async () => (await controls(page)).muted, () => "the sound off");
         // What SDL had queued already plays out: silence from the next buffers on.
         await new Promise((r) => setTimeout(r, 500));
         await page.evaluate(() => (window.loudest = 0));
         for (const want of [0, 6]) {
             await page.click("#music");
             await h.until(async () => (await controls(page)).music === want,
                           () => `the music at ${want}`);
             assert.equal(await pressed(page, "sound"), "true", "the Sound button forgot it is off");
             assert.ok((await controls(page)).muted, "the music button unmuted the game");
             // The gun fires all the while: two seconds of it.
             await new Promise((r) => setTimeout(r, 2000));
             assert.equal(await page.evaluate(() => window.loudest), 0,
                          `heard with the sound off and the music at ${want}`);
         }
         // The meter hears: the sound back on, the gun is heard.
         await page.click("#sound");
         await h.until(() => page.evaluate(() => window.loudest > 0.01), () => "the game heard");
         assert.deepEqual(page.errors, []);
         await page.close();
     });

test("a page hidden for 30 s mid-wave comes back paused, its enemies where they stood",
     async () => {
         const page = await h.open(session, "?music=0", undefined, told);
         await inwave(page);
         // Another tab in front hides this one, as a browser does.
         const other = await session.browser.newPage();
         await other.bringToFront();
         await h.until(() => page.evaluate(() => document.visibilityState === "hidden"),
                       () => "the page hidden");
         await h.until(async () => (await controls(page)).paused, () => "the game paused");
         // The frame under way when the page went out of sight ends, and then the game holds:
         // "PAUSED" is drawn over it.
         await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\" drawn");
         const held = await page.evaluate(() => [Module.flips.count, Module.state.checksum]);
         await new Promise((r) => setTimeout(r, 30000));
         assert.deepEqual(await page.evaluate(() => [Module.flips.count, Module.state.checksum]),
                          held, "the game played on while hidden");
         await page.bringToFront();
         await other.close();
         await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\"");
         assert.equal(await page.$eval("#menu", (d) => d.open), false,
                      "the menu came up over \"PAUSED\"");
         assert.deepEqual(await page.evaluate(() => [Module.flips.count, Module.state.checksum]),
                          held, "the game moved on while coming back");
         await page.keyboard.press("p");
         await h.until(async () => (await flips(page)) > held[0] + 10, () => "the game to go on");
         assert.deepEqual(page.errors, []);
         await page.close();
     });

// The settings are kept by the program, in the browser's storage, as the window keeps them
// in its settings file.
test("Sound and Music off are still off after a reload", async () => {
    const page = await h.open(session, "", undefined, told);
    await page.click("#sound");
    await page.click("#music");
    await h.until(async () => {
        const c = await controls(page);
        return c.muted && c.music === 0;
    }, () => "the sound and the music off");
    // Kept once the program has seen them change, at its next frame.
    await h.until(() => page.evaluate(() => {
        const kept = localStorage.getItem("korbeth-td.settings") || "";
        return /^sound_off = on$/m.test(kept) && /^music_off = on$/m.test(kept);
    }), () => "the settings kept");
    await page.reload();
    await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 0 && window.told),
                  () => "the first frame after the reload");
    const c = await controls(page);
    assert.deepEqual([c.muted, c.music], [true, 0], "the settings were not kept");
    assert.deepEqual([await pressed(page, "sound"), await pressed(page, "music")],
                     ["true", "true"]);
    await page.close();
});

test("after a game ends, New game starts the next from the title without a reload", async () => {
    const title = h.nativeframes("", [5, 9]);
    const page = await h.open(session, "?music=0", undefined, told);
    await page.evaluate(() => (window.samepage = true)); // gone with a reload
    await h.click(page, 400, 300);
    await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
    const first = await page.evaluate(() => sessionStorage.getItem("korbeth-td.tab"));
    await page.click("#end");
    await h.until(() => page.$eval("#endask", (d) => d.open), () => "the question");
    await page.click("#endask button[value=end]");
    await h.until(() => page.evaluate(() => document.getElementById("status").textContent ===
                                            "Game ended."), () => "the page to say the game ended");
    await h.until(() => page.$eval("#newgame", (b) => !b.hidden), () => "the New game button");
    await page.click("#newgame");
    await h.shows(page, title, [150, 200, 490, 250], "newgame-title");
    assert.equal(await page.$eval("#newgame", (b) => b.hidden), true);
    assert.equal(await page.$eval("#status", (s) => s.hidden), true, "\"Game ended\" stays");
    await h.click(page, 400, 300);
    await h.until(async () => h.panel(await h.frame(page)), () => "the new game to start");
    // The page's controls work for it, and it is kept as a game of its own.
    await page.click("#sound");
    await h.until(async () => (await controls(page)).muted, () => "the Sound button to work");
    const second = await page.evaluate(() => sessionStorage.getItem("korbeth-td.tab"));
    assert.notEqual(second, first);
    const kept = await h.until(async () => (await h.keptgames(page)).find((g) => g.id === second),
                               () => "the new game kept");
    assert.match(kept.text, /^# korbeth-td recording/);
    assert.ok(await page.evaluate(() => window.samepage), "the page was reloaded");
    assert.deepEqual(page.errors, []);
    await page.close();
});
