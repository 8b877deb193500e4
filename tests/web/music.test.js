// The music in the browser: it starts with the first click, as the sounds do, and the battle
// theme is heard before any gun has fired; the Music key (N, the bar's Music button) silences
// it, and the page is told, so that the button shows it pressed.
"use strict";
const assert = require("node:assert");
const {after, before, test} = require("node:test");
const h = require("./helpers.js");

let session;
before(async () => (session = await h.start()));
after(async () => session && session.stop());

test("the music starts with the first click, and N turns it off and on", async () => {
    const page = await h.open(session);
    const music = () => page.evaluate(() => window.musicnow);
    await page.evaluate(() =>
        addEventListener("controls", (e) => (window.musicnow = e.detail.music)));
    await h.click(page, 400, 300);
    await h.until(() => page.evaluate(() => Module.SDL2.audioContext.state === "running"),
                  () => "the sound to start after the click");
    // When a sample above the noise was last heard, by the page's clock.
    await page.evaluate(() => {
        const ctx = Module.SDL2.audioContext, meter = ctx.createAnalyser();
        Module.SDL2.audio.scriptProcessorNode.connect(meter);
        const samples = new Float32Array(meter.fftSize);
        window.lastheard = 0;
        setInterval(() => {
            meter.getFloatTimeDomainData(samples);
            if (samples.some((v) => Math.abs(v) > 0.002)) window.lastheard = performance.now();
        }, 10);
    });
    const heardwithin = (ms) => page.evaluate((ms) => performance.now() - window.lastheard < ms, ms);
    // No Space: no wave, no shot; what is heard is the battle theme.
    await h.until(() => heardwithin(100), () => "the music after the click");
    await page.keyboard.press("n");
    await h.until(async () => (await music()) === 0, () => "the page told the music is off");
    await h.until(async () => !(await heardwithin(1000)), () => "a second of silence after N");
    await page.keyboard.press("n");
    await h.until(async () => (await music()) > 0, () => "the page told the music is on");
    await h.until(() => heardwithin(100), () => "the music again after N");
    assert.deepEqual(page.errors, []);
    await page.close();
});
