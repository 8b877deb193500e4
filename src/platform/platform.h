// The game's only door to the machine: window, drawing, input, time and sound.
// Nothing here names SDL, so the game compiles and runs the same behind the real window and
// behind the headless backend that the replay runner and the tests drive.
#pragma once

// The window's furniture that the game speaks to: the note over the frame (ShowNote), the
// offer at start (OfferInWindow) and the targets of a controller's pointer (PointAt). None of
// it changes the game.
#include "frontend/notes.h"
#include "frontend/offer.h"
#include "frontend/spots.h"
// What the music follows (Tune): the music's own floor names it.
#include "music/tune.h"

#include <cstdint>
#include <functional>
#include <string>

struct Image; // a loaded picture: its frames, their size and their opaque-pixel masks
struct Sound; // a loaded, non-looping sound

// ---- Start-up and backends ----

enum class Backend {
    Window,       // a real SDL window with sound
    HeadlessSoft, // no window: an offscreen 840x480 canvas drawn by SDL's software renderer
    HeadlessNone, // no window and no drawing at all: the fastest, for long replays
};

// Chooses the backend; call once before anything else. Data files are looked up in the folder
// that holds the executable, then in the installed data folder.
void PlatformInit(Backend backend);

// Puts back everything a run changes, as the program's first start found it: press counts and
// held states, draw settings, the clock and the flips, the driver, the window's controls, its
// notes and its offer, the controller's pointer. The backend, the data's folders, what a program
// hooked in and the SDL handles of an open window or canvas stay. Used between whole-program
// runs in one process (tests); the game itself never calls it.
void PlatformReset();

// Says what went wrong on stderr and ends the program with a non-zero status.
[[noreturn]] void Fatal(const char* message);

// ---- Window and drawing ----

void SetCaption(const char* caption);
void OpenScreen(int w, int h, int depth, int hz, int flags);
void Flip(int sync);
void Cls();
void SetBlend(int mode);
void SetColor(int r, int g, int b);
void SetAlpha(float a);
void SetDrawAngle(float degrees);
void SetDrawScale(float sx, float sy);
void DrawImageAt(Image* image, float x, float y, int frame);
void DrawTiled(Image* image, float x, float y, int frame);
void DrawRect(float x, float y, float w, float h);
void DrawOval(float x, float y, float w, float h);
void DrawTextAt(const char* text, float x, float y);

// Both return nullptr when the file is missing or unreadable; LoadError() then says why. A
// picture a web page fetches after its first frame comes back as an image of no frames, which
// draws nothing until AwaitPictures has read it.
Image* LoadImageFile(const char* file, int flags);
Image* LoadImageStrip(const char* file, int cw, int ch, int first, int count, int flags);
// Returns once every picture loaded is read, waiting for those still on their way; false, with
// LoadError() saying why, when one is missing or unreadable after all. At once but on a page.
bool AwaitPictures();
int ImageWidth(const Image* image);
int ImageHeight(const Image* image);
int ImageFrames(const Image* image);
// A frame's opaque pixels, one bit each: row r's word k holds pixels 64k to 64k + 63 of that
// row, the lowest bit leftmost, in `words` words a row. What the overlap test reads.
struct ImageMask {
    const uint64_t* bits; // h rows of `words` words
    int w, h, words;      // the frame's size, pixels; words a row
};
// Frame `frame` (0 to ImageFrames - 1) of a loaded image.
ImageMask ImageMaskOf(const Image* image, int frame);

// ---- Input ----

int KeyPressed(int key);
int MouseClicked(int button);
int MouseHeld(int button);
int PointerX();
int PointerY();
void ForgetMouseClicks();
void ForgetKeys();

// ---- Time and program ----

int ClockMillis();
void Pause(int ms);
// Ends the program; returns only while the game is taken back to a snapshot (SetUnwinding).
void ExitProgram();
// While the game is taken back to a snapshot (state/snapshot.h), what it runs on its way out to
// the shell is forgotten: Flip, Pause and ExitProgram return at once, doing nothing, and nothing
// is heard or shown, so that no screen's loop of its own outlives the restore.
void SetUnwinding(bool on);
bool Unwinding();
void OpenURL(const char* address);

// ---- Sound ----

Sound* LoadSoundFile(const char* file, int flags);
void Play(Sound* sound);

// Why the last LoadImageFile, LoadImageStrip or LoadSoundFile failed.
const char* LoadError();

// ---- News for a view of part of the picture ----

// An enemy reached the town and took a life; (x, y) is the middle of its cell, pixels. A web
// page zoomed in elsewhere points to it; no other view shows anything. Changes nothing.
void LifeLost(float x, float y);

// ---- News for a controller's pointer ----

// The game tells what may be pressed each frame (PointAt, CancelBy, asked first by SpotsWanted)
// here at its door, as it tells everything else: the news itself stands on the floor below, in
// frontend/spots.h (included above), where the controller's meaning reads it.

// ---- Music ----

// The tunes (Tune) are the music's own, declared in music/tune.h; the game names them here.
// The music for what is shown now (the level matters to the battle only). Said again, the
// same tune goes on undisturbed; a new level joins the battle at its next bar. Heard in the
// window only: the headless backends play none.
void PlayMusic(Tune tune, int level = 0);

// ---- Snapshots ----

// What the platform keeps that the game's next frames read or the headless runs count, as bytes
// of this build's own layout: the input's presses, held buttons and pointer, the draw settings in
// force, the flips so far, the headless clock, and the sounds, pages and lives the headless
// backends have counted. A snapshot of the game carries them beside the state block.
std::string PlatformSnapshot();
// Puts back what PlatformSnapshot gave; false, changing nothing, for bytes it did not write.
bool PlatformRestore(const std::string& bytes);

// ---- The window game's start-up (window backend only) ----

// Ends the program with a one-line message when no screen can show the window. A video driver
// named in SDL_VIDEODRIVER is taken as it is, even one that shows nothing.
void RequireDisplay();
// True when standard error goes to a person at a terminal: never on a web page, whose console
// is not read, and never in logs and tests, which get nothing they did not ask for.
bool AtTerminal();
// The window's settings, read once from where they are kept (settings.ini in the user's
// settings folder, or a web page's storage) into its controls before the window opens; from
// then on every change of them is kept there, beside the frame. A first start (none kept yet)
// shows how to find them. A damaged file, or a folder that cannot be written, is said on stderr
// and never stops the game. Without this call (the replay runner, the tests) nothing is kept.
void LoadSettings();
// The settings' folder as a player of this machine names it, for --help.
std::string ConfigFolderNamed();
// The fast-forward factor (1, 2 or 4) to start with, and whole-number scaling when
// `integerscale` (else as the settings have it), for this run only: never kept as settings.
// The window's keys F and I, and its menu, change them later.
void SetWindowOptions(int speed, bool integerscale);
// Whether Escape asks before it ends a game or the program (--no-confirm: it does not), for
// this run only.
void SetConfirmEnd(bool confirm);

// The music's volume to start with, in eighths of full: 0 (none) to 8, for this run only; the
// window's keys [, ] and N change it later.
void SetMusicVolume(int eighths);
