// The run as the backends share it (system.cpp): the backend chosen, whoever drives the window
// beside the player, the flips so far and the headless clock, the hook after each flip, and the
// folders the data are looked for in.
#pragma once

#include "platform/driver.h"
#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

extern Backend gBackend;

// ---- Whoever drives the window beside the player (driver.h) ----

extern Driver* gDriver;           // or nullptr: the player alone
extern uint64_t (*gStateProbe)(); // the game's checksum, for a web page; or nullptr
extern bool gEnded;               // the program ended in a place it may start over in (a page)
inline Feed CurrentFeed() { return gDriver ? gDriver->feed() : Feed::Player; }
// The game is on its way to a snapshot (SetUnwinding): what it runs is forgotten.
extern bool gUnwinding;
// A continued game catching up with its recording, or one being unwound: no window, sound or
// waiting.
inline bool CatchingUp() { return gUnwinding || (gDriver && gDriver->feed() == Feed::Unseen); }
// The frame being drawn will never be shown (a continued game catching up): nothing is drawn,
// even in a window that is open already.
extern bool gFrameHeld;

// ---- Flips and the headless clock ----

// The headless clock in milliseconds; moves only by flips and pauses.
extern int64_t gVirtualMillis;
// Called by Flip after every flip of the headless backends (the replay runner's tick).
extern std::function<void()> gFlipHook;
extern uint64_t gFlips; // flips so far in this run

// ---- Data files ----

// Data folders searched for asset files, in order. The replay runner may put its own first.
extern std::vector<std::string> gDataFolders;
std::string FindDataFile(const char* file, std::string* looked);
