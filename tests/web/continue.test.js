// The page keeps its game in the browser: reloaded in the middle of a wave it offers, outside
// the canvas, to continue it or start anew; continued, the game stands exactly where it stood
// before the reload. What it keeps is the native runner's state at that flip, and the
// recording it saves plays in the native runner and in the window game.
"use strict";
const assert = require("node:assert");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const {after, before, test} = require("node:test");
const h = require("./helpers.js");

let session;
before(async () => (session = await h.start()));
after(async () => session && session.stop());

function panel(f) {
    const [r, g, b] = h.pixel(f, 750, 200);
    return r > 200 && g > 180 && b < 80;
}

// The native runner on a recording: its status and final object.
function runner(file) {
    const r = spawnSync(path.join(h.native, "bin", "tdsim"), [file], {encoding: "utf8"});
    return {status: r.status, out: r.stdout + r.stderr,
            state: r.status === 0 ? JSON.parse(r.stdout) : null};
}

test("reloaded in the middle of a wave, the page offers the game and goes on where it stood",
     async () => {
         const dir = h.scratch("korbeth-continue-");
         const page = await h.open(session);
         await h.click(page, 400, 300);
         await h.until(async () => panel(await h.frame(page)), () => "the game to start");
         await h.click(page, 685, 85);
         await h.click(page, 315, 405);
         await page.keyboard.press("Space");
         const sent = await page.evaluate(() => Module.flips.count);
         await h.until(() => page.evaluate((n) => Module.flips.count > n + 300, sent),
                       () => "300 flips of the wave");
         // Held still with the window's own P, which no recording holds, so that the state
         // read here is the last one the page keeps.
         await page.keyboard.press("p");
         await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\"");
         const held = await page.evaluate(() => Module.state);
         assert.ok(held.tick > sent, `state at tick ${held.tick}`);

         await page.reload();
         const offer = await h.until(
             () => page.evaluate(() => {
                 const box = document.getElementById("offer");
                 return box && [...box.querySelectorAll("button")].map((b) => b.textContent);
             }),
             () => "the offer to continue");
         assert.deepEqual(offer, ["Continue (level 1)", "New game"]);
         await h.snapshot(page, "continue-offer");
         const shown = await page.evaluate(() => {
             const o = document.getElementById("offer").getBoundingClientRect();
             return {offer: o.width > 0 && o.height > 0, flips: typeof Module.flips};
         });
         assert.deepEqual(shown, {offer: true, flips: "undefined"},
                          "the game must wait for the choice");

         // What the page kept is the game at that flip, as the native runner plays it.
         const kept = path.join(dir, "kept.txt");
         const games = await h.keptgames(page);
         assert.equal(games.length, 1, "one game kept");
         fs.writeFileSync(kept, games[0].text);
         const native = runner(kept);
         assert.equal(native.status, 0, native.out);
         assert.equal(native.state.tick, held.tick, "kept up to another flip");
         assert.equal(native.state.checksum, held.checksum, "kept another state");

         await page.click("#offer button");
         const first = await h.until(() => page.evaluate(() => Module.firstState),
                                     () => "the continued game's first frame");
         assert.deepEqual(first, held, "the continued game stands elsewhere");
         assert.equal(await page.evaluate(() => document.getElementById("offer")), null);
         await h.until(async () => panel(await h.frame(page)), () => "the game on the canvas");

         // Saved, the game so far plays in the native runner and in the window game.
         const cdp = await session.browser.target().createCDPSession();
         await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: dir});
         await h.until(() => page.evaluate((n) => Module.flips.count > n + 60, 0),
                       () => "the game to go on");
         await page.click("#save");
         const saved = await h.until(() => fs.readdirSync(dir).find(
                                         (f) => /^korbeth-td-.*\.txt$/.test(f)),
                                     () => "the saved recording");
         const file = path.join(dir, saved);
         const played = runner(file);
         assert.equal(played.status, 0, played.out);
         assert.ok(played.state.tick > held.tick, `saved at tick ${played.state.tick}`);
         assert.ok(fs.readFileSync(file, "utf8").includes(`# continued at tick ${held.tick}`));
         const game = spawnSync(path.join(h.native, "bin", "korbeth-td"),
                                ["--speed", "4", "--no-record", "--play", file], {
                                    encoding: "utf8",
                                    timeout: 600000,
                                    // Its settings in a folder of the test's own.
                                    env: {...process.env, SDL_VIDEODRIVER: "dummy",
                                          SDL_AUDIODRIVER: "dummy", DISPLAY: "",
                                          XDG_CONFIG_HOME: h.scratch("korbeth-config-")},
                                });
         assert.equal(game.status, 0, game.stderr);
         assert.deepEqual(page.errors, []);
         await page.close();
     });

test("\"New game\" leaves the kept game for a new one from the title", async () => {
    const page = await h.open(session);
    await h.click(page, 400, 300);
    await h.until(async () => panel(await h.frame(page)), () => "the game to start");
    await page.keyboard.press("Escape"); // "End this game?"
    await page.keyboard.press("Escape"); // left in the middle: kept, unfinished
    await h.until(() => page.evaluate(() => document.getElementById("status").textContent
                                                 .startsWith("Game ended")),
                  () => "the game to end");
    await page.reload();
    await h.until(() => page.evaluate(() => !!document.getElementById("offer")),
                  () => "the offer to continue");
    await page.click("#offer button.new");
    await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 5),
                  () => "the new game to run");
    assert.equal(await page.evaluate(() => Module.firstState.tick), 1);
    assert.ok(!panel(await h.frame(page)), "not at the title");
    // Once the new game's first second is kept, nothing of the old one is left to offer.
    await h.until(async () => {
        const games = await h.keptgames(page);
        return games.length === 1 && !/^# level /m.test(games[0].text) &&
               games[0].text.startsWith("# korbeth-td recording");
    }, () => "the new game to be kept in place of the old");
    await page.reload();
    await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 0),
                  () => "the title, with nothing offered");
    assert.equal(await page.evaluate(() => document.getElementById("offer")), null);
    assert.deepEqual(page.errors, []);
    await page.close();
});

