// A small static web server for the web version: serves one folder on 127.0.0.1 and prints the
// address it listens on. Used by `scripts/web --serve` and by the browser tests.
//   node web/serve.js FOLDER [PORT]      (PORT 0 or none: any free port)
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
    ".ico": "image/x-icon",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
};

// Starts serving folder; resolves to the server once it listens.
function serve(folder, port = 0) {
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
        fs.readFile(file, (err, body) => {
            if (err) {
                res.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
                return;
            }
            res.writeHead(200, {
                "Content-Type": types[path.extname(file)] || "application/octet-stream",
                "Cache-Control": "no-cache",
            });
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
    const [folder, port] = process.argv.slice(2);
    if (!folder || !fs.existsSync(path.join(folder, "index.html"))) {
        console.error("usage: node web/serve.js FOLDER [PORT]   (FOLDER holds index.html)");
        process.exit(2);
    }
    serve(folder, Number(port || 0)).then(
        (server) => console.log(`Serving ${folder} at http://127.0.0.1:${server.address().port}/`),
        (err) => {
            console.error(`serve: ${err.message}`);
            process.exit(1);
        });
}
