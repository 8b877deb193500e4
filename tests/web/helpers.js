// What the web tests and the web benchmark share: where the builds are, the page served on
// 127.0.0.1 in Debian's Chromium, clicks and taps, the canvas read back as pixels and compared
// with the headless runner's frames read from its BMP shots, and waiting for a condition with
// a deadline.
"use strict";
const assert = require("node:assert");
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const {serve} = require("../../web/serve.js");

const root = path.resolve(__dirname, "../..");
const web = process.env.KORBETH_WEB_BUILD || path.join(root, "build-web");
const native = process.env.KORBETH_NATIVE_BUILD || path.join(root, "build");
const W = 840, H = 480; // the canvas, pixels

// A scratch folder that goes away with the process.
function scratch(prefix) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
    process.on("exit", () => fs.rmSync(dir, {recursive: true, force: true}));
    return dir;
}

// Calls probe until it returns something other than undefined, null or false, and returns
// that; fails with what() after the deadline. The machine may be busy: deadlines are generous.
async function until(probe, what, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
        const got = await probe();
        if (got !== undefined && got !== null && got !== false) return got;
        if (Date.now() > end) assert.fail(`gave up after ${seconds} s waiting for ${what()}`);
        await new Promise((r) => setTimeout(r, 50));
    }
}

// A copy of the built site in a scratch folder, for tests that add files to it or change it.
function copysite() {
    const dir = scratch("korbeth-site-");
    fs.cpSync(path.join(web, "site"), dir, {recursive: true});
    return dir;
}

// The site with the checked build of the page (build-web/checked, see web/web.cmake) in place of
// its own, plain and SIMD alike, in a scratch folder: what KORBETH_WEB_CHECKED=1 has the tests
// play. The precompressed copies would be the page's own, so none is kept.
function checkedsite() {
    const dir = copysite();
    for (const name of fs.readdirSync(dir))
        if (/\.(gz|br)$/.test(name)) fs.rmSync(path.join(dir, name));
    const from = path.join(web, "checked");
    for (const [file, to] of [["korbeth-td.js"], ["korbeth-td.wasm"],
                              ["korbeth-td.wasm", "korbeth-td.simd.wasm"]])
        fs.copyFileSync(path.join(from, file), path.join(dir, to || file));
    return dir;
}

// The page served from build-web/site (or `folder`, on `port`, with its precompressed copies in
// `encodings`) and one Chromium for all the pages of a test file, started with `args` beside its
// own.
// Without the background-networking flags Chromium keeps dialling out, which this closed
// network refuses. Pop-ups are blocked as in a desktop browser, so the maker's link must open
// its tab within the click's user activation.
// With KORBETH_WEB_CHECKED=1 the site is the checked one (checkedsite).
async function start({folder, port = 0, args = [], encodings} = {}) {
    if (!folder) folder = process.env.KORBETH_WEB_CHECKED === "1" ? checkedsite() : path.join(web, "site");
    const server = await serve(folder, port, {encodings});
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
        headless: true,
        ignoreDefaultArgs: ["--disable-popup-blocking"],
        userDataDir: scratch("korbeth-chromium-"),
        args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", ...args],
    });
    // A test that dies half-way must not leave a browser running on the machine.
    const chromium = browser.process();
    process.on("exit", () => chromium.exitCode === null && chromium.kill("SIGKILL"));
    return {
        url,
        folder,
        browser,
        server,
        async stop() {
            await browser.close();
            await new Promise((r) => this.server.close(r));
        },
    };
}

