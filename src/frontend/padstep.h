// Where a step of a controller's d-pad takes the pointer: to the nearest target in the pressed
// direction. Plain arithmetic apart from SDL, so that a table of cases checks it.
#pragma once

#include <cstddef>

enum class Way { Up, Down, Left, Right };

struct StepTarget {
    int x, y; // the target's middle, canvas pixels
};

// The index of the target a step from (px, py) towards `way` goes to, or -1 for none. Targets
// whose middle lies within 45 degrees of the direction come first, nearest first, a pixel off
// the axis counting twice a pixel along it; when none does, the nearest anywhere on that side.
// A target at the pointer itself is never the step.
int steptarget(int px, int py, Way way, const StepTarget* targets, size_t n);
