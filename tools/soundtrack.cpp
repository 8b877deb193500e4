// soundtrack: renders what a replay sounds like. The whole program plays the script headless;
// every sound it starts is placed at its frame, 1/60 s apart, and mixed as the window's mixer
// would mix it, into a mono WAV; --figures prints what the sounds are designed against.
//
//   soundtrack [--data DIR] [--ticks N] [--quantum Q] [--music] [--music-volume N] [--figures]
//              SCRIPT [OUT.wav]
//   soundtrack [--data DIR] [--quantum Q] --ping N [OUT.wav]
//   soundtrack --piece NAME [--level N] [--seconds S] [--music-volume N] [OUT.wav]
//     --quantum Q   plays start on the next multiple of Q samples, as they do when the mixer
//                   fills its device buffer Q samples at a time (0, the default: on their frame)
//     --music       the music under the sounds, as the window plays it at its starting volume
//                   (--music-volume N: at N eighths of full instead)
//     --ping N      instead of a replay: the radar's sonar started N times, one frame apart,
//                   as a radar does before its pulse
//     --piece NAME  instead of a replay: one piece of the music alone (title, battle, victory,
//                   gameover; the battle at --level N), as the window gives it out: one pass
//                   and a few seconds over the loop, or --seconds S
#include "mixdown.h"
#include "music/mixing.h"
#include "music/music.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "sim.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

const char* kUsage =
    "usage: soundtrack [--data DIR] [--ticks N] [--quantum Q] [--music] [--music-volume N]\n"
    "                  [--figures] SCRIPT [OUT.wav]\n"
    "       soundtrack [--data DIR] [--quantum Q] --ping N [OUT.wav]\n"
    "       soundtrack --piece NAME [--level N] [--seconds S] [--music-volume N] [OUT.wav]\n"
    "         NAME: title, battle, victory or gameover\n";

[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr, "soundtrack: %s\n%s", why.c_str(), kUsage);
    std::exit(2);
}

uint64_t number(const std::string& opt, const char* s) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(s, &end, 10);
    if (!*s || *end || s[0] == '-') usage(opt + " takes a whole number, not '" + s + "'");
    return v;
}

// The game's sounds by file name, read as the game finds them.
std::map<std::string, Samples> sounds;

const Samples& sound(const std::string& file) {
    auto it = sounds.find(file);
    if (it != sounds.end()) return it->second;
    std::string looked;
    std::string path = FindDataFile(file.c_str(), &looked);
    SDL_AudioSpec format;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (path.empty() || !SDL_LoadWAV(path.c_str(), &format, &buf, &len)) {
        std::fprintf(stderr, "soundtrack: cannot read \"%s\" (looked in %s)\n", file.c_str(),
                     looked.c_str());
        std::exit(1);
    }
    if (format.format != AUDIO_S16LSB || format.channels != 1 || format.freq != kTrackRate) {
        std::fprintf(stderr, "soundtrack: \"%s\" is not 16-bit mono at %d Hz\n", file.c_str(),
                     kTrackRate);
        std::exit(1);
    }
    Samples s(len / 2);
    std::copy_n(reinterpret_cast<const int16_t*>(buf), s.size(), s.data());
    SDL_FreeWAV(buf);
    return sounds[file] = std::move(s);
}

