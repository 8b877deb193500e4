// How well the real-time frame pacing keeps its schedule, and what the waiting costs: runs the
// window backend's wait for 600 frames (ten seconds) with nothing else to do and prints how far
// each frame's end lands from its target, and the share of a core spent meanwhile; then the
// same 600 frames fast-forwarded 2x and 4x (the window's F key), which should take a half and
// a quarter of the time.
#include "platform/pacing.h"
#include "platform/platform.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double cpuseconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto secs = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

} // namespace

int main() {
    constexpr int kFrames = 600;
    PlatformInit(Backend::Window); // the real pacer; no window is opened
    PlatformReset();
    std::vector<double> off; // |end of frame - its target|, ms
    double cpu0 = cpuseconds();
    auto start = Clock::now();
    auto target = start;
    for (int n = 0; n < kFrames; n++) {
        PaceFrame();
        auto now = Clock::now();
        target += std::chrono::milliseconds(FrameStepMs(uint64_t(n)));
        off.push_back(std::fabs(std::chrono::duration<double, std::milli>(now - target).count()));
    }
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = cpuseconds() - cpu0;
    std::printf("pacing: %d frames in %.3f s (schedule: %.3f s)\n", kFrames, wall, 10.0);
    std::printf("distance from target: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                percentile(off, 0.5), percentile(off, 0.99), percentile(off, 1.0));
    int within = int(std::count_if(off.begin(), off.end(), [](double d) { return d <= 1.0; }));
    std::printf("frames within 1 ms of their target: %d of %d\n", within, kFrames);
    std::printf("cpu: %.2f%% of one core\n", 100 * cpu / wall);

    for (int speed : {2, 4}) {
        PlatformReset();
        SetWindowOptions(speed, false);
        auto from = Clock::now();
        for (int n = 0; n < kFrames; n++) PaceFrame();
        double secs = std::chrono::duration<double>(Clock::now() - from).count();
        std::printf("fast-forward %dx: %d frames in %.3f s (schedule: %.3f s, %.2f of 1x)\n", speed,
                    kFrames, secs, 10.0 / speed, secs / wall);
    }
}
