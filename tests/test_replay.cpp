// Recorded games and golden files: the checksum lines they carry, and both players of a
// recording (the runner and the window game, on SDL's dummy driver) telling a good one from a
// damaged, reordered, altered or foreign one by name and line, with the status that says so.
#include "command.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

const std::string bin = kBin;

TEST(Checksums, RecordedLinesAndGoldenFilesReadTheSame) {
    Checksums rec, gold;
    std::string error;
    ASSERT_TRUE(parserecorded(std::string(kRecordingHeader) +
                                  "\n2 click 400 300\n# any comment\n"
                                  "# checksum 600 00000000000000ff\n"
                                  "# checksum end 700 0123456789abcdef\n",
                              rec, error))
        << error;
    ASSERT_TRUE(
        parsegolden("# comment\n600 00000000000000ff\nend 700 0123456789abcdef\n", gold, error))
        << error;
    for (const Checksums* c : {&rec, &gold}) {
        ASSERT_EQ(c->every.size(), 1u);
        EXPECT_EQ(c->every[0].tick, 600);
        EXPECT_EQ(c->every[0].sum, 0xffu);
        EXPECT_TRUE(c->hasend);
        EXPECT_EQ(c->end.tick, 700);
        EXPECT_EQ(c->end.sum, 0x0123456789abcdefu);
    }
    EXPECT_TRUE(rec.recording);
    EXPECT_EQ(rec.every[0].line, 4);
    EXPECT_EQ(checksumline(700, 0x0123456789abcdef, true), "# checksum end 700 0123456789abcdef");
}

TEST(Checksums, BadLinesAreNamed) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"# checksum 600 12\n", "line 1: a checksum is"},
        {"1 down\n# checksum 600 00000000000000zz\n", "line 2: a checksum is"},
        {"# checksum 1200 0000000000000001\n# checksum 600 0000000000000001\n",
         "line 2: checksum of tick 600 comes after tick 1200"},
        {"# checksum end 5 0000000000000001\n6 up\n", "line 2: an event after the end"},
        {"# checksum end 5 0000000000000001\n# checksum end 6 0000000000000001\n",
         "line 2: a checksum after the end"},
    };
    for (auto c : cases) {
        Checksums sums;
        std::string error;
        EXPECT_FALSE(parserecorded(c.text, sums, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    Checksums sums;
    std::string error;
    EXPECT_FALSE(parsegolden("600 0000000000000001\n", sums, error));
    EXPECT_EQ(error, "line 1: no \"end TICK HEX\" line");
}

// A short game recorded as the window game writes it: the start, a gun, the first wave, and
// Escape at tick 700, with its checksums played headless.
std::string recording() {
    const std::string script = "2 click 400 300\n10 click 685 85\n12 click 95 35\n20 key space\n"
                               "700 key escape\n";
    std::string sums;
    SimResult r = play(script, 1000, Backend::HeadlessNone, [&](uint64_t t) {
        if (t % 600 == 0) sums += checksumline(int64_t(t), statechecksum(), false) + "\n";
    });
    sums += checksumline(int64_t(r.ticks), statechecksum(), true) + "\n";
    std::string events = script.substr(0, script.rfind("700"));
    return std::string(kRecordingHeader) + "\n" + events + sums.substr(0, sums.find("# c", 1)) +
           "700 key escape\n" + sums.substr(sums.find("# checksum end"));
}

struct Damage {
    const char* what;
    std::string text; // the file
    int status;       // of both players
    std::string says; // a piece of their message
};

TEST(BadRecordings, BothPlayersNameTheLineAndFail) {
    std::string good = recording();
    ASSERT_NE(good.find("# checksum 600 "), std::string::npos) << good;
    std::string altered = good;
    size_t at = altered.find("# checksum 600 ") + 15;
    altered[at] = altered[at] == '0' ? '1' : '0';
    std::string cut = good.substr(0, good.find("# checksum end"));
    std::string reordered = good;
    reordered.replace(reordered.find("12 click"), 2, "25");
    std::ifstream bmp(bin + "/Town.bmp", std::ios::binary);
    std::string picture((std::istreambuf_iterator<char>(bmp)), {});
    Damage cases[] = {
        {"good", good, 0, ""},
        {"cut in a line", good.substr(0, good.find("click 685") + 7), 2, "line 3:"},
        {"cut before its end", cut, 3, "line 7: the recording stops there"},
        {"a line out of order", reordered, 2, "line 5: tick 20 comes after tick 25"},
        {"a checksum altered", altered, 3, "differs by tick 600 (checksum of line 6"},
        {"not a replay", picture, 2, "line 1:"},
    };
    fs::path d = scratchdir("replays");
    for (const Damage& c : cases) {
        fs::path file = d / "game.txt";
        std::ofstream(file, std::ios::binary) << c.text;
        Outcome sim = runcommand("'" + bin + "/tdsim' '" + file.string() + "' 2>&1 >/dev/null");
        EXPECT_EQ(sim.status, c.status) << c.what << ": " << sim.out;
        EXPECT_NE(sim.out.find(c.says), std::string::npos) << c.what << ": " << sim.out;
        // Under the sanitizers, leaks at exit are SDL's own libraries' (see test_e2e.cpp).
        Outcome game = runcommand("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
                                  "env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                  bin + "/korbeth-td' --speed 4 --play '" + file.string() +
                                  "' 2>&1 </dev/null");
        EXPECT_EQ(game.status, c.status) << c.what << ": " << game.out;
        EXPECT_NE(game.out.find(c.says), std::string::npos) << c.what << ": " << game.out;
        if (c.status == 0) {
            EXPECT_EQ(game.out, "") << c.what;
        }
    }
    fs::remove_all(d);
}

// The runner checks a demo against its golden file on request, and says where it differs.
TEST(GoldenFiles, TheRunnerChecksADemoAgainstItsGoldenFile) {
    std::string src = KORBETH_SOURCE_DIR;
    Outcome same = runcommand("'" + bin + "/tdsim' --expect '" + src + "/demos/events.golden' '" +
                              src + "/demos/events.txt' 2>&1 >/dev/null");
    EXPECT_EQ(same.status, 0) << same.out;
    fs::path d = scratchdir("golden");
    std::ifstream in(src + "/demos/events.golden");
    std::string golden((std::istreambuf_iterator<char>(in)), {});
    size_t end = golden.find("end ");
    golden[end + golden.substr(end).rfind(' ') + 1] ^= 1; // the end's first hex digit
    std::ofstream(d / "bad.golden") << golden;
    Outcome differs = runcommand("'" + bin + "/tdsim' --expect '" + (d / "bad.golden").string() +
                                 "' '" + src + "/demos/events.txt' 2>&1 >/dev/null");
    EXPECT_EQ(differs.status, 3) << differs.out;
    EXPECT_NE(differs.out.find("the game ended in another state"), std::string::npos)
        << differs.out;
    fs::remove_all(d);
}

// Kept games outlive versions of the code: a recording the window game wrote in version 1.1.0
// (a demo's start continued, then played on live for a few seconds and killed) still plays with
// every checksum matching, to the flip its header names.
TEST(KeptRecordings, OneWrittenByAnEarlierBuildStillPlays) {
    std::string file = std::string(KORBETH_SOURCE_DIR) + "/tests/recordings/window-1.1.0.txt";
    Outcome r = runcommand("'" + bin + "/tdsim' '" + file + "' 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"tick\":17767,"), std::string::npos) << r.out;
}

} // namespace
