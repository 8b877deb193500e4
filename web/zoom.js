// Zooming into the picture and panning it, for fingers too broad for its buttons: two fingers
// zoom about the point between them (from the fit up to 4x) and pan; Ctrl and the mouse wheel
// (or a touchpad's pinch) zoom about the pointer; the bar's Fit button and a double tap of two
// fingers bring the whole picture back. The canvas element itself is moved and scaled by a CSS
// transform, so the page's layout, the program's mapping of clicks and the tests all see where
// the picture is; the game never sees a pinch or a pan. A lone finger is the game's: its tap
// is sent when it lifts, so that a second finger landing meanwhile makes a pinch, never a
// click. Zoomed in, a small marker at the edge of the view points to a life lost out of it.
// The view is kept in the browser across a rotation and a reload. Loaded before korbeth-td.js.
// It sends "tap" and hears the program's "lifelost" (the page's events: library_events.js).
"use strict";
(() => {
    const W = 840, H = 480; // the canvas, pixels
    const kMost = 4;        // the largest zoom, over the fit
    const kKey = "korbeth-td.view"; // the browser's storage: {zoom, x, y}
    const kStill = 10;      // CSS pixels a finger may stray in a tap of two fingers
    const kTapTime = 300, kDoubleTime = 400; // milliseconds: a two-finger tap, and between two
    const kMarkTime = 3000; // milliseconds a marker stays after its last life lost
    const canvas = document.getElementById("canvas");
    const side = document.getElementById("side");
    const fit = document.getElementById("fit");

    // The transform on the canvas now: moved by (dx, dy) CSS pixels, scaled by z about its
    // top-left corner. The view: the zoom and the canvas pixel at the middle of the stage.
    let shown = {dx: 0, dy: 0, z: 1};
    let view = {zoom: 1, x: W / 2, y: H / 2};

    // ---- Where the picture may go ----

    // The canvas's own box in the page's layout, which the transform leaves where it is.
    function fitbox() {
        const r = canvas.getBoundingClientRect();
        return {left: r.left - shown.dx, top: r.top - shown.dy, width: r.width / shown.z,
                height: r.height / shown.z};
    }

    // The part of the screen the picture may fill: inside a notch's insets, and beside or above
    // the bar and the help line, which stay in reach.
    function stage(box) {
        const pad = getComputedStyle(document.body), page = document.documentElement;
        const s = {left: parseFloat(pad.paddingLeft), top: parseFloat(pad.paddingTop),
                   right: page.clientWidth - parseFloat(pad.paddingRight),
                   bottom: page.clientHeight - parseFloat(pad.paddingBottom)};
        const b = side.getBoundingClientRect();
        if (b.width > 0 && b.height > 0) {
            if (b.left >= box.left + box.width - 1) s.right = Math.min(s.right, b.left);
            else if (b.top >= box.top + box.height - 1) s.bottom = Math.min(s.bottom, b.top);
        }
        return s;
    }

    // Along one axis: a picture larger than the stage covers it (no edge comes inside); a
    // smaller one stays wholly on it.
    function keepin(at, size, lo, hi) {
        return size >= hi - lo ? Math.min(lo, Math.max(hi - size, at))
                               : Math.min(hi - size, Math.max(lo, at));
    }

    // The picture at zoom z with its top-left corner at (left, top), held to the stage; at
    // the fit it is where the layout puts it.
    function placed(z, left, top) {
        const box = fitbox(), s = stage(box);
        z = Math.min(kMost, Math.max(1, z));
        if (z <= 1) return {z: 1, left: box.left, top: box.top, box, s};
        const w = box.width * z, h = box.height * z;
        return {z, left: keepin(left, w, s.left, s.right), top: keepin(top, h, s.top, s.bottom),
                box, s};
    }

    // The picture of a view: its zoom, with its canvas pixel (x, y) at the middle of the stage.
    function ofview(v) {
        const box = fitbox(), s = stage(box);
        const w = box.width * v.zoom, h = box.height * v.zoom;
        return placed(v.zoom, (s.left + s.right) / 2 - v.x * w / W,
                      (s.top + s.bottom) / 2 - v.y * h / H);
    }

    // ---- Showing it ----

    function show(p) {
        const w = p.box.width * p.z, h = p.box.height * p.z;
        view = {zoom: p.z, x: ((p.s.left + p.s.right) / 2 - p.left) * W / w,
                y: ((p.s.top + p.s.bottom) / 2 - p.top) * H / h};
        if (p.z === 1) {
            shown = {dx: 0, dy: 0, z: 1};
            canvas.style.transform = canvas.style.transformOrigin = canvas.style.clipPath = "";
        } else {
            shown = {dx: p.left - p.box.left, dy: p.top - p.box.top, z: p.z};
            canvas.style.transformOrigin = "0 0";
            canvas.style.transform = `translate(${shown.dx}px, ${shown.dy}px) scale(${p.z})`;
            // What lies off the stage is cut away (in the canvas's own CSS pixels), so that it
            // neither hides the bar nor takes its touches.
            const cut = (n) => `${Math.max(0, n / p.z)}px`;
            canvas.style.clipPath =
                `inset(${cut(p.s.top - p.top)} ${cut(p.left + w - p.s.right)} ` +
                `${cut(p.top + h - p.s.bottom)} ${cut(p.s.left - p.left)})`;
        }
        if (fit) fit.disabled = p.z === 1;
        marks();
    }

    function keep() {
        try {
            localStorage.setItem(kKey, JSON.stringify(view));
        } catch {
            // Storage full or turned off: the view is simply not kept.
        }
    }

    function tofit() {
        show(placed(1, 0, 0));
        keep();
    }

    // The picture's box on the screen now.
    function picture() {
        const r = canvas.getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
    }

    // Zooms by `factor` about the point (x, y) of the screen, which stays over the same pixel.
    function zoomabout(factor, x, y) {
        const r = picture(), box = fitbox();
        const z = Math.min(kMost, Math.max(1, shown.z * factor));
        const u = (x - r.left) / r.width, v = (y - r.top) / r.height;
        show(placed(z, x - u * box.width * z, y - v * box.height * z));
    }

    // ---- Fingers ----

    // The fingers on the picture: identifier -> {x, y, x0, y0} where it is and where it landed.
    const fingers = new Map();
    let lone = null;    // the lone finger's tap waiting for it to lift: {id, x, y} canvas pixels
    let pinch = null;   // two fingers or more at work: where they started, and the picture then
    let tapped = 0;     // when the last tap of two fingers ended
    const point = (t) => ({x: t.clientX, y: t.clientY});

    // Where the first two fingers are (or the one left), the picture then: what the fingers'
    // moves from here on are measured against.
    function grip() {
        const [a, b] = Array.from(fingers.values());
        const mid = b ? {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2} : {x: a.x, y: a.y};
        pinch.mid = mid;
        pinch.apart = b ? Math.max(1, Math.hypot(a.x - b.x, a.y - b.y)) : 0;
        pinch.picture = picture();
        pinch.zoom = shown.z;
    }

    // The pixel under the point between the fingers stays under it: spreading them zooms, moving
    // them together pans.
    function follow() {
        const [a, b] = Array.from(fingers.values());
        const mid = b ? {x: (a.x + b.x) / 2, y: (a.y + b.y) / 2} : {x: a.x, y: a.y};
        const apart = b && pinch.apart ? Math.hypot(a.x - b.x, a.y - b.y) / pinch.apart : 1;
        const box = fitbox(), p = pinch.picture;
        const z = Math.min(kMost, Math.max(1, pinch.zoom * apart));
        const u = (pinch.mid.x - p.left) / p.width, v = (pinch.mid.y - p.top) / p.height;
        show(placed(z, mid.x - u * box.width * z, mid.y - v * box.height * z));
    }

    function touchstart(e) {
        for (const t of e.changedTouches) {
            const {x, y} = point(t);
            fingers.set(t.identifier, {x, y, x0: x, y0: y});
        }
        if (fingers.size === 1 && !pinch && e.touches.length === 1) {
            // Its tap lands where it touched, however the finger strays before it lifts.
            const t = e.changedTouches[0], r = picture();
            lone = {id: t.identifier, x: Math.floor((t.clientX - r.left) * W / r.width),
                    y: Math.floor((t.clientY - r.top) * H / r.height)};
        } else if (fingers.size > 1) {
            // A second finger: no tap, whenever it lands.
            lone = null;
            if (!pinch) pinch = {began: performance.now(), still: true};
            grip();
        }
    }

    function touchmove(e) {
        for (const t of e.changedTouches) {
            const f = fingers.get(t.identifier);
            if (!f) continue;
            Object.assign(f, point(t));
            if (Math.hypot(f.x - f.x0, f.y - f.y0) > kStill && pinch) pinch.still = false;
        }
        if (pinch) follow();
    }

    function touchend(e) {
        for (const t of e.changedTouches) {
            if (!fingers.delete(t.identifier)) continue;
            if (lone && lone.id === t.identifier) {
                if (e.type === "touchend")
                    dispatchEvent(new CustomEvent("tap", {detail: {x: lone.x, y: lone.y}}));
                lone = null;
            }
        }
        if (!pinch) return;
        if (fingers.size > 0) return grip(); // the fingers left go on from where they are
        // All fingers lifted: two quick, still taps of two fingers bring the whole picture back.
        const now = performance.now();
        if (pinch.still && now - pinch.began < kTapTime) {
            if (now - tapped < kDoubleTime) {
                tapped = 0;
                tofit();
            } else {
                tapped = now;
            }
        } else {
            tapped = 0;
        }
        pinch = null;
        keep();
    }

    // A touch that began outside the picture never comes here: touch.js stops it first. Still,
    // a finger anywhere on the screen makes the one on the picture part of a gesture, no tap.
    addEventListener("touchstart", (e) => {
        if (lone && e.touches.length > 1) lone = null;
    }, {capture: true, passive: true});
    // Cancelled, a touch makes no mouse press of the browser's own besides the tap.
    const ours = (handle) => (e) => {
        if (e.cancelable) e.preventDefault();
        handle(e);
    };
    canvas.addEventListener("touchstart", ours(touchstart), {passive: false});
    canvas.addEventListener("touchmove", ours(touchmove), {passive: false});
    canvas.addEventListener("touchend", ours(touchend), {passive: false});
    canvas.addEventListener("touchcancel", touchend, {passive: true});

    // ---- The wheel, with Ctrl held (a touchpad's pinch sends the same) ----
    // Without Ctrl the wheel is nothing, as before. With it, the picture zooms and the page
    // does not, wherever the pointer is.
    addEventListener("wheel", (e) => {
        if (!e.ctrlKey) return;
        e.preventDefault();
        e.stopPropagation();
        const lines = e.deltaMode === WheelEvent.DOM_DELTA_LINE ? 33 :
                      e.deltaMode === WheelEvent.DOM_DELTA_PAGE ? 400 : 1;
        const box = fitbox(), s = stage(box);
        const over = e.clientX >= s.left && e.clientX < s.right && e.clientY >= s.top &&
                     e.clientY < s.bottom;
        zoomabout(Math.exp(-e.deltaY * lines / 500), over ? e.clientX : (s.left + s.right) / 2,
                  over ? e.clientY : (s.top + s.bottom) / 2);
        keep();
    }, {capture: true, passive: false});

    if (fit) fit.addEventListener("click", () => {
        fit.blur();
        tofit();
    });

    // ---- Lives lost out of view ----
    // One marker for the losses close together, at the edge of the stage towards them, with
    // how many; it goes when the place comes into view, at the fit, or a while after the last.
    const kNear = 45; // canvas pixels: losses closer than this share a marker
    const marks = (() => {
        const style = document.createElement("style");
        style.textContent = `
          .lost {
            position: fixed; left: 0; top: 0; z-index: 2; pointer-events: none;
            width: 30px; height: 30px; margin: -15px 0 0 -15px; border-radius: 50%;
            background: rgb(200 30 40 / 0.9); color: #fff; box-shadow: 0 0 0 2px #101014;
            font: bold 12px/30px sans-serif; text-align: center;
          }
          .lost i {
            position: absolute; left: 50%; top: 50%; width: 0; height: 0;
            border: 7px solid transparent; border-left: 9px solid rgb(200 30 40 / 0.9);
            margin: -7px 0 0 13px; transform-origin: -13px 7px;
          }
        `;
        document.head.append(style);
        const all = [];
        function place(m) {
            const r = picture(), box = fitbox(), s = stage(box);
            const x = r.left + m.x * r.width / W, y = r.top + m.y * r.height / H;
            const inview = x >= Math.max(s.left, r.left) && x < Math.min(s.right, r.right) &&
                           y >= Math.max(s.top, r.top) && y < Math.min(s.bottom, r.bottom);
            if (shown.z === 1 || inview) return false;
            const edge = 26; // the marker's middle, inside the stage's edge, with its arrow
            const mx = Math.min(s.right - edge, Math.max(s.left + edge, x));
            const my = Math.min(s.bottom - edge, Math.max(s.top + edge, y));
            m.el.style.transform = `translate(${mx}px, ${my}px)`;
            m.el.firstChild.style.transform = `rotate(${Math.atan2(y - my, x - mx)}rad)`;
            return true;
        }
        function drop(m) {
            clearTimeout(m.timer);
            m.el.remove();
            all.splice(all.indexOf(m), 1);
        }
        addEventListener("lifelost", (e) => {
            const {x, y} = e.detail;
            let m = all.find((o) => Math.hypot(o.x - x, o.y - y) < kNear);
            if (!m) {
                m = {x, y, count: 0, el: document.createElement("div")};
                m.el.className = "lost";
                m.el.setAttribute("role", "status");
                m.el.append(document.createElement("i"), document.createElement("span"));
                all.push(m);
            }
            m.count++;
            m.el.lastChild.textContent = `\u2212${m.count}`;
            m.el.title = `${m.count} ${m.count === 1 ? "life" : "lives"} lost here`;
            clearTimeout(m.timer);
            m.timer = setTimeout(() => drop(m), kMarkTime);
            if (place(m)) {
                if (!m.el.isConnected) document.body.append(m.el);
            } else {
                drop(m);
            }
        });
        // After every change of the view.
        return () => {
            for (const m of all.slice()) if (!place(m)) drop(m);
        };
    })();

    // ---- Kept across a rotation and a reload ----
    try {
        const v = JSON.parse(localStorage.getItem(kKey));
        if (v && [v.zoom, v.x, v.y].every(Number.isFinite)) view = v;
    } catch {
        // Nothing kept, or storage turned off: the fit.
    }
    // A rotation, or the help line or the bar changing size, moves the canvas's own box: the
    // same view is placed again in the new one.
    const again = () => show(ofview(view));
    new ResizeObserver(again).observe(side);
    new ResizeObserver(again).observe(canvas);
    addEventListener("resize", again);
    again();
})();
