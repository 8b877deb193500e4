// Moves the page's large pictures out of its data package into the site's pictures/, each as a
// lossless WebP (NAME.webp: a fraction of its BMP's bytes, even gzipped) beside the BMP itself
// (NAME.bmp, for a browser that cannot decode it to the same pixels). The page decodes the WebP
// and writes the very BMP the generator wrote (index.html). Each WebP is decoded again here and
// compared with its BMP's pixels: a picture that would not come back exactly stops the build.
//   node web/webp.js PAGEDATA PICTURES [SMALLEST]    (SMALLEST: bytes of BMP, 262144 if none)
"use strict";
const {execFileSync} = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

// The rows of a 24-bit BMP as the generator writes them (bottom row first, padded to words),
// turned into a PPM's (top row first, RGB, unpadded).
function ppmof(bmp) {
    const at = bmp.readUInt32LE(10), w = bmp.readInt32LE(18), h = bmp.readInt32LE(22);
    if (bmp.toString("latin1", 0, 2) !== "BM" || bmp.readUInt16LE(28) !== 24 || h <= 0)
        return null;
    const stride = (w * 3 + 3) & ~3;
    const head = Buffer.from(`P6\n${w} ${h}\n255\n`, "latin1");
    const rgb = Buffer.alloc(w * h * 3);
    for (let y = 0; y < h; y++) {
        const row = at + (h - 1 - y) * stride;
        for (let x = 0; x < w; x++) {
            rgb[(y * w + x) * 3] = bmp[row + x * 3 + 2];
            rgb[(y * w + x) * 3 + 1] = bmp[row + x * 3 + 1];
            rgb[(y * w + x) * 3 + 2] = bmp[row + x * 3];
        }
    }
    return Buffer.concat([head, rgb]);
}

const [data, pictures, smallest = "262144"] = process.argv.slice(2);
if (!data || !pictures) {
    console.error("usage: node web/webp.js PAGEDATA PICTURES [SMALLEST]");
    process.exit(2);
}
fs.mkdirSync(pictures, {recursive: true});
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "korbeth-webp-"));
try {
    for (const name of fs.readdirSync(data).filter((n) => n.endsWith(".bmp")).sort()) {
        const file = path.join(data, name);
        if (fs.statSync(file).size < Number(smallest)) continue;
        const ppm = ppmof(fs.readFileSync(file));
        if (!ppm) continue; // only the 24-bit pictures, all of whose pixels are opaque
        const from = path.join(scratch, "in.ppm"), back = path.join(scratch, "back.ppm");
        const webp = path.join(pictures, name.replace(/\.bmp$/, ".webp"));
        fs.writeFileSync(from, ppm);
        execFileSync("cwebp", ["-quiet", "-lossless", "-exact", "-z", "9", from, "-o", webp]);
        execFileSync("dwebp", ["-quiet", "-ppm", webp, "-o", back]);
        if (!fs.readFileSync(back).equals(ppm)) {
            console.error(`webp: ${webp} does not decode to the pixels of ${file}`);
            process.exit(1);
        }
        fs.renameSync(file, path.join(pictures, name));
    }
} finally {
    fs.rmSync(scratch, {recursive: true, force: true});
}
