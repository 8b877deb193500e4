// The 51 levels as data: what each wave sends and how its end step sets the spawn timers.
#pragma once

#include <cstdint>

// The five kinds in the order the level script treats them.
enum SpawnKind { kWhite, kGreen, kYellow, kBlue, kRed, kKinds };

// n enemies of a kind, the kind's timer set to `every` after each one (so i + 1 frames apart
// in a running wave). n = 0: the level sends none.
struct Spawn {
    int32_t n;     // enemies
    int32_t every; // frames the timer is set to after each spawn
};

struct LevelRow {
    Spawn spawn[kKinds];      // by SpawnKind
    int32_t endtimer[kKinds]; // what the end step sets each covered timer to, frames
    int covers;               // the end step sets the first `covers` timers in SpawnKind order
    bool whiteends;           // the level ends on its white count alone
    bool final;               // no end step: completing the level starts the victory countdown
};

constexpr int kLevels = 51;
extern const LevelRow levels[kLevels]; // levels[L - 1] is level L
