// Packs the page's small pictures, those webp.js left in the page's data folder, into one file of
// the site, PICTURES/small.pack: each BMP as the generator wrote it, one after another in the
// order of their names. INDEX gets where each lies in it, as the JSON the page is written with
// (web/page.cmake): {"NAME.bmp": {"pack": "small.pack", "start": S, "end": E}, ...}. The page
// fetches the pack once, after its WebAssembly, and writes each picture from it (index.html).
//   node web/pack.js PAGEDATA PICTURES INDEX
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const [data, pictures, index] = process.argv.slice(2);
if (!data || !pictures || !index) {
    console.error("usage: node web/pack.js PAGEDATA PICTURES INDEX");
    process.exit(2);
}
fs.mkdirSync(pictures, {recursive: true});
const parts = [], where = {};
let at = 0;
for (const name of fs.readdirSync(data).filter((n) => n.endsWith(".bmp")).sort()) {
    const bytes = fs.readFileSync(path.join(data, name));
    where[name] = {pack: "small.pack", start: at, end: at + bytes.length};
    parts.push(bytes);
    at += bytes.length;
}
fs.writeFileSync(path.join(pictures, "small.pack"), Buffer.concat(parts));
fs.writeFileSync(index, JSON.stringify(where));
