// The page's keeping of its games under the browser's faults. With its storage full, or turned
// off as in a private window, the game plays and the page says beside "Save recording" that it
// cannot keep it, and the recording saved plays. Two tabs keep two games, neither over the
// other; each page offers the latest unfinished game no tab plays and says how many more there
// are, and each continues where its tab left it. What a page closes on before IndexedDB has
// kept it is kept all the same.
"use strict";
const assert = require("node:assert");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const {test} = require("node:test");
const h = require("./helpers.js");

// The native runner on a recording: its status and final object.
function runner(file) {
    const r = spawnSync(path.join(h.native, "bin", "tdsim"), [file], {encoding: "utf8"});
    return {status: r.status, out: r.stdout + r.stderr,
            state: r.status === 0 ? JSON.parse(r.stdout) : null};
}

// Fills the page's origin to its quota, set a megabyte above what it uses (the site's files
// the service worker keeps): IndexedDB with what no compression shrinks, then localStorage,
// each down to the last kilobyte it takes. `cdp` must stay attached while the quota holds.
async function fill(page, cdp, origin) {
    const usage = await page.evaluate(async () => (await navigator.storage.estimate()).usage);
    await cdp.send("Storage.overrideQuotaForOrigin", {origin, quotaSize: usage + 2 ** 20});
    return page.evaluate(async () => {
        const db = await new Promise((ok, fail) => {
            const r = indexedDB.open("filler", 1);
            r.onupgradeneeded = () => r.result.createObjectStore("f");
            r.onsuccess = () => ok(r.result);
            r.onerror = () => fail(r.error);
        });
        const put = (key, value) => new Promise((ok, fail) => {
            const t = db.transaction("f", "readwrite");
            t.objectStore("f").put(value, key);
            t.oncomplete = ok;
            t.onabort = () => fail(t.error);
        });
        const noise = (n) => {
            const b = new Uint8Array(n);
            for (let i = 0; i < n; i += 65536) crypto.getRandomValues(b.subarray(i, i + 65536));
            return b;
        };
        let key = 0, refused = "";
        for (let size = 1 << 18; size >= 1024; size /= 2)
            for (let i = 0; i < 1000; i++) {
                try {
                    await put(key++, noise(size));
                } catch (e) {
                    refused = e.name;
                    break;
                }
            }
        db.close();
        let text = "";
        for (let size = 1 << 20; size >= 512; size /= 2)
            for (;;) {
                try {
                    localStorage.setItem("filler." + key++, "x".repeat(size));
                } catch (e) {
                    text = e.name;
                    break;
                }
            }
        return [refused, text];
    });
}

// Private windows of some browsers: IndexedDB will not open, localStorage takes nothing.
function privatewindow() {
    IDBFactory.prototype.open = () => {
        throw new DOMException("A mutation operation was attempted on a database that did not " +
                               "allow mutations.", "InvalidStateError");
    };
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (...args) {
        if (this === localStorage)
            throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        return setItem.apply(this, args);
    };
}

const kFaults = [
    {name: "full", says: /cannot keep the game \(its storage is full\)/},
    {name: "turned off", says: /cannot keep the game \(its storage is turned off\)/,
     prepare: privatewindow},
];

for (const fault of kFaults)
    test(`with the browser's storage ${fault.name}, the game plays and the page says it ` +
         "cannot keep it", async () => {
        const session = await h.start();
        try {
            const dir = h.scratch("korbeth-unkept-");
            if (!fault.prepare) {
                const filler = await session.browser.newPage();
                await filler.goto(session.url + "korbeth-td.png");
                const cdp = await filler.target().createCDPSession();
                const refused = await fill(filler, cdp, new URL(session.url).origin);
                assert.deepEqual(refused, ["QuotaExceededError", "QuotaExceededError"]);
            }
            const page = await h.open(session, "", undefined, fault.prepare);
            await h.click(page, 400, 300);
            await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
            await page.keyboard.press("Space");
            const said = await h.until(() => page.evaluate(() => {
                const news = document.getElementById("unkept");
                return !news.hidden && news.textContent;
            }), () => "the page to say it cannot keep the game");
            assert.match(said, fault.says);
            assert.match(said, /"Save recording" saves it as a file/);
            // Said once, beside the button, outside the canvas; the game goes on under it.
            const from = await page.evaluate(() => Module.flips.count);
            await h.until(() => page.evaluate((n) => Module.flips.count > n + 180, from),
                          () => "three seconds more of the game");
            const shown = await page.evaluate(() => {
                const news = document.getElementById("unkept").getBoundingClientRect();
                const canvas = document.getElementById("canvas").getBoundingClientRect();
                return {count: document.querySelectorAll("#unkept").length,
                        text: document.getElementById("unkept").textContent,
                        outside: news.top >= canvas.bottom && news.height > 0,
                        urged: document.getElementById("save").className};
            });
            assert.deepEqual(shown, {count: 1, text: said, outside: true, urged: "urged"});
            await h.snapshot(page, `unkept-${fault.name.replace(" ", "-")}`);
            // What "Save recording" saves plays.
            const cdp = await page.target().createCDPSession();
            await cdp.send("Page.setDownloadBehavior", {behavior: "allow", downloadPath: dir});
            await page.click("#save");
            const saved = await h.until(() => fs.readdirSync(dir).find(
                                            (f) => /^korbeth-td-.*\.txt$/.test(f)),
                                        () => "the saved recording");
            const file = path.join(dir, saved);
            await h.until(() => /^# level \d+ 1$/m.test(fs.readFileSync(file, "utf8")),
                          () => "the whole recording saved");
            const played = runner(file);
            assert.equal(played.status, 0, played.out);
            assert.ok(played.state.tick > from, `saved at tick ${played.state.tick}`);
            assert.deepEqual(page.errors, []);
        } finally {
            await session.stop();
        }
    });

