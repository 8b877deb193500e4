// Snapshots: the state of flip k, restored, plays on into the very game the recording holds, flip
// by flip to its end, over every demo, the monkey's random games and a continued one; snapshots
// cut short, damaged or of another layout are refused; and a watched recording seeks through its
// driver to any flip, where the state is the one a straight play reaches there.
#include "command.h"
#include "continuing.h"
#include "harness.h"
#include "frontend/controls.h"
#include "monkey.h"
#include "platform/run.h"
#include "replay/keyframes.h"
#include "recorded.h"
#include "replay/player.h"
#include "replay/session.h"
#include "shell/game.h"
#include "state/checksum.h"
#include "state/snapshot.h"
#include "waitfor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string demopath(const std::string& name) {
    return std::string(KORBETH_SOURCE_DIR) + "/demos/" + name + ".txt";
}

struct StopRun {};

// A game played headless, flip by flip: its checksum and screen after every flip (by flip), and
// the snapshots taken at the first frame loop's flip at or after each flip asked for.
struct Played {
    std::vector<uint64_t> sums;
    std::vector<Phase> phases;
    std::map<int64_t, std::string> snaps;
    std::string ended;
    int64_t flips = 0; // played in all
    bool ok = true;    // every checksum the file holds was met
};

struct Game {
    std::vector<ScriptEvent> events;
    Checksums want;
};

Game gameof(const std::string& text) {
    Game g;
    std::string error;
    EXPECT_TRUE(parsescript(text, g.events, error) && parserecorded(text, g.want, error)) << error;
    return g;
}

// Plays `g` from the program's start, or, with `from`, from the snapshot of flip `fromflip`.
Played play(const Game& g, const std::vector<int64_t>& at = {}, const std::string& from = "",
            int64_t fromflip = 0) {
    PlatformInit(Backend::HeadlessNone);
    resetprogram();
    int64_t last = Player::stopafter(g.events, g.want);
    Player player(g.events, g.want, last, false);
    player.start();
    Played r;
    r.sums.assign(size_t(last) + 1, 0);
    r.phases.assign(size_t(last) + 1, Phase::play);
    size_t next = 0;
    bool jumped = from.empty();
    HeadlessSetFlipHook([&] {
        int64_t tick = int64_t(HeadlessFlips());
        if (!jumped) {
            // Taken from the title's first flip out to the shell, which restores the snapshot.
            jumped = true;
            player.rewind(fromflip);
            askrewind(from);
            return;
        }
        Next n = player.flipped(tick, player.wantsum(tick) ? statechecksum() : 0);
        r.sums[size_t(tick)] = statechecksum();
        r.phases[size_t(tick)] = phase;
        if (next < at.size() && tick >= at[next] && atloopflip()) {
            r.snaps[tick] = takesnapshot(tick, 0);
            while (next < at.size() && at[next] <= tick) next++;
        }
        if (n == Next::Stop) throw StopRun{};
    });
    try {
        gamemain();
    } catch (const StopRun&) {
        r.ended = "stopped";
    } catch (const ProgramExit& e) {
        r.ended = "exit " + std::to_string(e.status);
    }
    HeadlessSetFlipHook(nullptr);
    r.flips = int64_t(HeadlessFlips());
    if (r.ended != "stopped") player.ended(int64_t(HeadlessFlips()), statechecksum());
    r.ok = player.check().ok();
    return r;
}

// Restored at each of a dozen flips spread over the game, the game plays on as it did.
void playsthesamefromanywhere(const Game& g, const char* what) {
    int64_t last = Player::stopafter(g.events, g.want);
    std::vector<int64_t> at;
    for (int64_t k = 1; k <= 12; k++) at.push_back(last * k / 13);
    Played straight = play(g, at);
    ASSERT_TRUE(straight.ok) << what;
    ASSERT_GE(straight.snaps.size(), 8u) << what;
    for (const auto& [k, bytes] : straight.snaps) {
        Played on = play(g, {}, bytes, k);
        EXPECT_EQ(on.ended, straight.ended) << what << " from " << k;
        EXPECT_TRUE(on.ok) << what << " from " << k << ": a checksum the file holds was missed";
        int64_t differ = -1;
        for (size_t t = size_t(k) + 1; t < straight.sums.size() && differ < 0; t++)
            if (on.sums[t] != straight.sums[t]) differ = int64_t(t);
        EXPECT_EQ(differ, -1) << what << " from " << k;
    }
}

