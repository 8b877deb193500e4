// The page as an installed app: a valid manifest whose icons exist at the sizes it names and are
// the game's icon; the service worker's cache lets the game start with no network at all after
// one visit; and a new build served replaces the old whole at the next visit, never a mix.
// Each test serves its own copy of the site, which it may change into a "new build".
"use strict";
const assert = require("node:assert");
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const {after, before, test} = require("node:test");
const h = require("./helpers.js");

const folder = h.copysite();
let session;
before(async () => (session = await h.start({folder})));
after(async () => session && session.stop());

// The build's identity, as the build wrote it into the worker.
function buildof(site) {
    const text = fs.readFileSync(path.join(site, "service-worker.js"), "utf8");
    return text.match(/^const BUILD = "([0-9a-f]{64})"/m)[1];
}

test("the manifest is valid, installable, and names icons that are the game's icon", async () => {
    const page = await h.open(session);
    const client = await page.createCDPSession();
    const got = await client.send("Page.getAppManifest");
    assert.deepEqual(got.errors, [], "the browser's complaints about the manifest");
    const m = JSON.parse(got.data);
    assert.equal(m.name, "Korbeth's Tower Defense");
    assert.ok(m.short_name && m.short_name.length <= 12, `short name "${m.short_name}"`);
    assert.equal(m.display, "fullscreen");
    assert.equal(m.orientation, "landscape");
    const page_colour = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    const rgb = (hex) =>
        `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(", ")})`;
    assert.equal(rgb(m.background_color), page_colour);
    assert.equal(rgb(m.theme_color), page_colour);

    // Every icon: served as a PNG, decoded at the size the manifest says, and the desktop icon
    // scaled up pixel for pixel (the maskable one: inside a full-bleed square).
    const purposes = [];
    for (const icon of m.icons) {
        const [w, hgt] = icon.sizes.split("x").map(Number);
        const seen = await page.evaluate(async (src, w) => {
            const load = async (url) => {
                const res = await fetch(url);
                return {type: res.headers.get("content-type"),
                        bitmap: await createImageBitmap(await res.blob())};
            };
            const pixels = (bitmap, size) => {
                const c = new OffscreenCanvas(size, size), g = c.getContext("2d");
                g.imageSmoothingEnabled = false;
                g.drawImage(bitmap, 0, 0, size, size);
                return g.getImageData(0, 0, size, size).data;
            };
            const icon = await load(src), small = await load("korbeth-td.png");
            const k = Math.floor(w / 2 / small.bitmap.width), inset = (w - k * 64) / 2;
            const big = pixels(icon.bitmap, w), base = pixels(small.bitmap, 64);
            // The desktop icon at scale `scale` with its corner at (x0, y0) of the icon: how
            // many of its pixels differ.
            const differ = (scale, x0) => {
                let n = 0;
                for (let y = 0; y < 64 * scale; y++)
                    for (let x = 0; x < 64 * scale; x++) {
                        const i = ((y + x0) * w + x + x0) * 4;
                        const j = (Math.floor(y / scale) * 64 + Math.floor(x / scale)) * 4;
                        if (base[j + 3] === 0) continue; // see-through: the background shows
                        for (let c = 0; c < 4; c++) n += big[i + c] !== base[j + c];
                    }
                return n;
            };
            return {type: icon.type, w: icon.bitmap.width, h: icon.bitmap.height,
                    scaled: differ(w / 64, 0), inset: differ(k, inset),
                    corner: big[3] === 255 && big[(w * w - 1) * 4 + 3] === 255};
        }, icon.src, w);
        assert.equal(seen.type, "image/png", icon.src);
        assert.deepEqual([seen.w, seen.h], [w, hgt], `${icon.src} is not ${icon.sizes}`);
        if (icon.purpose === "maskable") {
            assert.ok(seen.corner, `${icon.src}: not opaque to its corners`);
            assert.equal(seen.inset, 0, `${icon.src}: the icon in its middle is not the game's`);
        } else {
            assert.equal(seen.scaled, 0, `${icon.src}: not the game's icon scaled up`);
        }
        purposes.push(icon.purpose || "any");
        if (icon.purpose !== "maskable") purposes.push(w);
    }
    assert.ok(purposes.includes(192) && purposes.includes(512) && purposes.includes("maskable"),
              `icons: ${purposes}`);

    // Served with the types browsers insist on.
    const types = await page.evaluate(async () => {
        const type = async (url) => (await fetch(url)).headers.get("content-type");
        return [await type("korbeth-td.webmanifest"), await type("service-worker.js")];
    });
    assert.deepEqual(types, ["application/manifest+json", "text/javascript; charset=utf-8"]);
    // Once the worker runs, Chromium finds nothing missing to install the page as an app.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const install = await client.send("Page.getInstallabilityErrors");
    assert.deepEqual(install.installabilityErrors, []);
    await page.close();
});

