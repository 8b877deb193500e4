// Watching a recording in the page: a recording the native runner verifies, dropped on the
// page, plays to its end in the canvas with every checksum matching; a tampered copy, opened
// with the file chooser, is reported as differing at the tick the native runner names; a
// recording of the same site plays from ?play=URL with the window's pause and is stopped by
// Escape; one of another site is refused.
"use strict";
const assert = require("node:assert");
const {execFileSync, spawnSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const {after, before, test} = require("node:test");
const h = require("./helpers.js");

const folder = h.copysite();
const recordings = path.join(folder, "recordings");
fs.mkdirSync(recordings);
const good = path.join(recordings, "game.txt"), tampered = path.join(recordings, "tampered.txt");

// A recording as the window writes one: the header, the input at the ticks it reached the
// game, and the checksums every 600 flips and at the end, here worked out by the demo player's
// golden writer on the native build. Title, a gun bought and placed, the first wave, Escape.
function record() {
    const events = [[11, "move 400 300"], [11, "down"], [12, "up"], [21, "move 685 85"],
                    [21, "down"], [22, "up"], [24, "move 315 405"], [24, "down"], [25, "up"],
                    [33, "key space"], [1250, "key escape"]];
    const script = path.join(h.scratch("korbeth-recording-"), "script.txt");
    fs.writeFileSync(script, events.map(([t, e]) => `${t} ${e}\n`).join(""));
    execFileSync(path.join(h.native, "bin", "bot"), ["golden", script, script + ".golden"],
                 {stdio: ["ignore", "ignore", "inherit"]});
    const lines = events.map(([t, e]) => [t, `${t} ${e}`]);
    for (const line of fs.readFileSync(script + ".golden", "utf8").split("\n")) {
        const w = line.split(" ");
        if (w.length === 2 && /^\d+$/.test(w[0])) lines.push([Number(w[0]), `# checksum ${line}`]);
        if (w[0] === "end") lines.push([Number(w[1]), `# checksum ${line}`]);
    }
    lines.sort((a, b) => a[0] - b[0]); // stable: a tick's input before its checksum
    return "# korbeth-td recording: a game played in the window, ticks counted in flips\n" +
           "# Watch it with  korbeth-td --play FILE,  check it with  tdsim FILE\n" +
           lines.map(([, l]) => l + "\n").join("");
}

// What the native runner says of a recording: its exit status and its verdict.
function nativeverdict(file) {
    const r = spawnSync(path.join(h.native, "bin", "tdsim"), [file], {encoding: "utf8"});
    return {status: r.status, verdict: r.stderr.trim().replace(`tdsim: ${file}: `, "")};
}

let session;
before(async () => {
    const text = record();
    fs.writeFileSync(good, text);
    // The checksum of tick 1200 changed by one digit.
    fs.writeFileSync(tampered, text.replace(/^(# checksum 1200 [0-9a-f]{15})([0-9a-f])$/m,
                                            (_, a, d) => a + (d === "0" ? "1" : "0")));
    assert.notEqual(fs.readFileSync(tampered, "utf8"), text);
    session = await h.start({folder});
});
after(async () => session && session.stop());

const status = (page) => page.$eval("#status", (e) => e.textContent);
const watching = (page) => page.$eval("#watching", (e) => (e.hidden ? "" : e.textContent));

// Waits for the page that a chosen or dropped file leads to, with the game started.
async function started(page, name) {
    await h.until(async () => {
        try {
            return page.url().includes("?watch=") &&
                   (await watching(page)) === `Watching ${name}` &&
                   (await page.evaluate(() => Module.flips && Module.flips.count > 0));
        } catch {
            return false; // the page was still being replaced
        }
    }, () => `the page to watch ${name}`);
}

// Fast-forward (the window's F, twice: 4x) and wait for the end of the recording.
async function toend(page) {
    await page.keyboard.press("f");
    await page.keyboard.press("f");
    await h.until(async () => (await status(page)).startsWith("Replay over"),
                  () => "the recording to play to its end", 300);
    return (await status(page)).replace(/^Replay over: /, "").replace(/\.$/, "");
}

test("a recording dropped on the page plays to its end with every checksum matching",
     async () => {
         assert.deepEqual(nativeverdict(good), {status: 0, verdict: ""});
         const page = await h.open(session);
         const client = await page.createCDPSession();
         const data = {items: [], files: [good], dragOperationsMask: 1};
         for (const type of ["dragEnter", "dragOver", "drop"])
             await client.send("Input.dispatchDragEvent", {type, x: 400, y: 300, data});
         await started(page, "game.txt");
         assert.equal(await toend(page), "every checksum matched");
         await h.snapshot(page, "watch-matched");
         // The canvas says so too, over the last frame of the game.
         const white = h.newsshown(await h.frame(page));
         assert.ok(white > 500, `only ${white} white pixels of "Replay over" on the canvas`);
         assert.deepEqual(page.errors, []);
         await page.close();
     });

test("a tampered copy, opened with the file chooser, differs at the tick the runner names",
     async () => {
         const want = nativeverdict(tampered);
         assert.equal(want.status, 3);
         assert.match(want.verdict, /^the game differs by tick 1200 /);
         const page = await h.open(session);
         const [chooser] = await Promise.all([page.waitForFileChooser(),
                                              page.click("#watchfile")]);
         await chooser.accept([tampered]);
         await started(page, "tampered.txt");
         assert.equal(await toend(page), want.verdict);
         await h.snapshot(page, "watch-tampered");
         await page.close();
     });

test("?play= a recording of this site: the window's pause holds it, Escape stops it",
     async () => {
         const page = await h.open(session, "?play=recordings/game.txt");
         assert.equal(await watching(page), "Watching game.txt");
         const flips = () => page.evaluate(() => Module.flips.count);
         await h.until(async () => (await flips()) > 60, () => "the recording to play a while");
         await page.keyboard.press("p");
         await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\"");
         const held = await flips();
         // Holding still can only be seen over a stretch of time: a second is plenty.
         await new Promise((r) => setTimeout(r, 1000));
         assert.equal(await flips(), held, "the recording played on while paused");
         await page.keyboard.press("p");
         await h.until(async () => (await flips()) > held + 10, () => "the recording to go on");
         await page.keyboard.press("Escape");
         await h.until(async () => (await status(page)).startsWith("Replay over"),
                       () => "the page to say the recording stopped");
         assert.match(await status(page),
                      /^Replay over: stopped at tick \d+; every checksum until then matched\.$/);
         await page.close();
     });

test("?play= a recording of another site is refused, and the game is there to play",
     async () => {
         const port = session.server.address().port;
         const elsewhere = `http://localhost:${port}/recordings/game.txt`;
         const page = await session.browser.newPage();
         const asked = [];
         page.on("request", (r) => asked.push(r.url()));
         await page.goto(session.url + "?play=" + encodeURIComponent(elsewhere));
         await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 0),
                       () => "the game to start");
         assert.equal(await watching(page),
                      "No recording to watch: a recording is watched from this site only, " +
                          `not from http://localhost:${port}.`);
         assert.deepEqual(asked.filter((u) => new URL(u).pathname.startsWith("/recordings")), []);
         await page.close();
     });

