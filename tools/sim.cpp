// The headless driver: delivers a script's events after their flips, stops at the last tick,
// and reads the game state out as JSON or as a checksum.
#include "sim.h"

#include "platform/headless.h"
#include "shell/game.h"
#include "state/snapshot.h"
#include "state/bomb.h"
#include "state/boom.h"
#include "state/bullet.h"
#include "state/enemies.h"
#include "state/state.h"
#include "state/towers.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

struct StopRun {};

// ---- JSON ----

void put(std::string& s, const char* key) {
    if (s.back() != '{') s += ',';
    s += '"';
    s += key;
    s += "\":";
}

void value(std::string& s, double v, int digits) {
    if (!std::isfinite(v)) {
        s += "null";
        return;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    s += buf;
}
void value(std::string& s, float v) { value(s, double(v), 9); }
void value(std::string& s, double v) { value(s, v, 17); }
void value(std::string& s, int32_t v) { s += std::to_string(v); }
void value(std::string& s, uint8_t v) { s += std::to_string(int(v)); }

template <class T> void record(std::string& s, const T& e) {
    s += '{';
    e.fields([&](const char* name, auto v) {
        put(s, name);
        value(s, v);
    });
    s += '}';
}

template <class L> void items(std::string& s, const char* key, const L& list) {
    put(s, key);
    s += '[';
    bool first = true;
    list.each([&](const auto& e) {
        if (!first) s += ',';
        first = false;
        record(s, e);
    });
    s += ']';
}

template <class T> void tower(std::string& s, const ListEntry& e, const char* kind) {
    record(s, *static_cast<const T*>(e.p));
    s.pop_back();
    s += ",\"kind\":\"";
    s += kind;
    s += "\"}";
}

// Each tower with its record's name, since the list mixes them.
void items(std::string& s, const char* key, const MixedList& list) {
    put(s, key);
    s += '[';
    for (const auto& e : list.raw()) {
        if (!e.p) continue;
        if (s.back() != '[') s += ',';
        if (e.kind == tgun::kind)
            tower<tgun>(s, e, "tgun");
        else if (e.kind == tcan::kind)
            tower<tcan>(s, e, "tcan");
        else
            tower<trad>(s, e, "trad");
    }
    s += ']';
}

} // namespace

std::string statejson(uint64_t tick, bool entities) {
    std::string s = "{";
    put(s, "tick");
    s += std::to_string(tick);
    put(s, "phase");
    s += phase == Phase::title ? "\"title\"" : phase == Phase::victory ? "\"victory\"" : "\"play\"";
    statemembers([&](const char* name, auto v) {
        put(s, name);
        value(s, v);
    });
    statelists([&](const char* name, const auto& list) {
        put(s, name);
        s += std::to_string(list.size());
    });
    put(s, "sounds");
    s += '{';
    for (auto& [file, n] : HeadlessPlays()) {
        if (s.back() != '{') s += ',';
        s += '"' + file + "\":" + std::to_string(n);
    }
    s += '}';
    put(s, "urls");
    s += std::to_string(HeadlessUrls());
    if (entities)
        statelists([&](const char* name, const auto& list) {
            items(s, (std::string(name) + "_items").c_str(), list);
        });
    s += '}';
    return s;
}

SimResult simulate(Player& player, const SimOptions& options) {
    PlatformInit(options.backend);
    if (!options.datafolder.empty()) HeadlessDataFolderFirst(options.datafolder);
    resetprogram();
    player.start();
    bool jumped = options.snapshot.empty();
    HeadlessSetFlipHook([&]() {
        if (!jumped) {
            jumped = true;
            SnapshotInfo info;
            std::string why;
            if (!readsnapshot(options.snapshot, info, why)) throw ProgramExit{2, why};
            player.rewind(info.flip);
            askrewind(options.snapshot);
            return;
        }
        int64_t tick = int64_t(HeadlessFlips());
        if (options.onflip) options.onflip(uint64_t(tick));
        // A headless run has no pause to make, and goes on by itself.
        if (player.flipped(tick, player.wantsum(tick) ? statechecksum() : 0) == Next::Stop)
            throw StopRun{};
    });
    SimResult r;
    try {
        gamemain();
    } catch (const StopRun&) {
        r.ended = "ticks";
    } catch (const ProgramExit& e) {
        r.ended = e.status == 0 ? "escape" : "fatal";
        r.status = e.status;
        r.message = e.message;
    }
    HeadlessSetFlipHook(nullptr);
    r.ticks = HeadlessFlips();
    if (r.ended == "escape") player.ended(int64_t(r.ticks), statechecksum());
    return r;
}

SimResult simulate(const std::vector<ScriptEvent>& events, const SimOptions& options) {
    Player player(events, Checksums{}, int64_t(options.ticks), false);
    return simulate(player, options);
}

SimResult simulate(const std::string& script, const SimOptions& options) {
    std::vector<ScriptEvent> events;
    std::string error;
    if (!parsescript(script, events, error)) throw std::invalid_argument(error);
    return simulate(events, options);
}