// Waits until the worker of build `id` controls the page and keeps every file of its build.
async function kept(page, id) {
    await h.until(() => page.evaluate(async (id) => {
        const c = navigator.serviceWorker.controller;
        if (!c || !(await caches.has("korbeth-td-" + id))) return false;
        const text = await (await fetch("service-worker.js", {cache: "no-store"})).text();
        const list = text.match(/^const FILES = (\[[^\]]*\])/m)[1];
        const files = JSON.parse(list.replace(/,\s*]/, "]"));
        const cache = await caches.open("korbeth-td-" + id);
        for (const f of files) if (!(await cache.match(f))) return false;
        return true;
    }, id), () => `the worker to keep build ${id.slice(0, 12)}`, 120);
}

// Which build's page and script a page runs: each build of this test carries its own mark.
function marks(page) {
    return page.evaluate(() => ({
        page: (document.querySelector("meta[name=korbeth-test-build]") || {}).content || "A",
        script: self.korbethTestBuild || "A",
    }));
}

test("after one visit the game starts with no network; a new build replaces the old whole",
     async () => {
         const a = buildof(folder);
         let page = await h.open(session);
         await kept(page, a);
         await page.close();

         // No network at all: DevTools' offline mode for the page, and the server gone, so that
         // the worker's own fetches find nothing either.
         page = await session.browser.newPage();
         await page.setOfflineMode(true);
         const port = session.server.address().port;
         await new Promise((r) => session.server.close(r));
         await page.goto(session.url);
         await h.until(() => page.evaluate(() => typeof Module === "object" && Module.flips &&
                                                 Module.flips.count > 10),
                       () => "the game to start from the worker's cache");
         await h.shows(page, h.nativeframes("", [5, 9]), [150, 200, 490, 250], "offline-title");
         assert.deepEqual(await marks(page), {page: "A", script: "A"});
         await page.close();

         // A new build on the server: its page and its script carry a mark of their own, and
         // its worker names them and the build's new identity.
         const html = path.join(folder, "index.html"), js = path.join(folder, "korbeth-td.js");
         fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace(
             "<head>", '<head>\n<meta name="korbeth-test-build" content="B">'));
         fs.appendFileSync(js, '\nself.korbethTestBuild = "B";\n');
         execFileSync("cmake", [`-DSITE=${folder}`,
                                `-DTEMPLATE=${path.join(h.root, "web", "service-worker.js")}`, "-P",
                                path.join(h.root, "web", "worker.cmake")]);
         // And its precompressed copies, as the build writes them, which the server sends.
         execFileSync("cmake", [`-DSITE=${folder}`, "-DGZIP=gzip", "-DBROTLI=brotli", "-P",
                                path.join(h.root, "web", "compress.cmake")]);
         const b = buildof(folder);
         assert.notEqual(b, a, "the new build has the old identity");
         session.server = await require("../../web/serve.js").serve(folder, port);

         // The next visit runs the new build's page and script, none of the old.
         page = await h.open(session);
         assert.deepEqual(await marks(page), {page: "B", script: "B"});
         // Its worker keeps it, and the old build's cache is gone.
         await kept(page, b);
         const only = async () => {
             const names = await page.evaluate(() => caches.keys());
             return names.filter((n) => n.startsWith("korbeth-td-")).join() === "korbeth-td-" + b;
         };
         await h.until(only, () => "the old build's cache to go");
         await page.close();

         // Offline again, the new build is the one that starts.
         page = await session.browser.newPage();
         await page.setOfflineMode(true);
         await new Promise((r) => session.server.close(r));
         await page.goto(session.url);
         await h.until(() => page.evaluate(() => typeof Module === "object" && Module.flips &&
                                                 Module.flips.count > 10),
                       () => "the new build to start from the worker's cache");
         assert.deepEqual(await marks(page), {page: "B", script: "B"});
         await page.close();
     });
