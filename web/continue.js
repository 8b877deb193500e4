// Keeps the page's games: the program records its game into a file of its own file system, and
// this adds what the file has gained to the browser's IndexedDB every second and whenever the
// page is hidden, so that a closed tab, a reload or a phone that drops the page loses at most a
// second, and a long game costs no more to keep than a short one. Each tab keeps its own game.
// Beside a game's text the page keeps the snapshots the program writes next to its recording
// (game.snap), so that continuing it starts from the newest the recording vouches for instead of
// replaying it all; the program checks them, and one that does not read or does not match is
// passed over. Opened with an unfinished game kept, the page offers to continue the latest (the
// program replays it and plays on, as korbeth-td --continue does) or to start a new game, and says if
// more are kept; a game that this version cannot continue is offered once as a file, then
// dropped. "Save recording" saves the game so far as a file that tdsim and korbeth-td --play
// play; where the browser cannot keep the game (its storage full or turned off), the page says
// so beside it.
// Loaded after the page's Module and before korbeth-td.js, which reads what is set here. It
// hears the program's "gamestarted" and "gameended" (the page's events: library_events.js).
"use strict";
(function () {
    // A page that watches a recording plays someone's game, not the player's: it neither keeps
    // it over the player's own nor offers to continue. Nor does a page whose host has already
    // given the program what to play (the benchmarks replay a demo so).
    const params = new URLSearchParams(location.search);
    if (params.has("play") || params.has("watch")) return;
    if (Module.arguments && Module.arguments.length) return;
    // The game's version, written in by the build (web/web.cmake): a recording of another
    // version would most likely play differently, and the program refuses it.
    const kVersion = "@PROJECT_VERSION@";
    const kFolder = "/games";
    const kFile = kFolder + "/game.txt";   // where the program records the game
    const kResumed = kFolder + "/kept.txt"; // the kept game given to --continue
    const kSnap = kFolder + "/game.snap";   // the snapshots the program keeps beside kFile
    const kResumedSnap = "kept.snap";       // and those it looks for beside kResumed
    // The browser's storage. IndexedDB holds every game: a record of what is known of each in
    // "games" and its text, piece by piece as it was added, in "chunks" under [id, n], with its
    // snapshot file's bytes in "chunks" under [id, -1].
    const kBase = "korbeth-td-games", kGames = "games", kChunks = "chunks";
    const kLock = "korbeth-td.game.";  // Web Locks: a game being played in a tab, by its id
    const kTab = "korbeth-td.tab";     // sessionStorage: the id this tab played, across reloads
    const kTail = "korbeth-td.tail.";  // localStorage: what a hidden page had not kept yet
    const kOld = "korbeth-td.game";    // localStorage: the one game pages kept before IndexedDB
    const kKeepGames = 20;             // unfinished games kept; older ones are dropped
    const kLastFlip = "\n# last flip "; // the header's line of the flip the game stood at

    let playing = false;
    let read = null;    // the program's reader of its own files, once it has started
    let timer = 0;      // the keeping every second, while the game runs
    let busy = false;   // a keeping under way: the next one waits for it
    let retry = 0;      // after the storage refused, when to try again (Date.now())
    let offered = null; // the kept game offered to the player, with its text
    // The game this tab plays and how much of it is kept: `bytes` of the file in `chunks`
    // pieces, `flipat` where the header's last flip stands in it. `replaces` is the kept game
    // it takes the place of once its first piece is kept (a new game over the one offered, or
    // a continued one over what it continued); `live` once the program has written to it.
    const game = {id: "", bytes: 0, chunks: 0, flipat: -1, flip: "", level: 0, version: "",
                  started: 0, replaces: null, continuing: false, live: false, kept: null,
                  snapat: 0};

    // The program reads its arguments when main starts: they are added to this array then.
    Module.arguments = Module.arguments || [];
    Module.preRun = [].concat(Module.preRun || [], begin);

    // ---- The storage ----

    let opened = null; // the store being opened, or open
    let db = null;     // the store once open
    function base() {
        if (!opened) {
            opened = new Promise((ok, fail) => {
                if (typeof indexedDB !== "object" || !indexedDB)
                    throw new Error("this browser has no IndexedDB");
                const r = indexedDB.open(kBase, 1);
                r.onupgradeneeded = () => {
                    r.result.createObjectStore(kGames, {keyPath: "id"});
                    r.result.createObjectStore(kChunks);
                };
                r.onsuccess = () => {
                    const open = r.result;
                    // Another page deletes or changes the store: it is let go, and opened
                    // again when next needed.
                    const gone = () => {
                        if (db === open) opened = db = null;
                    };
                    open.onversionchange = () => {
                        open.close();
                        gone();
                    };
                    open.onclose = gone;
                    ok((db = open));
                };
                r.onerror = () => fail(r.error);
            });
            opened.catch(() => (opened = null));
        }
        return opened;
    }

    // Runs work(games, chunks) in one transaction of both stores; resolves with what work's
    // last request gave (work returns it) once the transaction is done, or fails with its error.
    // With the store open the requests are made before this returns, within the caller's task.
    function within(mode, work) {
        const run = (open) => new Promise((ok, fail) => {
            const t = open.transaction([kGames, kChunks], mode);
            const r = work(t.objectStore(kGames), t.objectStore(kChunks));
            t.oncomplete = () => ok(r ? r.result : undefined);
            t.onabort = () => fail(t.error || new Error("the browser stopped the keeping"));
        });
        if (db) {
            try {
                return run(db);
            } catch {
                opened = db = null; // closed under it: opened again
            }
        }
        return base().then(run);
    }
    const pieces = (id) => IDBKeyRange.bound([id, 0], [id, Infinity]);
    const snapkey = (id) => [id, -1];

    // A kept game's whole text, with the flip it stands at in its header.
    async function wholetext(g) {
        if (g.text) return g.text; // never stored in IndexedDB: localStorage's
        const parts = await within("readonly", (games, chunks) => chunks.getAll(pieces(g.id)));
        return stamped(parts.join(""), g.flip);
    }
    function stamped(text, flip) {
        const at = flipat(text);
        return at < 0 || !flip ? text : text.slice(0, at) + flip + text.slice(at + flip.length);
    }
    // Where the header's last flip stands in a recording's text, or -1 where it has none.
    function flipat(text) {
        const i = text.indexOf(kLastFlip);
        return i < 0 || i !== text.indexOf("\n") ? -1 : i + kLastFlip.length;
    }
    // The version a recording's first line names, as the program reads it; "" if none.
    function versionof(text) {
        const m = /^# korbeth-td recording, version ([^\s:]+)/.exec(text);
        return m ? m[1] : "";
    }
    // The level of the last "# level" line in `text`, or `level` when it has none; 0 is the
    // title (the game was over, or had not begun).
    function levelof(text, level) {
        const lines = text.match(/^# level \d+ \d+$/gm);
        return lines ? Number(lines[lines.length - 1].split(" ")[3]) : level;
    }
    // What is known of a recording's text, as a record of "games".
    function record(id, text, saved) {
        const at = flipat(text);
        return {id, started: saved, saved, level: levelof(text, 0), version: versionof(text),
                flip: at < 0 ? "" : text.slice(at, at + 10), bytes: text.length,
                chunks: text ? 1 : 0};
    }

    // Adds the pieces a game gained: `text` at byte `from` (the recording is plain ASCII, so a
    // byte is a character). Only a piece that follows what is kept is added.
    function append(games, chunks, g, from, text, flip) {
        if (!text || from !== g.bytes) return;
        chunks.put(text, [g.id, g.chunks]);
        games.put({...g, saved: Date.now(), level: levelof(text, g.level), flip: flip || g.flip,
                   bytes: g.bytes + text.length, chunks: g.chunks + 1});
    }

    function drop(games, chunks, id) {
        chunks.delete(IDBKeyRange.bound(snapkey(id), [id, Infinity]));
        games.delete(id);
    }

    // ---- Tabs: a game being played holds its lock, and no other tab offers or touches it ----

    const releases = {};
    // Takes the lock of game `id` for as long as this page lives or release(id) is called: at
    // once or not at all, or waiting up to `wait` ms. True when taken (always without locks).
    function claim(id, wait) {
        if (!navigator.locks || releases[id]) return Promise.resolve(true);
        return new Promise((ok) => {
            const options = {ifAvailable: !wait};
            if (wait) {
                const stop = new AbortController();
                setTimeout(() => stop.abort(), wait);
                options.signal = stop.signal;
            }
            navigator.locks.request(kLock + id, options, (lock) => {
                ok(!!lock);
                if (lock) return new Promise((done) => (releases[id] = done));
            }).catch(() => ok(false));
        });
    }
    function release(id) {
        if (releases[id]) releases[id]();
        delete releases[id];
    }
    async function held() {
        if (!navigator.locks) return new Set();
        const {held} = await navigator.locks.query();
        return new Set(held.map((l) => l.name.slice(kLock.length)).filter((id) => !releases[id]));
    }

    // ---- At the start: what is kept, and what to offer ----

    // The game pages kept in localStorage before IndexedDB, moved into it; and what pages
    // hidden before they closed had not kept yet, added to their games.
    async function gather(inplay) {
        const local = [];
        try {
            for (let i = 0; i < localStorage.length; i++) local.push(localStorage.key(i));
        } catch {
            return; // no localStorage, so nothing was kept in it
        }
        const old = local.includes(kOld) ? localStorage.getItem(kOld) : null;
        if (old) {
            await within("readwrite", (games, chunks) => {
                const g = record("kept-" + Date.now(), old, Date.now());
                chunks.put(old, [g.id, 0]);
                games.put(g);
            });
            localStorage.removeItem(kOld);
        }
        for (const key of local.filter((k) => k.startsWith(kTail))) {
            const id = key.slice(kTail.length);
            if (inplay.has(id)) continue; // the page that wrote it plays on
            let tail = null;
            try {
                tail = JSON.parse(localStorage.getItem(key));
            } catch {
                // Not ours to read: dropped below.
            }
            if (tail && typeof tail.text === "string") {
                await within("readwrite", (games, chunks) => {
                    if (tail.fresh) {
                        // The game's first piece, which was to replace a kept game.
                        if (tail.replaces) drop(games, chunks, tail.replaces);
                        drop(games, chunks, id);
                        chunks.put(tail.text, [id, 0]);
                        games.put({...record(id, tail.text, Date.now()), flip: tail.flip});
                        return;
                    }
                    const r = games.get(id);
                    r.onsuccess = () => {
                        // The part of it that is not kept yet, if what is kept reaches it, and
                        // the later flip (a game that took no input only moved its flip on).
                        const g = r.result, skip = g ? g.bytes - tail.from : -1;
                        if (skip < 0 || skip > tail.text.length) return;
                        if (skip < tail.text.length)
                            append(games, chunks, g, g.bytes, tail.text.slice(skip), tail.flip);
                        else if (tail.flip > g.flip)
                            games.put({...g, saved: Date.now(), flip: tail.flip});
                    };
                });
            }
            localStorage.removeItem(key);
        }
    }

    // The kept games to offer, this tab's own first, then the latest, with the count of those
    // played in other tabs; finished games, which nothing offers, and all but the latest
    // unfinished are dropped. Where IndexedDB fails, the game an older page kept in
    // localStorage is still offered from there, and `failed` says why nothing else is.
    async function kept() {
        try {
            return await stored();
        } catch (e) {
            let old = null;
            try {
                old = localStorage.getItem(kOld);
            } catch {
                // Nothing kept there either.
            }
            const offers = old ? [{...record("kept-old", old, Date.now()), text: old}] : [];
            return {offers: offers.filter((g) => g.level > 0), elsewhere: 0, failed: e};
        }
    }
    async function stored() {
        let previous = null;
        try {
            previous = sessionStorage.getItem(kTab);
        } catch {
            // A tab that cannot say which game it played offers it as any other.
        }
        // This tab's own game after a reload: its page before this one lets go of it shortly.
        if (previous) await claim(previous, 3000);
        const busy = await held();
        await gather(busy);
        const all = await within("readonly", (games) => games.getAll());
        // The game this tab played before a reload comes first, then the latest.
        all.sort((a, b) => (b.id === previous) - (a.id === previous) || b.saved - a.saved);
        const free = all.filter((g) => !busy.has(g.id));
        const offers = free.filter((g) => g.level > 0);
        // Without locks, a game kept a moment ago may be another tab's, under way.
        const recent = (g) => !navigator.locks && Date.now() - g.saved < 60000;
        const gone = [...free.filter((g) => g.level === 0), ...offers.splice(kKeepGames)]
                         .filter((g) => !recent(g));
        if (gone.length)
            await within("readwrite", (games, chunks) => {
                for (const g of gone) drop(games, chunks, g.id);
            });
        if (previous && !offers.some((g) => g.id === previous)) release(previous);
        return {offers, elsewhere: all.filter((g) => busy.has(g.id) && g.level > 0).length};
    }

    // What is kept is looked up as soon as the page opens, while the game downloads: at a
    // phone's speed the look takes a quarter of a second, which the start would otherwise wait
    // for. A browser whose storage never answers must not hold the game back.
    const lookup = Promise.race([kept(), new Promise((ok) => setTimeout(() => ok(null), 10000))]);

    function begin() {
        Module.FS_createPath("/", kFolder.slice(1), true, true);
        Module.addRunDependency("korbeth-choice");
        lookup.then(async (found) => {
            if (found && found.failed) cannotkeep(found.failed);
            const offers = found ? found.offers : [];
            let shown = false; // an offer was on the screen
            for (let i = 0; i < offers.length; i++) {
                const g = offers[i];
                if (!(await claim(g.id))) continue; // taken by another tab meanwhile
                const text = await wholetext(g).catch(() => null);
                const more = {kept: offers.length - 1 - i, elsewhere: found.elsewhere};
                if (text === null) continue;
                offered = {g, text};
                shown = true;
                if (g.version !== kVersion) {
                    await refused(g, more);
                    continue;
                }
                const resume = await offer(g, more);
                return go(resume ? ["--continue", kResumed] : [], resume ? g.id : null,
                          g.id, text, shown);
            }
            offered = null;
            return go([], null, null, null, shown);
        });
    }

    // Starts the program: continuing game `id` (its text in kResumed) or a new game, which
    // takes the place of `replaces` once kept; `shown` when an offer was on the screen.
    async function go(args, id, replaces, text, shown) {
        if (text !== null && id) {
            Module.FS_createDataFile(kFolder, "kept.txt", text, true, true);
            // Without its snapshots (none kept, or the storage failing) the game is replayed
            // from its start.
            const snap = await within("readonly", (games, chunks) => chunks.get(snapkey(id)))
                                 .catch(() => null);
            if (snap instanceof Uint8Array)
                Module.FS_createDataFile(kFolder, kResumedSnap, snap, true, true);
        }
        game.id = id || Date.now().toString(36) + "-" + Math.random().toString(36).slice(2, 8);
        game.replaces = replaces;
        game.continuing = !!id;
        game.started = Date.now();
        if (!id) await claim(game.id);
        try {
            sessionStorage.setItem(kTab, game.id);
        } catch {
            // A reload of this tab will offer the game as any other tab's.
        }
        Module.arguments.push(...args, "--record", kFile);
        playing = true;
        timer = setInterval(keep, 1000);
        // Once the offer has gone from the screen: the replay holds the page a moment. With
        // none shown, at once.
        const start = () => Module.removeRunDependency("korbeth-choice");
        if (shown) requestAnimationFrame(() => setTimeout(start, 0));
        else start();
    }

    // ---- Keeping: what the recording has gained since the last time ----

    // The text the file has gained and the flip its header names, or null when it has nothing
    // new to keep.
    function gained() {
        if (!playing || !read) return null;
        const text = read(kFile, game.bytes);
        if (text === null) return null;
        if (!game.live) {
            // Continuing, the file is written from the moment the game goes live.
            if (!text) return null;
            game.flipat = flipat(text);
            game.version = versionof(text);
        }
        const flip = game.flipat < 0 ? "" : read(kFile, game.flipat, 10);
        const snap = newsnap();
        if (!text && flip === game.flip && !snap) return null;
        return {text, flip, snap};
    }

    // The program's snapshot file when it has been written again since it was last kept, with
    // when; null when it has not (or there is none yet).
    function newsnap() {
        try {
            const at = Module.FS.stat(kSnap).mtime.getTime();
            return at === game.snapat ? null : {at, bytes: Module.FS.readFile(kSnap)};
        } catch {
            return null;
        }
    }

    async function keep() {
        if (busy || Date.now() < retry) return;
        const news = gained();
        if (!news) return;
        busy = true;
        try {
            const first = !game.live;
            const g = first ? {...record(game.id, "", game.started), version: game.version,
                               flip: news.flip}
                            : {...game.kept};
            await within("readwrite", (games, chunks) => {
                // In place of the game offered: a continued game's file starts again.
                if (first && game.replaces) drop(games, chunks, game.replaces);
                if (news.text) append(games, chunks, g, g.bytes, news.text, news.flip);
                else games.put({...g, saved: Date.now(), flip: news.flip});
                if (news.snap) chunks.put(news.snap.bytes, snapkey(g.id));
            });
            if (news.snap) game.snapat = news.snap.at;
            if (first && offered) offered = null;
            game.live = true;
            game.flip = news.flip;
            game.bytes = g.bytes + news.text.length;
            game.chunks = g.chunks + (news.text ? 1 : 0);
            game.level = levelof(news.text, g.level);
            game.kept = {...g, level: game.level, flip: news.flip, bytes: game.bytes,
                         chunks: game.chunks};
            if (game.replaces) forgetold();
            game.replaces = null;
            kepttail();
            cankeep();
        } catch (e) {
            cannotkeep(e);
            // Tried again now and then: storage may be freed while the game goes on.
            retry = Date.now() + 30000;
        } finally {
            busy = false;
        }
    }

    // The kept game the new one replaced, out of localStorage too if it came from there.
    function forgetold() {
        try {
            localStorage.removeItem(kOld);
        } catch {
            // Nothing was kept there.
        }
    }

    // A page being hidden may be closed before IndexedDB has kept its last second: what it
    // has gained is written at once to localStorage too, and added to its game at the next
    // start (gather).
    function hiding() {
        const news = gained();
        keep();
        if (!news) return;
        try {
            const tail = {from: game.bytes, text: news.text, flip: news.flip};
            if (!game.live) Object.assign(tail, {from: 0, fresh: true, replaces: game.replaces});
            localStorage.setItem(kTail + game.id, JSON.stringify(tail));
        } catch {
            // The next second would have been lost as well.
        }
    }
    function kepttail() {
        try {
            localStorage.removeItem(kTail + game.id);
        } catch {
            // None written.
        }
    }

    // ---- What the player sees: the offer, the button that saves the recording, the news ----

    const style = document.createElement("style");
    style.textContent = `
      #offer {
        position: fixed; inset: 0; display: flex; flex-direction: column; align-items: center;
        justify-content: center; gap: 1em; background: #101014; color: #e0e0e8;
        font: 18px/1.5 sans-serif; text-align: center; padding: 1em;
      }
      #offer p { margin: 0; max-width: 36em; }
      #offer .more { font-size: 15px; color: #9a9aa8; }
      #offer div { display: flex; gap: 1em; flex-wrap: wrap; justify-content: center; }
      #offer button, #save, #newgame {
        font: inherit; color: #101014; background: #e8c060; border: 0; border-radius: 4px;
        padding: 0.5em 1.2em; min-height: 44px; cursor: pointer;
      }
      #offer button.new { background: #55556a; color: #e0e0e8; }
      #save { font-size: 13px; padding: 0 0.6em; min-height: 0; background: #55556a; color: #e0e0e8; }
      #save.urged { background: #e8c060; color: #101014; }
      #newgame { font-size: 14px; padding: 0 0.8em; min-height: 28px; }
      #unkept { color: #e8a060; }
    `;
    document.head.append(style);

    function button(text, action, cls) {
        const b = document.createElement("button");
        b.type = "button";
        b.textContent = text;
        if (cls) b.className = cls;
        b.addEventListener("click", action);
        return b;
    }

    // Over the page, before the program starts: `lines` of text and the buttons `choices`
    // ([label, value, class]); resolves with the value of the one chosen.
    function ask(lines, choices) {
        return new Promise((resolve) => {
            const box = document.createElement("div");
            box.id = "offer";
            box.setAttribute("role", "dialog");
            const row = document.createElement("div");
            for (const [label, value, cls] of choices)
                row.append(button(label, () => {
                    if (value === "save") return save();
                    box.remove();
                    resolve(value);
                }, cls));
            for (const [text, cls] of lines) {
                if (!text) continue;
                const p = document.createElement("p");
                p.textContent = text;
                if (cls) p.className = cls;
                box.append(p);
            }
            box.append(row);
            document.body.append(box);
            row.firstChild.focus();
        });
    }

    // "2 more unfinished games are kept in this browser; 1 is being played in another tab."
    function moretext({kept, elsewhere}) {
        const games = (n) => (n === 1 ? "1 more unfinished game" : `${n} more unfinished games`);
        const parts = [];
        if (kept) parts.push(`${games(kept)} ${kept === 1 ? "is" : "are"} kept in this browser`);
        if (elsewhere)
            parts.push(`${games(elsewhere)} ${elsewhere === 1 ? "is" : "are"} being played in ` +
                       "another tab");
        return parts.length ? parts.join("; ") + "." : "";
    }

    function offer(g, more) {
        return ask([["The game you left unfinished is kept in this browser."],
                    [moretext(more), "more"]],
                   [[`Continue (level ${g.level})`, true], ["New game", false, "new"]]);
    }

    // A kept game this version cannot continue: offered once as a file, and dropped.
    async function refused(g, more) {
        await within("readwrite", (games, chunks) => drop(games, chunks, g.id)).catch(() => {});
        forgetold();
        release(g.id);
        const by = g.version ? `version ${g.version} of the game` : "an earlier version";
        await ask([[`The game you left unfinished (level ${g.level}) was played with ${by}, ` +
                    `and this page is version ${kVersion}, which cannot continue it.`],
                   ["It is no longer kept in this browser: save it as a file to watch it " +
                    "with korbeth-td --play.", "more"],
                   [moretext(more), "more"]],
                  [["Save recording", "save"], ["Go on", false, "new"]]);
        offered = null;
    }

    // The news beside "Save recording", shown while the browser cannot keep the game.
    const news = document.createElement("span");
    news.id = "unkept";
    news.setAttribute("role", "status");
    news.hidden = true;
    function tell(text) {
        news.textContent = text;
        news.hidden = !text;
        saver.classList.toggle("urged", !!text);
        if (text) saver.dataset.ready = "1"; // the news points to it
    }
    function cannotkeep(e) {
        if (!news.hidden) return;
        const full = e && (e.name === "QuotaExceededError" || /quota/i.test(e.message || ""));
        tell(`This browser cannot keep the game (${full ? "its storage is full" : "its storage " +
              "is turned off"}): "Save recording" saves it as a file.`);
        console.log("korbeth-td: cannot keep the game: " + (e && e.message));
    }
    function cankeep() {
        if (/cannot keep/.test(news.textContent)) tell("");
    }

    function save() {
        const text = (read && read(kFile)) || (offered && offered.text);
        if (document.activeElement && document.activeElement.blur)
            document.activeElement.blur(); // Space and the other keys are the game's again
        if (!text) return;
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([text], {type: "text/plain"}));
        const when = new Date().toISOString().slice(0, 19).replace("T", "-").replace(/:/g, "");
        link.download = `korbeth-td-${when}.txt`;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }

    const saver = button("Save recording", save);
    saver.id = "save";
    saver.title = "Save the game so far as a file: korbeth-td --play FILE or tdsim FILE plays it";
    // After the end of a game, the next one in this page: no reload, no wait for the loader.
    const anew = button("New game", again);
    anew.id = "newgame";
    anew.hidden = true;
    (document.getElementById("line") || document.body).append(news, saver, anew);

    // Once the game that ended is kept whole, the program starts over and records the next
    // into the same file from its start: a game of its own, under an id of its own.
    async function again() {
        anew.hidden = true;
        if (document.activeElement && document.activeElement.blur)
            document.activeElement.blur(); // Space and the other keys are the game's again
        while (busy) await new Promise((ok) => setTimeout(ok, 50));
        await keep();
        release(game.id);
        Object.assign(game, {bytes: 0, chunks: 0, flipat: -1, flip: "", level: 0, version: "",
                             replaces: null, continuing: false, live: false, kept: null,
                             snapat: 0});
        // The ended game's snapshots are not the next game's.
        try {
            Module.FS.unlink(kSnap);
        } catch {
            // It kept none.
        }
        offered = null;
        game.id = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2, 8);
        game.started = Date.now();
        await claim(game.id);
        try {
            sessionStorage.setItem(kTab, game.id);
        } catch {
            // A reload of this tab will offer the game as any other tab's.
        }
        timer = setInterval(keep, 1000);
        dispatchEvent(new CustomEvent("newgame", {detail: {}}));
    }

    document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden") hiding();
    });
    window.addEventListener("pagehide", hiding);
    addEventListener("gamestarted", (e) => {
        read = e.detail.readGameFile;
        saver.dataset.ready = "1"; // nothing to save before
    });
    // The program's end has written the recording's last lines; nothing changes after them.
    // A continued game that ends before it went on was refused by the program: it is offered
    // once as a file, and no longer kept.
    addEventListener("gameended", (e) => {
        clearInterval(timer);
        if (game.continuing && !game.live && e.detail.status !== 0) {
            within("readwrite", (games, chunks) => drop(games, chunks, game.replaces))
                .catch(() => {});
            forgetold();
            tell("The kept game could not be continued (this version plays it differently), " +
                 "and is no longer kept in this browser: \"Save recording\" saves it as a file.");
            return;
        }
        const last = () => (busy ? setTimeout(last, 50) : keep());
        last();
        anew.hidden = false;
    });
})();
