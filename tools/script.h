// Replay scripts: one input event per line, "TICK VERB ARGS", read into a list of events in
// the order they are delivered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScriptEvent {
    enum Verb { Move, Down, Up, Key, Blur, Focus };
    int64_t tick; // delivered after this flip of the whole program (0: pending from the start)
    Verb verb;
    int x = 0, y = 0; // Move: canvas pixel
    int key = 0;      // Key: key code
};

// Reads a whole script. On a fault returns false with `error` naming the line and what is
// wrong with it ("line 3: unknown verb 'jump'") and no events.
bool parsescript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);
