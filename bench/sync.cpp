// What keeping a game safe from a power cut costs the frame: records a game's worth of input
// into a file on the disk through the window's Recorder for 30 seconds of frames paced in real
// time, as the window does, syncing it to the disk every few seconds and as each wave starts
// and ends; and prints how long the disk took for each sync, how many frames ended late, and
// the same run without recording and with each sync made in the frame instead, to compare.
//   bench_sync [FOLDER]   (default: the system's temporary folder; give one on the disk that
//                          holds the kept games, ~/.local/state, to measure that disk)
#include "platform/pacing.h"
#include "platform/platform.h"
#include "platform/target.h"
#include "replay/recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 1800; // 30 seconds
constexpr double kLateMs = 2; // a frame ending this long after its slot shows late

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

enum class How { None, Aside, InFrame };

// One run: frames paced at 60 a second, each recording the pointer's move and a click now and
// then; a wave starts and ends every 10 seconds. Returns the frames that ended late, and keeps
// how long each frame spent recording (syncing included) in `work`.
int run(How how, const fs::path& file, std::vector<double>& syncs, std::vector<double>& work) {
    PlatformReset();
    Recorder rec;
    std::string error;
    if (how != How::None) {
        std::FILE* f = takerecording(file.string(), error);
        if (!f) {
            std::fprintf(stderr, "bench_sync: %s\n", error.c_str());
            std::exit(1);
        }
        rec.start(f, file.string(), recordingheader(), recordingflipat(), 0, 0);
    }
    std::FILE* raw = how == How::InFrame ? std::fopen(file.string().c_str(), "r+b") : nullptr;
    auto lastsync = Clock::now();
    int late = 0;
    auto target = Clock::now();
    for (int n = 1; n <= kFrames; n++) {
        auto began = Clock::now();
        rec.took({n, ScriptEvent::Move, 100 + n % 600, 100 + n % 300});
        if (n % 45 == 0) rec.took({n, ScriptEvent::Down}), rec.took({n, ScriptEvent::Up});
        rec.framestart();
        bool wave = n % 1200 >= 600;
        rec.flipped(n, 0x1234, 1 + n / 1200, how == How::InFrame ? false : wave);
        if (how == How::InFrame && Clock::now() - lastsync >= kSyncEvery) {
            // What syncing in the frame would cost: the frame waits for the disk.
            auto t = Clock::now();
            std::fflush(raw);
            TargetSyncFile(raw);
            syncs.push_back(ms(Clock::now() - t));
            lastsync = Clock::now();
        }
        work.push_back(ms(Clock::now() - began));
        PaceFrame();
        target += std::chrono::milliseconds(FrameStepMs(uint64_t(n - 1)));
        if (ms(Clock::now() - target) > kLateMs) late++, target = Clock::now();
    }
    if (raw) std::fclose(raw);
    rec.close();
    return late;
}

} // namespace

int main(int argc, char** argv) {
    fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    fs::path file = folder / "korbeth-bench-sync.txt";
    PlatformInit(Backend::Window); // the real pacer; no window is opened

    // How long this disk takes to sync a growing recording, measured on its own.
    std::vector<double> alone;
    {
        std::FILE* f = std::fopen(file.string().c_str(), "wb");
        for (int n = 0; n < 20 && f; n++) {
            std::string lines(2400, 'x');
            std::fwrite(lines.data(), 1, lines.size(), f);
            std::fflush(f);
            auto t = Clock::now();
            TargetSyncFile(f);
            alone.push_back(ms(Clock::now() - t));
        }
        if (f) std::fclose(f);
    }
    std::printf("sync: the disk under %s takes median %.2f ms, worst %.2f ms (%zu syncs)\n",
                folder.string().c_str(), percentile(alone, 0.5), percentile(alone, 1.0),
                alone.size());

    std::vector<double> nosyncs, syncs, work[3];
    const char* names[3] = {"not recording", "recording, synced beside the game",
                            "recording, synced in the frame"};
    int late[3];
    for (int how = 0; how < 3; how++)
        late[how] = run(How(how), file, how == 2 ? syncs : nosyncs, work[how]);
    std::printf("frames: %d paced at 60 a second in each run; late: more than %.0f ms after "
                "their slot\n",
                kFrames, kLateMs);
    for (int how = 0; how < 3; how++) {
        int slow = int(
            std::count_if(work[how].begin(), work[how].end(), [](double w) { return w > 1.0; }));
        std::printf("%-34s late frames %3d; the frame's recording: median %.3f ms, 99th "
                    "percentile %.3f ms, worst %.3f ms, over 1 ms in %d frames\n",
                    names[how], late[how], percentile(work[how], 0.5), percentile(work[how], 0.99),
                    percentile(work[how], 1.0), slow);
    }
    std::printf("syncs made in the frame: %zu, median %.2f ms, worst %.2f ms\n", syncs.size(),
                percentile(syncs, 0.5), percentile(syncs, 1.0));
    fs::remove(file);
}
