// The music's cost per frame, beside the frame's own work, in one run: a demo is played (drawn
// in software, as the window draws) and after every flip one frame's worth of the music the
// game asked for at that moment (735 samples, as the mixer asks for them at 44100 Hz) is made
// and timed apart from the game's work. Then each battle layer alone, the busiest last, for a
// third of a minute of frames. Times are the processor's time used by the program (std::clock),
// not the wall clock's, so that a machine busy with other work still gives the work's own cost.
// Built for the page too (build-web/bin/bench_music.js, under Node).
//
//   bench_music [DEMO.txt [FLIPS [none|soft]]]    (default: demos/stress.txt, 12000 flips, soft)
#include "platform/headless.h"
#include "music/music.h"
#include "sim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kFrame = 735; // samples a frame at 44100 Hz

double ms(std::clock_t d) { return 1000.0 * double(d) / CLOCKS_PER_SEC; }

struct Figures {
    std::vector<double> v;
    double mean() const {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0 : s / double(v.size());
    }
    double at(double q) { // the q-th quantile
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    }
};

void print(const char* what, Figures& f) {
    std::printf("  %-34s mean %6.3f ms   99th %6.3f ms   slowest %6.3f ms\n", what, f.mean(),
                f.at(0.99), f.at(1.0));
}

} // namespace

int main(int argc, char** argv) {
    std::string demo = argc > 1 ? argv[1] : "demos/stress.txt";
    std::ifstream file(demo);
    if (!file) {
        std::fprintf(stderr, "bench_music: cannot read %s\n", demo.c_str());
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    SimOptions o;
    o.ticks = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 12000;
    o.backend =
        argc > 3 && std::string(argv[3]) == "none" ? Backend::HeadlessNone : Backend::HeadlessSoft;
    MusicSynth synth(44100);
    std::vector<int16_t> out(kFrame);
    Figures game, music, both;
    size_t cues = 0;
    std::clock_t last = 0;
    HeadlessLogPlays(true); // which also logs what music the game asks for
    o.onflip = [&](uint64_t t) {
        std::clock_t now = std::clock();
        const auto& log = HeadlessMusicLog();
        for (; cues < log.size(); cues++) synth.cue(log[cues].tune, log[cues].level);
        synth.render(out.data(), kFrame);
        std::clock_t made = std::clock();
        // The first flip also holds the start-up (window, pictures, sounds): not a frame.
        if (t > 1) {
            game.v.push_back(ms(now - last));
            music.v.push_back(ms(made - now));
            both.v.push_back(game.v.back() + music.v.back());
        }
        last = std::clock();
    };
    std::clock_t start = std::clock();
    SimResult r = simulate(text.str(), o);
    std::printf("%s: %llu flips in %.1f s of processor time, %s\n", demo.c_str(),
                (unsigned long long)r.ticks, ms(std::clock() - start) / 1000,
                o.backend == Backend::HeadlessSoft ? "drawn in software" : "not drawn");
    print("frame work without music", game);
    print("music, a frame's samples", music);
    print("frame work with music", both);
    std::printf("  %-34s %6.1f %%\n", "music's share of a 16.7 ms frame",
                100 * music.mean() / (1000.0 / 60));

    std::printf("20 s of each, a frame's samples at a time:\n");
    struct Case {
        const char* what;
        Tune tune;
        int level;
    } cases[] = {{"title", Tune::Title, 0},
                 {"battle, level 1", Tune::Battle, 1},
                 {"battle, level 15", Tune::Battle, 15},
                 {"battle, level 25", Tune::Battle, 25},
                 {"battle, level 40", Tune::Battle, 40},
                 {"battle, level 51", Tune::Battle, 51}};
    for (const Case& c : cases) {
        MusicSynth s(44100);
        s.cue(c.tune, c.level);
        Figures f;
        for (int i = 0; i < 1200; i++) {
            std::clock_t t0 = std::clock();
            s.render(out.data(), kFrame);
            f.v.push_back(ms(std::clock() - t0));
        }
        print(c.what, f);
    }
    return 0;
}