// Watching, the help names the timeline's keys, and "Back to my game" leaves the recording: the
// address loses its query (a reload no longer plays the recording) and one's own game plays.
test("watching names the timeline's keys, and a button leads back to one's own game",
     async () => {
         const page = await h.open(session, "?play=recordings/game.txt");
         assert.equal(await watching(page), "Watching game.txt");
         const shown = (sel) => page.$eval(sel, (e) => e.offsetParent !== null);
         await h.until(async () => !(await status(page)), () => "the help line");
         assert.equal(await shown("#watchkeys"), true, "the timeline's keys are not named");
         assert.equal(await shown("#leave"), true, "no way back to one's own game");
         assert.equal(await shown("#keys"), false, "the game's keys are named while watching");
         assert.match(await page.$eval("#watchkeys", (e) => e.textContent.replace(/\s+/g, " ")),
                      /PgUp PgDn level/);
         await Promise.all([page.waitForNavigation(), page.click("#leave")]);
         assert.equal(new URL(page.url()).search, "", "the query stays");
         await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 0),
                       () => "one's own game to start");
         assert.equal(await watching(page), "");
         assert.equal(await shown("#leave"), false);
         assert.equal(await shown("#timeline"), false);
         await h.until(async () => !(await status(page)), () => "the help line");
         assert.equal(await shown("#keys"), true, "the game's keys are not named");
         await page.close();
     });

// The timeline under the canvas: it stands at the recording's flip, with a tick a level; moved,
// it seeks, and the paused canvas shows the native runner's frame at the flip it names (above
// and below "PAUSED", which the window draws over it); &from= opens the recording there. A
// native build whose program has no --from has no frames to compare with, and skips it.
const engine = spawnSync(path.join(h.native, "bin", "korbeth-td"), ["--help"], {encoding: "utf8"})
                   .stdout.includes("--from");
const abovepaused = [0, 0, 840, 200], belowpaused = [0, 280, 840, 400];
test("the page's timeline seeks, and &from= opens a recording at its flip",
     {skip: !engine && "the native program cannot seek (no --from in its --help)"}, async () => {
    const page = await h.open(session, "?play=recordings/game.txt&from=600");
    const seekshown = () => page.$eval("#seek", (e) => !e.hidden);
    await h.until(async () => (await seekshown()) || (await status(page)).startsWith("Replay over"),
                  () => "the timeline, or the recording's end");
    assert.ok(await seekshown(), "the recording played to its end with no timeline");
    const at = () => page.$eval("#seekbar", (e) => Number(e.value));
    const state = await page.$eval("#seekbar", (e) => ({max: Number(e.max),
                                                          marks: e.list.options.length}));
    assert.equal(state.max, 1250);
    assert.equal(state.marks, 1, "one level begun in the recording");
    await h.until(async () => (await at()) >= 600, () => "the recording to open at 600");
    await page.keyboard.press("p");
    await h.until(async () => h.pausedshown(await h.frame(page)), () => "\"PAUSED\"");
    const [want] = h.nativeframes(fs.readFileSync(good, "utf8"), [900]);
    await page.$eval("#seekbar", (e) => {
        e.value = "900";
        e.dispatchEvent(new Event("input", {bubbles: true}));
    });
    await h.until(async () => (await at()) === 900, () => "the timeline to stand at 900");
    await h.shows(page, [want], abovepaused, "timeline-900");
    await h.shows(page, [want], belowpaused, "timeline-900-foot");
    // The keys, from the control itself: Left goes 10 seconds back, as in the window.
    await page.focus("#seekbar");
    await page.keyboard.press("ArrowLeft");
    await h.until(async () => (await at()) === 300, () => "Left to go back to 300");
    assert.deepEqual(page.errors, []);
    await page.close();
});
