// What a program may put between the window and the game, beside the player: input that is not
// the player's, a look at each input of the player's that the game is handed, and a word after
// every flip on what comes next. Recording, watching and continuing games drive the window
// through here; the platform itself knows nothing of recordings.
#pragma once

#include "frontend/timeline.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <vector>

// One input, as the window's events hand it to the game.
struct InputEvent {
    enum Verb { Move, Down, Up, Key, Blur, Focus };
    Verb verb = Move;
    int x = 0, y = 0; // Move: canvas pixel
    int key = 0;      // Key: key code
};

// Hands one input to the game as the window's events would, under either backend.
void GiveInput(const InputEvent& e);

// Whose input the game is handed.
enum class Feed {
    Player,       // the player's, as it comes
    PlayerFramed, // the player's, only as a frame begins, each shown to the driver first
    Driver,       // the driver's alone: the player's is dropped, and Escape stops the driver
    Unseen,       // the driver's alone, with no window, sound or waiting: a game catching up
};

// What comes after a flip, as the driver says.
enum class Next {
    GoOn,   // the next frame
    Pause,  // the window pauses, as its P key would
    Stop,   // the program ends here, with the status the driver's end() gives
    GoLive, // a game that caught up is the player's from this frame on
};

class Driver {
  public:
    virtual ~Driver() = default;
    virtual Feed feed() const = 0;
    // While true, the window stays closed though the game has asked for it: a game catching up
    // opens it only for the last frame it replays.
    virtual bool screenheld(uint64_t flips) const = 0;
    // An input of the player's, handed to the game before flip `flips + 1` (PlayerFramed only).
    virtual void took(const InputEvent& e, uint64_t flips) = 0;
    // After flip `flips`, before the pacing and the next frame.
    virtual Next flipped(uint64_t flips) = 0;
    // A frame begins after flip `flips`, once the player's input has been handed over.
    virtual void framestart(uint64_t flips) = 0;
    // The program ends after flip `flips`: `bygame` when the game left by itself (Escape), else
    // because the player stopped the driver's input or the driver said Stop. The exit status.
    virtual int end(uint64_t flips, bool bygame) = 0;
    // The window closes, whatever the reason (a fatal error included): files are let go.
    virtual void close(uint64_t flips) = 0;
    // What watching a replay came to, for the page that says so; "" when none was watched.
    virtual std::string outcome() const = 0;
    // The flip a game catching up opens the window at, for the window's note of how far it has
    // come; 0 when there is none.
    virtual uint64_t catchupend() const { return 0; }
    // The recording being watched, for the window's timeline (frontend/timeline.h); nullptr
    // when none is.
    virtual const Timeline* timeline() const { return nullptr; }
    // The player asks for flip `flip` of the recording being watched (held within it): the
    // driver takes the game there, silently, before the next frame is shown. A paused window
    // stays paused at the new flip.
    virtual void seek(int64_t flip) { (void)flip; }
    // A seek is asked for and not yet begun: the window's pause and the game's own pauses let
    // the next frame come, which the driver takes where it was asked.
    virtual bool seekasked() const { return false; }
};

// The driver from now on; nullptr leaves the game to the player alone. The platform does not
// own it.
void SetDriver(Driver* driver);

// The game's state checksum, which a web page shows after every flip for its tests and
// benchmarks. The platform never includes the game, so the game hands it over.
void SetStateProbe(uint64_t (*checksum)());

// True when this run of the program follows its own end in the same place, as a web page's
// "New game" starts it again; the window is then closed as at the end and the platform reset
// here, the player's settings kept as they were. False for a program's first run.
bool StartOver();
