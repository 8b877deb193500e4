// How the page loads: what it fetches before its first frame and after, and in what form. The
// large pictures come as lossless WebP and the page writes from each the very BMP the generator
// wrote; the title's first frame waits for none of them, and the game's screen for all; the
// sounds come after the first frame, each as the generator wrote it; the loading box says what
// the page is and how far the download has come, and goes with the first frame; and the server
// sends a file's precompressed copy to a browser that accepts it.
"use strict";
const assert = require("node:assert");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const zlib = require("node:zlib");
const {after, before, test} = require("node:test");
const h = require("./helpers.js");

let session;
before(async () => (session = await h.start()));
after(async () => session && session.stop());

const site = path.join(h.web, "site"), data = path.join(h.web, "data");
const names = (dir, ext) => fs.readdirSync(path.join(site, dir)).filter((n) => n.endsWith(ext));

test("the large pictures come as WebP and become the generator's BMPs, byte for byte", async () => {
    const webps = names("pictures", ".webp");
    assert.ok(webps.includes("Road map.webp"), `the site's WebP pictures: ${webps}`);
    const fetched = [];
    const page = await h.open(session, "", undefined, undefined);
    page.on("request", (r) => fetched.push(decodeURIComponent(new URL(r.url()).pathname)));
    await h.until(() => page.evaluate(() => Object.keys(Module.coming || {}).length === 0),
                  () => "the large pictures");
    for (const webp of webps) {
        const name = webp.replace(/\.webp$/, ".bmp");
        const bytes = await page.evaluate((file) => Array.from(Module.FS.readFile(file)), "/data/" + name);
        assert.ok(Buffer.from(bytes).equals(fs.readFileSync(path.join(data, name))),
                  `${name} as the page wrote it differs from the generator's`);
    }
    // Each from its WebP: none of the BMPs, kept for browsers that cannot decode it, was needed.
    await page.reload();
    await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 0),
                  () => "the first frame again");
    assert.deepEqual(fetched.filter((f) => /^\/pictures\/.*\.bmp$/.test(f)), []);
    assert.deepEqual(page.errors, []);
    await page.close();
});

// A page whose requests for `files` of the site are held until the returned release() (with
// release(404), answered with that status).
// A profile of its own, so that no worker of the pages before serves the files.
async function holding(...files) {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1000, height: 640});
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.setRequestInterception(true);
    let release, asked = false;
    const held = new Promise((go) => (release = go));
    page.on("request", (r) => {
        if (!files.includes(decodeURIComponent(new URL(r.url()).pathname))) return r.continue();
        asked = true;
        held.then((status) => (status ? r.respond({status, body: ""}) : r.continue()));
    });
    await page.goto(session.url);
    return {page, context, errors, release, asked: () => asked};
}

const flips = (page) => page.evaluate(() => (window.Module && Module.flips ? Module.flips.count : 0));

// Waits until the game has stopped flipping: two looks a moment apart see the same flip.
const stilled = (page) => h.until(async () => {
    const before = await flips(page);
    await new Promise((r) => setTimeout(r, 300));
    return before > 0 && (await flips(page)) === before;
}, () => "the game to stop flipping");

// Presses the mouse over the title, where a click leaves it.
async function press(page) {
    const p = await h.at(page, 400, 300);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
}

test("the title comes before the map's picture, and the game's screen waits for it",
     async () => {
         const playing = h.nativeframes("11 click 400 300\n", [40, 97, 151, 211]);
         const {page, context, errors, release, asked} =
             await holding("/pictures/Road map.webp");
         await h.until(async () => (await flips(page)) > 0, () => "the title's first frame");
         await h.until(asked, () => "the map's picture asked for");
         // The click that leaves the title: the game's screen is not drawn without its map, and
         // no flip passes while it is on its way.
         await press(page);
         await stilled(page);
         assert.equal(h.panel(await h.frame(page)), false, "the game's screen before its map");
         release();
         await page.mouse.up();
         await h.shows(page, playing, undefined, "playing once the map came");
         assert.deepEqual(errors, []);
         await context.close();
     });

test("a picture that never comes is named when the game's screen needs it", async () => {
    const {page, context, release} =
        await holding("/pictures/Road map.webp", "/pictures/Road map.bmp");
    release(404);
    await h.until(async () => (await flips(page)) > 0, () => "the title's first frame");
    await press(page);
    let said = "";
    await h.until(async () => {
        said = await page.evaluate(() => document.getElementById("status").textContent);
        return said.includes("cannot find \"Road map.bmp\"");
    }, () => `the page to name the missing picture (it says "${said}")`);
    await page.mouse.up();
    await context.close();
});

