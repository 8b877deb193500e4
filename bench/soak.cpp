// Long soak: the monkey of the random-play test, for many seeds and a million ticks or more,
// with the state checked after every flip. Prints what was played and every fault found.
//   bench_soak [TICKS] [FIRSTSEED] [SEEDS]   (defaults 1000000 1 10)
#include "../tests/monkey.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    int64_t total = argc > 1 ? std::atoll(argv[1]) : 1000000;
    uint32_t first = argc > 2 ? uint32_t(std::atoll(argv[2])) : 1;
    int64_t seeds = argc > 3 ? std::atoll(argv[3]) : 10;
    int64_t each = total / seeds;
    int64_t ran = 0, faults = 0, games = 0, towers = 0, upgrades = 0, events = 0;
    auto start = std::chrono::steady_clock::now();
    for (int64_t s = 0; s < seeds; s++) {
        uint32_t seed = first + uint32_t(s);
        monkey::Outcome o = monkey::run(seed, each, seed % 2 == 1);
        ran += int64_t(o.sim.ticks);
        faults += o.faults;
        games += o.games;
        towers += o.towersbuilt;
        upgrades += o.upgrades;
        events += o.events;
        std::printf("seed %u%s: %llu ticks, ended by %s, %lld games, top level %d, %lld towers "
                    "built, %lld upgrades, %lld button events, %lld faults%s%s\n",
                    seed, seed % 2 ? " (rich)" : "", (unsigned long long)o.sim.ticks,
                    o.sim.ended.c_str(), (long long)o.games, o.toplevel, (long long)o.towersbuilt,
                    (long long)o.upgrades, (long long)o.events, (long long)o.faults,
                    o.faults ? "; first: " : "", o.first.c_str());
        if (o.sim.ended != "ticks") faults++;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak: %lld ticks in %lld runs, %.1f s (%.0f ticks/s), %lld games, %lld towers "
                "built, %lld upgrades, %lld button events, %lld faults\n",
                (long long)ran, (long long)seeds, secs, ran / secs, (long long)games,
                (long long)towers, (long long)upgrades, (long long)events, (long long)faults);
    return faults == 0 ? 0 : 1;
}
