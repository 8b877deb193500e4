// The monkey's game killed and continued over and over: played in pieces, each recorded into
// one file as the window records it, the program "killed" after each piece (the file let go as
// it stands, with no end), and continued from that file as --continue does (where it stood,
// what of the file is kept, every checksum in it checked on the way), in the same process on
// the headless backend. Shared by the continuing test (short) and the soak bench (long).
#pragma once

#include "monkey.h"
#include "replay/recorder.h"
#include "state/checksum.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace monkey {

struct Continued {
    uint64_t pieces = 0;   // runs of the program, the first and every continuation
    uint64_t replayed = 0; // flips played in all, catching up included
    uint64_t checked = 0;  // recorded checksums met on the way
    uint64_t sum = 0;      // the state at the end of the last piece
    uint64_t straight = 0; // the state at the same flip in one run without a break
    std::string fault;     // the first thing that went wrong, "" if none
};

// Plays `ticks` flips of the monkey's input from `seed`, killing and continuing every `every`
// flips, recording into `path`.
inline Continued continued(uint32_t seed, int64_t ticks, int64_t every, const std::string& path) {
    namespace fs = std::filesystem;
    Continued c;
    std::vector<ScriptEvent> all = input(seed, ticks);
    std::error_code ec;
    fs::remove(path, ec);
    for (int64_t upto = every; upto <= ticks && c.fault.empty(); upto += every) {
        // Continue what the last piece left, or start afresh.
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        in.close();
        ContinuePoint point;
        std::string error;
        if (c.pieces > 0 && !continuepoint(text, point, error)) {
            c.fault = "piece " + std::to_string(c.pieces) + ": " + error;
            break;
        }
        int64_t from = c.pieces > 0 ? point.lastflip : 0;
        std::vector<ScriptEvent> events = point.events;
        for (const ScriptEvent& e : all)
            if (e.tick > from && e.tick <= upto) events.push_back(e);
        std::FILE* f = nullptr;
        if (c.pieces == 0) {
            f = takerecording(path, error);
        } else if ((f = std::fopen(path.c_str(), "r+b"))) {
            // In the file itself, as the window goes on: what it holds is kept, its end redone.
            fs::resize_file(path, point.keep, ec);
        }
        if (!f) {
            c.fault = "cannot write " + path;
            break;
        }
        Recorder rec;
        if (c.pieces == 0)
            rec.start(f, path, recordingheader(), recordingflipat(), 0, 0);
        else
            rec.start(f, path, point.again + "# continued at tick " + std::to_string(from) + "\n",
                      long(point.sums.lastflipat), from, point.sums.level);
        rec.forgetpointer();
        size_t next = 0;
        while (next < all.size() && all[next].tick <= from) next++;
        SimOptions o;
        o.onflip = [&](uint64_t t) {
            int64_t tick = int64_t(t);
            c.replayed++;
            if (tick <= from) return;
            rec.flipped(tick, rec.wantsum(tick) ? statechecksum() : 0, gamelevel(), waveon != 0);
            for (; next < all.size() && all[next].tick == tick; next++) rec.took(all[next]);
            rec.framestart();
        };
        Player player(events, point.sums, upto, false, false);
        SimResult r = simulate(player, o);
        if (r.ended != "ticks")
            c.fault =
                "piece " + std::to_string(c.pieces) + " ended by " + r.ended + ": " + r.message;
        else if (!player.check().ok())
            c.fault = "piece " + std::to_string(c.pieces) + ": " + player.check().verdict;
        c.checked += player.check().next;
        c.sum = statechecksum();
        rec.close(); // killed: the file as it stands, without its end
        c.pieces++;
    }
    SimOptions o;
    o.ticks = uint64_t(ticks / every * every);
    SimResult r = simulate(all, o);
    if (r.ended != "ticks" && c.fault.empty())
        c.fault = "the run without a break ended by " + r.ended;
    c.straight = statechecksum();
    return c;
}

} // namespace monkey