// A game played in a fresh page into its first wave, past its first checksum (flip 600), held
// still, and its recording as the page kept it, with the state it was held at.
let played = null;
async function recording() {
    if (played) return played;
    const page = await h.open(session);
    await h.click(page, 400, 300);
    await h.until(async () => panel(await h.frame(page)), () => "the game to start");
    await page.keyboard.press("Space");
    await h.until(() => page.evaluate(() => Module.flips.count > 700), () => "700 flips");
    await page.keyboard.press("p");
    await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\"");
    const held = await page.evaluate(() => Module.state);
    const stamp = `# last flip ${String(held.tick).padStart(10, "0")}`;
    const text = await h.until(async () => {
        const [game] = await h.keptgames(page);
        return game && game.text.includes(stamp) && game.text;
    }, () => "the game kept up to the flip it is held at");
    assert.match(text, /^# checksum 600 [0-9a-f]{16}$/m);
    await page.close();
    played = {text, held};
    return played;
}

const kOld = "korbeth-td.game"; // where pages before this one kept their one game: localStorage

// The buttons over the page, once it offers something.
const offered = (page) => h.until(() => page.evaluate(() => {
    const box = document.getElementById("offer");
    return box && {buttons: [...box.querySelectorAll("button")].map((b) => b.textContent),
                   text: box.textContent};
}), () => "the offer over the page");

// What a page whose game is at its start says: the title, with nothing offered.
async function nothingoffered(page) {
    await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 0),
                  () => "the title, with nothing offered");
    assert.equal(await page.evaluate(() => document.getElementById("offer")), null);
    assert.equal(await page.evaluate(() => Module.firstState.tick), 1);
}

// A game kept by a page before this one (in localStorage, as pages kept it before IndexedDB):
// continued where it stood when this version can; offered once as a file to save, then
// dropped, when it is another version's or the program refuses it.
const kCases = [
    {name: "an older page's game is moved, offered and continued where it stood",
     change: (text) => text, buttons: ["Continue (level 1)", "New game"], ends: "continued"},
    {name: "another version's game is offered once as a file, then dropped",
     change: (text) => text.replace(/, version [^:]+:/, ", version 0.9.0:"),
     buttons: ["Save recording", "Go on"], ends: "saved", says: /played with version 0\.9\.0/},
    {name: "a game the program refuses is offered once as a file, then dropped",
     change: (text) => text.replace(/^(# checksum 600 )(.)/m,
                                    (line, start, digit) => start + (digit === "0" ? "1" : "0")),
     buttons: ["Continue (level 1)", "New game"], ends: "refused"},
];

for (const c of kCases)
    test(c.name, async () => {
        const {text, held} = await recording();
        const kept = c.change(text);
        const dir = h.scratch("korbeth-kept-");
        const page = await h.open(session);
        await page.evaluate((key, kept) => localStorage.setItem(key, kept), kOld, kept);
        await page.reload();
        const offer = await offered(page);
        assert.deepEqual(offer.buttons, c.buttons);
        if (c.says) assert.match(offer.text, c.says);
        await h.snapshot(page, "kept-" + c.ends);
        // Moved out of localStorage as the offer is made.
        assert.equal(await page.evaluate((key) => localStorage.getItem(key), kOld), null);
        if (c.ends === "continued") {
            await page.click("#offer button");
            const first = await h.until(() => page.evaluate(() => Module.firstState),
                                        () => "the continued game's first frame");
            assert.deepEqual(first, held, "the continued game stands elsewhere");
            const games = await h.until(async () => {
                const games = await h.keptgames(page);
                return games.length === 1 && games[0].text.includes("# continued at tick") &&
                       games;
            }, () => "the continued game to be kept in place of the old");
            assert.ok(games[0].text.includes(`# continued at tick ${held.tick}`));
            await page.close();
            return;
        }
        if (c.ends === "saved") {
            // Not kept any more, even before the player chooses.
            assert.deepEqual(await h.keptgames(page), []);
        } else {
            await page.click("#offer button");
            const said = await h.until(() => page.evaluate(() => {
                const news = document.getElementById("unkept");
                return !news.hidden && news.textContent;
            }), () => "the page to say the game could not be continued");
            assert.match(said, /could not be continued/);
            await h.snapshot(page, "kept-refused-said");
        }
        // Offered as a file: "Save recording" saves the game as it was kept.
        const cdp = await page.target().createCDPSession();
        await cdp.send("Page.setDownloadBehavior", {behavior: "allow", downloadPath: dir});
        await page.click(c.ends === "saved" ? "#offer button" : "#save");
        const saved = await h.until(() => fs.readdirSync(dir).find(
                                        (f) => /^korbeth-td-.*\.txt$/.test(f)),
                                    () => "the saved recording");
        await h.until(() => fs.readFileSync(path.join(dir, saved), "utf8") === kept,
                      () => "the saved file to be the kept game");
        if (c.ends === "saved") await page.click("#offer button.new");
        await page.reload();
        await nothingoffered(page);
        assert.deepEqual(page.errors, []);
        await page.close();
    });