// Starts a game in the page and its first wave, and waits until the page has kept it there.
async function firstwave(page) {
    await h.click(page, 400, 300);
    await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
    await page.keyboard.press("Space");
    await h.until(() => page.evaluate(() => Module.flips.count > 120), () => "the wave to start");
}

// Holds the game still with the window's own P, which no recording holds, and returns the
// state it stands at, once the page has kept it there. A tab behind another holds already: a
// hidden page pauses itself.
async function hold(page) {
    if (!(await page.evaluate(() => document.hidden))) await page.keyboard.press("p");
    await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\"");
    return page.evaluate(() => Module.state);
}

const stamp = (state) => `# last flip ${String(state.tick).padStart(10, "0")}`;

test("two tabs keep two games, and each is offered again where its tab left it", async () => {
    const session = await h.start();
    try {
        const one = await h.open(session);
        await firstwave(one);
        const two = await h.open(session, "", undefined, undefined, false);
        // The first tab's game is its own: not offered here, and not written over.
        assert.equal(await two.evaluate(() => document.getElementById("offer")), null);
        await firstwave(two);
        const held = [await hold(one), await hold(two)];
        const games = await h.until(async () => {
            const games = await h.keptgames(two);
            return games.length === 2 && held.every((s) => games.some(
                       (g) => g.level === 1 && g.text.includes(stamp(s)))) && games;
        }, () => "both games kept where they are held");
        assert.notEqual(games[0].id, games[1].id);
        // Each is its own tab's game, as the native runner plays it.
        const dir = h.scratch("korbeth-tabs-");
        for (const [i, s] of held.entries()) {
            const file = path.join(dir, `${i}.txt`);
            fs.writeFileSync(file, games.find((g) => g.text.includes(stamp(s))).text);
            const r = runner(file);
            assert.equal(r.status, 0, r.out);
            assert.deepEqual([r.state.tick, r.state.checksum], [s.tick, s.checksum]);
        }
        await two.close();

        // The first tab reloaded: its game is the latest, and the second tab's is there too.
        await one.reload();
        const offer = await h.until(() => one.evaluate(() => {
            const box = document.getElementById("offer");
            return box && box.textContent;
        }), () => "the first tab's offer");
        assert.match(offer, /Continue \(level 1\)/);
        assert.match(offer, /1 more unfinished game is kept in this browser/);
        await h.snapshot(one, "tabs-offer");
        await one.click("#offer button");
        assert.deepEqual(await h.until(() => one.evaluate(() => Module.firstState),
                                       () => "the first tab's game"), held[0]);

        // A third tab, while the first plays on: the second tab's game is offered, and the
        // first's is said to be played elsewhere.
        const three = await session.browser.newPage();
        await three.goto(session.url);
        const third = await h.until(() => three.evaluate(() => {
            const box = document.getElementById("offer");
            return box && box.textContent;
        }), () => "the third tab's offer");
        assert.match(third, /1 more unfinished game is being played in another tab/);
        await three.click("#offer button");
        assert.deepEqual(await h.until(() => three.evaluate(() => Module.firstState),
                                       () => "the second tab's game, in the third"), held[1]);
        assert.deepEqual([...one.errors], []);
    } finally {
        await session.stop();
    }
});

test("a page closed before IndexedDB kept its last seconds leaves them for the next", async () => {
    const session = await h.start();
    try {
        const page = await h.open(session);
        await firstwave(page);
        await h.until(async () => (await h.keptgames(page)).some((g) => g.level === 1),
                      () => "the wave kept");
        // From here on IndexedDB takes nothing from this page, as when a phone drops a page
        // before the browser has stored what it was handed.
        await page.evaluate(() => {
            const transaction = IDBDatabase.prototype.transaction;
            IDBDatabase.prototype.transaction = function (stores, mode) {
                if (mode === "readwrite")
                    throw new DOMException("The database connection is closing.",
                                           "InvalidStateError");
                return transaction.call(this, stores, mode);
            };
        });
        // Three seconds more, the mouse moving over the map now and then, which the recording
        // holds.
        const from = await page.evaluate(() => Module.flips.count);
        for (let i = 0; !(await page.evaluate((n) => Module.flips.count > n + 180, from)); i++) {
            const p = await h.at(page, 100 + ((i * 37) % 400), 100 + ((i * 23) % 200));
            await page.mouse.move(p.x, p.y);
            await new Promise((r) => setTimeout(r, 100));
        }
        const held = await hold(page);
        const [kept] = await h.keptgames(page);
        assert.ok(!kept.text.includes(stamp(held)), "kept to the end before the page closed");
        await page.reload();
        const offer = await h.until(() => page.evaluate(() => {
            const box = document.getElementById("offer");
            return box && box.textContent;
        }), () => "the offer to continue");
        assert.match(offer, /Continue \(level 1\)/);
        await page.click("#offer button");
        assert.deepEqual(await h.until(() => page.evaluate(() => Module.firstState),
                                       () => "the continued game"), held);
        assert.deepEqual(page.errors, []);
    } finally {
        await session.stop();
    }
});
