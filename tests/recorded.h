// Recordings as the window game writes them, made headless from a script: for tests of what
// reads, watches and continues recorded games without a window to play them in.
#pragma once

#include "harness.h"
#include "shell/game.h"

#include <stdexcept>
#include <string>
#include <vector>

// `script` as the window game records it when its program stops after flip `last`: the header
// with that last flip, and after each flip its checksum (every 600), the level when it changes
// and the tick's input. With `escape`, the player ended the game with Escape in that flip, and
// the end checksum follows.
inline std::string recorded(const std::string& script, int64_t last, bool escape = false) {
    std::vector<ScriptEvent> events;
    std::string error;
    std::string all = script + (escape ? std::to_string(last) + " key escape\n" : "");
    if (!parsescript(all, events, error)) throw std::invalid_argument(error);
    std::string text = headerline() + "\n" + lastflipline(last) + "\n";
    size_t next = 0;
    int level = 0;
    auto inputof = [&](int64_t tick) {
        for (; next < events.size() && events[next].tick <= tick; next++)
            text += scriptline(events[next]) + "\n";
    };
    inputof(0);
    SimOptions o;
    o.ticks = uint64_t(last) + 1;
    o.onflip = [&](uint64_t t) {
        if (t > uint64_t(last)) return;
        if (t % kChecksumEvery == 0)
            text += checksumline(int64_t(t), statechecksum(), false) + "\n";
        if (gamelevel() != level) text += levelline(int64_t(t), level = gamelevel()) + "\n";
        inputof(int64_t(t));
    };
    SimResult r = simulate(events, o);
    if (escape) text += checksumline(int64_t(r.ticks), statechecksum(), true) + "\n";
    return text;
}
