// What the platform's own files share: the loaded records behind Image and Sound, the drawing
// state, the input state and the hooks by which a backend plugs into them. Game code never
// includes this header; only src/platform, tools/ and tests do.
#pragma once

#include "frontend/controls.h"
#include "frontend/notes.h"
#include "frontend/offer.h"
#include "frontend/overlay.h"
#include "frontend/pad.h"
#include "music/mixing.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/target.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// ---- Loaded records ----

struct Span {
    int x, y, n; // n opaque pixels from (x, y) of a frame, along its row
};

struct Image {
    std::string name;             // catalogue file name, for messages
    int w = 0, h = 0;             // size of one frame, pixels
    int frames = 1;               // number of frames
    std::vector<int> fx, fy;      // each frame's top-left corner in the sheet, pixels
    SDL_Surface* sheet = nullptr; // ARGB8888 pixels, transparent where the file is pure black
    SDL_Texture* tex = nullptr;   // made from sheet on first draw, for the current renderer
    bool solid = false;           // no transparent pixel, so opaque draws skip blending
    std::vector<SDL_Rect> box;    // each frame's opaque pixels' bounds, in the frame
    std::vector<std::vector<Span>> spans; // each frame's runs of opaque pixels, row by row
    int words = 0;                        // 64-bit words per mask row: (w + 63) / 64
    // One bit per pixel, 1 where opaque: frame f, row r, word k holds pixels 64k..64k+63 of
    // that row, lowest bit leftmost.
    std::vector<std::vector<uint64_t>> mask;
    bool opaque(int f, int px, int py) const {
        return (mask[f][py * words + (px >> 6)] >> (px & 63)) & 1;
    }
};

struct Sound {
    std::string name;           // catalogue file name; the headless backend counts plays by it
    Mix_Chunk* chunk = nullptr; // null when there is no audio device
};

// ---- Drawing state, global as the game expects ----

struct DrawState {
    int r = 255, g = 255, b = 255; // colour that multiplies later drawing
    float alpha = 1;               // 0 to 1 (values outside draw as 0 or 1)
    float angle = 0;               // degrees, clockwise on screen
    float sx = 1, sy = 1;          // stretch about the top-left corner
    int blend = 0;                 // SetBlend mode; 3 is alpha blending
};
extern DrawState gDraw;

extern Backend gBackend;
extern SDL_Window* gWindow;     // the real window, or null
extern SDL_Renderer* gScreen;   // the window's renderer, or null
extern SDL_Renderer* gRenderer; // where drawing goes: gScreen under GL, the canvas's, or null
extern SDL_Surface* gCanvas;    // the canvas in memory (HeadlessSoft, a software window), or null
extern std::string gCaption;    // the window caption, kept for the window that opens later

// ---- Input state, fed by the backend's events ----

struct InputState {
    int keyhits[512] = {}; // presses not yet collected by KeyPressed, by key code
    int mousehits[8] = {}; // presses not yet collected by MouseClicked, by button
    int mouseheld[8] = {}; // 1 from a press to its release or to ForgetMouseClicks
    int px = 0, py = 0;    // pointer, canvas pixels, inside the canvas
    bool looked = false;   // the game has asked after a mouse button since the last press
};
extern InputState gInput;

void InputKeyDown(int key);
void InputMouseDown(int button);
void InputMouseUp(int button);
void InputPointer(int x, int y);
void InputFocusChanged(); // focus lost or regained: every state and count is cleared

// Handles pending window events before an input query (set by the window backend).
extern void (*gPumpEvents)();

// ---- Backend hooks ----

void RenderPresent();          // shows the back buffer (render.cpp)
void RenderReset();            // forgets textures made for a renderer that is going away
void RenderOpen(int w, int h); // the w by h canvas the window's frames are drawn on
void SoundOpen();              // opens the audio device, or says once that there is none
void SoundClose();             // closes the audio device, if one is open
void MusicLevel(int eighths);  // the music's volume from now on, 0 (silent) to 8 (sound.cpp)
void SoundHold(bool held);     // paused: every sound and the music stand still until let go
void WindowOpen(int w, int h); // the real window with its renderer (window.cpp)
void WindowPumpEvents();       // window backend's event handling (window.cpp)
void WindowPause(int ms);      // waits while keeping the window responsive (window.cpp)
void WindowFlipped();          // after a flip's pacing: holds while paused, then hands input
void WindowClose();
[[noreturn]] void WindowEnd(int status); // closes everything, ends the program with `status`

// ---- The window's own controls (windowkeys.cpp), never seen by the game ----

