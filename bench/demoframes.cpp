// Plays a demo without drawing (or with software drawing) and prints where its time goes:
// the slowest frames with their flip numbers, and how many frames took over 1 and 2 ms. The
// replay runner's timedemo gives the totals; this finds the frames behind its slowest figure.
//
//   bench_demoframes DEMO.txt [none|soft]
#include "platform/headless.h"
#include "sim.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_demoframes DEMO.txt [none|soft]\n");
        return 2;
    }
    std::ifstream f(argv[1]);
    std::stringstream text;
    text << f.rdbuf();
    SimOptions o;
    o.ticks = 1000000;
    if (argc > 2 && std::string(argv[2]) == "soft") o.backend = Backend::HeadlessSoft;
    using Clock = std::chrono::steady_clock;
    std::vector<std::pair<double, uint64_t>> frames; // milliseconds, flip
    frames.reserve(o.ticks);                         // no reallocation inside a timed frame
    Clock::time_point last;
    o.onflip = [&](uint64_t t) {
        auto now = Clock::now();
        // The first flip also holds the start-up (window, pictures, sounds): not a frame.
        if (t > 1)
            frames.push_back({std::chrono::duration<double, std::milli>(now - last).count(), t});
        last = now;
    };
    auto start = Clock::now();
    SimResult r = simulate(text.str(), o);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    int over1 = 0, over2 = 0;
    for (auto& [ms, t] : frames) over1 += ms > 1, over2 += ms > 2;
    std::sort(frames.rbegin(), frames.rend());
    std::printf("%s: %llu flips in %.3f s, %.1f flips/s; frames over 1 ms: %d, over 2 ms: %d\n",
                argv[1], (unsigned long long)r.ticks, seconds, r.ticks / seconds, over1, over2);
    std::printf("slowest frames (ms at flip):");
    for (size_t i = 0; i < frames.size() && i < 8; i++)
        std::printf(" %.3f@%llu", frames[i].first, (unsigned long long)frames[i].second);
    std::printf("\n");
}