void writewav(const std::string& path, const Samples& s) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++) f.put(char(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        f.put(char(v));
        f.put(char(v >> 8));
    };
    uint32_t bytes = uint32_t(s.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kTrackRate);
    u32(kTrackRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (int16_t v : s) u16(uint16_t(v));
    if (!f) {
        std::fprintf(stderr, "soundtrack: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

size_t startof(uint64_t flip, uint64_t quantum) {
    size_t at = size_t(flip) * kFrameSamples;
    return quantum ? (at + quantum - 1) / quantum * quantum : at;
}

void printdb(const char* what, double magnitude) {
    std::printf("%-28s %7.2f dBFS\n", what, dbfs(magnitude));
}

// The mixer's make-up gain and limiter over the music alone: what the device gets.
Samples limited(const Samples& music) {
    Samples out(music.size());
    for (size_t i = 0; i < music.size(); i++) out[i] = Limit(music[i]);
    return out;
}

// One piece alone, with what it is measured by: its loudness, its peak, and whether its loop
// joins without a step larger than any inside it.
int piece(const std::string& name, int level, double seconds, int eighths,
          const std::vector<std::string>& files) {
    const Piece* p = nullptr;
    for (const Piece& q : Score())
        if (name == q.name) p = &q;
    if (!p) usage("no piece is called '" + name + "'");
    MusicSynth synth(kTrackRate);
    size_t pass = synth.passlength(p->tune, level);
    size_t length = seconds > 0 ? size_t(seconds * kTrackRate) : pass + 3 * kTrackRate;
    Samples out = limited(musictrack({{0, p->tune, level}}, length, eighths));
    std::printf("%-28s %7s\n", "piece", p->name);
    std::printf("%-28s %7.1f bpm\n", "tempo", MusicTempo(*p, level));
    std::printf("%-28s %7.1f s%s\n", "one pass", double(pass) / kTrackRate,
                p->loops ? ", then it loops" : ", once");
    std::printf("%-28s %7.1f s\n", "rendered", double(out.size()) / kTrackRate);
    printdb("RMS", rms(out, 0, std::min(pass, out.size())));
    printdb("peak", peak(out));
    std::printf("%-28s %7d\n", "largest step", largeststep(out, 0, pass));
    if (p->loops && out.size() > pass + 2)
        std::printf("%-28s %7d\n", "largest step at the seam",
                    largeststep(out, pass - 2, pass + 3));
    if (!files.empty()) writewav(files[0], out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    uint64_t quantum = 0, ping = 0, level = 1;
    bool figures = false, music = false;
    int eighths = kMusicVolume;
    double seconds = 0;
    std::string piecename;
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto arg = [&]() -> const char* {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--data")
            options.datafolder = arg();
        else if (a == "--ticks")
            options.ticks = number(a, arg());
        else if (a == "--quantum")
            quantum = number(a, arg());
        else if (a == "--ping")
            ping = number(a, arg());
        else if (a == "--figures")
            figures = true;
        else if (a == "--music")
            music = true;
        else if (a == "--music-volume") {
            uint64_t v = number(a, arg());
            if (v > 8) usage("--music-volume takes 0 to 8");
            eighths = int(v), music = true;
        } else if (a == "--piece")
            piecename = arg();
        else if (a == "--level")
            level = number(a, arg());
        else if (a == "--seconds")
            seconds = double(number(a, arg()));
        else if (a.size() > 1 && a[0] == '-')
            usage("unknown option " + a);
        else
            files.push_back(a);
    }

    if (!piecename.empty()) {
        if (files.size() > 1) usage("--piece takes at most an output file");
        return piece(piecename, int(level), seconds, eighths, files);
    }
    std::vector<Cue> cues;
    std::vector<uint64_t> flips; // each cue's flip, for the busiest stretch
    if (ping) {
        if (files.size() > 1) usage("--ping takes at most an output file");
        PlatformInit(Backend::HeadlessNone);
        if (!options.datafolder.empty()) HeadlessDataFolderFirst(options.datafolder);
        for (uint64_t k = 0; k < ping; k++)
            cues.push_back({startof(k, quantum), &sound("Sonar.wav")});
        Track t = mixdown(cues);
        // The pings build up until the pulse, one frame after the last of them.
        double dip = deepestdip(t.out, 0, startof(ping, 0));
        std::printf("%-28s %7.2f dB\n", "deepest envelope dip", dip);
        printdb("peak", peak(t.out));
        if (files.size() == 1) writewav(files[0], t.out);
        return 0;
    }

    if (files.empty() || files.size() > 2) usage("give a script and, optionally, a WAV to write");
    std::string text;
    if (files[0] == "-") {
        std::stringstream ss;
        ss << std::cin.rdbuf();
        text = ss.str();
    } else {
        std::ifstream f(files[0]);
        if (!f) usage("cannot read " + files[0]);
        std::stringstream ss;
        ss << f.rdbuf();
        text = ss.str();
    }
    std::vector<ScriptEvent> events;
    std::string error;
    if (!parsescript(text, events, error)) {
        std::fprintf(stderr, "soundtrack: %s\n", error.c_str());
        return 2;
    }
    HeadlessLogPlays(true);
    SimResult r = simulate(events, options);
    if (r.ended == "fatal") {
        std::fprintf(stderr, "soundtrack: the game stopped: %s\n", r.message.c_str());
        return 1;
    }
    for (const PlayedSound& p : HeadlessPlayLog()) {
        cues.push_back({startof(p.flip, quantum), &sound(p.file)});
        flips.push_back(p.flip);
    }
    // The music, when asked for, follows what the game asked for, each change on its frame,
    // up to the game's last frame and a little over for the last sounds to end.
    Samples bed;
    if (music) {
        std::vector<MusicChange> changes;
        for (const MusicCue& m : HeadlessMusicLog())
            changes.push_back({startof(m.flip, 0), m.tune, m.level});
        bed = musictrack(changes, startof(HeadlessFlips() + 60, 0), eighths);
    }
    HeadlessLogPlays(false);
    Track t = mixdown(cues, kMixChannels, music ? &bed : nullptr);
    if (files.size() == 2) writewav(files[1], t.out);
    if (!figures) return 0;

    std::printf("%-28s %7zu\n", "plays", cues.size());
    std::printf("%-28s %7.1f s\n", "length", double(t.out.size()) / kTrackRate);
    std::printf("%-28s %7ld\n", "clipped samples", t.clipped);
    std::printf("%-28s %7ld\n", "limited samples", t.limited);
    printdb("peak", peak(t.out));
    printdb("peak before the limiter", double(t.loudest));
    printdb("peak inside the mixer", t.mixpeak);
    // A play alone, as the mixer gives it out.
    int loudest = 0;
    std::string which;
    for (auto& [file, s] : sounds) {
        int p = peak(mixdown({{0, &s}}).out);
        if (p > loudest) loudest = p, which = file;
        long n =
            std::count_if(cues.begin(), cues.end(), [&](const Cue& c) { return c.sound == &s; });
        std::printf("  %-26s %7ld plays, alone %6.2f dBFS\n", file.c_str(), n, dbfs(p));
    }
    printdb("loudest single play", loudest);
    std::printf("%-28s %s\n", "  which is", which.c_str());
    // The ten seconds in which the most plays start.
    const uint64_t stretch = 600;
    size_t best = 0, bestcount = 0;
    for (size_t i = 0, j = 0; i < flips.size(); i++) {
        while (flips[j] + stretch <= flips[i]) j++;
        if (i - j + 1 > bestcount) bestcount = i - j + 1, best = j;
    }
    if (bestcount) {
        size_t from = startof(flips[best], 0), to = from + stretch * kFrameSamples;
        std::printf("%-28s %7.1f s, %zu plays\n", "busiest 10 s from", double(from) / kTrackRate,
                    bestcount);
        printdb("busiest 10 s peak", peak(t.out, from, to));
        long clipped = 0;
        for (size_t i = from; i < std::min(to, t.out.size()); i++)
            clipped += t.out[i] >= 32767 || t.out[i] <= -32768;
        std::printf("%-28s %7ld\n", "busiest 10 s clipped", clipped);
        if (music) {
            Samples alone = limited(bed);
            printdb("busiest 10 s music RMS", rms(alone, from, to));
            printdb("music RMS, whole game", rms(alone));
            printdb("music peak", peak(alone));
        }
    }
    std::printf("%-28s %7d\n", "most plays at once", t.overlap);
    std::printf("%-28s %7d\n", "most channels busy", t.channelsused);
    std::printf("%-28s %7d\n", "plays cut short", t.cut);
    return 0;
}
