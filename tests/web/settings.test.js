// The window's settings in the browser: kept by the program in the browser's storage, as the
// desktop keeps them in its settings file, and read back before the first frame of the next
// visit; a first visit says where the settings are.
"use strict";
const assert = require("node:assert");
const {after, before, test} = require("node:test");
const h = require("./helpers.js");

let session;
before(async () => (session = await h.start()));
after(async () => session && session.stop());

const kept = (page) => page.evaluate(() => localStorage.getItem("korbeth-td.settings") || "");

test("sound off and music off are kept across a reload, the first controls already so",
     async () => {
         // Every "controls" the program sends, heard from before its first frame.
         const page = await h.open(session, "", undefined, () => {
             window.heard = [];
             addEventListener("controls", (e) => window.heard.push(e.detail));
         });
         await page.keyboard.press("m");
         await page.keyboard.press("n");
         await h.until(async () => /^sound_off = on$/m.test(await kept(page)) &&
                                   /^music_off = on$/m.test(await kept(page)),
                       async () => `the settings kept: ${await kept(page)}`);
         assert.match(await kept(page), /^# /, "no comment on top");
         await page.reload();
         await h.until(() => page.evaluate(() => window.heard.length > 0),
                       () => "the program's first controls");
         const first = await page.evaluate(() => window.heard[0]);
         assert.deepEqual([first.muted, first.music], [true, 0], "not read back");
         assert.deepEqual(page.errors, []);
         await page.close();
     });

test("a first visit, with no settings kept, says how to find them", async () => {
    // Not a fresh page, which would find settings kept already (helpers.js).
    const page = await h.open(session, "", undefined, () => {
        if (sessionStorage.getItem("korbeth-test-first")) return;
        sessionStorage.setItem("korbeth-test-first", "1");
        localStorage.removeItem("korbeth-td.settings");
    }, false);
    // "P: pause and settings", white on its dark box in the canvas's top-left corner.
    const white = async () => {
        const f = await h.frame(page);
        let n = 0;
        for (let y = 8; y < 24; y++)
            for (let x = 8; x < 176; x++) n += h.pixel(f, x, y).every((c) => c > 220);
        return n;
    };
    await h.until(async () => (await white()) > 150, async () => `the hint: ${await white()}`);
    await h.until(async () => (await kept(page)) !== "", () => "the settings to be kept");
    assert.deepEqual(page.errors, []);
    await page.close();
});
