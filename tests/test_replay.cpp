// Recorded games and golden files: the checksum lines they carry, and both players of a
// recording (the runner and the window game, on SDL's dummy driver) telling a good one from a
// damaged, reordered, altered or foreign one by name and line, with the status that says so.
#include "command.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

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

// Whether `s` may go to a terminal as it is: every character one of the well-formed UTF-8 byte
// sequences (the Unicode standard's table of them, each byte within its row's range), with no
// C0 or C1 control and no DEL.
bool terminalsafe(std::string_view s) {
    struct Form {
        size_t n;                   // bytes
        unsigned char lo[4], hi[4]; // each byte's least and greatest
    } forms[] = {
        {1, {0x20}, {0x7e}},
        {2, {0xc2, 0xa0}, {0xc2, 0xbf}}, // U+00A0 on: past the C1 controls
        {2, {0xc3, 0x80}, {0xdf, 0xbf}},
        {3, {0xe0, 0xa0, 0x80}, {0xe0, 0xbf, 0xbf}},
        {3, {0xe1, 0x80, 0x80}, {0xec, 0xbf, 0xbf}},
        {3, {0xed, 0x80, 0x80}, {0xed, 0x9f, 0xbf}}, // short of the surrogates
        {3, {0xee, 0x80, 0x80}, {0xef, 0xbf, 0xbf}},
        {4, {0xf0, 0x90, 0x80, 0x80}, {0xf0, 0xbf, 0xbf, 0xbf}},
        {4, {0xf1, 0x80, 0x80, 0x80}, {0xf3, 0xbf, 0xbf, 0xbf}},
        {4, {0xf4, 0x80, 0x80, 0x80}, {0xf4, 0x8f, 0xbf, 0xbf}}, // up to U+10FFFF
    };
    for (size_t i = 0; i < s.size();) {
        auto fits = [&](const Form& f) {
            if (s.size() - i < f.n) return false;
            for (size_t k = 0; k < f.n; k++) {
                auto b = static_cast<unsigned char>(s[i + k]);
                if (b < f.lo[k] || b > f.hi[k]) return false;
            }
            return true;
        };
        const Form* f = std::find_if(std::begin(forms), std::end(forms), fits);
        if (f == std::end(forms)) return false;
        i += f->n;
    }
    return true;
}

// Bytes a crafted recording may hold to work on the terminal its error is written to. Each word
// is put wherever a line's words reach an error, read by every reader of a file; the errors must
// be safe to print, and quote the word as `says` shows it in the line "1 WORD".
TEST(ReplayMessages, HostileBytesOfAFileReachNoTerminal) {
    const std::string crane = "x" + [] {
        std::string e;
        for (int i = 0; i < 13; i++) e += "\xc3\xa9"; // é: the 24th byte falls inside one
        return e;
    }();
    struct Case {
        const char* what;
        std::string word;
        std::string says; // the error of "1 WORD", a verb
        bool intact;      // the word is quoted as it is wherever it is quoted
    } cases[] = {
        {"escapes that clear the screen and retitle the window", "\x1b[2J\x1b]0;owned\x07",
         "line 1: unknown verb '\\x1b[2J\\x1b]0;owned\\x07'", false},
        {"a carriage return that would write over the line", "up\rlooks fine",
         "line 1: 'up' takes 0 arguments, not 2", false},
        {"a NUL", std::string("fly\0away", 8), "line 1: unknown verb 'fly\\x00away'", false},
        {"a lone continuation byte", "\x80jump", "line 1: unknown verb '\\x80jump'", false},
        {"a sequence cut short", "jump\xe2\x82", "line 1: unknown verb 'jump\\xe2\\x82'", false},
        {"a sequence cut short before a letter", "\xe2\x82x", "line 1: unknown verb '\\xe2\\x82x'",
         false},
        {"an overlong slash", "\xc0\xaf", "line 1: unknown verb '\\xc0\\xaf'", false},
        {"an overlong slash in three bytes", "\xe0\x80\xaf",
         "line 1: unknown verb '\\xe0\\x80\\xaf'", false},
        {"a surrogate", "\xed\xa0\x80", "line 1: unknown verb '\\xed\\xa0\\x80'", false},
        {"a C1 control sequence introducer, well-formed", std::string("\xc2\x9b") + "2J",
         "line 1: unknown verb '\\xc2\\x9b2J'", false},
        {"a backslash, which could pass for an escape", "\\x1b", "line 1: unknown verb '\\x5cx1b'",
         false},
        {"a plain word of UTF-8", "kr\xc3\xb6te\xf0\x9f\x90\xa2",
         "line 1: unknown verb 'kr\xc3\xb6te\xf0\x9f\x90\xa2'", true},
        {"a long word, cut between characters", crane,
         "line 1: unknown verb '" + crane.substr(0, 25) + "...'", false},
    };
    // Where a word lands: the tick, the verb, a pixel's two numbers, a key, and a checksum's.
    const std::string lines[] = {"W down",
                                 "1 W",
                                 "1 move W 10",
                                 "1 move 10 W",
                                 "1 key W",
                                 "# checksum W 0000000000000001",
                                 "W 0000000000000001",
                                 "# checksum 600 W"};
    struct Reader {
        const char* name;
        bool (*read)(const std::string& text, std::string& error);
    } readers[] = {
        {"parsescript",
         [](const std::string& t, std::string& e) {
             std::vector<ScriptEvent> events;
             return parsescript(t, events, e);
         }},
        {"parserecorded",
         [](const std::string& t, std::string& e) {
             Checksums sums;
             return parserecorded(t, sums, e);
         }},
        {"parsegolden",
         [](const std::string& t, std::string& e) {
             Checksums sums;
             return parsegolden(t, sums, e);
         }},
        {"continuepoint",
         [](const std::string& t, std::string& e) {
             ContinuePoint point;
             return continuepoint(t, point, e);
         }},
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(parsescript("1 " + c.word + "\n", events, error)) << c.what;
        EXPECT_EQ(error, c.says) << c.what;
        for (std::string line : lines) {
            line.replace(line.find('W'), 1, c.word);
            line += "\n";
            for (const Reader& r : readers) {
                std::string said;
                bool read = r.read(line, said);
                EXPECT_TRUE(terminalsafe(said)) << c.what << ", " << r.name << ": " << said;
                if (c.intact && !read && said.find('\'') != std::string::npos) {
                    EXPECT_NE(said.find(c.word), std::string::npos)
                        << c.what << ", " << r.name << ": " << said;
                }
            }
        }
    }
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
