// Continuing a recorded game: where a recording's game stood when its program stopped and what
// of the file is kept; and the game itself on SDL's dummy drivers (no window to see), going on
// from a recording, refusing one that plays differently without touching it, finding the last
// unfinished game, and keeping the newest twenty. The window tests play a continued game.
#include "assets/catalogue.h"
#include "command.h"
#include "platform/files.h"
#include "platform/input.h"
#include "recorded.h"
#include "replay/games.h"
#include "replay/snapfile.h"
#include "state/snapshot.h"
#include "state/state.h"
#include "waitfor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string bin = kBin;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A game started, a gun bought and placed, level 1's wave sent: under way until flip 900.
const std::string kWave = "2 click 400 300\n10 click 685 85\n12 click 95 35\n20 key space\n";

// ---- Where a recording stopped ----

TEST(ContinuePoint, WhereTheGameStoodAndWhatIsKept) {
    auto head = [](int64_t last) { return headerline() + "\n" + lastflipline(last) + "\n"; };
    const std::string input = "2 move 400 300\n2 down\n3 up\n";
    struct Case {
        const char* what;
        std::string text;
        int64_t lastflip;  // where it goes on
        size_t keep;       // bytes kept
        std::string again; // lines written again after them
        int cutline;       // a last line cut short
        size_t events;     // input played up to lastflip
    } cases[] = {
        {"killed", head(50) + input + "# level 4 1\n", 50, std::string::npos, "", 0, 3},
        {"killed before its last flip was written", head(3) + input + "9 down\n", 9,
         std::string::npos, "", 0, 4},
        {"ended by Escape",
         head(9) + input + "9 key escape\n9 move 5 6\n" + checksumline(9, 1, true) + "\n", 9,
         (head(9) + input).size(), "9 move 5 6\n", 0, 4},
        {"cut in its last line", head(50) + input + "5 mo", 50, (head(50) + input).size(), "", 6,
         3},
        {"a torn last flip", headerline() + "\n# last flip 00000x0050\n" + input, 3,
         std::string::npos, "", 0, 3},
        {"a runner's script", "2 click 400 300\n9 key 27 # the end\n", 9, 16, "", 0, 3},
    };
    for (const Case& c : cases) {
        ContinuePoint p;
        std::string error;
        ASSERT_TRUE(continuepoint(c.text, p, error)) << c.what << ": " << error;
        EXPECT_EQ(p.lastflip, c.lastflip) << c.what;
        EXPECT_EQ(p.keep, std::min(c.keep, c.text.size() - (c.cutline ? 4 : 0))) << c.what;
        EXPECT_EQ(p.again, c.again) << c.what;
        EXPECT_EQ(p.cutline, c.cutline) << c.what;
        EXPECT_EQ(p.events.size(), c.events) << c.what;
        for (const ScriptEvent& e : p.events) {
            EXPECT_LE(e.tick, p.lastflip) << c.what;
            EXPECT_FALSE(e.verb == ScriptEvent::Key && e.key == 27) << c.what << ": Escape kept";
        }
    }
    // The header's own lines are not the game's: a copy starts after them.
    ContinuePoint p;
    std::string error;
    ASSERT_TRUE(continuepoint(head(50) + input, p, error));
    EXPECT_EQ(p.headerend, head(50).size());
    EXPECT_EQ(p.sums.version, kGameVersion);
    EXPECT_EQ(p.sums.lastflipat, headerline().size() + 1 + kLastFlip.size());
}

