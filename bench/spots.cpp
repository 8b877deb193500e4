// What the game's news for a controller's pointer costs: plays each demo given as fast as the
// machine allows, with the news worked out every frame (as the window does) and without it (as
// the replay runner does), in turns so that a busy machine weighs on both alike, and prints the
// flips per second of each run.
//
//   bench_spots [DEMO.txt...]        (default: demos/win.txt demos/stress.txt)
#include "platform/headless.h"
#include "sim.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> demos(argv + 1, argv + argc);
    if (demos.empty()) demos = {"demos/win.txt", "demos/stress.txt"};
    PlatformInit(Backend::HeadlessNone);
    for (const std::string& demo : demos) {
        std::ifstream f(demo);
        if (!f) {
            std::fprintf(stderr, "bench_spots: cannot read %s\n", demo.c_str());
            return 1;
        }
        std::stringstream script;
        script << f.rdbuf();
        for (int round = 0; round < 3; round++)
            for (bool listening : {false, true}) {
                HeadlessListenSpots(listening);
                SimOptions o;
                o.ticks = 1000000;
                auto start = std::chrono::steady_clock::now();
                SimResult r = simulate(script.str(), o);
                std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                std::printf("%s, news %s: %llu flips in %.3f s, %.0f flips a second\n",
                            demo.c_str(), listening ? "told" : "none",
                            static_cast<unsigned long long>(r.ticks), took.count(),
                            double(r.ticks) / took.count());
            }
        HeadlessListenSpots(false);
    }
    return 0;
}