TEST(Snapshot, EveryDemoPlaysOnTheSameFromAnyFlip) {
    for (const char* demo : {"win", "stress", "events"})
        playsthesamefromanywhere(gameof(slurp(demopath(demo))), demo);
}

TEST(Snapshot, TheMonkeysGamesPlayOnTheSameFromAnyFlip) {
    for (uint32_t seed : {2u, 4u}) {
        Game g;
        g.events = monkey::input(seed, 30000);
        playsthesamefromanywhere(g, ("monkey " + std::to_string(seed)).c_str());
    }
}

TEST(Snapshot, AContinuedMonkeyGamePlaysOnTheSameFromAnyFlip) {
    fs::path d = scratchdir("snapcontinued");
    std::string file = (d / "game.txt").string();
    monkey::Continued c = monkey::continued(9, 40000, 10000, file);
    ASSERT_EQ(c.fault, "");
    playsthesamefromanywhere(gameof(slurp(file)), "the continued monkey");
    fs::remove_all(d);
}

// A game too long for the keyframes' memory keeps them within it, farther apart: each still
// holds the state of its flip.
TEST(Snapshot, KeyframesStayWithinTheirMemory) {
    Game g = gameof(slurp(demopath("events")));
    Keyframes keys(1u << 20);
    keys.start();
    std::vector<uint64_t> sums;
    PlatformInit(Backend::HeadlessNone);
    resetprogram();
    int64_t last = Player::stopafter(g.events, g.want);
    Player player(g.events, g.want, last, false);
    player.start();
    HeadlessSetFlipHook([&] {
        int64_t tick = int64_t(HeadlessFlips());
        Next n = player.flipped(tick, 0);
        sums.resize(size_t(tick) + 1);
        sums[size_t(tick)] = statechecksum();
        keys.played(tick, atloopflip(), waveon != 0);
        if (n == Next::Stop) throw StopRun{};
    });
    try {
        gamemain();
    } catch (const StopRun&) {
    } catch (const ProgramExit&) {
    }
    HeadlessSetFlipHook(nullptr);
    EXPECT_LE(keys.bytes(), size_t(1u << 20));
    EXPECT_GT(keys.spacing(), Keyframes::kEvery);
    EXPECT_GT(keys.count(), 20u);
    for (int64_t f = 1; f < int64_t(sums.size()); f += 997) {
        const Keyframe& k = keys.before(f);
        SnapshotInfo info;
        std::string why;
        if (k.bytes.empty()) continue; // the program's start
        ASSERT_TRUE(readsnapshot(k.bytes, info, why)) << why;
        EXPECT_EQ(info.flip, k.flip);
        EXPECT_EQ(info.sum, sums[size_t(k.flip)]) << "the keyframe of flip " << k.flip;
        EXPECT_LE(f - k.flip, 2 * keys.spacing()) << "before flip " << f;
    }
}

