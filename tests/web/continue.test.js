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

// A long game kept by a page before this one, continued once (replayed from its first flip),
// goes live and keeps its snapshots beside its text; reopened, it goes on from the newest of
// them where it stood; reopened with that record damaged in one byte, the program passes it
// over, replays from the first flip and gives the same game. The program tells where each
// continuing began (KORBETH_TELL_CONTINUE, in the page's environment).
const kLong = 20000; // flips of the long game: five and a half minutes
function longgame() {
    const version = fs.readFileSync(path.join(h.root, "CMakeLists.txt"), "utf8")
                        .match(/project\(korbeth-td VERSION ([\d.]+)/)[1];
    const lines = fs.readFileSync(path.join(h.root, "demos", "win.txt"), "utf8").split("\n")
                      .filter((l) => /^\d+ /.test(l) && Number(l.split(" ")[0]) <= kLong);
    const text = [`# korbeth-td recording, version ${version}: a game played in the window, ` +
                  "ticks counted in flips", `# last flip ${String(kLong).padStart(10, "0")}`,
                  ...lines, ""].join("\n");
    const file = path.join(h.scratch("korbeth-long-"), "long.txt");
    fs.writeFileSync(file, text);
    const state = JSON.parse(spawnSync(path.join(h.native, "bin", "tdsim"),
                                       ["--ticks", String(kLong), file], {encoding: "utf8"}).stdout);
    return text + `# level ${kLong} ${state.level}\n`;
}

// What tells the snapshot record kept beside the one game in the page's storage from another,
// or null for none; with `change`, that record is damaged first.
const snaprecord = (page, change = null) => page.evaluate(async (change) => {
    const db = await new Promise((ok, fail) => {
        const r = indexedDB.open("korbeth-td-games");
        r.onsuccess = () => ok(r.result);
        r.onerror = () => fail(r.error);
    });
    const ask = (mode, work) => new Promise((ok, fail) => {
        const t = db.transaction(["games", "chunks"], mode);
        const r = work(t.objectStore("games"), t.objectStore("chunks"));
        t.oncomplete = () => ok(r.result);
        t.onabort = () => fail(t.error);
    });
    const [g] = await ask("readonly", (games) => games.getAll());
    let bytes = g ? await ask("readonly", (games, chunks) => chunks.get([g.id, -1])) : null;
    if (bytes && change) {
        // A byte of each snapshot the record holds, the oldest's heading and the newest's body.
        bytes = new Uint8Array(bytes);
        bytes[12] ^= 0x40;
        bytes[bytes.length - 20] ^= 0x40;
        await ask("readwrite", (games, chunks) => chunks.put(bytes, [g.id, -1]));
    }
    db.close();
    if (!bytes) return null;
    let sum = 2166136261; // FNV-1a, to tell one record from another
    for (const x of bytes) sum = Math.imul(sum ^ x, 16777619) >>> 0;
    return `${bytes.length} bytes, ${sum.toString(16)}`;
}, change);

// Continues the game offered, telling where it began: the program's own words, and the state
// it went live at.
async function continueoffered(page, said) {
    await offered(page);
    await h.until(() => page.evaluate(() => typeof window.ENV === "object"), () => "the program");
    await page.evaluate(() => (window.ENV.KORBETH_TELL_CONTINUE = "1"));
    said.length = 0;
    await page.click("#offer button");
    const first = await h.until(() => page.evaluate(() => Module.firstState),
                                () => "the continued game's first frame", 300);
    const told = await h.until(() => said.find((l) => l.includes("continued at tick")),
                               () => "the program to tell where it continued");
    return {first, told};
}

// Held still with the window's P, and kept up to that flip: the state it stands at.
async function holdandkeep(page) {
    await page.keyboard.press("p");
    await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\"");
    const held = await page.evaluate(() => Module.state);
    const stamp = `# last flip ${String(held.tick).padStart(10, "0")}`;
    await h.until(async () => {
        const [game] = await h.keptgames(page);
        return game && game.text.includes(stamp);
    }, () => "the game kept up to the flip it is held at");
    return held;
}

test("a long game reopened goes on from its snapshot where it stood; a damaged one is passed over",
     async () => {
         const page = await h.open(session);
         const said = [];
         page.on("console", (m) => said.push(m.text()));
         await page.evaluate((key, text) => localStorage.setItem(key, text), kOld, longgame());
         await page.reload();
         const once = await continueoffered(page, said);
         assert.doesNotMatch(once.told, /from the snapshot/, "no snapshot was kept yet");
         await h.until(() => snaprecord(page), () => "the snapshot kept beside the game");
         const held = await holdandkeep(page);

         await page.reload();
         const again = await continueoffered(page, said);
         assert.deepEqual(again.first, held, "continued from its snapshot, it stands elsewhere");
         assert.match(again.told, /from the snapshot of flip \d+/);
         const later = await holdandkeep(page);
         const good = await h.until(() => snaprecord(page), () => "its snapshot");

         const damaged = await snaprecord(page, "flip a byte");
         assert.notEqual(damaged, good);
         await page.reload();
         const past = await continueoffered(page, said);
         assert.deepEqual(past.first, later, "past its damaged snapshot, it stands elsewhere");
         assert.doesNotMatch(past.told, /from the snapshot/, "a damaged snapshot was believed");
         // Live again, it keeps a sound snapshot in place of the damaged one.
         await h.until(async () => {
             const now = await snaprecord(page);
             return now && now !== damaged;
         }, () => "a new snapshot in place of the damaged one");
         assert.deepEqual(page.errors, []);
         await page.close();
     });
