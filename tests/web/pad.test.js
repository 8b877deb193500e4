// A game controller in the page: the browser's Gamepad API made to return a standard gamepad
// whose buttons the test presses, one change a frame, as a player's thumbs would. The program
// reads it through SDL's Emscripten backend: a whole short game played by the controller alone
// is saved with "Save recording" and plays in the native runner with every checksum matching,
// and Back then A end it; a controller plugged in mid-game works at once, and one pulled out
// leaves the game paused. The page around the canvas: its help line names the controller's
// buttons while it is used and the keys or taps again after a mouse move, a key or a touch,
// and its own dialogs (the question before the end, the offer to continue) answer the
// controller. A browser without the Gamepad API, or a page refused it, plays as before.
"use strict";
const assert = require("node:assert");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const {after, before, describe, test} = require("node:test");
const h = require("./helpers.js");

const desktop = {width: 1000, height: 640};
const phone = {width: 851, height: 393, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true,
               isLandscape: true};

// The standard layout's buttons by their place (the Gamepad API's numbers).
const kButton = {a: 0, b: 1, x: 2, y: 3, lb: 4, rb: 5, back: 8, start: 9, up: 12, down: 13,
                 left: 14, right: 15};

let session;
before(async () => (session = await h.start()));
after(async () => session && session.stop());

// Runs in the page before its scripts: navigator.getGamepads() returns one standard gamepad at
// index 0 (plugged in from the start with ?testpad in the address, else from
// window.testpad.plug() on), and testpad changes
// it as the hardware would: each change moves its timestamp on. `reads` counts the readings of
// the pad's name, which SDL makes at every sample it takes and the page never does.
function gamepadstub() {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {index: 0, mapping: "standard", connected: true, timestamp: 1,
                 axes: [0, 0, 0, 0], buttons};
    let on = new URLSearchParams(location.search).has("testpad"), reads = 0;
    Object.defineProperty(pad, "id", {
        enumerable: true,
        get: () => {
            reads++;
            return "Test pad (STANDARD GAMEPAD Vendor: 045e Product: 028e)";
        },
    });
    navigator.getGamepads = () => [on ? pad : null, null, null, null];
    const tell = (type) => {
        const e = new Event(type);
        Object.defineProperty(e, "gamepad", {value: pad});
        dispatchEvent(e);
    };
    window.testpad = {
        get reads() {
            return reads;
        },
        // A browser shows a page a pad at the press of one of its buttons, which the page then
        // reads as the way the pad stands: `held`, the button that is down.
        plug(held) {
            buttons[held] = {pressed: true, touched: true, value: 1};
            on = pad.connected = true;
            pad.timestamp++;
            tell("gamepadconnected");
        },
        unplug() {
            on = pad.connected = false;
            tell("gamepaddisconnected");
        },
        set(i, down) {
            buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0};
            pad.timestamp++;
        },
        tilt(axis, value) {
            pad.axes[axis] = value;
            pad.timestamp++;
        },
    };
}

