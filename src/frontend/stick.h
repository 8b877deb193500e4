// How far a controller's left stick moves the pointer: nothing inside a dead zone, slowly just
// beyond it and fast at full tilt, so that both a long sweep and a fine touch are easy.
// Plain arithmetic on the stick's axes, apart from SDL, so that a table of cases checks it.
#pragma once

#include "frontend/frontend.h"

#include <algorithm>
#include <cmath>

constexpr float kStickDeadZone = 0.2f;                    // of full tilt: a resting stick's drift
constexpr float kStickFullSpeed = float(kCanvasW) / 1.5f; // pixels a second: the picture in 1.5 s
constexpr float kStickAxisFull = 32767.0f;                // a controller's axis value at full tilt

struct StickPull {
    float vx = 0, vy = 0; // pixels a second, right and down
};

// The pointer's speed for the stick at (ax, ay), each -1 to 1 (right and down positive). The
// speed grows as the square of the tilt past the dead zone; a diagonal counts no more than full
// tilt, so no direction is faster than another.
inline StickPull stickpull(float ax, float ay) {
    float tilt = std::sqrt(ax * ax + ay * ay);
    if (tilt <= kStickDeadZone) return {};
    float past = (std::min(tilt, 1.0f) - kStickDeadZone) / (1 - kStickDeadZone);
    float speed = kStickFullSpeed * past * past;
    return {ax / tilt * speed, ay / tilt * speed};
}