// What a power cut leaves: the system may write the header's block and not the last lines', or
// grow the file with blocks never written (zeros). The game goes on from the last flip the
// lines prove, and says how many flips the header named past it.
TEST(ContinuePoint, ATornFileGoesOnFromTheLastFlipItProves) {
    auto head = [](int64_t last) { return headerline() + "\n" + lastflipline(last) + "\n"; };
    const std::string upto1200 = "2 move 400 300\n2 down\n3 up\n" + checksumline(600, 1, false) +
                                 "\n700 key space\n" + checksumline(1200, 2, false) + "\n";
    const std::string zeros(4096, '\0');
    struct Case {
        const char* what;
        std::string text;
        int64_t lastflip; // where it goes on
        int64_t lost;     // flips the header named past it
        bool cut;         // a last line cut short is left out
    } cases[] = {
        {"whole", head(1700) + upto1200 + "1650 up\n", 1700, 0, false},
        {"the header 600 flips ahead", head(1800) + upto1200, 1200, 600, false},
        {"the header ahead past an input", head(2400) + upto1200 + "1300 down\n", 1300, 1100,
         false},
        {"the header ahead by less than a checksum's flips", head(1750) + upto1200, 1750, 0, false},
        {"a cut last line", head(1700) + upto1200 + "1650 u", 1700, 0, true},
        {"a zero tail", head(1700) + upto1200 + zeros, 1700, 0, true},
        {"a zero tail in place of the last checksum",
         head(1800) + upto1200.substr(0, upto1200.find("# checksum 1200")) + zeros, 700, 1100,
         true},
        {"no checksum yet", head(650) + "2 move 400 300\n", 2, 648, false},
    };
    for (const Case& c : cases) {
        ContinuePoint p;
        std::string error;
        ASSERT_TRUE(continuepoint(c.text, p, error)) << c.what << ": " << error;
        EXPECT_EQ(p.lastflip, c.lastflip) << c.what;
        EXPECT_EQ(p.lost, c.lost) << c.what;
        EXPECT_EQ(p.cutline != 0, c.cut) << c.what;
    }
}

