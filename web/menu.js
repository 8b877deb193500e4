// The page's menu: the window's pause (P, the Pause key, the bar's Pause, a controller's Start)
// shows over the held game, as the page's own controls, the lines of the window's menu: Resume,
// the effects' and the music's volumes, the speed, full screen, crisp pixels, pausing while
// the page is hidden, the controls, and End game, which asks first. A page hidden pauses. Each control shows the
// window's value as the program tells it ("controls") and sets it as it changes ("setcontrol"),
// so the keys and the menu never disagree; none of it reaches the game. The keys that land in
// the page's dialogs stay there: the game and the window's keys never see them. Loaded before
// korbeth-td.js. It hears the program's "controls" and "gameended" and watch.js's "watching",
// and sends "press" and "setcontrol" (the page's events: library_events.js).
"use strict";
(() => {
    const element = (id) => document.getElementById(id);
    const menu = element("menu"), ask = element("endask");
    const effects = element("effects"), music = element("musicvolume");
    const speeds = Array.from(menu.querySelectorAll("input[name=speed]"));
    const full = element("fullscreen"), crisp = element("crisp"), hidden = element("pausehidden");

    // The window's controls as the program last told them.
    const controls = {paused: false, speed: 1, volume: 8, muted: false, music: 6, crisp: false,
                      pausehidden: true};
    let started = false; // the program has told its controls: it runs
    let ended = false;
    let watching = false; // the program plays a recording, not the player's game
    let asking = false;   // the question before the end holds the game, not the menu
    let toend = false;    // the menu closes for that question, the game kept held

    function press(key) {
        if (!ended) dispatchEvent(new CustomEvent("press", {detail: {key}}));
    }
    function set(name, value) {
        if (!ended) dispatchEvent(new CustomEvent("setcontrol", {detail: {name, value}}));
    }

    // ---- What the menu shows ----

    function show() {
        effects.value = controls.volume;
        element("effectsshown").textContent = controls.volume;
        music.value = controls.music;
        element("musicshown").textContent = controls.music || "off";
        for (const r of speeds) r.checked = Number(r.value) === controls.speed;
        crisp.checked = controls.crisp;
        hidden.checked = controls.pausehidden;
        full.checked = !!document.fullscreenElement;
        document.body.classList.toggle("crisp", controls.crisp);
    }

    addEventListener("watching", () => (watching = true));
    addEventListener("gamestarted", () => (ended = false)); // again, for a new game
    addEventListener("controls", (e) => {
        const was = controls.paused;
        started = true;
        Object.assign(controls, e.detail);
        show();
        // The window paused by its own (a controller's Start, a controller pulled out): the menu
        // shows, as for the page's Pause. Not for a page hidden, which comes back to "PAUSED",
        // nor for the question before the end. Resumed by the window, it goes.
        if (controls.paused && !was && !asking && !document.hidden && !menu.open && !watching)
            open();
        if (!controls.paused && menu.open) menu.close();
    });
    addEventListener("gameended", () => {
        ended = true;
        if (menu.open) menu.close();
        if (ask.open) ask.close();
    });

    // ---- Opening and closing ----

    // A recording watched pauses with "PAUSED" alone, as in the window: its keys are the
    // timeline's (a frame back and on, while paused), and the slider stands where the menu would.
    function pause() {
        if (watching) set("paused", 1);
        else open();
    }
    function open() {
        if (ended || !started || menu.open) return;
        show();
        menu.returnValue = "";
        // Not modal: the page around it (its bar, "Save recording") still answers the mouse.
        menu.show();
        element("resume").focus();
        if (!controls.paused) set("paused", 1);
    }
    menu.addEventListener("close", () => {
        // Resume, Escape, P, a controller's B: the game goes on. The focus leaves the menu's
        // controls, where Space or Enter would work them unseen.
        if (document.activeElement) document.activeElement.blur();
        if (toend) {
            toend = false;
            endgame(true);
        } else if (controls.paused) {
            set("paused", 0);
        }
    });
    element("pause").addEventListener("click", (e) => {
        e.currentTarget.blur();
        if (controls.paused) set("paused", 0);
        else pause();
    });

    // The window's P and Pause are the menu's in the page, and the keys typed into a dialog of
    // the page are the dialog's: taken on their way in, before SDL's listener on the window
    // hears them (a browser still does what each key does to the control in focus).
    const pausekey = (e) => (e.key === "p" || e.key === "P" || e.key === "Pause") && !e.ctrlKey &&
                            !e.altKey && !e.metaKey;
    addEventListener("keydown", (e) => {
        if (menu.open || ask.open) {
            e.stopPropagation();
            if (menu.open && (pausekey(e) || e.key === "Escape")) {
                e.preventDefault();
                if (!e.repeat) menu.close();
            }
            return;
        }
        if (!pausekey(e) || !started || ended) return;
        e.stopPropagation();
        e.preventDefault();
        if (e.repeat) return;
        if (controls.paused) set("paused", 0);
        else pause();
    }, {capture: true});
    // SDL cancels what a browser does on a key press (Enter on a button presses it) and on a
    // key's release (Space on a button or a box).
    for (const type of ["keypress", "keyup"])
        addEventListener(type, (e) => {
            if (menu.open || ask.open || pausekey(e)) e.stopPropagation();
        }, {capture: true});

    // ---- A page nobody sees pauses ----

    // Behind another tab, or with the browser minimised, the game would play on unseen (or in
    // jerks, where the browser slows a hidden page's timers): it holds with the window's own
    // pause, and comes back to "PAUSED". The setting is the window's, kept with the others.
    document.addEventListener("visibilitychange", () => {
        if (document.hidden && controls.pausehidden && !controls.paused && started && !ended)
            set("paused", 1);
    });

    // ---- Its lines ----

    effects.addEventListener("input", () => set("volume", Number(effects.value)));
    music.addEventListener("input", () => set("music", Number(music.value)));
    for (const r of speeds) r.addEventListener("change", () => set("speed", Number(r.value)));
    crisp.addEventListener("change", () => set("crisp", crisp.checked ? 1 : 0));
    hidden.addEventListener("change", () => set("pausehidden", hidden.checked ? 1 : 0));
    full.addEventListener("change", async () => {
        try {
            if (document.fullscreenElement) await document.exitFullscreen();
            else await document.documentElement.requestFullscreen({navigationUI: "hide"});
        } catch (e) {
            console.log("full screen refused: " + e.message);
        }
        full.checked = !!document.fullscreenElement;
    });
    document.addEventListener("fullscreenchange", () => (full.checked = !!document.fullscreenElement));
    element("menuend").addEventListener("click", () => {
        toend = true;
        menu.close();
    });

    // ---- The end of a game, which cannot be taken back ----

    // The game holds still while the page asks; from the menu, "Keep playing" goes back to it.
    function endgame(frommenu) {
        const pausedbefore = controls.paused;
        asking = true;
        if (!pausedbefore) set("paused", 1);
        element("endquestion").textContent = watching ? "Stop watching?" : "End this game?";
        ask.returnValue = "";
        ask.showModal();
        ask.addEventListener("close", () => {
            asking = false;
            if (document.activeElement) document.activeElement.blur();
            if (ask.returnValue === "end") {
                // A paused game takes no key: it goes on for the Escape.
                set("paused", 0);
                press(27);
            } else if (frommenu) {
                open();
            } else if (!pausedbefore) {
                set("paused", 0);
            }
        }, {once: true});
    }
    element("end").addEventListener("click", (e) => {
        e.currentTarget.blur();
        endgame(false);
    });
})();