// A snapshot is all or nothing: cut short anywhere, one byte flipped anywhere, or of another
// layout, it is refused and the state is left as it was.
TEST(Snapshot, CutFlippedOrOfAnotherLayoutItIsRefused) {
    Game g = gameof(slurp(demopath("stress")));
    Played straight = play(g, {60000});
    ASSERT_EQ(straight.snaps.size(), 1u);
    const std::string good = straight.snaps.begin()->second;
    uint64_t before = statechecksum();
    std::string why;
    SnapshotInfo info;
    ASSERT_TRUE(readsnapshot(good, info, why)) << why;
    EXPECT_EQ(info.flip, straight.snaps.begin()->first);
    EXPECT_EQ(info.sum, straight.sums[size_t(info.flip)]);

    std::vector<std::pair<std::string, std::string>> bad;
    for (size_t n : {size_t(0), size_t(7), good.size() / 2, good.size() - 1})
        bad.push_back({"cut to " + std::to_string(n) + " bytes", good.substr(0, n)});
    std::mt19937 r(1);
    for (int i = 0; i < 40; i++) {
        std::string b = good;
        size_t at = std::uniform_int_distribution<size_t>(0, b.size() - 1)(r);
        b[at] = char(b[at] ^ (1 << (i % 8)));
        bad.push_back({"byte " + std::to_string(at) + " flipped", b});
    }
    // Another layout, with a checksum of its own that holds: its version alone refuses it.
    std::string other = good;
    uint32_t v = kSnapshotVersion + 1;
    std::memcpy(&other[8], &v, sizeof v);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i + 8 < other.size(); i++)
        h = (h ^ static_cast<unsigned char>(other[i])) * 1099511628211ull;
    std::memcpy(&other[other.size() - 8], &h, sizeof h);
    bad.push_back({"another layout", other});

    for (const auto& [what, bytes] : bad) {
        EXPECT_FALSE(restoresnapshot(bytes, why)) << what;
        EXPECT_EQ(statechecksum(), before) << what << ": the state changed";
    }
    EXPECT_NE(why, "");
    EXPECT_TRUE(restoresnapshot(good, why)) << why;
    EXPECT_EQ(statechecksum(), info.sum);
}

// The watching session, driven headless: asked for flip after flip through its driver, in any
// order and into every kind of screen, it stands at each with the state a straight play has
// there, and every flip it plays on the way is the straight play's too.
TEST(Seek, TheDriverTakesAWatchedRecordingToAnyFlip) {
    const std::string file = demopath("win");
    Game g = gameof(slurp(file));
    Played straight = play(g);
    int64_t last = straight.flips; // where the game ended by itself
    std::vector<int64_t> targets = {5000, 1, 2, last - 1, 40000, 39999, 40001, 100};
    // Into the title after the win and into the victory screen, where the frame loop stands
    // still, and somewhere after each.
    for (int64_t t = 1; t <= last; t++)
        if (straight.phases[size_t(t)] != Phase::play &&
            straight.phases[size_t(t) - 1] == Phase::play && t > 10)
            targets.push_back(t + 3);
    std::mt19937 r(42);
    for (int i = 0; i < 30; i++)
        targets.push_back(std::uniform_int_distribution<int64_t>(1, last - 1)(r));

    PlatformInit(Backend::HeadlessNone);
    resetprogram();
    std::string why;
    ASSERT_TRUE(WatchGame(file, -1, -1, why)) << why;
    size_t next = 0;
    int64_t wanted = -1;
    std::vector<std::string> faults;
    size_t arrived = 0;
    const Timeline* line = nullptr;
    HeadlessSetFlipHook([&] {
        int64_t tick = int64_t(HeadlessFlips());
        if (!gDriver->timeline()) return; // still played through for its keyframes
        line = gDriver->timeline();
        if (statechecksum() != straight.sums[size_t(tick)])
            faults.push_back("flip " + std::to_string(tick) + " on the way to " +
                             std::to_string(wanted));
        if (tick == wanted) arrived++, wanted = -1;
        if (wanted < 0 && next < targets.size()) {
            wanted = targets[next++];
            gDriver->seek(wanted);
        }
    });
    int status = -1;
    try {
        gamemain();
    } catch (const ProgramExit& e) {
        status = e.status;
    }
    HeadlessSetFlipHook(nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->last, last);
    EXPECT_EQ(line->levels.size(), 51u) << "a wave start for every level";
    SetDriver(nullptr);
    EXPECT_EQ(arrived, targets.size());
    EXPECT_TRUE(faults.empty()) << faults.size() << " flips differ, the first at "
                                << (faults.empty() ? "" : faults[0]);
    EXPECT_EQ(status, 0) << "the recording played to its end with every checksum met";
}

