// The d-pad's choice of target: a cone in the pressed direction, then the half of the picture
// on that side, scored by distance with the sideways part weighed double.
#include "frontend/padstep.h"

#include <cstdlib>

int steptarget(int px, int py, Way way, const StepTarget* targets, size_t n) {
    // The direction as a unit step: along is the distance that way, off the distance across.
    static constexpr int kDir[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    const int* d = kDir[int(way)];
    int best = -1;
    bool bestincone = false;
    long bestscore = 0;
    for (size_t i = 0; i < n; i++) {
        long dx = targets[i].x - px, dy = targets[i].y - py;
        long along = dx * d[0] + dy * d[1];
        long off = std::labs(dx * d[1] - dy * d[0]);
        if (along <= 0) continue;
        bool incone = off <= along;
        long score = along + 2 * off;
        if (best < 0 || (incone && !bestincone) || (incone == bestincone && score < bestscore)) {
            best = int(i);
            bestincone = incone;
            bestscore = score;
        }
    }
    return best;
}
