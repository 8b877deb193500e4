// tdsim: plays the whole game headless from a replay script, as fast as the machine allows.
//
//   tdsim [options] SCRIPT      (SCRIPT "-" reads standard input)
//     --ticks N          stop after the N-th flip
//     --trace FILE       one JSON object per flip;  --every K  only every K-th
//     --entities         trace lines also hold every entity of every list
//     --render none|soft no drawing (default) or the offscreen canvas
//     --shot T:FILE      save the frame shown by flip T as a BMP (implies --render soft)
//     --timedemo         the final object also holds timing figures
//     --data DIR         look for the pictures and sounds in DIR first
//     --expect GOLDEN    check the game's checksums against a golden file (demos/*.golden)
//     --from FLIP        play on from the newest snapshot kept beside the recording (NAME.snap)
//                        that it vouches for at FLIP or before, checking only from there
//
// A recorded game carries its own checksums and is checked against them. Exit status: 0 played
// (every checksum matched), 1 the game stopped on a fatal error, 2 a bad option or file, 3 the
// game differed from the checksums or the recording was cut short. The final object holds the
// state's checksum at the end. An unfinished recording (one whose program was stopped, which
// names the flip its game last stood at) plays to that flip.
#include "platform/headless.h"
#include "replay/snapfile.h"
#include "sim.h"
#include "state/snapshot.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

const char* kUsage =
    "usage: tdsim [--ticks N] [--trace FILE [--every K]] [--entities]\n"
    "             [--render none|soft] [--shot T:FILE]... [--timedemo] [--data DIR]\n"
    "             [--expect GOLDEN] [--from FLIP] SCRIPT\n";

[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr, "tdsim: %s\n%s", why.c_str(), kUsage);
    std::exit(2);
}

uint64_t count(const std::string& opt, const char* s, uint64_t lo) {
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s, &end, 10);
    if (!*s || *end || errno || v < lo || s[0] == '-')
        usage(opt + " takes a whole number of at least " + std::to_string(lo) + ", not '" + s +
              "'");
    return v;
}

std::string slurp(const std::string& file, const char* what) {
    if (file == "-") {
        std::ostringstream ss;
        ss << std::cin.rdbuf();
        return ss.str();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) usage(std::string("cannot read the ") + what + " " + file);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string tracefile, scriptfile, goldenfile;
    bool userticks = false;
    int64_t from = -1;
    uint64_t every = 1;
    bool entities = false, timedemo = false, soft = false;
    std::map<uint64_t, std::vector<std::string>> shots;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto arg = [&]() -> const char* {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--ticks")
            options.ticks = count(a, arg(), 1), userticks = true;
        else if (a == "--trace")
            tracefile = arg();
        else if (a == "--every")
            every = count(a, arg(), 1);
        else if (a == "--entities")
            entities = true;
        else if (a == "--timedemo")
            timedemo = true;
        else if (a == "--data")
            options.datafolder = arg();
        else if (a == "--expect")
            goldenfile = arg();
        else if (a == "--from")
            from = int64_t(count(a, arg(), 1));
        else if (a == "--render") {
            std::string m = arg();
            if (m == "soft")
                soft = true;
            else if (m != "none")
                usage("--render takes none or soft, not '" + m + "'");
        } else if (a == "--shot") {
            std::string v = arg();
            size_t colon = v.find(':');
            if (colon == std::string::npos || colon + 1 == v.size())
                usage("--shot takes TICK:FILE, not '" + v + "'");
            shots[count("--shot", v.substr(0, colon).c_str(), 1)].push_back(v.substr(colon + 1));
            soft = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "-")
            usage("unknown option " + a);
        else if (scriptfile.empty())
            scriptfile = a;
        else
            usage("only one script, not '" + a + "' too");
    }
    if (scriptfile.empty()) usage("no script given");
    options.backend = soft ? Backend::HeadlessSoft : Backend::HeadlessNone;

    std::string text = slurp(scriptfile, "script");
    std::vector<ScriptEvent> events;
    std::string error;
    Checksums want;
    if (!parsescript(text, events, error) || !parserecorded(text, want, error)) {
        std::fprintf(stderr, "tdsim: %s: %s\n", scriptfile.c_str(), error.c_str());
        return 2;
    }
    std::string checked = scriptfile; // the file whose checksums are checked
    if (!goldenfile.empty()) {
        if (!parsegolden(slurp(goldenfile, "golden file"), want, error)) {
            std::fprintf(stderr, "tdsim: %s: %s\n", goldenfile.c_str(), error.c_str());
            return 2;
        }
        checked = goldenfile;
    }
    // A recording stops where it ended; an unfinished one where its game last stood; one cut
    // short, where it was cut. A run cut by --ticks is checked as far as it went, not at its end.
    if (!userticks && (want.hasend || want.recording))
        options.ticks = std::max<int64_t>(1, Player::stopafter(events, want));
    // The runner is the judge: it plays from the first flip unless asked, and even then only
    // from a snapshot the recording itself vouches for.
    if (from > 0 && scriptfile != "-") {
        std::string why;
        std::vector<std::string> snaps = readsnaps(snappath(scriptfile));
        int64_t upto = std::min<int64_t>(from, int64_t(options.ticks) - 1);
        if (const std::string* snap = vouched(snaps, want, events, upto, why)) {
            options.snapshot = *snap;
            SnapshotInfo info;
            readsnapshot(*snap, info, why);
            std::fprintf(stderr,
                         "tdsim: %s: played on from its snapshot of flip %" PRId64
                         ", checked from there\n",
                         scriptfile.c_str(), info.flip);
        }
    }
    Player player(std::move(events), std::move(want), int64_t(options.ticks), false, !userticks);

    std::FILE* trace = nullptr;
    if (!tracefile.empty() && !(trace = std::fopen(tracefile.c_str(), "w")))
        usage("cannot write the trace " + tracefile);

    using Clock = std::chrono::steady_clock;
    auto start = Clock::now(), last = start;
    double slowest = 0;
    int shotfailures = 0;
    options.onflip = [&](uint64_t tick) {
        if (timedemo) {
            // Between two flips only: the wait for the first one is start-up, not a frame.
            auto now = Clock::now();
            if (tick > 1)
                slowest = std::max(slowest,
                                   std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        if (trace && tick % every == 0) {
            std::string line = statejson(tick, entities);
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), trace);
        }
        if (auto it = shots.find(tick); it != shots.end())
            for (auto& file : it->second)
                if (!HeadlessSaveBMP(file)) {
                    std::fprintf(stderr, "tdsim: cannot write the shot %s\n", file.c_str());
                    shotfailures++;
                }
    };
    SimResult r = simulate(player, options);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (trace) std::fclose(trace);
    if (r.ended == "fatal") return r.status ? r.status : 1;
    const ReplayCheck& check = player.check();

    std::string out = statejson(r.ticks, false);
    out.pop_back();
    char sum[40];
    std::snprintf(sum, sizeof sum, ",\"checksum\":\"%016" PRIx64 "\"", statechecksum());
    out += sum;
    out += ",\"ended\":\"" + r.ended + "\"";
    if (timedemo) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      ",\"seconds\":%.6f,\"flips_per_second\":%.1f,\"slowest_frame_ms\":%.3f",
                      seconds, seconds > 0 ? double(r.ticks) / seconds : 0.0, slowest);
        out += buf;
    }
    out += "}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    if (!check.ok()) {
        std::fprintf(stderr, "tdsim: %s: %s\n", checked.c_str(), check.verdict.c_str());
        return 3;
    }
    return shotfailures ? 1 : 0;
}