test("the sounds come after the first frame, each as the generator wrote it", async () => {
    const page = await session.browser.newPage();
    // When the first frame was shown, and when each sound was asked for, on the page's clock.
    await page.evaluateOnNewDocument(() => {
        window.seen = {asked: []};
        addEventListener("firstframe", () => (window.seen.first = performance.now()));
        const get = window.fetch;
        window.fetch = (what, ...rest) => {
            if (String(what).startsWith("sounds/")) window.seen.asked.push(performance.now());
            return get(what, ...rest);
        };
    });
    await page.goto(session.url);
    const failed = await h.until(() => page.evaluate(() => Module.later), () => "the sounds");
    assert.deepEqual(failed, [], "sounds that did not come");
    const seen = await page.evaluate(() => window.seen);
    const wavs = names("sounds", ".wav");
    assert.equal(seen.asked.length, wavs.length, "each sound asked for once");
    for (const t of seen.asked) assert.ok(t >= seen.first, "a sound asked for before the first frame");
    for (const wav of wavs) {
        const bytes = await page.evaluate((file) => Array.from(Module.FS.readFile(file)), "/data/" + wav);
        assert.ok(Buffer.from(bytes).equals(fs.readFileSync(path.join(data, wav))),
                  `${wav} as the page wrote it differs from the generator's`);
    }
    await page.close();
});

test("the loading box shows at once what the page is and how far the download has come",
     async () => {
         // A profile of its own: no worker of the tests before has kept the files.
         const context = await session.browser.createBrowserContext();
         const page = await context.newPage();
         const cdp = await page.target().createCDPSession();
         // Slow enough to catch the download half-way.
         await cdp.send("Network.enable");
         await cdp.send("Network.emulateNetworkConditions", {
             offline: false, latency: 20, downloadThroughput: 400e3, uploadThroughput: 400e3});
         await page.goto(session.url, {waitUntil: "domcontentloaded"});
         const box = () => page.evaluate(() => {
             const b = document.getElementById("loading");
             // Over everything of the page: the canvas's middle and the line's are the box's.
             const over = (id) => {
                 const r = document.getElementById(id).getBoundingClientRect();
                 return b.contains(document.elementFromPoint(r.x + r.width / 2,
                                                             r.y + r.height / 2));
             };
             return {shown: !b.hidden && b.getBoundingClientRect().height > 0 &&
                            over("canvas") && over("line"),
                     title: b.querySelector("h1").textContent,
                     part: document.getElementById("loadbar").value,
                     text: document.getElementById("loadtext").textContent,
                     save: getComputedStyle(document.getElementById("save") ||
                                            document.body).visibility};
         });
         const first = await box();
         assert.ok(first.shown, "no loading box as the page opens");
         assert.equal(first.title, "Korbeth's Tower Defense");
         const midway = await h.until(async () => {
             const b = await box();
             return b.part > 0 && b.part < 100 && b;
         }, () => "the download to be part-way");
         assert.match(midway.text, /^Downloading the game: \d+%$/);
         assert.equal(midway.save, "hidden", "\"Save recording\" shown before there is a game");
         await cdp.send("Network.emulateNetworkConditions", {
             offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
         await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 0),
                       () => "the first frame");
         await h.until(async () => !(await box()).shown, () => "the box to go");
         assert.equal((await box()).save, "visible");
         await context.close();
     });

// Asks the test's server for `file` accepting `accepts`: the encoding it answered with, Vary,
// and the body decoded.
function ask(file, accepts) {
    return new Promise((done, fail) => {
        const headers = accepts === null ? {} : {"Accept-Encoding": accepts};
        http.get(new URL(file, session.url), {headers}, (res) => {
            const chunks = [];
            res.on("data", (c) => chunks.push(c));
            res.on("end", () => {
                const body = Buffer.concat(chunks), coding = res.headers["content-encoding"];
                done({coding: coding || "identity", vary: res.headers.vary,
                      type: res.headers["content-type"],
                      body: coding === "br" ? zlib.brotliDecompressSync(body)
                          : coding === "gzip" ? zlib.gunzipSync(body) : body});
            });
        }).on("error", fail);
    });
}

test("the server sends a precompressed copy to a browser that accepts it", async () => {
    const wasm = fs.readFileSync(path.join(site, "korbeth-td.wasm"));
    for (const [accepts, coding] of [
        ["gzip, deflate, br", "br"],
        ["gzip", "gzip"],
        ["br;q=0, gzip", "gzip"],
        ["identity", "identity"],
        [null, "identity"],
    ]) {
        const got = await ask("korbeth-td.wasm", accepts);
        assert.equal(got.coding, coding, `Accept-Encoding: ${accepts}`);
        assert.equal(got.type, "application/wasm");
        assert.equal(got.vary, "Accept-Encoding");
        assert.ok(got.body.equals(wasm), `Accept-Encoding ${accepts}: not the file`);
    }
    // A file too small to have copies is sent as it is, and varies with nothing.
    const small = await ask("korbeth-td.webmanifest", "gzip, br");
    assert.equal(small.coding, "identity");
    assert.equal(small.vary, undefined);
});