// True when `e` is a key of the window's own (and carries it out); the game never sees it.
bool WindowKey(const SDL_KeyboardEvent& e);
void ApplyVolume();      // the mixer's master volume and the music's from gControls
void ToggleFullscreen(); // full screen and back, with or without a window manager (fullscreen.cpp)

// The finished frames: the last one shown, kept so that it can be shown again with the
// overlays while the game holds still (render.cpp).
void ShowFrame();
void WindowNoteShown(); // ShowFrame has put the frame and the overlays on screen

// ---- A game controller beside the mouse (pad.cpp) ----

// The machine's side of it: the controllers themselves, their events and their sticks. What they
// mean (PadInUse, PadAsking, PadPointer, PadMouseSeen, PadPlace) is frontend/pad.h's.
void PadOpen();                    // with the window: controllers are taken from now on
void PadClose();                   // with the window: every controller let go, all forgotten
bool PadEvent(const SDL_Event& e); // true when `e` was a controller's, and carried out
void PadTick();                    // the stick and a held d-pad move the pointer, in real time
bool PadMoving();                  // the pointer is moving by itself: wait briefly for events
bool PadPresent();                 // a controller is plugged in
// A press that answers the window's offer (A on its button or elsewhere, B), with `take` its
// answer; false for anything else.
bool PadOfferPress(const SDL_Event& e, bool* take);

// What the controller's meaning reaches in the window through pad.cpp's sink (window.cpp,
// windowkeys.cpp).
void QueueInput(const InputEvent& e); // to the game, as the mouse's and the keys' input goes
void EndByEscape();                   // what Escape does: ends the game, or stops watching
void WindowTogglePause();             // P
void WindowSlower();                  // one speed down, to 1
void WindowFaster();                  // one speed up, to 4

// ---- The window's offer at start, and a game catching up (window.cpp) ----

void WindowAwaitOffer(); // holds the first flip, answering the window, until the offer is answered
void WindowCatchingUp(); // after each flip of a game catching up, in a window or none yet

// ---- Whoever drives the window beside the player (driver.h) ----

extern Driver* gDriver;           // or nullptr: the player alone
extern uint64_t (*gStateProbe)(); // the game's checksum, for a web page; or nullptr
inline Feed CurrentFeed() { return gDriver ? gDriver->feed() : Feed::Player; }
// A continued game catching up with its recording: no window, sound or waiting.
inline bool CatchingUp() { return gDriver && gDriver->feed() == Feed::Unseen; }
// The frame being drawn will never be shown (a continued game catching up): nothing is drawn,
// even in a window that is open already.
extern bool gFrameHeld;
// Opens the window (and the sound) at the size the game asked for, unless it is open already.
void ShowScreen();

// Pacing: the wait after each flip. Frame n (counted from 0) lasts 16 ms, plus 1 ms on 40 of
// every 60 frames, so that 60 frames take exactly one second.
int FrameStepMs(uint64_t n);
// The same step in microseconds when fast-forwarding `speed` times (the window's F key).
int FrameStepUs(uint64_t n, int speed);
// Waits in real time for the next frame slot by that schedule (the window backend's Flip, and
// the pacing bench, which needs no window).
void PaceFrame();

// The headless clock in milliseconds; moves only by flips and pauses.
extern int64_t gVirtualMillis;

// Called by Flip after every flip of the headless backends (the replay runner's tick).
extern std::function<void()> gFlipHook;
extern uint64_t gFlips; // flips so far in this run

// Counted by the headless backends (and kept by the window backend too, for free).
struct Counters {
    std::vector<std::pair<std::string, int>> plays; // sound file name, plays so far, load order
    int urls = 0;                                   // web pages opened
    std::string lasturl;
    std::vector<std::pair<float, float>> lost; // where each life was lost, pixels
};
extern Counters gCounters;

void SetLoadError(const std::string& why);

// Records a drawn text for the tests when they ask for it; DrawTextAt calls it first.
void LogText(const char* text, float x, float y);
// Records a play with its flip for the sound-track renderer when it asks; Play calls it.
void LogPlay(const std::string& file);
// Records a change of the music asked for, likewise; PlayMusic calls it.
void LogMusic(Tune tune, int level);

// What a sync of SyncFile runs on its thread: TargetSyncFile. A test puts in one that holds
// until it lets go, the one way to ask for a sync while another is surely under way.
extern bool (*gSyncFileHook)(std::FILE* file);

// Data folders searched for asset files, in order. The replay runner may put its own first.
extern std::vector<std::string> gDataFolders;
std::string FindDataFile(const char* file, std::string* looked);