// Opens the page at the given query and waits until the game has flipped its first frame and
// opened its sound.
// Unless `fresh` is false the page starts with nothing kept by the pages of the same browser
// before it.
async function open(session, query = "", viewport = {width: 1000, height: 640}, prepare,
                    fresh = true) {
    const page = await session.browser.newPage();
    await page.setViewport(viewport);
    if (prepare) await page.evaluateOnNewDocument(prepare); // runs before the page's scripts
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    page.errors = errors;
    // A page starts with no game kept by an earlier page of the same browser, which it would
    // offer to continue before anything else, and with the window's settings at their
    // defaults; a reload of the page keeps its own. The store is
    // deleted before the page's own script opens it, which waits for that.
    await page.evaluateOnNewDocument((fresh) => {
        if (sessionStorage.getItem("korbeth-test-page")) return;
        sessionStorage.setItem("korbeth-test-page", "opened");
        if (!fresh) return;
        for (const key of Object.keys(localStorage))
            if (key.startsWith("korbeth-td.")) localStorage.removeItem(key);
        // Settings kept already, at their defaults: no first start's hint over the frames
        // the tests compare (where a test's browser refuses to keep anything, none).
        try {
            localStorage.setItem("korbeth-td.settings", "# the tests' own\n");
        } catch {
            // The page plays on without settings kept, as the program does.
        }
        indexedDB.deleteDatabase("korbeth-td-games");
    }, fresh);
    await page.goto(session.url + query);
    await until(() => page.evaluate(() => Module.flips && Module.flips.count > 0),
                () => `the first frame (page errors: ${errors.join("; ") || "none"})`);
    // The sound device is opened just after the first frame is shown.
    await until(() => page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext)),
                () => "the page's sound device");
    return page;
}

// The games the page keeps in this browser (web/continue.js), latest first: each {id, level,
// version, text}, its text whole, with the flip the game stood at in its header.
function keptgames(page) {
    return page.evaluate(async () => {
        const db = await new Promise((ok, fail) => {
            const r = indexedDB.open("korbeth-td-games");
            // Not there: looking must not make it.
            r.onupgradeneeded = () => r.transaction.abort();
            r.onsuccess = () => ok(r.result);
            r.onerror = () => (r.error.name === "AbortError" ? ok(null) : fail(r.error));
        });
        if (!db) return [];
        const get = (store, what) => new Promise((ok, fail) => {
            const r = db.transaction(store).objectStore(store).getAll(what);
            r.onsuccess = () => ok(r.result);
            r.onerror = () => fail(r.error);
        });
        const games = (await get("games")).sort((a, b) => b.saved - a.saved);
        const out = [];
        for (const g of games) {
            let text = (await get("chunks", IDBKeyRange.bound([g.id, 0], [g.id, Infinity])))
                           .join("");
            const at = text.indexOf("\n# last flip ") + "\n# last flip ".length;
            if (g.flip && at > 20) text = text.slice(0, at) + g.flip + text.slice(at + 10);
            out.push({id: g.id, level: g.level, version: g.version, text});
        }
        db.close();
        return out;
    });
}

// Where canvas pixel (x, y) is on the page, however the page has scaled the canvas.
async function at(page, x, y) {
    const r = await page.evaluate(() => {
        const b = document.getElementById("canvas").getBoundingClientRect();
        return {left: b.left, top: b.top, width: b.width, height: b.height};
    });
    return {x: r.left + (x + 0.5) * r.width / W, y: r.top + (y + 0.5) * r.height / H};
}

// A click as a person makes it: move there, press, release a moment later (once the game has
// shown a frame since the press). The wait reads the game's own count of its frames, not the
// browser's: a press that opens a tab hides this one, which then gets no browser frames while
// the game's go on.
async function click(page, x, y) {
    const p = await at(page, x, y);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    const pressed = await page.evaluate(() => Module.flips.count);
    await until(() => page.evaluate((n) => Module.flips.count > n, pressed),
                () => `a frame of the game between the press at (${x}, ${y}) and the release`);
    await page.mouse.up();
}

// A tap of a finger on canvas pixel (x, y): down and up at once, as a quick tap is.
async function tap(page, x, y) {
    const p = await at(page, x, y);
    await page.touchscreen.tap(p.x, p.y);
}

