// The page's service worker: keeps one whole build of the site (page, scripts, WebAssembly,
// data, icons) so that the game starts with no network after one visit. Each build's cache is
// named by the build's identity, a hash of its files; a new build is kept whole, checked
// against its identity, before it replaces the old in one step, and a visit runs the files of
// one build only. web/worker.cmake writes this file into the site with the build's list.
"use strict";

const BUILD = "@KORBETH_BUILD@"; // SHA-256 of the lines "HASH  NAME" of the files below
const FILES = [
@KORBETH_FILES@];
const PREFIX = "korbeth-td-";
const CACHE = PREFIX + BUILD;
const ASK_MS = 3000; // how long a visit waits for the server to say which build it serves

const scope = new URL(self.registration.scope);

async function sha256(bytes) {
    const sum = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return Array.from(sum, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Fetches every file of this build from the server and keeps them, but only if together they
// are this build: a server caught half-way through an update fails the install, which the
// browser tries again at a later visit. A build kept whole already is not fetched again.
async function keep() {
    const cache = await caches.open(CACHE);
    const kept = await Promise.all(FILES.map((name) => cache.match(name)));
    if (kept.every(Boolean)) return;
    try {
        const got = await Promise.all(
            FILES.map((name) => fetch(new Request(name, {cache: "no-cache"}))));
        let listing = "";
        for (let i = 0; i < FILES.length; i++) {
            if (!got[i].ok) throw new Error(`${FILES[i]}: the server answered ${got[i].status}`);
            listing += `${await sha256(await got[i].clone().arrayBuffer())}  ${FILES[i]}\n`;
        }
        if (await sha256(new TextEncoder().encode(listing)) !== BUILD)
            throw new Error("the server's files are not this build's (an update under way?)");
        await Promise.all(FILES.map((name, i) => cache.put(name, got[i])));
    } catch (e) {
        await caches.delete(CACHE);
        throw e;
    }
}

self.addEventListener("install", (event) => {
    // Kept whole, this build takes over at once: visits decide for themselves which build they
    // run (below), so no page ever waits for the old worker to go.
    event.waitUntil(keep().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
        await self.clients.claim();
    })());
});

// The build the server serves now, read from its copy of this worker; null when it does not
// answer in time (no network, or a poor one: the kept build is the one to run then).
async function served() {
    const stop = new AbortController();
    const timer = setTimeout(() => stop.abort(), ASK_MS);
    try {
        const res = await fetch(new URL("service-worker.js", scope),
                                {cache: "no-store", signal: stop.signal});
        const found = res.ok && (await res.text()).match(/^const BUILD = "([0-9a-f]{64})"/m);
        return found ? found[1] : null;
    } catch {
        return null;
    } finally {
        clearTimeout(timer);
    }
}

// Pages that run from the server rather than from the kept build, by client id: those that
// began while the server already had a newer build than this worker keeps.
const fromserver = new Set();

async function visit(event) {
    const build = await served();
    if (build === null || build === BUILD) {
        const page = await caches.match("index.html", {cacheName: CACHE});
        if (page) return page;
    }
    // A newer build on the server (or this one not kept yet): the whole visit runs from the
    // server, while the newer worker installs and keeps that build for the next.
    fromserver.add(event.resultingClientId);
    if (build !== null && build !== BUILD) self.registration.update().catch(() => {});
    return fetch(event.request);
}

async function file(event, name) {
    if (!fromserver.has(event.clientId)) {
        const kept = await caches.match(name, {cacheName: CACHE});
        if (kept) return kept;
    }
    return fetch(event.request, {cache: "no-cache"});
}

self.addEventListener("fetch", (event) => {
    const url = new URL(event.request.url);
    if (event.request.method !== "GET" || url.origin !== scope.origin ||
        !url.pathname.startsWith(scope.pathname))
        return;
    const name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || "index.html";
    if (event.request.mode === "navigate") {
        if (name === "index.html") event.respondWith(visit(event));
    } else if (FILES.includes(name)) {
        event.respondWith(file(event, name));
    }
    // Anything else (a recording to watch, say) goes to the server as if there were no worker.
});