// A recording that plays differently from its checksums is watched as ever: the first play,
// which makes the keyframes, stops making them where it differs, so that a seek past that flip
// plays it again, and watching says so with the status of a replay that differed.
TEST(Seek, ARecordingThatDiffersIsWatchedAndToldAsEver) {
    std::string text =
        recorded("2 click 400 300\n10 click 685 85\n12 click 95 35\n20 key space\n", 2000);
    size_t at = text.find("# checksum 1200 ") + 16;
    text[at] = text[at] == '0' ? '1' : '0';
    fs::path d = scratchdir("seekdiffers");
    std::ofstream(d / "game.txt", std::ios::binary) << text;
    PlatformInit(Backend::HeadlessNone);
    resetprogram();
    std::string why;
    ASSERT_TRUE(WatchGame((d / "game.txt").string(), -1, -1, why)) << why;
    bool asked = false;
    int64_t seen = 0;
    HeadlessSetFlipHook([&] {
        const Timeline* line = gDriver->timeline();
        if (!line) return;
        EXPECT_EQ(line->last, 2000);
        seen = std::max<int64_t>(seen, int64_t(HeadlessFlips()));
        if (!asked) gDriver->seek(1900), asked = true;
    });
    int status = -1;
    try {
        gamemain();
    } catch (const ProgramExit& e) {
        status = e.status;
    }
    HeadlessSetFlipHook(nullptr);
    EXPECT_EQ(seen, 1999) << "watched to the end of the file, whose last flip stops it";
    EXPECT_EQ(status, 3);
    std::string outcome = gDriver->outcome();
    SetDriver(nullptr);
    EXPECT_NE(outcome.find("the game differs by tick 1200"), std::string::npos) << outcome;
    fs::remove_all(d);
}

// What the canvas holds, as one number.
uint64_t canvas() {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 840; x++) h = (h ^ HeadlessPixel(x, y)) * 1099511628211ull;
    return h;
}

// A seek shows the frame a straight play shows at that flip, whatever screen it lands in: the
// frame loop's, the title's after a lost game (drawn over the frame before it), a button's
// flash, and the frame loop's frame after the flash (the rest of that frame drawn over it).
TEST(Seek, TheFrameShownIsTheOneAStraightPlayShows) {
    const std::string file = demopath("events");
    Game g = gameof(slurp(file));
    const int64_t upto = 18000;
    // Where the frame loop's flips are, from a play without drawing.
    std::vector<bool> loop(upto + 1, false);
    std::vector<Phase> phases(upto + 1, Phase::play);
    PlatformInit(Backend::HeadlessNone);
    resetprogram();
    Player quick(g.events, g.want, upto, false, false);
    quick.start();
    HeadlessSetFlipHook([&] {
        int64_t t = int64_t(HeadlessFlips());
        loop[size_t(t)] = atloopflip();
        phases[size_t(t)] = phase;
        if (quick.flipped(t, 0) == Next::Stop) throw StopRun{};
    });
    try {
        gamemain();
    } catch (const StopRun&) {
    }
    HeadlessSetFlipHook(nullptr);
    std::vector<int64_t> targets = {3000, 12, 2};
    for (int64_t t = 20; t < upto; t++) {
        if (phases[size_t(t)] == Phase::title && phases[size_t(t) - 1] == Phase::play)
            targets.push_back(t + 2); // the title after a lost game
        if (phases[size_t(t)] == Phase::play && !loop[size_t(t)] && targets.size() < 12)
            targets.push_back(t), targets.push_back(t + 1); // a flash, and the frame after it
    }
    ASSERT_GE(targets.size(), 8u);

    std::map<int64_t, uint64_t> want;
    PlatformInit(Backend::HeadlessSoft);
    resetprogram();
    Player straight(g.events, g.want, upto, false, false);
    straight.start();
    HeadlessSetFlipHook([&] {
        int64_t t = int64_t(HeadlessFlips());
        if (std::find(targets.begin(), targets.end(), t) != targets.end()) want[t] = canvas();
        if (straight.flipped(t, 0) == Next::Stop) throw StopRun{};
    });
    try {
        gamemain();
    } catch (const StopRun&) {
    }

    resetprogram();
    std::string why;
    ASSERT_TRUE(WatchGame(file, -1, -1, why)) << why;
    size_t next = 0;
    int64_t wanted = -1;
    std::map<int64_t, uint64_t> shown;
    HeadlessSetFlipHook([&] {
        int64_t t = int64_t(HeadlessFlips());
        if (!gDriver->timeline()) return;
        if (t == wanted) shown[t] = canvas(), wanted = -1;
        if (wanted < 0 && next == targets.size()) throw StopRun{};
        if (wanted < 0) gDriver->seek(wanted = targets[next++]);
    });
    try {
        gamemain();
    } catch (const StopRun&) {
    }
    HeadlessSetFlipHook(nullptr);
    SetDriver(nullptr);
    for (int64_t t : targets) EXPECT_EQ(shown[t], want[t]) << "the frame of flip " << t;
}

