"use strict";
const h = require("./helpers.js");
const {test} = require("node:test");
test("look", async () => {
  const s = await h.start();
  const page = await h.open(s, "?music=0");
  await h.click(page, 400, 300);
  await h.until(async () => h.panel(await h.frame(page)), () => "panel");
  await page.keyboard.press("Escape");
  await h.until(() => page.$eval("#newgame", (b) => !b.hidden), () => "the New game button");
  await page.screenshot({path: "/tmp/pg/ended.png"});
  await s.stop();
});
