// The replay runner built to WebAssembly and run by Node plays the demos exactly as the native
// runner does: the same final object and the same trace, every entity included, byte for byte,
// and every checksum of the demo's golden file holds; and it draws the same frames.
// The game's arithmetic must survive WebAssembly unchanged for the page to be the same game.
"use strict";
const assert = require("node:assert");
const {spawnSync} = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const {test} = require("node:test");
const h = require("./helpers.js");

const dir = h.scratch("korbeth-runner-");

function run(command, args) {
    const r = spawnSync(command, args, {encoding: "utf8", maxBuffer: 1 << 28});
    assert.equal(r.error, undefined, `${command}: ${r.error}`);
    return r;
}

for (const demo of ["win", "events", "stress"]) {
    test(`${demo}: the Node runner plays to the native runner's end and trace`, () => {
        const script = path.join(h.root, "demos", `${demo}.txt`);
        const args = (trace) => [
            "--trace", trace, "--every", "600", "--entities",
            "--expect", path.join(h.root, "demos", `${demo}.golden`),
            script,
        ];
        const nativetrace = path.join(dir, `${demo}.native`);
        const nodetrace = path.join(dir, `${demo}.node`);
        const want = run(path.join(h.native, "bin", "tdsim"), args(nativetrace));
        const runner = path.join(h.web, "bin", "tdsim.js");
        const got = run(process.execPath, [runner, ...args(nodetrace)]);
        assert.equal(want.status, 0, want.stderr);
        assert.equal(got.stderr, want.stderr);
        assert.equal(got.status, want.status);
        assert.equal(got.stdout, want.stdout);
        const a = fs.readFileSync(nativetrace, "utf8"), b = fs.readFileSync(nodetrace, "utf8");
        assert.ok(a.split("\n").length > 10, `${demo}: a short native trace`);
        assert.ok(a === b, `${demo}: the traces differ from line ` +
                               a.split("\n").findIndex((l, i) => l !== b.split("\n")[i]));
    });
}

// Software drawing blends the same in WebAssembly, four pixels a step with its SIMD, as natively,
// two a step (the canvas's own blend, not SDL's, whose plain-C blitter rounds otherwise): whole
// frames, water and all, byte for byte.
test("the Node runner draws the native runner's frames, byte for byte", () => {
    const script = path.join(h.root, "demos", "events.txt");
    // The title, towers bought, a wave, towers blown up and their explosions, and a see-through
    // fill of another alpha than the ghost's and the panel's.
    const ticks = [5, 60, 199, 203, 400, 14953];
    const shot = (tag, t) => `${t}:${path.join(dir, `${tag}-${t}.bmp`)}`;
    const args = (tag) => ["--ticks", String(Math.max(...ticks)),
                           ...ticks.flatMap((t) => ["--shot", shot(tag, t)]), script];
    assert.equal(run(path.join(h.native, "bin", "tdsim"), args("native")).status, 0);
    const got = run(process.execPath, [path.join(h.web, "bin", "tdsim.js"), ...args("node")]);
    assert.equal(got.status, 0, got.stderr);
    for (const t of ticks) {
        const a = fs.readFileSync(path.join(dir, `native-${t}.bmp`));
        const b = fs.readFileSync(path.join(dir, `node-${t}.bmp`));
        assert.ok(a.equals(b), `frame ${t} differs from the native runner's`);
    }
});
