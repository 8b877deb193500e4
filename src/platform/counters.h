// What the backends count and log as the game plays, kept by headless.cpp for the headless runs
// to read back (headless.h): sounds played, pages opened, lives lost, and, when a test or a tool
// asks, every text drawn and every play and change of the music with its flip.
#pragma once

#include "music/tune.h"

#include <string>
#include <utility>
#include <vector>

// Counted by the headless backends (and kept by the window backend too, for free).
struct Counters {
    std::vector<std::pair<std::string, int>> plays; // sound file name, plays so far, load order
    int urls = 0;                                   // web pages opened
    std::string lasturl;
    std::vector<std::pair<float, float>> lost; // where each life was lost, pixels
};
extern Counters gCounters;
// Every count back to none (headless.cpp); the sounds loaded keep their places in load order.
void HeadlessReset();

// Records a drawn text for the tests when they ask for it; DrawTextAt calls it first.
void LogText(const char* text, float x, float y);
// Records a play with its flip for the sound-track renderer when it asks; Play calls it.
void LogPlay(const std::string& file);
// Records a change of the music asked for, likewise; PlayMusic calls it.
void LogMusic(Tune tune, int level);
