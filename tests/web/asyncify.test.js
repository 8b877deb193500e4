// The page's waits, played on the checked build (build-web/checked: Emscripten's assertions,
// see web/web.cmake), where a wait that meets a function Asyncify has not prepared for it stops
// the program instead of wrecking it quietly. Asyncify prepares only the functions it sees
// reach a wait by direct calls: a new wait reached through a pointer (a table, a virtual call, a
// std::function) fails here. The page's waits are played: the title's, the frames' (the
// browser's frames and the hop between them), a fast-forwarded frame's timer, the pause's, and
// the end's, of a game and of a watched recording, and a new game's after the end, which runs
// on a stack of its own while the ended game's rests for good. Any page test runs on
// the checked build too with KORBETH_WEB_CHECKED=1 (tests/web/run.sh FILE).
"use strict";
const assert = require("node:assert");
const fs = require("node:fs");
const path = require("node:path");
const {after, before, test} = require("node:test");
const h = require("./helpers.js");

let session;
before(async () => {
    process.env.KORBETH_WEB_CHECKED = "1";
    session = await h.start();
});
after(async () => session && session.stop());

// Waits for the game to flip `n` more frames with no error on the page.
async function plays(page, n, what) {
    const from = await page.evaluate(() => Module.flips.count);
    await h.until(() => page.evaluate((to) => Module.flips.count >= to, from + n),
                  () => `${what} (page errors: ${page.errors.join("; ") || "none"})`);
    assert.deepEqual(page.errors, [], `the page stopped: ${page.errors.join("; ")}`);
}

async function ended(page, news) {
    let said = "";
    await h.until(async () => new RegExp(news).test(
                      said = await page.$eval("#status", (e) => e.textContent)),
                  () => `the page to say "${news}", not "${said}" ` +
                        `(errors: ${page.errors.join("; ") || "none"})`);
    assert.deepEqual(page.errors, [], `the page stopped: ${page.errors.join("; ")}`);
}

test("the title, a wave, the pause, fast-forward and Escape, on the checked build", async () => {
    const page = await h.open(session);
    await plays(page, 30, "the title's frames");
    await h.click(page, 400, 300);
    for (const [x, y] of [[685, 85], [315, 405]]) await h.click(page, x, y);
    await page.keyboard.press("Space");
    await plays(page, 60, "the wave's frames");
    await page.keyboard.press("p");
    await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\"");
    await new Promise((r) => setTimeout(r, 300)); // the pause's own wait, a few turns of it
    await page.keyboard.press("p");
    await plays(page, 30, "the game to go on after the pause");
    await page.keyboard.press("f");
    await plays(page, 60, "fast-forwarded frames");
    await page.keyboard.press("f");
    await page.keyboard.press("f"); // back to the game's own speed
    await plays(page, 30, "frames at the game's own speed again");
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape"); // the first asks
    await ended(page, "^Game ended");
    // The next game's waits, begun on a stack of its own while the ended game's rests.
    await h.until(() => page.$eval("#newgame", (b) => !b.hidden), () => "the New game button");
    await page.click("#newgame");
    await plays(page, 60, "the new game's title");
    await h.click(page, 400, 300);
    await plays(page, 30, "the new game's frames");
    await page.close();
});

test("a recording watched, and stopped by Escape, on the checked build", async () => {
    fs.copyFileSync(path.join(h.root, "demos", "win.txt"), path.join(session.folder, "win.txt"));
    const page = await h.open(session, "?play=win.txt");
    await plays(page, 120, "the recording's frames");
    await page.keyboard.press("Escape");
    await ended(page, "^Replay over");
    await page.close();
});
