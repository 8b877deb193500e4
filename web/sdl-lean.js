// Trims an SDL source tree for the page (scripts/sdl web), where every surface is 32 bits a
// pixel, ARGB8888 (the canvas, every picture and texture) or the window's own, and SDL would
// otherwise carry code for every pixel format into the page's WebAssembly:
// - of SDL's generated blits (scaled, tinted and blended copies between six pixel formats),
//   only those from ARGB8888 are kept; a blit from another would still be done, by SDL's
//   general one;
// - lines and filled rectangles are blended on 32-bit surfaces alone; a 16-bit one would be
//   refused with an error, as one below 8 bits is;
// - the resampler's two tables of 2561 floats, 20 KB that neither gzip nor Brotli can shrink
//   much, become the second differences of their bit patterns (modulo 2^32), small numbers
//   that compress to a third, and SDL_ResampleAudio rebuilds the very same floats from them on
//   its first call. The original header stays beside it (.orig.h), and scripts/sdl checks,
//   with a program built by the same compiler (web/sdl-resampler-check.c), that every float
//   comes back.
// Each change names the text it replaces, and stops the build where SDL's differs.
//   node web/sdl-lean.js SDL-SOURCE
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const src = process.argv[2];
if (!src) {
    console.error("usage: node web/sdl-lean.js SDL-SOURCE");
    process.exit(2);
}

// Replaces `from` in SDL's file `file` by `to`; `from` must be there, once.
function edit(file, from, to) {
    const where = path.join(src, file);
    const text = fs.readFileSync(where, "utf8");
    if (text.split(from).length !== 2) {
        console.error(`sdl-lean: ${where} does not hold, once, the text to replace:\n${from}`);
        process.exit(1);
    }
    fs.writeFileSync(where, text.replace(from, () => to));
}

// ---- Blits from ARGB8888 alone ----
{
    const where = path.join(src, "src/video/SDL_blit_auto.c");
    const lines = fs.readFileSync(where, "utf8").split("\n");
    const entry = /^ {4}\{ SDL_PIXELFORMAT_(\w+), /;
    const kept = lines.filter((l) => !entry.test(l) || entry.exec(l)[1] === "ARGB8888");
    if (lines.length - kept.length !== 105) {
        console.error(`sdl-lean: ${where}: ${lines.length - kept.length} blits dropped, not 105`);
        process.exit(1);
    }
    fs.writeFileSync(where, kept.join("\n"));
}

// ---- Lines and rectangles blended on 32-bit surfaces alone ----
edit("src/render/software/SDL_blendline.c", `    switch (fmt->BytesPerPixel) {
    case 2:
        if (fmt->Rmask == 0x7C00) {
            return SDL_BlendLine_RGB555;
        } else if (fmt->Rmask == 0xF800) {
            return SDL_BlendLine_RGB565;
        } else {
            return SDL_BlendLine_RGB2;
        }
        /* break; -Wunreachable-code-break */
    case 4:`, `    switch (fmt->BytesPerPixel) {
    case 4:`);
for (const call of ["return SDL_BlendFillRect_RGB555(dst, rect, blendMode, r, g, b, a);",
                    "func = SDL_BlendFillRect_RGB555;"]) {
    const other = call.replace("RGB555", "RGB565");
    edit("src/render/software/SDL_blendfillrect.c", `    case 15:
        switch (dst->format->Rmask) {
        case 0x7C00:
            ${call}
        }
        break;
    case 16:
        switch (dst->format->Rmask) {
        case 0xF800:
            ${other}
        }
        break;
`, "");
}

// ---- The resampler's tables as differences ----
const header = path.join(src, "src/audio/SDL_audio_resampler_filter.h");
const cvt = path.join(src, "src/audio/SDL_audiocvt.c");
const text = fs.readFileSync(header, "utf8");
const table = /static const float (\w+)\[RESAMPLER_FILTER_SIZE\] = \{([^}]*)\};/g;
const names = [];
const out = text.replace(table, (whole, name, body) => {
    names.push(name);
    const floats = new Float32Array(body.match(/-?[0-9.]+(e[-+]?[0-9]+)?f/g)
                                        .map((v) => parseFloat(v)));
    const bits = new Uint32Array(floats.buffer);
    const deltas = [];
    let last = 0, lastd = 0;
    for (const b of bits) {
        const d = (b - last) >>> 0;
        deltas.push((d - lastd) >>> 0);
        last = b, lastd = d;
    }
    const rows = [];
    for (let i = 0; i < deltas.length; i += 8)
        rows.push("    " + deltas.slice(i, i + 8).map((d) => `0x${d.toString(16)}u`).join(", "));
    return `static const Uint32 ${name}Deltas[RESAMPLER_FILTER_SIZE] = {\n${rows.join(",\n")}\n};\n` +
           `static float ${name}[RESAMPLER_FILTER_SIZE];`;
});
if (names.length !== 2) {
    console.error(`sdl-lean: ${header} holds ${names.length} tables, not the two expected`);
    process.exit(1);
}
const init = `
/* The tables from the second differences of their bit patterns, once. */
static void ResamplerFiltersFromDeltas(const Uint32 *deltas, float *table)
{
    Uint32 bits = 0, step = 0;
    int i;
    for (i = 0; i < RESAMPLER_FILTER_SIZE; i++) {
        step += deltas[i];
        bits += step;
        SDL_memcpy(&table[i], &bits, sizeof bits);
    }
}
static void ResamplerFiltersInit(void)
{
    static SDL_bool done = SDL_FALSE;
    if (done) {
        return;
    }
${names.map((n) => `    ResamplerFiltersFromDeltas(${n}Deltas, ${n});`).join("\n")}
    done = SDL_TRUE;
}
`;
fs.renameSync(header, header.replace(/\.h$/, ".orig.h"));
fs.writeFileSync(header, out + init);
const code = fs.readFileSync(cvt, "utf8");
const start = /(\nSDL_ResampleAudio\(const int chans,[^{]*\{\n)/;
if (!start.test(code)) {
    console.error(`sdl-lean: no SDL_ResampleAudio in ${cvt}`);
    process.exit(1);
}
fs.writeFileSync(cvt, code.replace(start, "$1    ResamplerFiltersInit();\n"));
