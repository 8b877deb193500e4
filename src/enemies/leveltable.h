// The 51 levels as data: what each wave sends and how its end step sets the spawn timers.
#pragma once

#include <cstdint>

// The five kinds in the order the level script treats them.
enum SpawnKind { kWhite, kGreen, kYellow, kBlue, kRed, kKinds };

// n enemies of a kind, the kind's timer set to `every` after each one (so `every` + 1 frames
// apart in a running wave). n = 0: the level sends none.
struct Spawn {
    int32_t n;     // enemies
    int32_t every; // frames the timer is set to after each spawn
};

enum class EndRule {
    counts,  // every kind the level sends has reached its number: the end step
    white,   // the white count alone has: the end step (the other kinds are always done by then)
    victory, // every kind has: no end step, the victory countdown starts
};

struct LevelRow {
    Spawn spawn[kKinds];      // by SpawnKind
    int32_t endtimer[kKinds]; // what the end step sets each covered timer to, frames
    int covers;               // the end step sets the first `covers` timers in SpawnKind order
    EndRule ends;             // how the level's completion is recognised
};

constexpr int kLevels = 51;
extern const LevelRow levels[kLevels]; // levels[L - 1] is level L