TEST(ContinuePoint, AFileThatIsNoGoodScriptIsRefusedByLine) {
    struct Case {
        const char* what;
        std::string text, error;
    } cases[] = {
        {"a bad line before the last", "2 down\n3 fly\n4 up\n", "line 2: unknown verb"},
        {"input after the end", "9 down\n" + checksumline(5, 1, true) + "\n",
         "input after tick 5, where the game ended"},
        {"an event after the end", checksumline(5, 1, true) + "\n6 up\n",
         "line 2: an event after the end"},
    };
    for (const Case& c : cases) {
        ContinuePoint p;
        std::string error;
        EXPECT_FALSE(continuepoint(c.text, p, error)) << c.what;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

// ---- The game on the dummy drivers ----

// The game started with `args` in the background, unseen, with its state folder in `state`;
// what it says on stderr goes to a file. It is killed at the end of the test if still running.
struct Game {
    pid_t pid = -1;
    fs::path err;

    Game(const fs::path& state, const std::string& args, const fs::path& errfile) : err(errfile) {
        fs::remove(err); // an earlier game's words are not this one's
        std::string cmd = "cd / && exec env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                          "KORBETH_TELL_CONTINUE=1 XDG_STATE_HOME='" +
                          state.string() + "' '" + bin + "/korbeth-td' " + args + " 2>'" +
                          err.string() + "' </dev/null >/dev/null";
        pid = fork();
        if (pid == 0) {
            // Under the sanitizers, leaks at exit are SDL's own libraries' (see test_e2e.cpp).
            std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
            setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(),
                   1);
            execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
            _exit(127);
        }
    }
    ~Game() { stop(); }
    void stop() {
        if (pid > 0) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::string said() const { return slurp(err); }
    // Waits for `what` on stderr; false if the game ended or the deadline passed first.
    bool says(const std::string& what) {
        return waitfor([&] {
                   return said().find(what) != std::string::npos ||
                          waitpid(pid, nullptr, WNOHANG) != 0;
               }) &&
               said().find(what) != std::string::npos;
    }
    // The exit status once the game has ended, or -1.
    int status() {
        int st = 0;
        if (!waitfor([&] { return waitpid(pid, &st, WNOHANG) == pid; })) return -1;
        pid = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
};

// What the runner says of a file: its status, and the checksum of the state it stops in.
struct Verdict {
    int status;
    std::string checksum, out;
};
Verdict runner(const fs::path& file, const std::string& options = "") {
    Outcome r = runcommand("'" + bin + "/tdsim' " + options + " '" + file.string() + "' 2>&1");
    size_t at = r.out.find("\"checksum\":\"");
    return {r.status, at == std::string::npos ? "" : r.out.substr(at + 12, 16), r.out};
}

// The state the continued game went on from, as it says under KORBETH_TELL_CONTINUE.
std::string wenton(const std::string& said, int64_t tick) {
    std::string mark = "continued at tick " + std::to_string(tick) + ", state ";
    size_t at = said.find(mark);
    return at == std::string::npos ? "" : said.substr(at + mark.size(), 16);
}

// Killed in the middle of a wave, the game goes on exactly where it stood, in the same file;
// killed again, it goes on from there, and the runner agrees with every step.
TEST(ContinuedGames, GoOnWhereTheyStoodInTheSameFile) {
    fs::path d = scratchdir("continue");
    fs::path file = d / "game.txt";
    spit(file, recorded(kWave, 900));
    Verdict atstop = runner(file);
    ASSERT_EQ(atstop.status, 0) << atstop.out;
    ASSERT_NE(atstop.out.find("\"waveon\":1,"), std::string::npos) << "not in a wave";
    ASSERT_NE(atstop.out.find("\"tick\":900,"), std::string::npos) << atstop.out;

    // The header's last flip is rewritten in place; everything else stays as it was.
    const size_t digits = headerline().size() + 1 + kLastFlip.size();
    auto lastflip = [](const std::string& text) {
        Checksums sums;
        std::string error;
        parserecorded(text, sums, error);
        return sums.lastflip;
    };
    for (int round = 0; round < 2; round++) {
        std::string held = slurp(file);
        int64_t from = lastflip(held);
        Verdict want = runner(file);
        {
            Game game(d / "state", "--continue '" + file.string() + "'", d / "err");
            ASSERT_TRUE(game.says("continued at tick ")) << game.said();
            EXPECT_EQ(wenton(game.said(), from), want.checksum) << game.said();
            std::string now;
            EXPECT_TRUE(waitfor([&] { return lastflip(now = slurp(file)) > from + 10; }))
                << "the game does not go on in the file";
            EXPECT_EQ(now.substr(digits + 10, held.size() - digits - 10), held.substr(digits + 10));
            EXPECT_EQ(now.find("# continued at tick " + std::to_string(from) + " by version "),
                      held.size())
                << now;
        }
        Verdict after = runner(file);
        EXPECT_EQ(after.status, 0) << after.out;
    }
    EXPECT_FALSE(fs::exists(d / "state")) << "a file was made besides the one continued";
    fs::remove_all(d);
}

// Continued once, a game keeps a snapshot beside its recording; continued again, it starts from
// that snapshot and goes on in the state a catch-up from the first flip reaches. A snapshot cut
// short, damaged, of another layout or of another recording is not taken up: the game catches
// up from the first flip, to the same state.
TEST(ContinuedGames, AGameContinuedAgainStartsFromItsSnapshotOrFromTheStart) {
    fs::path d = scratchdir("snapagain");
    auto keep = [&](const std::string& name, const std::string& text) {
        fs::path file = d / (name + ".txt");
        spit(file, text);
        Game game(d / "state", "--continue '" + file.string() + "'", d / "err");
        EXPECT_TRUE(game.says("continued at tick ")) << game.said();
        EXPECT_EQ(game.said().find("from the snapshot"), std::string::npos) << game.said();
        EXPECT_TRUE(waitfor([&] { return fs::exists(d / (name + ".snap")); }))
            << "no snapshot beside " << file;
        std::vector<std::string> snaps = readsnaps((d / (name + ".snap")).string());
        return snaps.empty() ? std::string() : snaps.back();
    };
    const std::string text = recorded(kWave, 1300);
    const std::string snap = keep("game", text);
    const std::string other =
        keep("other",
             recorded("2 click 400 300\n10 click 725 85\n12 click 95 35\n20 key space\n", 1300));
    ASSERT_NE(snap, other);

    // Each case continues a fresh copy of the recording, as it was before it was first continued.
    auto continued = [&](const std::string& snapshot, std::string& said) {
        fs::path file = d / "copy.txt";
        spit(file, text);
        fs::remove(d / "copy.snap");
        std::string why;
        if (!snapshot.empty()) {
            EXPECT_TRUE(writesnaps((d / "copy.snap").string(), {snapshot}, why)) << why;
        }
        Game game(d / "state", "--continue '" + file.string() + "'", d / "err");
        EXPECT_TRUE(game.says("continued at tick 1300")) << game.said();
        said = game.said();
        return wenton(said, 1300);
    };
    std::string said;
    const std::string straight = continued("", said);
    spit(d / "orig.txt", text);
    ASSERT_EQ(straight, runner(d / "orig.txt").checksum) << said;
    EXPECT_EQ(continued(snap, said), straight);
    EXPECT_NE(said.find("from the snapshot of flip 1200"), std::string::npos) << said;
    // The runner asked to play from a flip takes up the same snapshot, and ends the same.
    Verdict judged = runner(d / "copy.txt"), quick = runner(d / "copy.txt", "--from 1250");
    EXPECT_EQ(quick.status, 0) << quick.out;
    EXPECT_EQ(quick.checksum, judged.checksum);
    EXPECT_NE(quick.out.find("played on from its snapshot of flip 1200"), std::string::npos)
        << quick.out;

    std::string flipped = snap;
    flipped[flipped.size() / 2] ^= 0x10;
    // Another layout's, whose own checksum holds: its version alone refuses it.
    std::string layout = snap;
    layout[8] ^= 1; // the version, just after the name
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i + 8 < layout.size(); i++)
        h = (h ^ static_cast<unsigned char>(layout[i])) * 1099511628211ull;
    std::memcpy(&layout[layout.size() - 8], &h, sizeof h);
    const struct {
        const char* what;
        std::string snapshot;
    } bad[] = {
        {"cut short", snap.substr(0, snap.size() - 100)},
        {"a byte flipped", flipped},
        {"another layout", layout},
        {"another recording's", other},
        {"no snapshot at all", std::string(snap.size(), 'x')},
    };
    for (const auto& b : bad) {
        EXPECT_EQ(continued(b.snapshot, said), straight) << b.what;
        EXPECT_EQ(said.find("from the snapshot"), std::string::npos) << b.what << ": " << said;
    }
    fs::remove_all(d);
}

// A snapshot that the recording vouches for where it was taken, but whose game the recording's
// later checksums contradict (its held button, which no checksum sees, forged), is dropped on
// the way: the game catches up from the first flip, to the recorded game.
TEST(ContinuedGames, ASnapshotTheRecordingContradictsLaterIsDropped) {
    fs::path d = scratchdir("snaplie");
    spit(d / "short.txt", recorded(kWave, 1300));
    {
        Game game(d / "state", "--continue '" + (d / "short.txt").string() + "'", d / "err");
        ASSERT_TRUE(game.says("continued at tick 1300")) << game.said();
        ASSERT_TRUE(waitfor([&] { return fs::exists(d / "short.snap"); }));
    }
    // The same game recorded further, with checksums past the snapshot's flip.
    const std::string text = recorded(kWave, 2000);
    spit(d / "long.txt", text);
    const std::string want = runner(d / "long.txt").checksum;

    PlatformInit(Backend::HeadlessNone);
    loadcatalogue();
    resetall();
    PlatformReset();
    std::vector<std::string> snaps = readsnaps((d / "short.snap").string());
    ASSERT_FALSE(snaps.empty());
    std::string snap = snaps.back(), why;
    SnapshotInfo info;
    ASSERT_TRUE(readsnapshot(snap, info, why) && restoresnapshot(snap, why)) << why;
    gInput.mouseheld[1] = 1;
    ASSERT_TRUE(writesnaps((d / "long.snap").string(), {takesnapshot(info.flip, info.tag)}, why));
    resetall();
    PlatformReset();

    Game game(d / "state", "--continue '" + (d / "long.txt").string() + "'", d / "err");
    ASSERT_TRUE(game.says("continued at tick 2000")) << game.said();
    EXPECT_NE(game.said().find("does not lead to the recorded game"), std::string::npos)
        << game.said();
    EXPECT_EQ(wenton(game.said(), 2000), want) << game.said();
    fs::remove_all(d);
}

// A recording that plays differently, or is no script, is refused with the file's name and
// the first tick that differs, and nothing is changed or made.
TEST(ContinuedGames, AFileThatPlaysDifferentlyIsRefusedAndLeftAlone) {
    std::string good = recorded(kWave, 1300);
    auto altered = [](std::string text, const std::string& line) {
        size_t at = text.find(line) + line.size();
        text[at] = text[at] == '0' ? '1' : '0';
        return text;
    };
    std::string changed = altered(good, "# checksum 600 ");
    std::string other = changed;
    other.replace(other.find(kGameVersion), std::string(kGameVersion).size(), "0.9.0");
    std::string ended = altered(recorded(kWave, 700, true), "# checksum end 700 ");
    struct Case {
        const char* what;
        std::string text; // "" for no file
        int status;
        std::vector<std::string> says;
    } cases[] = {
        {"a checksum altered",
         changed,
         3,
         {"differs by tick 600", "recorded by this version of the game"}},
        {"another version's", other, 3, {"differs by tick 600", "recorded by version 0.9.0"}},
        {"ended in another state", ended, 3, {"the game ended in another state"}},
        {"a bad line",
         good.substr(0, good.find("12 down")) + "12 fly\n" + good.substr(good.find("12 down")),
         2,
         {"line ", "unknown verb 'fly'"}},
        {"no such file", "", 2, {"cannot read the recording"}},
    };
    fs::path d = scratchdir("refused");
    for (const Case& c : cases) {
        fs::path file = d / "game.txt";
        fs::remove(file);
        if (!c.text.empty()) spit(file, c.text);
        Game game(d / "state", "--continue '" + file.string() + "'", d / "err");
        EXPECT_EQ(game.status(), c.status) << c.what << ": " << game.said();
        std::string said = game.said();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
        EXPECT_NE(said.find(file.string()), std::string::npos) << c.what << ": " << said;
        for (const std::string& s : c.says)
            EXPECT_NE(said.find(s), std::string::npos) << c.what << ": " << said;
        if (!c.text.empty()) {
            EXPECT_EQ(slurp(file), c.text) << c.what << ": the file changed";
        }
        EXPECT_FALSE(fs::exists(d / "state")) << c.what << ": a file was made";
    }
    fs::remove_all(d);
}

// A recording's last line may be a checksum of its last flip: the replay runner, watching in
// the window and continuing all compare it before they stop, so a forged one is refused by
// each of them, and the true one passes all three.
TEST(ContinuedGames, AForgedChecksumOnTheLastFlipIsRefusedByEveryPlayer) {
    std::string good = recorded(kWave, 600);
    std::string mark = "# checksum 600 ";
    ASSERT_EQ(good.rfind(mark), good.size() - mark.size() - 17) << "not the last line:\n" << good;
    std::string forged = good;
    char& digit = forged[forged.rfind(mark) + mark.size()];
    digit = digit == '0' ? '1' : '0';
    fs::path d = scratchdir("forged");
    struct Case {
        const char* what;
        const std::string& text;
        int status;
    } cases[] = {{"the true file", good, 0}, {"a forged last checksum", forged, 3}};
    for (const Case& c : cases) {
        fs::path file = d / "game.txt";
        spit(file, c.text);
        EXPECT_EQ(runner(file).status, c.status) << c.what << ": tdsim";
        Game watch(d / "state", "--speed 4 --play '" + file.string() + "'", d / "err");
        EXPECT_EQ(watch.status(), c.status) << c.what << ": --play: " << watch.said();
        if (c.status) {
            EXPECT_NE(watch.said().find("differs by tick 600"), std::string::npos) << c.what;
        }
        spit(file, c.text);
        Game go(d / "state", "--no-record --continue '" + file.string() + "'", d / "err");
        if (c.status) {
            EXPECT_EQ(go.status(), c.status) << c.what << ": --continue: " << go.said();
        } else {
            EXPECT_TRUE(go.says("continued at tick 600")) << c.what << ": " << go.said();
        }
    }
    fs::remove_all(d);
}

// A game that another program is still playing is not played twice.
TEST(ContinuedGames, AGameStillPlayedIsNotTakenTwice) {
    fs::path d = scratchdir("twice");
    fs::path file = d / "game.txt";
    spit(file, recorded(kWave, 400));
    Game first(d / "state", "--continue '" + file.string() + "'", d / "err1");
    ASSERT_TRUE(first.says("continued at tick 400")) << first.said();
    Game second(d / "state", "--continue '" + file.string() + "'", d / "err2");
    EXPECT_EQ(second.status(), 1) << second.said();
    EXPECT_NE(second.said().find("another window is playing it"), std::string::npos)
        << second.said();
    fs::remove_all(d);
}

// Without a file, the newest game of this version that was not over goes on; with none, one
// line says so and a new game starts, kept beside them.
TEST(ContinuedGames, TheLastUnfinishedGameIsFoundAndNoneMeansANewGame) {
    fs::path d = scratchdir("last");
    fs::path games = d / "state" / "korbeth-td" / "games";
    fs::create_directories(games);
    struct Kept {
        const char* name;
        std::string text;
    } kept[] = {
        // Oldest first.
        {"2026-01-01-100000.txt", recorded(kWave, 500)},                     // unfinished
        {"2026-01-02-100000.txt", recorded(kWave, 600) + "# level 600 0\n"}, // over: the title
        {"2026-01-03-100000.txt", recorded("", 300)},                        // never left the title
        {"2026-01-04-100000.txt",
         [] { // another version's
             std::string t = recorded(kWave, 700);
             return t.replace(t.find(kGameVersion), std::string(kGameVersion).size(), "0.9.0");
         }()},
    };
    auto when = fs::file_time_type::clock::now() - std::chrono::hours(100);
    for (const Kept& k : kept) {
        spit(games / k.name, k.text);
        fs::last_write_time(games / k.name, when += std::chrono::hours(1));
    }
    spit(games / "notes.txt", "not a game\n");
    {
        Game game(d / "state", "--continue", d / "err");
        ASSERT_TRUE(game.says("continued at tick ")) << game.said();
        EXPECT_NE(game.said().find("continued at tick 500,"), std::string::npos) << game.said();
    }
    EXPECT_NE(slurp(games / kept[0].name).find("# continued at tick 500"), std::string::npos);
    for (const Kept& k : kept)
        if (&k != &kept[0]) {
            EXPECT_EQ(slurp(games / k.name), k.text) << k.name << " changed";
        }

    // That one over too: nothing of this version is left to continue.
    std::string over = slurp(games / kept[0].name) + "# level 99999 0\n";
    spit(games / kept[0].name, over);
    {
        Game game(d / "state", "--continue", d / "err");
        ASSERT_TRUE(game.says("a new game starts")) << game.said();
        std::string said = game.said();
        EXPECT_EQ(said.find("no unfinished game to continue in " + games.string()), 12u) << said;
        EXPECT_NE(said.find("recorded by version 0.9.0"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(waitfor([&] {
            return std::distance(fs::directory_iterator(games), fs::directory_iterator()) == 6;
        })) << "no new game kept";
    }
    EXPECT_EQ(slurp(games / "notes.txt"), "not a game\n");
    fs::remove_all(d);
}

// When nothing is left to continue, the newest kept game is named if it looked unfinished but
// cannot be continued (the window says so over the title); a newest game that was over names
// nothing, whatever older games hold.
TEST(ContinuedGames, TheNewestGameThatCannotBeContinuedSaysWhy) {
    std::string damaged = recorded(kWave, 700);
    damaged.replace(damaged.find("# checksum 600 ") + 15, 4, "zzzz");
    std::string other = recorded(kWave, 700);
    other.replace(other.find(kGameVersion), std::string(kGameVersion).size(), "0.9.0");
    std::string over = recorded(kWave, 600) + "# level 600 0\n";
    struct Case {
        const char* what;
        std::vector<std::string> kept; // oldest first
        std::string why;               // what `cannot` begins with
    } cases[] = {
        {"damaged", {damaged}, "it cannot be read (line "},
        {"another version's", {damaged, other}, "it was recorded by version 0.9.0"},
        {"over, after another version's", {other, over}, ""},
        {"never left the title", {recorded("", 300)}, ""},
        {"none", {}, ""},
    };
    const char* was = std::getenv("XDG_STATE_HOME");
    std::string saved = was ? was : "";
    for (const Case& c : cases) {
        fs::path d = scratchdir("cannot");
        fs::path games = d / "state" / "korbeth-td" / "games";
        fs::create_directories(games);
        auto when = fs::file_time_type::clock::now() - std::chrono::hours(100);
        for (size_t i = 0; i < c.kept.size(); i++) {
            fs::path f = games / ("2026-01-0" + std::to_string(i + 1) + "-100000.txt");
            spit(f, c.kept[i]);
            fs::last_write_time(f, when += std::chrono::hours(1));
        }
        setenv("XDG_STATE_HOME", (d / "state").c_str(), 1);
        std::string why, cannot = "unset";
        EXPECT_EQ(LastUnfinishedGame(why, &cannot), "") << c.what;
        EXPECT_EQ(cannot.substr(0, c.why.size()), c.why) << c.what << ": " << cannot;
        if (c.why.empty()) {
            EXPECT_EQ(cannot, "") << c.what;
        }
        fs::remove_all(d);
    }
    if (was)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

// Every run is kept, named by when it started so that the names sort by time; twenty-one
// runs keep the newest twenty, and nothing else in the folder is touched.
TEST(KeptGames, TwentyOneRunsKeepTwenty) {
    fs::path d = scratchdir("kept");
    fs::path games = d / "state" / "korbeth-td" / "games";
    fs::create_directories(games);
    spit(games / "notes.txt", "not a game\n");
    auto kept = [&] {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(games))
            if (e.path().filename() != "notes.txt") names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };
    std::vector<std::string> made; // in the order the runs started
    for (int run = 0; run < 21; run++) {
        Game game(d / "state", "", d / "err");
        std::string mine;
        // The run's file is there, with its header, once its game has flipped.
        ASSERT_TRUE(waitfor([&] {
            for (const std::string& n : kept())
                if (std::find(made.begin(), made.end(), n) == made.end() &&
                    slurp(games / n).find(lastflipline(0)) == std::string::npos &&
                    slurp(games / n).rfind(headerline(), 0) == 0)
                    mine = n;
            return !mine.empty();
        })) << "run "
            << run << ": " << game.said();
        made.push_back(mine);
        EXPECT_EQ(game.said(), "") << "run " << run;
    }
    std::vector<std::string> newest(made.begin() + 1, made.end());
    EXPECT_EQ(kept(), newest) << "not the newest twenty, or names that do not sort by time";
    EXPECT_EQ(slurp(games / "notes.txt"), "not a game\n");
    fs::remove_all(d);
}

// The user's state folder pointed at `folder` for one test, in this process.
struct StateHome {
    std::string saved;
    bool had;
    explicit StateHome(const fs::path& folder) {
        const char* before = std::getenv("XDG_STATE_HOME");
        had = before != nullptr;
        saved = had ? before : "";
        setenv("XDG_STATE_HOME", folder.c_str(), 1);
    }
    ~StateHome() {
        if (had)
            setenv("XDG_STATE_HOME", saved.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }
};

// Runs started in the same second each get a file of their own: none takes a name another has
// made, so none empties another's game (the game each writes at once stays its own).
TEST(KeptGames, RunsStartedTogetherNeverShareAFile) {
    fs::path d = scratchdir("together");
    // Eight runs at once, three games each, let go together: a name checked free and then
    // opened would be taken by two of them.
    constexpr int kRuns = 8, kEach = 3;
    std::vector<std::string> made[kRuns];
    {
        StateHome home(d / "state");
        std::atomic<int> ready{0};
        std::vector<std::thread> runs;
        for (int r = 0; r < kRuns; r++)
            runs.emplace_back([&, r] {
                for (ready++; ready < kRuns;) continue;
                for (int n = 0; n < kEach; n++) {
                    std::string why, path = NewGameFile(why);
                    if (path.empty()) continue;
                    made[r].push_back(path);
                    std::ofstream(path, std::ios::binary | std::ios::app) << path << "\n";
                }
            });
        for (std::thread& t : runs) t.join();
    }
    std::set<std::string> all;
    for (auto& run : made)
        for (const std::string& p : run) {
            EXPECT_TRUE(all.insert(p).second) << p << " given to two runs";
            EXPECT_EQ(slurp(p), p + "\n") << "another run wrote into or emptied " << p;
        }
    EXPECT_EQ(all.size(), size_t(kRuns * kEach));
    fs::remove_all(d);
}

// The oldest of twenty-one kept games is not removed while a program holds it, even shared (a
// game continued from a file it cannot write goes on elsewhere, reading it); let go, it is.
TEST(KeptGames, AGameBeingContinuedIsNeverRemoved) {
    fs::path d = scratchdir("held");
    StateHome home(d / "state");
    fs::path games = d / "state" / "korbeth-td" / "games";
    fs::create_directories(games);
    auto when = fs::file_time_type::clock::now() - std::chrono::hours(100);
    for (int n = 0; n <= kKeptGames; n++) {
        fs::path g = games / ("2026-01-01-1000" + std::string(n < 10 ? "0" : "") +
                              std::to_string(n) + ".txt");
        spit(g, "game " + std::to_string(n) + "\n");
        fs::last_write_time(g, when += std::chrono::hours(1));
    }
    fs::path oldest = games / "2026-01-01-100000.txt";
    std::FILE* held = std::fopen(oldest.c_str(), "rb");
    ASSERT_TRUE(held && LockFile(held, false));
    DropOldGames();
    EXPECT_TRUE(fs::exists(oldest)) << "the game being continued was removed";
    EXPECT_EQ(std::distance(fs::directory_iterator(games), fs::directory_iterator()),
              kKeptGames + 1);
    std::fclose(held);
    DropOldGames();
    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_EQ(std::distance(fs::directory_iterator(games), fs::directory_iterator()), kKeptGames);
    fs::remove_all(d);
}

} // namespace
