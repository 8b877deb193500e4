// Plays the whole program on a headless backend from a replay script: the engine behind the
// replay runner and the tests that drive the game as a player would.
#pragma once

#include "platform/platform.h"
#include "replay/player.h"
#include "replay/replay.h"
#include "state/checksum.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SimOptions {
    Backend backend = Backend::HeadlessNone;
    uint64_t ticks = 5000000;             // stop after this flip
    std::string datafolder;               // searched first for the pictures and sounds, if set
    std::function<void(uint64_t)> onflip; // after each flip, before that tick's input: the tick
    // A snapshot to play on from (state/snapshot.h), or none: the run is taken there as its first
    // flip ends, and goes on from the flip it was taken after.
    std::string snapshot;
};

struct SimResult {
    std::string ended;   // "escape", "ticks" or "fatal"
    int status = 0;      // the program's exit status
    uint64_t ticks = 0;  // flips made
    std::string message; // what a fatal stop said
};

// Starts the program from its first start and plays it until Escape, a fatal error or the
// last tick. Runs may follow one another in the same process.
SimResult simulate(const std::vector<ScriptEvent>& events, const SimOptions& options);

// The same, played by `player`, which hands over the input, checks the checksums and says
// where the run stops (options.ticks is not read); a game that ends by itself is told to it.
SimResult simulate(Player& player, const SimOptions& options);

// Convenience for tests: parses the script (failing loudly on a bad one) and plays it.
SimResult simulate(const std::string& script, const SimOptions& options);

// One line of the runner's trace: the state after the current flip, as a JSON object.
std::string statejson(uint64_t tick, bool entities);
