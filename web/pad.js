// A game controller in the page. The program reads the pad itself (SDL reads the browser's
// Gamepad API as it reads the keys) and says when it is in use; this is what the page around
// the canvas does with one: the help line names the controller's buttons while the program's
// pointer follows it, and goes back to the keys or the taps at the first mouse move, key or
// touch; and a dialog of the page's own (the offer to continue a kept game, the question before
// ending one, the menu) answers the pad, so that a player holding only a controller is never
// stuck in front of one: the d-pad moves between its buttons and lines (Left and Right move a
// slider in focus), A presses the one in focus, B closes a question or the menu as Escape
// does. The pads are read on animation frames while one is connected: a
// page without one pays nothing. Loaded before korbeth-td.js. It hears the program's
// "controls" (the page's events: library_events.js).
"use strict";
(() => {
    // The buttons by their place on the standard layout, whatever their letters.
    const kSouth = 0, kEast = 1, kUp = 12, kDown = 13, kLeft = 14, kRight = 15;
    // A stick tilted less than this, of full tilt, is at rest: the window's own dead zone.
    const kDeadZone = 0.2;

    // ---- The help line ----

    let told = false; // the program's last word: a controller in use
    function use(pad) {
        document.body.classList.toggle("pad", pad);
    }
    // The program's word, and the pads as read below, turn the help line to the controller;
    // only a change of the program's mind counts, since a key, or a mouse moved beside the
    // canvas, may have taken the line back from a controller the program still counts in use.
    addEventListener("controls", (e) => {
        const pad = !!e.detail.pad;
        if (pad !== told) use(pad);
        told = pad;
    });
    // A browser sends a mouse move of its own when the page under a still pointer changes
    // (such as this help line): only a pointer that has moved counts.
    let mouse = null;
    addEventListener("mousemove", (e) => {
        const at = e.screenX + "," + e.screenY;
        if (mouse !== null && at !== mouse) use(false);
        mouse = at;
    }, {capture: true, passive: true});
    for (const type of ["keydown", "touchstart", "mousedown", "wheel"])
        addEventListener(type, () => use(false), {capture: true, passive: true});

    // ---- Reading the pads ----

    // A page in a frame whose host forbids the Gamepad API is refused at every reading, and SDL,
    // which reads at its start, would stop the program there: to this page, and to the program,
    // such a browser simply has no pads.
    try {
        if (navigator.getGamepads) navigator.getGamepads();
    } catch {
        navigator.getGamepads = () => [];
    }

    function connected() {
        const all = (navigator.getGamepads && navigator.getGamepads()) || [];
        return Array.from(all).filter((p) => p && p.connected);
    }

    const down = (b) => (typeof b === "object" ? b.pressed : b === 1);
    let reading = false;
    const before = new Map(); // gamepad index -> {buttons, axes} as read at the last frame

    function read() {
        const pads = connected();
        for (const pad of pads) {
            const was = before.get(pad.index) || {buttons: [], axes: []};
            const buttons = Array.from(pad.buttons, down);
            const axes = Array.from(pad.axes);
            const pressed = buttons.flatMap((held, i) => (held && !was.buttons[i] ? [i] : []));
            // A stick counts as it moves out past its dead zone, not while it rests tilted.
            const moved = axes.some((a, i) => Math.abs(a) > kDeadZone && a !== was.axes[i]);
            if (pressed.length || moved) use(true);
            for (const b of pressed) answer(b);
            before.set(pad.index, {buttons, axes});
        }
        reading = pads.length > 0;
        if (reading) requestAnimationFrame(read);
        else before.clear();
    }
    function start() {
        if (reading) return;
        reading = true;
        requestAnimationFrame(read);
    }
    addEventListener("gamepadconnected", start);
    // A pad the browser has let this page see already, before these listeners were there.
    if (connected().length) start();

    // ---- The page's own dialogs ----

    // The dialog over the page now, if any: a modal <dialog>, or a box that says it is one.
    function dialog() {
        for (const d of document.querySelectorAll("dialog[open], [role=dialog]"))
            if (d.getClientRects().length) return d;
        return null;
    }

    function answer(button) {
        const d = dialog();
        if (!d) return;
        // A menu's lines are its sliders and boxes too: Left and Right move a slider.
        const choices = Array.from(
            d.querySelectorAll("button:not([disabled]), input:not([disabled]), summary"));
        if (!choices.length) return;
        const at = choices.indexOf(document.activeElement);
        const slider = at >= 0 && choices[at].type === "range" ? choices[at] : null;
        if (slider && (button === kLeft || button === kRight)) {
            if (button === kLeft) slider.stepDown();
            else slider.stepUp();
            slider.dispatchEvent(new Event("input", {bubbles: true}));
        } else if (button === kSouth) {
            (at >= 0 ? choices[at] : choices[0]).click();
        } else if (button === kEast) {
            // As Escape would: a question closes unanswered; a choice between two ways stays.
            if (d.tagName === "DIALOG") d.close();
        } else if ([kUp, kDown, kLeft, kRight].includes(button)) {
            const step = button === kUp || button === kLeft ? -1 : 1;
            const next = at < 0 ? 0 : Math.min(choices.length - 1, Math.max(0, at + step));
            choices[next].focus();
        }
    }
})();
