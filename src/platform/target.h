// The few things that differ between the machines the game runs on: where its files are, how
// it waits for the next frame, how the program ends. Each target has one file behind these
// declarations (target_posix.cpp, target_windows.cpp, web.cpp and webpage.cpp); the build
// compiles only its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct SDL_Surface;

// Once at start-up, before anything opens; `window` when the real window will be used.
void TargetInit(bool window);

// Asked for a data file that is not there: true when it is on its way, written in the data
// folder (TargetDataFolders' last) later in the run. A web page fetches its sounds after its
// first frame, since a browser plays nothing before the player's first tap, and its pictures
// once its WebAssembly is in, since its title screen shows none; elsewhere every file
// is there from the start.
bool TargetDataFileLater(const char* file);
// Returns once a file TargetDataFileLater said was on its way has come, or will not come.
void TargetAwaitDataFile(const char* file);
// Whether the audio device waits for the first frame to be shown: a web page's does.
bool TargetSoundAfterFirstFrame();

// The folders searched for the pictures and sounds, in order, each with a trailing '/'.
std::vector<std::string> TargetDataFolders();

// The per-user folder this game keeps its own files in, with a trailing '/', not created by
// the call: $XDG_STATE_HOME/korbeth-td/ or ~/.local/state/korbeth-td/ on Linux,
// %LOCALAPPDATA%/korbeth-td/ on Windows; "" where there is none (a web page keeps its games in
// the browser's storage instead).
std::string TargetStateFolder();
// Its folder `within` as a player of this machine names it, with where that is by default:
// "$XDG_STATE_HOME/korbeth-td/games/, by default ~/.local/state/korbeth-td/games/" on Linux,
// "%LOCALAPPDATA%\korbeth-td\games\" on Windows (`within` "games"). For --help.
std::string TargetStateFolderNamed(const std::string& within);

// The per-user folder this game keeps its settings in, with a trailing '/', not created by the
// call: $XDG_CONFIG_HOME/korbeth-td/ or ~/.config/korbeth-td/ on Linux, %APPDATA%/korbeth-td/ on
// Windows; "" where there is none (a web page keeps them in the browser's storage instead).
std::string TargetConfigFolder();
// That folder as a player of this machine names it, for --help: "$XDG_CONFIG_HOME/korbeth-td/,
// by default ~/.config/korbeth-td/" on Linux, "%APPDATA%\korbeth-td\" on Windows.
std::string TargetConfigFolderNamed();

// Puts the file `from` in place of `to` in one step, so that a reader finds either the old file
// or the new one whole; false with errno otherwise.
bool TargetReplaceFile(const std::string& from, const std::string& to);

// The settings' text a web page keeps in the browser's storage: true with `*text` when it keeps
// some, false when there are none or (every other target) settings are kept in a file instead.
bool TargetLoadSettings(std::string* text);
// Keeps the settings' text in the browser's storage: false where there is none (every other
// target, which keeps them in a file).
bool TargetSaveSettings(const std::string& text);

// Takes `file` for this process, shared or alone, without waiting: false when another process
// holds it (a game still writing its recording). Reading and writing the file are not held up.
bool TargetLockFile(std::FILE* file, bool exclusive);

// Makes an empty file at `path` only if nothing has that name yet; false with errno otherwise.
bool TargetMakeNewFile(const std::string& path);

// Writes `file`, flushed already, through to the disk, waiting for it; false with errno when
// the disk refused. Called beside the program, while the file is written on.
bool TargetSyncFile(std::FILE* file);

// Waits in real time until `t`, returning as close after it as the machine allows. A time
// already past returns at once, except on the web, where even a late frame yields once: the
// browser shows the frame and hands over input only while the page waits. Returns the time the
// frame schedule goes on from: `t`, or on the web the browser's frame that showed the last
// present when the display keeps time with the game.
std::chrono::steady_clock::time_point TargetWaitUntil(std::chrono::steady_clock::time_point t);

// Puts the software canvas (`canvas`, ARGB8888) on screen as it is, without SDL's window
// renderer, and says whether it did: a web page does, in one pass, while the page's canvas has
// the frame's size, and shows it in the browser's next frame while the program draws on;
// elsewhere, and over WebGL, SDL shows it. Called with nullptr, forgets a frame not yet shown:
// SDL is about to show a newer one.
bool TargetShowCanvas(const SDL_Surface* canvas);

// After every flip of the window, before its pacing (the web counts the page's flip intervals).
void TargetFlipped();

// The window's program ends with `status`: the game ended, or watching a replay did. On the
// web the program stops here for good, with the last frame left on the page and the page told
// the status and what watching came to; elsewhere this returns and the window closes as usual.
void TargetEnd(int status);

// True once the operating system has asked the program to end (a logout, `kill`, Ctrl+C in
// the terminal that started it, a console's close): the window then ends as its close button
// ends it, between two frames. Safe to ask at any time; a page is never asked.
bool TargetEndAsked();

// The window's own controls (pause, speed, sound) now show otherwise: a web page's buttons
// show the same (webpage.cpp); elsewhere nothing.
void TargetControlsShown();

// An enemy took a life at (x, y) of the canvas: a web page zoomed in elsewhere points to it
// (webpage.cpp); elsewhere nothing.
void TargetLifeLost(float x, float y);

// True when standard error goes to a terminal a person reads.
bool TargetAtTerminal();
// True when the player has a touch screen and no keyboard to speak of (a phone's page), where
// the window's keys are no help to name.
bool TargetTouchOnly();

// SDL_CreateWindow's flags for the window's size (a web page sizes the canvas itself).
uint32_t TargetWindowFlags();
