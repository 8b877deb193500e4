// The page's bar of buttons, which a phone needs for want of a keyboard and a desktop shows so
// that nothing is only a key: Wave and the speed send exactly what their keys send (the game's
// Space reaches the game, and a recording, as a key press; F stays the window's), Sound and
// Music set the window's muting and the music's volume, each leaving the other as it is, and
// full screen is the browser's own. Pause and End belong to the page's menu (menu.js). Also
// what a phone needs around the canvas: no browser gesture over the game, the sound started by
// the first touch, and the hints that go once they have served. Only page elements: nothing
// here runs per frame. Loaded before korbeth-td.js. It hears the program's "controls" and
// "gameended" and watch.js's "watching", and sends "press" and "setcontrol" (the page's
// events: library_events.js).
"use strict";
(() => {
    const bar = document.getElementById("bar");
    const canvas = document.getElementById("canvas");
    const buttons = Array.from(bar.querySelectorAll("button[data-key]"));
    const button = (id) => document.getElementById(id);

    // The window's controls as the game last showed them (webpage.cpp tells of each change).
    const controls = {paused: false, speed: 1, muted: false, music: 6, musicon: 6};
    let ended = false;
    let watching = false; // the program plays a recording, not the player's game

    function press(key) {
        if (!ended) dispatchEvent(new CustomEvent("press", {detail: {key}}));
    }
    function set(name, value) {
        if (!ended) dispatchEvent(new CustomEvent("setcontrol", {detail: {name, value}}));
    }
    // What each button does that is not its key's press: muting leaves the music's volume as
    // it is and music off leaves muting, so that neither undoes the other.
    const acts = {
        sound: () => set("muted", controls.muted ? 0 : 1),
        music: () => set("music", controls.music > 0 ? 0 : controls.musicon || 6),
    };
    const menus = ["pause", "end"]; // the buttons that open the menu's dialogs (menu.js)

    addEventListener("watching", () => (watching = true));
    addEventListener("gamestarted", () => (ended = false)); // again, for a new game
    addEventListener("controls", (e) => {
        const now = e.detail;
        Object.assign(controls, now);
        // Watching, the game takes no key of the player's: only the window's buttons work.
        if (!ended) for (const b of buttons) b.disabled = watching && b.id === "wave";
        button("pause").setAttribute("aria-pressed", String(now.paused));
        button("speed").setAttribute("aria-pressed", String(now.speed > 1));
        document.getElementById("speedshown").textContent = now.speed + "x";
        button("sound").setAttribute("aria-pressed", String(now.muted));
        button("music").setAttribute("aria-pressed", String(now.music === 0));
    });
    addEventListener("gameended", () => {
        ended = true;
        for (const b of buttons) b.disabled = true;
    });

    for (const b of buttons.filter((b) => !menus.includes(b.id))) {
        b.addEventListener("click", () => {
            // A button kept focused would take the next Space or Enter for itself.
            b.blur();
            if (acts[b.id]) acts[b.id]();
            else press(Number(b.dataset.key));
        });
    }

    // ---- Full screen, which on a phone also hides the browser's bars ----
    const full = button("full");
    if (!document.fullscreenEnabled) full.hidden = true;
    full.addEventListener("click", async () => {
        full.blur();
        try {
            if (document.fullscreenElement) {
                await document.exitFullscreen();
            } else {
                await document.documentElement.requestFullscreen({navigationUI: "hide"});
                // A phone held upright turns the picture the long way, where it can.
                if (screen.orientation && screen.orientation.lock)
                    await screen.orientation.lock("landscape").catch(() => {});
            }
        } catch (e) {
            console.log("full screen refused: " + e.message);
        }
    });
    document.addEventListener("fullscreenchange", () =>
        full.setAttribute("aria-pressed", String(!!document.fullscreenElement)));

    // ---- No browser gesture over the game ----
    // The CSS (touch-action, user-select) covers today's browsers; older Safaris scroll, zoom
    // and pinch unless the events themselves are cancelled. A tap on a button must still click.
    for (const el of [canvas, bar]) {
        el.addEventListener("touchmove", (e) => e.preventDefault(), {passive: false});
        el.addEventListener("gesturestart", (e) => e.preventDefault());
        el.addEventListener("contextmenu", (e) => e.preventDefault());
    }
    bar.addEventListener("dblclick", (e) => e.preventDefault());

    // ---- A touch that begins outside the picture is nothing to the game ----
    // As a press in the window's bars beside the picture is no press. A browser gives a touch
    // that lands close by to the canvas all the same (a finger is broad), and the canvas would
    // take it for a touch at its edge: such a touch never reaches the canvas, and cancelled, it
    // makes no mouse press either.
    const away = new Set(); // identifiers of touches that began outside the picture
    function outside(e) {
        if (e.target !== canvas) return;
        const r = canvas.getBoundingClientRect();
        if (e.type === "touchstart")
            for (const t of e.changedTouches)
                if (t.clientX < r.left || t.clientX >= r.right || t.clientY < r.top ||
                    t.clientY >= r.bottom)
                    away.add(t.identifier);
        const all = Array.from(e.changedTouches).every((t) => away.has(t.identifier));
        if (e.type === "touchend" || e.type === "touchcancel")
            for (const t of e.changedTouches) away.delete(t.identifier);
        if (!all) return;
        e.stopPropagation();
        if (e.cancelable) e.preventDefault();
    }
    for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
        document.addEventListener(type, outside, {capture: true, passive: false});

    // ---- Sound starts with the first touch ----
    // Browsers let a page sound only after a gesture; the loader waits for a key, a mouse
    // press or a touchstart, but a phone counts a touch only when it ends. Once it has
    // started, the help line stops promising it.
    const soundhint = document.getElementById("soundhint");
    function sound() {
        const ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (!ctx) return;
        // Gone from sight but not from the layout: the bar beside it must not move under a
        // finger that is still on it.
        const started = () => (soundhint.style.visibility = "hidden");
        if (ctx.state === "running") started();
        else if (ctx.state === "suspended") ctx.resume().then(started).catch(() => {});
    }
    for (const type of ["touchend", "pointerup", "click", "keydown"])
        document.addEventListener(type, sound, {capture: true, passive: true});

    // ---- Two fingers zoom: said once on a touch screen, ever ----
    // Kept in the browser, so that a player who has read it is not told again at every visit.
    const kZoomTold = "korbeth-td.zoomtold";
    const zoomhint = document.getElementById("zoomhint");
    let told = true;
    try {
        told = localStorage.getItem(kZoomTold) === "1";
        if (!told) localStorage.setItem(kZoomTold, "1");
    } catch {
        // A browser that keeps nothing cannot remember it either: it is not said at all.
    }
    if (!told && matchMedia("(pointer: coarse)").matches) {
        zoomhint.classList.add("new");
        // It goes after a while, or as soon as two fingers have zoomed.
        const gone = () => zoomhint.classList.remove("new");
        setTimeout(gone, 15000);
        addEventListener("touchstart", (e) => e.touches.length > 1 && gone(),
                         {capture: true, passive: true});
    }
})();