// A tap on the middle of a page element.
async function tapon(page, selector) {
    const r = await page.$eval(selector, (e) => {
        const b = e.getBoundingClientRect();
        return {x: b.left + b.width / 2, y: b.top + b.height / 2};
    });
    await page.touchscreen.tap(r.x, r.y);
}

// The canvas as the software renderer left it: {w, h, rgba} with rows top to bottom.
async function frame(page) {
    const b64 = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let s = "";
        for (let i = 0; i < d.length; i += 0x8000)
            s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return btoa(s);
    });
    return {w: W, h: H, rgba: Buffer.from(b64, "base64")};
}

// The canvas as the page shows it, whatever draws it (WebGL's canvas cannot be read back after
// it is shown): a screenshot, so the canvas must be shown at its own size, one pixel a pixel.
async function shown(page) {
    const r = await page.evaluate(() => {
        const b = document.getElementById("canvas").getBoundingClientRect();
        return {x: b.left, y: b.top, width: b.width, height: b.height};
    });
    assert.deepEqual([r.width, r.height], [W, H], "the canvas is scaled: no screenshot of it");
    const png = await page.screenshot({clip: r, encoding: "base64"});
    const b64 = await page.evaluate(async (png) => {
        const img = new Image();
        img.src = "data:image/png;base64," + png;
        await img.decode();
        const c = new OffscreenCanvas(img.width, img.height), g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, img.width, img.height).data;
        let s = "";
        for (let i = 0; i < d.length; i += 0x8000)
            s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return btoa(s);
    }, png);
    return {w: W, h: H, rgba: Buffer.from(b64, "base64")};
}

// A BMP shot of the headless runner (32 bits a pixel, blue first), as the same {w, h, rgba}.
function readbmp(file) {
    const b = fs.readFileSync(file);
    const off = b.readUInt32LE(10), w = b.readInt32LE(18), h0 = b.readInt32LE(22);
    assert.equal(b.readUInt16LE(28), 32, `${file}: not 32 bits a pixel`);
    const h = Math.abs(h0), rgba = Buffer.alloc(w * h * 4);
    for (let y = 0; y < h; y++) {
        const from = off + (h0 > 0 ? h - 1 - y : y) * w * 4;
        for (let x = 0; x < w; x++) {
            const s = from + x * 4, d = (y * w + x) * 4;
            rgba[d] = b[s + 2], rgba[d + 1] = b[s + 1], rgba[d + 2] = b[s], rgba[d + 3] = 255;
        }
    }
    return {w, h, rgba};
}

// Plays script on the native headless runner and returns its frames after the given flips.
function nativeframes(script, ticks) {
    const dir = scratch("korbeth-shots-");
    fs.writeFileSync(path.join(dir, "script.txt"), script);
    const args = ["--ticks", String(Math.max(...ticks))];
    for (const t of ticks) args.push("--shot", `${t}:${path.join(dir, `${t}.bmp`)}`);
    execFileSync(path.join(native, "bin", "tdsim"), [...args, path.join(dir, "script.txt")],
                 {stdio: ["ignore", "ignore", "inherit"]});
    return ticks.map((t) => readbmp(path.join(dir, `${t}.bmp`)));
}

// The pixels that are the same in every frame given, inside the box [x0, x1) by [y0, y1):
// what does not move there (road, town, panel, text), unlike the water and the enemies.
function steady(frames, box = [0, 0, W, H]) {
    const [x0, y0, x1, y1] = box, mask = [];
    for (let y = y0; y < y1; y++)
        for (let x = x0; x < x1; x++) {
            const i = (y * W + x) * 4;
            const same = (f) => [0, 1, 2].every((c) => f.rgba[i + c] === frames[0].rgba[i + c]);
            if (frames.every(same)) mask.push(i);
        }
    return mask;
}

