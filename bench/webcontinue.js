// Times continuing a long kept game in the page (see webcontinue.sh), the first time and the
// second, with the CPU throttled from the click on "Continue" to the first live frame.
"use strict";
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const h = require("../tests/web/helpers.js");

function option(name, fallback) {
    const i = process.argv.indexOf(name);
    return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

// The win demo's game as the window would have kept it, stopped before its Escape, with the
// level it stands at as the native runner plays it.
function wingame() {
    const version = fs.readFileSync(path.join(h.root, "CMakeLists.txt"), "utf8")
                        .match(/project\(korbeth-td VERSION ([\d.]+)/)[1];
    const lines = fs.readFileSync(path.join(h.root, "demos", "win.txt"), "utf8").split("\n")
                      .filter((l) => /^\d+ /.test(l) && !l.endsWith("key escape"));
    const last = Number(lines[lines.length - 1].split(" ")[0]);
    const text = [`# korbeth-td recording, version ${version}: a game played in the window, ` +
                  "ticks counted in flips", `# last flip ${String(last).padStart(10, "0")}`,
                  ...lines, ""].join("\n");
    const file = path.join(h.scratch("korbeth-win-"), "win.txt");
    fs.writeFileSync(file, text);
    const state = JSON.parse(execFileSync(path.join(h.native, "bin", "tdsim"),
                                          ["--ticks", String(last), file], {encoding: "utf8"}));
    return {last, text: text + `# level ${last} ${state.level}\n`};
}

// Continues the game offered, throttled: the milliseconds to the first live frame, and what the
// program said of where it began.
async function timed(page, said, throttle) {
    await h.until(() => page.evaluate(() => !!document.getElementById("offer")),
                  () => "the offer to continue");
    await h.until(() => page.evaluate(() => typeof window.ENV === "object"), () => "the program");
    await page.evaluate(() => (window.ENV.KORBETH_TELL_CONTINUE = "1"));
    said.length = 0;
    const cdp = await page.target().createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: throttle});
    const ms = await page.evaluate(() => new Promise((done) => {
        const start = performance.now();
        const wait = () => (Module.firstState ? done(performance.now() - start)
                                              : requestAnimationFrame(wait));
        document.querySelector("#offer button").click();
        wait();
    }));
    await cdp.send("Emulation.setCPUThrottlingRate", {rate: 1});
    const told = await h.until(() => said.find((l) => l.includes("continued at tick")),
                               () => "the program to tell where it continued");
    const from = told.match(/from the snapshot of flip \d+/);
    return {ms, from: from ? from[0] : "from the first flip"};
}

async function main() {
    const throttle = Number(option("--throttle", "4"));
    const {last, text} = wingame();
    const session = await h.start();
    try {
        const page = await h.open(session);
        const said = [];
        page.on("console", (m) => said.push(m.text()));
        await page.evaluate((text) => localStorage.setItem("korbeth-td.game", text), text);
        await page.reload();
        const first = await timed(page, said, throttle);
        // Kept, with its snapshot, before the page is left.
        await h.until(() => page.evaluate(() => Module.flips && Module.flips.count > 120),
                      () => "the game to go on");
        await h.until(async () => (await h.keptgames(page)).some(
                          (g) => g.text.includes("# continued at tick")), () => "the game kept");
        await new Promise((r) => setTimeout(r, 2500)); // a keeping or two after it went live
        await page.reload();
        const second = await timed(page, said, throttle);
        const fixed = (v) => v.toFixed(0);
        console.log(`continue: the win demo's game (${last} flips) at ${throttle}x CPU throttle: ` +
                    `first ${fixed(first.ms)} ms (${first.from}), ` +
                    `second ${fixed(second.ms)} ms (${second.from})`);
        if (page.errors.length) throw new Error("the page failed: " + page.errors.join("; "));
        await page.close();
    } finally {
        await session.stop();
    }
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
