// The window's own controls, which the game never sees and a recording holds none of: pause,
// fast-forward, the two volumes, muting, full screen and the scaling, and whether Escape asks. The
// window's keys, a controller and a page's buttons change them; the overlays show them.
#pragma once

#include "music/mixing.h"

#include <cstdint>

// A question the window asks before it ends anything, over the held frame.
enum class Question {
    None,
    EndGame, // "End this game?": Escape in play
    Quit,    // "Quit the game?": Escape where the game takes none (the title)
};

struct WindowControls {
    bool paused = false;        // P: no flip, no input for the game, sounds held
    int speed = 1;              // F: flips per second are 60 times this (1, 2 or 4)
    int volume = 8;             // - and =: the effects' volume in eighths of full, 0 to 8
    int music = kMusicVolume;   // [ and ]: the music's volume in eighths of full, 0 (off) to 8
    int musicon = kMusicVolume; // N: what the music comes back on at
    bool muted = false;         // M: effects and music
    bool integerscale = false;  // I: the canvas at whole-number scales only
    bool pausehidden = true;    // the window pauses when it is minimised, or its page hidden
    bool fullscreen = false;    // F11: the window covers the screen, as last found
    bool confirmend = false;    // Escape asks first: as the settings say (LoadSettings)
    Question question = Question::None; // asked, the game holding until it is answered
    uint64_t volumeshown = 0; // the window's clock (ms) until which the volume display stays up
    bool musicshown = false;  // the music's volume is the one shown, not the effects'
};
extern WindowControls gControls;
// Every control back as the window first starts: running, at speed 1, at the starting volumes,
// nothing shown.
void ForgetControls();