// The pixels of mask where a and b differ by more than tol in a channel.
function differing(a, b, mask, tol = 3) {
    return mask.filter((i) => [0, 1, 2].some((c) => Math.abs(a.rgba[i + c] - b.rgba[i + c]) > tol));
}

function pixel(f, x, y) {
    const i = (y * W + x) * 4;
    return [f.rgba[i], f.rgba[i + 1], f.rgba[i + 2]];
}

// The maker's web page, as the web build was configured.
function makerurl() {
    const cache = fs.readFileSync(path.join(web, "CMakeCache.txt"), "utf8");
    return cache.match(/^KORBETH_URL:STRING=(.*)$/m)[1];
}

// Writes a frame as a PPM picture, for a failure's message.
function keep(f, name) {
    const file = path.join(os.tmpdir(), `korbeth-web-${name}.ppm`);
    const body = Buffer.alloc(f.w * f.h * 3);
    for (let i = 0, j = 0; i < f.rgba.length; i += 4, j += 3) f.rgba.copy(body, j, i, i + 3);
    fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6 ${f.w} ${f.h} 255\n`), body]));
    return file;
}

// Waits until the canvas shows the steady pixels of the native runner's frames `state` (those
// the same in all of them, inside box: road, town, panel, text; not the water or the enemies),
// exactly as the native runner draws them (software drawing rounds the same in WebAssembly);
// WebGL's within `tol` of them.
async function shows(page, state, box, name, read = frame, tol = 0) {
    const mask = steady(state, box);
    assert.ok(mask.length > 1000, `${name}: too few steady pixels to compare`);
    let last;
    return until(async () => {
        last = await read(page);
        return differing(last, state[0], mask, tol).length === 0;
    }, () => `${name}: ${differing(last, state[0], mask, tol).length} of ${mask.length} ` +
                 `steady pixels differ from the native runner's (page's frame: ` +
                 `${keep(last, name)})`);
}

// The side panel's yellow, seen once the game has begun.
function panel(f) {
    const [r, g, b] = pixel(f, 750, 200);
    return r > 200 && g > 180 && b < 80;
}

// "PAUSED" in large white letters over the middle of the frame.
function pausedshown(f) {
    let white = 0;
    for (let y = 212; y < 268; y++)
        for (let x = 326; x < 514; x++)
            if (pixel(f, x, y).every((c) => c > 225)) white++;
    return white > 1500;
}

// How many pixels of the news over the last frame ("Game ended", "Replay over") are white.
function newsshown(f) {
    let white = 0;
    for (let y = 216; y < 264; y++)
        for (let x = 300; x < 540; x++)
            if (pixel(f, x, y).every((c) => c === 255)) white++;
    return white;
}

// Waits for enemies on the road's first stretch, where they come in, and for them to move up
// it: the page's frames against `state`, the native frames of the game before the wave.
async function enemiescome(page, state) {
    const road = steady(state, [380, 420, 650, 452]);
    // The leftmost column where something stands on the stretch of road.
    const front = async () => {
        const on = differing(await frame(page), state[0], road, 40);
        return on.length > 30 ? Math.min(...on.map((i) => (i / 4) % W)) : null;
    };
    const first = await until(front, () => "enemies on the road's first stretch");
    await until(async () => {
        const now = await front();
        return now !== null && now < first - 20;
    }, () => `the enemies to move up the road from x ${first}`);
}

// Where the page is, as the player sees it: a PNG in KORBETH_WEB_SHOTS when that is set.
async function snapshot(page, name) {
    const dir = process.env.KORBETH_WEB_SHOTS;
    if (dir) await page.screenshot({path: path.join(dir, `${name}.png`)});
}

module.exports = {root, web, native, W, H, scratch, copysite, until, start, open, at, click, tap,
                  tapon, keptgames, frame, shown, readbmp, nativeframes, steady, differing, pixel,
                  makerurl, keep, shows, panel, pausedshown, newsshown, enemiescome, snapshot};
