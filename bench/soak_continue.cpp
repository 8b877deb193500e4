// Long soak of continuing: the monkey's game played for many flips in pieces, killed and
// continued from its recording after each (as tests/continuing.h does it), and checked to end
// where one run without a break ends. Every continuation catches up from the first flip, so
// the work grows with the square of the pieces; prints the time and the flips played.
//   bench_soak_continue [TICKS] [EVERY] [SEED]   (defaults 10000000 100000 1)
#include "../tests/continuing.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    int64_t ticks = argc > 1 ? std::atoll(argv[1]) : 10000000;
    int64_t every = argc > 2 ? std::atoll(argv[2]) : 100000;
    uint32_t seed = argc > 3 ? uint32_t(std::atoll(argv[3])) : 1;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("korbeth-soak-continue-" + std::to_string(seed) + ".txt"))
                           .string();
    auto start = std::chrono::steady_clock::now();
    monkey::Continued c = monkey::continued(seed, ticks, every, path);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool same = c.fault.empty() && c.sum == c.straight;
    std::printf("soak_continue: %" PRId64 " flips of seed %u, killed and continued every %" PRId64
                " flips: %" PRIu64 " runs, %" PRIu64 " flips played with the catching up, %" PRIu64
                " recorded checksums met; %.1f s (%.0f flips/s, %.1f s a million flips played)\n",
                ticks, seed, every, c.pieces, c.replayed, c.checked, secs,
                double(c.replayed) / secs, secs * 1e6 / double(c.replayed));
    std::printf("final state %016" PRIx64 ", without a break %016" PRIx64 ": %s%s%s\n", c.sum,
                c.straight, same ? "the same" : "DIFFERENT", c.fault.empty() ? "" : "; ",
                c.fault.c_str());
    std::filesystem::remove(path);
    return same ? 0 : 1;
}
