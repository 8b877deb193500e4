// Keeps the page's game: the program records it into a file of its own file system, and this
// copies that recording into the browser's storage every second and whenever the page is
// hidden, so that a closed tab, a reload or a phone that drops the page loses at most a second.
// Opened with an unfinished game kept, the page offers to continue it (the program replays it
// and plays on, as korbeth-td --continue does) or to start a new game; and "Save recording"
// saves the game so far as a file that tdsim and korbeth-td --play play.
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
    const kKey = "korbeth-td.game";  // the browser's storage: the recording's text
    const kFolder = "/games", kName = "game.txt";
    const kFile = kFolder + "/" + kName; // where the program writes it
    let playing = false;
    let timer = 0;     // the copying every second, while the game runs
    let copied = null; // the text last copied: an unchanged game is not written again
    let read = null;   // the program's reader of its own files, once it has started

    // The program reads its arguments when main starts: they are added to this array then.
    Module.arguments = Module.arguments || [];
    Module.preRun = [].concat(Module.preRun || [], begin);

    function kept() {
        try {
            return localStorage.getItem(kKey);
        } catch {
            return null; // storage turned off: nothing is kept
        }
    }

    function keep() {
        if (!playing || !read) return;
        const text = read(kFile);
        if (!text || text === copied) return;
        try {
            localStorage.setItem(kKey, text);
            copied = text;
        } catch {
            // Full or turned off: the game goes on, unkept.
        }
    }

    // The level a kept game was left at: its last "# level" line; 0 when the title screen had
    // come back (the game was over) or it never left it.
    function unfinished(text) {
        const lines = (text || "").match(/^# level \d+ \d+$/gm);
        return lines ? Number(lines[lines.length - 1].split(" ")[3]) : 0;
    }

    function begin() {
        Module.FS_createPath("/", kFolder.slice(1), true, true);
        const text = kept(), level = unfinished(text);
        if (!level) return start(["--record", kFile]);
        Module.addRunDependency("korbeth-choice");
        offer(level, (resume) => {
            if (resume) Module.FS_createDataFile(kFolder, kName, text, true, true);
            start(resume ? ["--continue", kFile] : ["--record", kFile]);
            // Once the offer has gone from the screen: the replay holds the page a moment.
            requestAnimationFrame(() => setTimeout(() => {
                Module.removeRunDependency("korbeth-choice");
            }, 0));
        });
    }

    function start(args) {
        Module.arguments.push(...args);
        playing = true;
        timer = setInterval(keep, 1000);
    }

    // ---- What the player sees: the offer, and the button that saves the recording ----

    const style = document.createElement("style");
    style.textContent = `
      #offer {
        position: fixed; inset: 0; display: flex; flex-direction: column; align-items: center;
        justify-content: center; gap: 1em; background: #101014; color: #e0e0e8;
        font: 18px/1.5 sans-serif; text-align: center; padding: 1em;
      }
      #offer div { display: flex; gap: 1em; flex-wrap: wrap; justify-content: center; }
      #offer button, #save {
        font: inherit; color: #101014; background: #e8c060; border: 0; border-radius: 4px;
        padding: 0.5em 1.2em; min-height: 44px; cursor: pointer;
      }
      #offer button.new { background: #55556a; color: #e0e0e8; }
      #save { font-size: 13px; padding: 0 0.6em; min-height: 0; background: #55556a; color: #e0e0e8; }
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

    function offer(level, choose) {
        const box = document.createElement("div");
        box.id = "offer";
        box.setAttribute("role", "dialog");
        const text = document.createElement("p");
        text.textContent = "The game you left unfinished is kept in this browser.";
        const choices = document.createElement("div");
        const pick = (resume) => () => {
            box.remove();
            choose(resume);
        };
        choices.append(button(`Continue (level ${level})`, pick(true)),
                       button("New game", pick(false), "new"));
        box.append(text, choices);
        document.body.append(box);
        choices.firstChild.focus();
    }

    function save() {
        const text = (read && read(kFile)) || kept();
        saver.blur(); // Space and the other keys are the game's again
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
    (document.getElementById("line") || document.body).append(saver);

    document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden") keep();
    });
    window.addEventListener("pagehide", keep);
    addEventListener("gamestarted", (e) => (read = e.detail.readGameFile));
    // The program's end has written the recording's last lines; nothing changes after them.
    addEventListener("gameended", () => {
        keep();
        clearInterval(timer);
    });
})();
