// The real game on a machine without sound, and with damaged data files: it must play on
// silently, saying so in one line, or stop with a message that names the bad file. Both wait
// for the game to end by itself.
#include "command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string bin = kBin;

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A short game watched from a replay (the title, a gun, the first wave under way, Escape),
// so that the test waits for the game's own end rather than for a fixed time.
TEST(NoSoundCard, TheGameRunsSilentlyAndSaysSoOnce) {
    fs::path d = scratchdir("nosound");
    std::ofstream(d / "game.txt") << "2 click 400 300\n10 click 685 85\n12 click 95 35\n"
                                     "20 key space\n300 key escape\n";
    // `timeout` is the deadline: generous, for a loaded machine and a sanitizer build.
    // Under the sanitizers, leaks at exit are SDL's own libraries' (see test_e2e.cpp).
    Outcome run = runcommand("cd / && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
                             "env -u DISPLAY SDL_VIDEODRIVER=dummy "
                             "SDL_AUDIODRIVER=nonexistent timeout 120 '" +
                             bin + "/korbeth-td' --speed 4 --play '" + (d / "game.txt").string() +
                             "' </dev/null 2>'" + (d / "err").string() + "'");
    std::string err = slurp(d / "err");
    EXPECT_EQ(run.status, 0) << "the game did not play to its end: " << err;
    ASSERT_FALSE(err.empty()) << "nothing said about the missing sound";
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than one line: " << err;
    EXPECT_NE(err.find("sound"), std::string::npos) << err;
    fs::remove_all(d);
}

// A picture or a sound of the right length but garbage inside stops both programs with the
// file's name. (Missing and cut-short files are the runner tests' business.)
TEST(CorruptData, GarbageOfNormalLengthStopsWithTheFilesName) {
    const char* programs[] = {"tdsim", "korbeth-td"};
    const char* files[] = {"Town.bmp", "Gun tower 2.bmp", "bomb4.wav"};
    for (const char* prog : programs)
        for (const char* file : files) {
            fs::path d = programcopy(prog, "corrupt");
            auto size = fs::file_size(d / file);
            std::mt19937 r(7);
            std::string junk(size, '\0');
            for (char& c : junk) c = char(r());
            std::ofstream(d / file, std::ios::binary | std::ios::trunc) << junk;
            // The game would keep its game in the user's state folder: here, in the scratch one.
            std::string cmd = "cd / && env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "
                              "XDG_STATE_HOME='" +
                              (d / "state").string() + "' '" + (d / prog).string() + "'" +
                              (std::string(prog) == "tdsim" ? " --ticks 5 -" : "") +
                              " </dev/null 2>&1";
            Outcome run = runcommand(cmd);
            EXPECT_TRUE(run.status > 0) << prog << " " << file << ": " << run.out;
            EXPECT_NE(run.out.find(file), std::string::npos)
                << prog << " " << file << ": " << run.out;
            fs::remove_all(d);
        }
}

} // namespace
