// Seeking in a watched recording: the window's watching session, driven headless, is opened on
// the longest demo (which plays it through once, unseen, for its keyframes) and then asked for
// 100 flips picked at random across it, each from where the last one left it. Prints how long
// the opening took, the keyframes' count and memory, and each seek's time from the asking to
// the state standing at the flip asked for. `soft` draws the frames a seek shows, as the window
// does, on the offscreen canvas.
//   bench_seek FILE [soft]        (e.g. demos/win.txt; no drawing unless `soft`)
#include "platform/headless.h"
#include "platform/run.h"
#include "replay/session.h"
#include "shell/game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_seek FILE [soft]\n");
        return 2;
    }
    std::string file = argv[1];
    bool soft = argc > 2 && std::strcmp(argv[2], "soft") == 0;
    using Clock = std::chrono::steady_clock;
    PlatformInit(soft ? Backend::HeadlessSoft : Backend::HeadlessNone);
    resetprogram();
    auto began = Clock::now();
    std::string why;
    if (!WatchGame(file, -1, -1, why)) {
        std::fprintf(stderr, "seek: %s\n", why.c_str());
        return 2;
    }
    double opened = -1;
    std::vector<double> times;
    std::mt19937 random(1);
    int64_t wanted = -1;
    Clock::time_point asked;
    HeadlessSetFlipHook([&] {
        const Timeline* line = gDriver->timeline();
        if (!line) return; // still played through
        int64_t tick = int64_t(HeadlessFlips());
        auto now = Clock::now();
        if (opened < 0) opened = std::chrono::duration<double, std::milli>(now - began).count();
        if (tick == wanted) {
            times.push_back(std::chrono::duration<double, std::milli>(now - asked).count());
            wanted = -1;
        }
        if (wanted < 0 && times.size() < 100) {
            wanted = std::uniform_int_distribution<int64_t>(1, line->last - 1)(random);
            asked = Clock::now();
            gDriver->seek(wanted);
        }
        if (times.size() == 100) throw ProgramExit{0, ""};
    });
    try {
        gamemain();
    } catch (const ProgramExit&) {
    }
    HeadlessSetFlipHook(nullptr);
    size_t bytes = 0, keys = WatchedKeyframes(&bytes);
    SetDriver(nullptr);
    if (times.empty()) {
        std::fprintf(stderr, "seek: no seek arrived\n");
        return 1;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("open: %.0f ms (played through unseen), %zu keyframes, %.1f MB\n", opened, keys,
                double(bytes) / 1e6);
    std::printf("seek: %zu seeks, median %.2f ms, max %.2f ms%s\n", times.size(),
                sorted[sorted.size() / 2], sorted.back(), soft ? " (frames drawn)" : "");
    return 0;
}