// The pad of `page`, as the player's hands: each change waits until it has been read by the
// page's own frames and, when `game`, by the program.
function hands(page, game = true) {
    const change = async (what, ...args) => {
        const before = await page.evaluate((what, args) => {
            window.testpad[what](...args);
            return window.testpad.reads;
        }, what, args);
        // The page reads the pads once an animation frame, which a tab gets only in front.
        await page.bringToFront();
        await page.evaluate(() => new Promise(
                                (r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        if (game)
            await h.until(() => page.evaluate((n) => window.testpad.reads > n, before),
                          () => `the program to read the pad's ${what} ${args.join(" ")}`);
    };
    return {
        async press(name) {
            await change("set", kButton[name], true);
            await change("set", kButton[name], false);
        },
        async presses(...names) {
            for (const name of names) await this.press(name);
        },
        tilt: (axis, value) => change("tilt", axis, value),
        // Plugged in, shown to the page by a press of `name`, which is then let go. The program
        // takes the pad as it finds it, so that press does nothing in the game; the page's
        // dialog, which is the page's, takes it.
        async plug(name = "a") {
            await change("plug", kButton[name]);
            await change("set", kButton[name], false);
        },
        unplug: () => page.evaluate(() => window.testpad.unplug()),
    };
}

// What the help line shows: "pads", "keys" or "taps".
const helpshown = (page) => page.evaluate(() => {
    const shown = ["pads", "keys", "taps"].filter(
        (id) => document.getElementById(id).getClientRects().length > 0);
    return shown.join(" ");
});

const flips = (page) => page.evaluate(() => Module.flips.count);
async function afterflips(page, n) {
    const from = await flips(page);
    await h.until(async () => (await flips(page)) >= from + n, () => `${n} more flips`);
}
const statusline = (page) => page.$eval("#status", (e) => e.textContent);

// The native runner on a saved recording: its status, what it said, and the last state with
// its entities.
function runner(file) {
    const trace = path.join(h.scratch("korbeth-pad-trace-"), "trace.txt");
    const r = spawnSync(path.join(h.native, "bin", "tdsim"),
                        ["--trace", trace, "--every", "1", "--entities", file], {encoding: "utf8"});
    const lines = r.status === 0 ? fs.readFileSync(trace, "utf8").trim().split("\n") : [];
    return {status: r.status, out: r.stdout + r.stderr,
            last: lines.length ? JSON.parse(lines[lines.length - 1]) : null};
}

// Saves the page's game with "Save recording" and returns the file.
async function saved(page) {
    const dir = h.scratch("korbeth-pad-save-");
    const cdp = await session.browser.target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: dir});
    await page.click("#save");
    const name = await h.until(() => fs.readdirSync(dir).find((f) => /^korbeth-td-.*\.txt$/.test(f)),
                               () => "the saved recording");
    return path.join(dir, name);
}

const guns = (state) => state.towerlist_items.filter((t) => t.kind === "tgun");

describe("a short game played by the controller alone", () => {
    let page, pad;
    before(async () => {
        // The pad was plugged in before the page opened.
        page = await h.open(session, "?testpad&music=0", desktop, gamepadstub);
        // The program opens the pad it finds as its window's first frame ends, and takes the
        // buttons held then as the pad stands: the page may show that frame before.
        await afterflips(page, 10);
        pad = hands(page);
    });
    after(() => page.close());

    test("A starts, the d-pad and A buy and place a gun, Y sends a wave, X opens its panel " +
             "and A upgrades it, Start pauses", async () => {
        await pad.press("a");
        await h.until(async () => h.panel(await h.frame(page)), () => "A to start the game");
        await h.until(async () => (await helpshown(page)) === "pads",
                      () => "the controller's buttons in the help line");
        // To the gun's button, into the build mode, to the nearest free water, a gun there;
        // B leaves the build mode.
        await pad.presses("right", "a", "left", "a", "b");
        await pad.press("y");
        await afterflips(page, 120);
        // X goes to the nearest tower and opens its panel; down to its Sell, down again to its
        // Upgrade, which A presses.
        await pad.press("x");
        await pad.presses("down", "down", "a");
        await h.snapshot(page, "pad-game");
        await pad.press("start");
        await h.until(async () => h.pausedshown(await h.frame(page)), () => "Start to pause");
        assert.deepEqual(page.errors, []);
    });

    test("the saved recording plays in the native runner, every checksum matching, with the " +
             "gun built and upgraded", async () => {
        const file = await saved(page);
        const played = runner(file);
        assert.equal(played.status, 0, played.out);
        const built = guns(played.last);
        assert.equal(built.length, 1, `guns: ${JSON.stringify(built)}`);
        assert.equal(built[0].upgrd, 2, "the gun was not upgraded");
        assert.ok(played.last.level >= 1, "no wave was sent");
    });

    test("Back asks before the end: B goes on, A ends the game", async () => {
        await pad.press("start");
        await h.until(async () => !h.pausedshown(await h.frame(page)), () => "Start to go on");
        await pad.presses("back", "b");
        await afterflips(page, 30);
        assert.equal(await statusline(page), "");
        await pad.press("back");
        // The program ends with the press: only the page reads its release.
        await hands(page, false).press("a");
        await h.until(async () => (await statusline(page)) ===
                                  "Game ended.",
                      () => "A to end the game");
        assert.deepEqual(page.errors, []);
    });
});

describe("a controller plugged in and pulled out mid-game", () => {
    test("plugged in after the start it works at once; pulled out, the game pauses",
         async () => {
             const page = await h.open(session, "?music=0", desktop, gamepadstub);
             const pad = hands(page);
             await h.click(page, 400, 300);
             await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
             await pad.plug();
             await pad.presses("right", "a", "left", "a", "b", "y");
             await afterflips(page, 60);
             await pad.unplug();
             await h.until(async () => h.pausedshown(await h.frame(page)),
                           () => "the game to pause when the pad is pulled out");
             const held = await flips(page);
             // Holding still can only be seen over a stretch of time.
             await new Promise((r) => setTimeout(r, 1000));
             assert.equal(await flips(page), held, "the game flipped after the pad went");
             const file = await saved(page);
             const played = runner(file);
             assert.equal(played.status, 0, played.out);
             assert.equal(guns(played.last).length, 1, "the pad plugged in late built no gun");
             assert.deepEqual(page.errors, []);
             await page.close();
         });
});

// SDL's Emscripten backend takes the first reading of a stick after it opens a pad for the
// stick's rest, and says nothing of it: tilted fully at once and held, the stick must still
// move the pointer, though no button has been pressed since the mouse was used.
test("the stick, the first thing used after the mouse, moves the pointer at once",
     async () => {
         const page = await h.open(session, "?music=0", desktop, gamepadstub);
         const pad = hands(page);
         await h.click(page, 400, 300);
         await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
         await pad.plug("b");
         await h.click(page, 100, 100); // the mouse again: the pad is out of use
         await pad.tilt(0, 1);
         await afterflips(page, 60);
         const lines = fs.readFileSync(await saved(page), "utf8").split("\n");
         const moves = lines.filter((l) => /^\d+ move /.test(l));
         assert.ok(!moves[moves.length - 1].endsWith(" 99 99"), "the pointer stood still");
         await page.close();
     });

describe("the help line while a controller is in use", () => {
    test("on the desktop: the controller's buttons from the press that shows the pad, the " +
             "keys again after a mouse move or a key", async () => {
        const page = await h.open(session, "", desktop, gamepadstub);
        const pad = hands(page);
        assert.equal(await helpshown(page), "keys");
        await pad.plug();
        await h.until(async () => (await helpshown(page)) === "pads",
                      () => "the controller's buttons in the help line");
        const words = await page.$eval("#pads", (e) => e.textContent.replace(/\s+/g, " ").trim());
        assert.equal(words, "A click · B cancel · X tower · Y next wave · Start pause · LB/RB " +
                                "speed · Back end");
        await h.snapshot(page, "pad-desktop");
        // Still, the mouse is nothing; moved, it is the player's again, over the picture or
        // beside it.
        for (const [x, y] of [[400, 300], [10, 10]]) {
            const p = x === 10 ? {x, y} : await h.at(page, x, y);
            await page.mouse.move(p.x, p.y);
            await pad.press("b");
            await h.until(async () => (await helpshown(page)) === "pads",
                          () => "the controller's buttons after B");
            await page.mouse.move(p.x + 3, p.y);
            await h.until(async () => (await helpshown(page)) === "keys",
                          () => `the keys again after a mouse move at ${x}, ${y}`);
        }
        // The stick counts once it leaves its dead zone, not before.
        await pad.tilt(0, 0.1);
        assert.equal(await helpshown(page), "keys", "a stick at rest took the help line");
        await pad.tilt(0, 0.9);
        await h.until(async () => (await helpshown(page)) === "pads",
                      () => "the controller's buttons after the stick moved");
        await pad.tilt(0, 0);
        await page.keyboard.press("Shift");
        await h.until(async () => (await helpshown(page)) === "keys",
                      () => "the keys again after a key");
        assert.deepEqual(page.errors, []);
        await page.close();
    });

    test("on a phone: the controller's buttons, and the taps again after a touch", async () => {
        const page = await h.open(session, "", phone, gamepadstub);
        const pad = hands(page);
        assert.equal(await helpshown(page), "taps");
        await pad.plug();
        await h.until(async () => (await helpshown(page)) === "pads",
                      () => "the controller's buttons in the help line");
        await h.snapshot(page, "pad-phone");
        const line = await page.$eval("#line", (e) => {
            const r = e.getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom];
        });
        assert.ok(line[0] >= 0 && line[1] >= 0 && line[2] <= phone.width &&
                  line[3] <= phone.height, `the help line (${line}) runs off the phone`);
        await h.tapon(page, "#pads");
        await h.until(async () => (await helpshown(page)) === "taps",
                      () => "the taps again after a touch");
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

describe("the page's own dialogs answer the controller", () => {
    test("the question before the end: B keeps playing, the d-pad and A end the game",
         async () => {
             const page = await h.open(session, "", phone, gamepadstub);
             const pad = hands(page);
             await pad.plug();
             await h.tap(page, 400, 300);
             await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
             const asking = () => page.$eval("#endask", (d) => d.open);
             await h.tapon(page, "#end");
             await h.until(asking, () => "the question before the end");
             await h.until(async () => h.pausedshown(await h.frame(page)),
                           () => "the game held while the page asks");
             await pad.press("b");
             await h.until(async () => !(await asking()), () => "B to close the question");
             await afterflips(page, 30); // the game goes on
             assert.equal(await statusline(page), "");

             await h.tapon(page, "#end");
             await h.until(asking, () => "the question again");
             const focused = () => page.evaluate(() => document.activeElement.textContent);
             assert.equal(await focused(), "Keep playing");
             await pad.press("left");
             assert.equal(await focused(), "End it");
             // The player sees which: the button in focus is outlined, after a tap as well.
             assert.equal(await page.evaluate(() => getComputedStyle(document.activeElement)
                                                         .outlineStyle), "solid");
             await h.snapshot(page, "pad-endask");
             // The program ends with the press: only the page reads its release.
             await hands(page, false).press("a");
             await h.until(async () => (await statusline(page)) ===
                                       "Game ended.",
                           () => "A on \"End it\" to end the game");
             assert.deepEqual(page.errors, []);
             await page.close();
         });

    test("the offer to continue: the d-pad moves between its buttons, A continues", async () => {
        const page = await h.open(session, "", desktop, gamepadstub);
        await h.click(page, 400, 300);
        await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
        await h.until(async () => (await h.keptgames(page)).some((g) => g.level > 0),
                      () => "the game to be kept");
        await page.reload();
        await h.until(() => page.evaluate(() => !!document.getElementById("offer")),
                      () => "the offer to continue");
        const pad = hands(page, false);
        const focused = () => page.evaluate(() => document.activeElement.textContent);
        assert.equal(await focused(), "Continue (level 1)");
        await pad.plug("right");
        assert.equal(await focused(), "New game");
        await h.snapshot(page, "pad-offer");
        await pad.press("left");
        assert.equal(await focused(), "Continue (level 1)");
        await pad.press("a");
        await h.until(() => page.evaluate(() => !document.getElementById("offer") &&
                                                !!Module.firstState),
                      () => "the kept game to go on");
        await h.until(async () => h.panel(await h.frame(page)), () => "the game on the canvas");
        assert.deepEqual(page.errors, []);
        await page.close();
    });
});

// A browser with no Gamepad API, and a page in a frame whose host forbids it, which throws at
// every reading: the game plays by the mouse and keys as before.
for (const [what, take] of [
         ["a browser without the Gamepad API", () => delete Navigator.prototype.getGamepads],
         ["a page refused the Gamepad API", () => (Navigator.prototype.getGamepads = () => {
              throw new DOMException("Use of the Gamepad API is disallowed", "SecurityError");
          })]]) {
    test(`${what} plays as before`, async () => {
        const page = await h.open(session, "", desktop, take);
        await h.click(page, 400, 300);
        await h.until(async () => h.panel(await h.frame(page)), () => "the game to start");
        await h.click(page, 685, 85);
        await h.click(page, 315, 405);
        await page.keyboard.press("Space");
        await afterflips(page, 60);
        assert.equal(await helpshown(page), "keys");
        assert.deepEqual(page.errors, []);
        await page.close();
    });
}
