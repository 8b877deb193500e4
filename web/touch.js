// The page's controls for touch screens, which have no keyboard: each button of the bar sends
// exactly what its key sends (the game's Space and Escape reach the game, and a recording, as
// key presses; P, F, M and N stay the window's), full screen is the browser's own, and the end
// of a game asks first. Also what a phone needs around the canvas: no browser gesture over the
// game, and the sound started by the first touch. Only page elements: nothing here runs per
// frame. Loaded before korbeth-td.js. It hears the program's "controls" and "gameended" and
// watch.js's "watching", and sends "press" (the page's events: library_events.js).
"use strict";
(() => {
    const bar = document.getElementById("bar");
    const canvas = document.getElementById("canvas");
    const buttons = Array.from(bar.querySelectorAll("button[data-key]"));
    const button = (id) => document.getElementById(id);
    const ask = document.getElementById("endask");

    // The window's controls as the game last showed them (webpage.cpp tells of each change).
    const controls = {paused: false, speed: 1, muted: false, music: 6};
    let ended = false;
    let watching = false; // the program plays a recording, not the player's game

    function press(key) {
        if (!ended) dispatchEvent(new CustomEvent("press", {detail: {key}}));
    }

    addEventListener("watching", () => (watching = true));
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
        if (ask.open) ask.close();
        for (const b of buttons) b.disabled = true;
    });

    for (const b of buttons) {
        b.addEventListener("click", () => {
            // A button kept focused would take the next Space or Enter for itself.
            b.blur();
            if (b.id === "end") endgame();
            else press(Number(b.dataset.key));
        });
    }

    // The end of a game cannot be taken back: the game holds still while the page asks.
    function endgame() {
        const pausedbefore = controls.paused;
        if (!pausedbefore) press(112);
        document.getElementById("endquestion").textContent =
            watching ? "Stop watching?" : "End this game?";
        ask.returnValue = "";
        ask.showModal();
        ask.addEventListener("close", () => {
            if (ask.returnValue === "end") {
                // A paused game takes no key: it goes on for the Escape.
                if (controls.paused) press(112);
                press(27);
            } else if (!pausedbefore) {
                press(112);
            }
        }, {once: true});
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
    // press or a touchstart, but a phone counts a touch only when it ends.
    function sound() {
        const ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (ctx && ctx.state === "suspended") ctx.resume().catch(() => {});
    }
    for (const type of ["touchend", "pointerup", "click", "keydown"])
        document.addEventListener(type, sound, {capture: true, passive: true});
})();
