// A small static web server for the web version: serves one folder on 127.0.0.1 and prints the
// address it listens on. Used by `scripts/web --serve`, the browser tests and the benchmarks.
// A file's precompressed copy beside it (NAME.br, NAME.gz, which the build writes for the large
// files) is sent in its place to a browser that accepts that encoding, as a host set up for
// them would; --encodings names the ones this server offers (gzip alone: a plain host).
//   node web/serve.js FOLDER [PORT] [--encodings br,gzip]    (PORT 0 or none: any free port)
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

// What a browser insists on: WebAssembly compiled while it downloads only as application/wasm,
// a service worker only as JavaScript, and the app manifest as application/manifest+json.
const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".webp": "image/webp",
    ".bmp": "image/bmp",
    ".wav": "audio/wav",
    ".ico": "image/x-icon",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
};

// The precompressed copies a file may have beside it, best first, by the name a browser's
// Accept-Encoding gives each.
const suffixes = {br: ".br", gzip: ".gz"};

// The encodings of `accepted` (an Accept-Encoding header) that this server offers, best first.
// A browser lists what it takes, with q=0 for what it refuses.
function acceptable(accepted, offered) {
    const taken = new Set();
    for (const part of (accepted || "").split(",")) {
        const [name, ...params] = part.trim().toLowerCase().split(";");
        const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
        if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
    }
    return offered.filter((e) => taken.has(e));
}

// Starts serving folder; resolves to the server once it listens. `encodings` are those of its
// precompressed copies it sends when a browser accepts them.
function serve(folder, port = 0, {encodings = ["br", "gzip"]} = {}) {
    const root = path.resolve(folder);
    const server = http.createServer((req, res) => {
        let name;
        try {
            name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
        } catch {
            res.writeHead(400).end();
            return;
        }
        if (name.endsWith("/")) name += "index.html";
        const file = path.join(root, path.normalize(name));
        if (file !== root && !file.startsWith(root + path.sep)) {
            res.writeHead(403).end();
            return;
        }
        const headers = {
            "Content-Type": types[path.extname(file)] || "application/octet-stream",
            "Cache-Control": "no-cache",
        };
        // Which copy a browser gets depends on what it accepts: caches must keep them apart.
        const copies = Object.keys(suffixes).filter((e) => fs.existsSync(file + suffixes[e]));
        if (copies.length) headers.Vary = "Accept-Encoding";
        const encoding = acceptable(req.headers["accept-encoding"], encodings)
                             .find((e) => copies.includes(e));
        if (encoding) headers["Content-Encoding"] = encoding;
        fs.readFile(encoding ? file + suffixes[encoding] : file, (err, body) => {
            if (err) {
                res.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
                return;
            }
            res.writeHead(200, headers);
            res.end(req.method === "HEAD" ? undefined : body);
        });
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, "127.0.0.1", () => resolve(server));
    });
}

module.exports = {serve};

if (require.main === module) {
    const args = process.argv.slice(2);
    let encodings = ["br", "gzip"];
    const at = args.indexOf("--encodings");
    if (at >= 0) encodings = args.splice(at, 2)[1].split(",").filter((e) => e in suffixes);
    const [folder, port] = args;
    if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
        console.error("usage: node web/serve.js FOLDER [PORT] [--encodings br,gzip]" +
                      "   (FOLDER holds index.html)");
        process.exit(2);
    }
    serve(folder, Number(port || 0), {encodings}).then(
        (server) => console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/`),
        (err) => {
            console.error(`serve: ${err.message}`);
            process.exit(1);
        });
}