// ---- In the window ----

// The watching session as the window drives it, with the window's own steps stood in for: while
// the recording is paused, one seek back and then one flip on (as the timeline's keys ask), each
// asked when the window's pause polls for one. What it found is written to `out`.
struct Stepper : Driver {
    Driver* inner;
    std::vector<int64_t> steps; // the flips asked for, in order, each once the last is reached
    size_t next = 0;
    bool waiting = false;
    std::FILE* out;
    Stepper(Driver* d, std::vector<int64_t> s, std::FILE* f)
        : inner(d), steps(std::move(s)), out(f) {}
    Feed feed() const override { return inner->feed(); }
    bool screenheld(uint64_t f) const override { return inner->screenheld(f); }
    void took(const InputEvent& e, uint64_t f) override { inner->took(e, f); }
    Next flipped(uint64_t f) override {
        Next n = inner->flipped(f);
        if (waiting && int64_t(f) == steps[next - 1] && inner->feed() == Feed::Driver) {
            waiting = false;
            std::fprintf(out, "%" PRId64 " %016" PRIx64 " %d\n", int64_t(f), statechecksum(),
                         int(gControls.paused));
            std::fflush(out);
            if (next == steps.size()) std::_Exit(0);
        }
        return n;
    }
    void framestart(uint64_t f) override { inner->framestart(f); }
    int end(uint64_t f, bool bygame) override { return inner->end(f, bygame); }
    void close(uint64_t f) override { inner->close(f); }
    std::string outcome() const override { return inner->outcome(); }
    const Timeline* timeline() const override { return inner->timeline(); }
    void seek(int64_t f) override { inner->seek(f); }
    // Polled by the window's pause: the next step is asked for there, as a key would.
    bool seekasked() const override {
        auto* self = const_cast<Stepper*>(this);
        if (!waiting && next < steps.size() && gControls.paused) {
            self->waiting = true;
            self->inner->seek(steps[self->next++]);
        }
        return inner->seekasked();
    }
};

TEST(Seek, APausedWindowStepsBackAndOnAndStaysPaused) {
    fs::path d = scratchdir("seekwindow");
    const std::string file = demopath("events");
    const std::vector<int64_t> steps = {300, 301, 302};
    std::vector<std::string> want;
    for (int64_t t : steps) {
        Outcome r =
            runcommand("'" + kBin + "/tdsim' --ticks " + std::to_string(t) + " '" + file + "'");
        size_t at = r.out.find("\"checksum\":\"");
        ASSERT_NE(at, std::string::npos) << r.out;
        want.push_back(std::to_string(t) + " " + r.out.substr(at + 12, 16) + " 1");
    }
    fs::path out = d / "steps.txt";
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformInit(Backend::Window);
        resetprogram();
        std::string why;
        if (!WatchGame(file, 600, -1, why)) std::_Exit(2);
        SetWindowOptions(4, false);
        std::FILE* f = std::fopen(out.c_str(), "w");
        // One seek back first, from the pause at 600 to 300, then on one flip at a time.
        static Stepper stepper(gDriver, steps, f);
        SetDriver(&stepper);
        gamemain();
    }
    int st = 0;
    ASSERT_TRUE(waitfor([&] { return waitpid(pid, &st, WNOHANG) == pid; }))
        << "the window never reached every step";
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    std::ifstream in(out);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    EXPECT_EQ(got, want) << "each step stands at the straight play's state, paused";
    fs::remove_all(d);
}

} // namespace
