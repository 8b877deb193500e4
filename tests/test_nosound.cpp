// The real game on a machine without sound, and with damaged data files: it must play on
// silently, saying so in one line, or stop with a message that names the bad file.
#include "command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string bin = kBin;

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(NoSoundCard, TheGameRunsSilentlyAndSaysSoOnce) {
    fs::path d = scratchdir("nosound");
    pid_t game = fork();
    if (game == 0) {
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "nonexistent", 1);
        if (!std::freopen((d / "err").c_str(), "w", stderr)) _exit(126);
        if (!std::freopen("/dev/null", "r", stdin)) _exit(126);
        std::string exe = bin + "/korbeth-td";
        execl(exe.c_str(), exe.c_str(), (char*)nullptr);
        _exit(127);
    }
    ASSERT_GT(game, 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    int st = 0;
    bool alive = waitpid(game, &st, WNOHANG) == 0;
    if (alive) kill(game, SIGKILL), waitpid(game, &st, 0);
    std::string err = slurp(d / "err");
    EXPECT_TRUE(alive) << "the game stopped: " << err;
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
            std::string cmd =
                "cd / && env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                (d / prog).string() + "'" + (std::string(prog) == "tdsim" ? " --ticks 5 -" : "") +
                " </dev/null 2>&1";
            Outcome run = runcommand(cmd);
            EXPECT_TRUE(run.status > 0) << prog << " " << file << ": " << run.out;
            EXPECT_NE(run.out.find(file), std::string::npos)
                << prog << " " << file << ": " << run.out;
            fs::remove_all(d);
        }
}

} // namespace
