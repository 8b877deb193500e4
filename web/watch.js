// Watching a recording (or any replay script) in the page, as `korbeth-td --play FILE` watches
// one in the window: the game plays the file's input, checks its checksums, and the page says
// at the end what came of it. A file comes from the chooser under the canvas, from a drop on
// the page, or from ?play=URL on this same site. A chosen or dropped file is kept in this
// browser and the page starts again with ?watch=NAME, since a running game cannot be swapped
// for another; the game then starts with --play (and with --from FLIP for &from=FLIP, which
// opens the recording at that flip). While it plays, its timeline stands under the canvas: a
// range control with the levels' starts as ticks and the time, which seeks as it is dragged
// and whose keys are the window's timeline keys; and a button leads back to one's own game.
// Loaded before korbeth-td.js. It sends "watching", "say" and "seek" and hears "timeline" and
// "gameended" (the page's events: library_events.js).
"use strict";
(() => {
    const params = new URLSearchParams(location.search);
    const watching = document.getElementById("watching");
    const chooser = document.querySelector("#watchfile input");
    const timeline = document.getElementById("timeline");
    const seek = document.getElementById("seek");
    const seekbar = document.getElementById("seekbar");
    const marks = document.getElementById("levelmarks");
    const seektime = document.getElementById("seektime");
    const leave = document.getElementById("leave");

    // ---- The file kept between the choice and the page that plays it ----
    const store = "recording", key = "last";
    function opendb() {
        return new Promise((ok, fail) => {
            const r = indexedDB.open("korbeth-td-watch", 1);
            r.onupgradeneeded = () => r.result.createObjectStore(store);
            r.onsuccess = () => ok(r.result);
            r.onerror = () => fail(r.error);
        });
    }
    async function keep(name, text) {
        const db = await opendb();
        await new Promise((ok, fail) => {
            const t = db.transaction(store, "readwrite");
            t.objectStore(store).put({name, text}, key);
            t.oncomplete = ok;
            t.onerror = () => fail(t.error);
        });
        db.close();
    }
    async function kept() {
        const db = await opendb();
        const got = await new Promise((ok, fail) => {
            const r = db.transaction(store).objectStore(store).get(key);
            r.onsuccess = () => ok(r.result);
            r.onerror = () => fail(r.error);
        });
        db.close();
        if (!got) throw new Error("this browser keeps no recording to watch; choose one again");
        return got;
    }

    // ---- Where this page's recording comes from, if it plays one ----
    async function fetched(address) {
        const url = new URL(address, location.href);
        // Only this site's files: a page that fetched whatever its address named could be made
        // to show any site's file as this game's recording.
        if (url.origin !== location.origin)
            throw new Error(`a recording is watched from this site only, not from ${url.origin}`);
        const res = await fetch(url);
        if (!res.ok) throw new Error(`cannot fetch the recording ${url.pathname} (${res.status})`);
        const name = decodeURIComponent(url.pathname.split("/").pop()) || "recording";
        return {name, text: await res.text()};
    }
    let source = null;
    const from = params.get("from") || "";
    if (params.has("play")) source = fetched(params.get("play"));
    else if (params.has("watch")) source = kept();

    // The game starts once the file is in its file system, with --play and the file's name (in
    // the game's messages; one that looks like an option is made plain). Without the file the
    // page says why, beside a game to play.
    if (source) {
        Module.preRun.push(() => {
            Module.addRunDependency("recording");
            source.then(({name, text}) => {
                // Control characters are what this takes out of a name.
                // eslint-disable-next-line no-control-regex
                const file = name.replace(/[/\\\x00-\x1f]/g, "_").replace(/^-/, "_");
                Module.FS.mkdir("/watch");
                Module.FS.writeFile("/watch/" + file, text);
                Module.FS.chdir("/watch");
                Module.arguments.push("--play", file);
                if (/^\d+$/.test(from)) Module.arguments.push("--from", from);
                watching.textContent = "Watching " + name;
                document.body.classList.add("watching");
                timeline.hidden = false;
                dispatchEvent(new CustomEvent("watching", {detail: {name}}));
                addEventListener("gameended", () => (watching.textContent = "Watched " + name));
            }, (e) => {
                watching.textContent = "No recording to watch: " + e.message + ".";
            }).finally(() => {
                watching.hidden = false;
                Module.removeRunDependency("recording");
            });
        });
    }

    // ---- The timeline under the canvas, while a recording plays ----
    const clock = (flips) => {
        const s = Math.floor(Math.max(flips, 0) / 60);
        return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
    };
    let held = false; // the player holds the control's thumb: the game's news does not move it
    let shownmarks = "";
    addEventListener("timeline", (e) => {
        const {at, last, levels} = e.detail;
        seek.hidden = false;
        seekbar.max = String(last);
        const wanted = levels.join(" ");
        if (wanted !== shownmarks) {
            marks.replaceChildren(...levels.map((flip, i) => {
                const o = document.createElement("option");
                o.value = String(flip);
                o.label = `level ${i + 1}`;
                return o;
            }));
            shownmarks = wanted;
        }
        if (!held) seekbar.value = String(at);
        seektime.textContent = `${clock(held ? Number(seekbar.value) : at)} / ${clock(last)}`;
        seekbar.setAttribute("aria-valuetext", `${clock(at)} of ${clock(last)}`);
    });
    // Dragged or stepped, the control seeks as it goes.
    seekbar.addEventListener("input", () => {
        const flip = Number(seekbar.value);
        seektime.textContent = `${clock(flip)} / ${clock(Number(seekbar.max))}`;
        dispatchEvent(new CustomEvent("seek", {detail: {flip}}));
    });
    seekbar.addEventListener("pointerdown", () => (held = true));
    addEventListener("pointerup", () => (held = false));
    addEventListener("pointercancel", () => (held = false));
    // The control's own keys would step one flip at a time: they are left to the game's window,
    // whose timeline keys they are (10 seconds, a level, the ends), as everywhere on the page.
    const windowkeys = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "PageUp", "PageDown",
                        "Home", "End"];
    seekbar.addEventListener("keydown", (e) => {
        if (windowkeys.includes(e.key)) e.preventDefault();
    });
    addEventListener("gameended", () => (seekbar.disabled = true));

    // ---- Leaving the recording: the page without its query plays (or continues) one's own
    // game, and a reload no longer plays the recording again ----
    leave.addEventListener("click", () => location.assign(location.pathname));

    // ---- Choosing a file, or dropping one on the page ----
    async function watch(file) {
        try {
            await keep(file.name, await file.text());
        } catch (e) {
            const text = `Cannot keep ${file.name} to watch it: ${e.message}.`;
            dispatchEvent(new CustomEvent("say", {detail: {text}}));
            return;
        }
        location.assign(location.pathname + "?watch=" + encodeURIComponent(file.name));
    }
    chooser.addEventListener("change", () => chooser.files.length && watch(chooser.files[0]));
    const files = (e) => e.dataTransfer && Array.from(e.dataTransfer.types).includes("Files");
    addEventListener("dragover", (e) => {
        if (!files(e)) return;
        e.preventDefault();
        e.dataTransfer.dropEffect = "copy";
        document.body.classList.add("dragging");
    });
    addEventListener("dragleave", (e) => {
        if (!e.relatedTarget) document.body.classList.remove("dragging");
    });
    addEventListener("drop", (e) => {
        if (!files(e)) return;
        e.preventDefault();
        document.body.classList.remove("dragging");
        if (e.dataTransfer.files.length) watch(e.dataTransfer.files[0]);
    });
})();
