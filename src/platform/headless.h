// Control of the headless backends for the replay runner and the tests: scripted input, the
// per-flip hook, the virtual clock, the offscreen canvas and what was played and opened.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Thrown by ExitProgram and Fatal under a headless backend, so that a runner or a test that
// drives the whole program gets control back with the status.
struct ProgramExit {
    int status;          // 0 for ExitProgram, 1 for Fatal
    std::string message; // what Fatal said
};

void HeadlessSetFlipHook(std::function<void()> hook); // runs after every flip
uint64_t HeadlessFlips();
int64_t HeadlessMillis();
void HeadlessDataFolderFirst(const std::string& folder); // searched before the usual ones

// Scripted input, delivered as the window's events would be.
void HeadlessMove(int x, int y);
void HeadlessDown();
void HeadlessUp();
void HeadlessKey(int key);
void HeadlessFocus(); // a focus change, lost or regained: both clear every press and state

// The offscreen canvas (HeadlessSoft only).
uint32_t HeadlessPixel(int x, int y); // 0xRRGGBB
bool HeadlessSaveBMP(const std::string& path);

// Sound plays by file name, in load order, and web pages opened, since the last reset.
const std::vector<std::pair<std::string, int>>& HeadlessPlays();
int HeadlessPlaysOf(const std::string& file);
int HeadlessUrls();
std::string HeadlessLastUrl();
// Where each life was lost since the last reset, in order: the middle of the enemy's cell.
const std::vector<std::pair<float, float>>& HeadlessLivesLost();

// Every sound started, with the flips made before it, while logging is on: what the sound-track
// renderer mixes. Turning logging on or off empties the log.
struct PlayedSound {
    uint64_t flip;    // flips made when the play started; the next frame is when it is heard
    std::string file; // catalogue file name
};
void HeadlessLogPlays(bool on);
const std::vector<PlayedSound>& HeadlessPlayLog();
// Likewise every change of the music the game asked for (PlayMusic), logged with the plays.
struct MusicCue {
    uint64_t flip; // flips made when it was asked for
    Tune tune;
    int level;
};
const std::vector<MusicCue>& HeadlessMusicLog();

// Texts drawn since the last clear, with where and how, while logging is on (tests only).
struct DrawnText {
    std::string text;
    float x, y;   // top-left of the first cell
    float sx, sy; // draw scale in force
    int r, g, b;  // colour in force
};
void HeadlessLogTexts(bool on);
std::vector<DrawnText>& HeadlessTexts();

// Read-only view of the draw state, for tests that check what a step leaves behind.
struct DrawSettings {
    int r, g, b;
    float alpha, angle, sx, sy;
};
DrawSettings HeadlessDrawSettings();

// Whether a test listens to what the game tells a controller's pointer (PointAt, CancelBy;
// read by LastSpots in frontend/spots.h) under a headless backend, as the window always does.
// Off, the game works none of it out.
void HeadlessListenSpots(bool on);
