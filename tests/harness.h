// Helpers for tests that play the whole program headless, as a player would.
#pragma once

#include "assets/catalogue.h"
#include "ownsettings.h"
#include "platform/headless.h"
#include "sim.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <string>

// Plays `script` from the program's first start until Escape or flip `ticks`.
inline SimResult play(const std::string& script, uint64_t ticks,
                      Backend backend = Backend::HeadlessNone,
                      std::function<void(uint64_t)> onflip = nullptr) {
    SimOptions o;
    o.backend = backend;
    o.ticks = ticks;
    o.onflip = std::move(onflip);
    return simulate(script, o);
}

// The title screen shows for two flips before a click can end it; a click at tick 2 starts the
// game, whose first frame is flip 4.
inline const char* kStartGame = "2 click 400 300\n";

// A new game with the pictures loaded and nothing drawn, for tests that drive the game's
// records and per-frame steps directly.
struct FreshGame : ::testing::Test {
    void SetUp() override {
        PlatformInit(Backend::HeadlessNone);
        loadcatalogue();
        resetall();
        PlatformReset();
    }
    void TearDown() override { resetall(); }
};
