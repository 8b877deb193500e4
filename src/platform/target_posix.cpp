// Linux and the other Unix desktops: data beside the program or in the installed share folder,
// the state folder of the XDG base directories, and frame waits that sleep, then spin.
#include "platform/target.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#ifndef KORBETH_DATADIR
#define KORBETH_DATADIR "/usr/share/korbeth-td"
#endif
#ifndef KORBETH_RELDATADIR
#define KORBETH_RELDATADIR "../share/korbeth-td"
#endif

namespace {

// Set by the handler of the signals below; read between frames.
volatile std::sig_atomic_t endasked = 0;

void askend(int) { endasked = 1; }

} // namespace

void TargetInit(bool window) {
    if (!window) return;
    // A logout, `kill` and Ctrl+C in the terminal end the game as its close button does, so that
    // the game in play is kept whole. A second one, for a game that does not answer, ends the
    // process at once as the signal always would.
    struct sigaction a {};
    a.sa_handler = askend;
    a.sa_flags = SA_RESETHAND;
    sigemptyset(&a.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &a, nullptr);
}

bool TargetEndAsked() { return endasked != 0; }

std::vector<std::string> TargetDataFolders() {
    std::vector<std::string> folders;
    if (char* base = SDL_GetBasePath()) {
        folders.push_back(base);
        // An installed game may have been moved with its prefix: its data sit where the
        // install put them relative to the program, before the folder compiled in.
        folders.push_back(std::string(base) + KORBETH_RELDATADIR + "/");
        SDL_free(base);
    }
    std::string data = KORBETH_DATADIR;
    if (!data.empty() && data.back() != '/') data += '/';
    if (!data.empty()) folders.push_back(data);
    return folders;
}

namespace {

// `dir` (absolute) with `sub` below it and one trailing '/'; "" when `dir` is unset or relative.
std::string below(const char* dir, const char* sub) {
    if (!dir || dir[0] != '/') return "";
    std::string path = dir;
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path + sub;
}

} // namespace

std::string TargetStateFolderNamed(const std::string& within) {
    return "$XDG_STATE_HOME/korbeth-td/" + within + "/, by default ~/.local/state/korbeth-td/" +
           within + "/";
}

std::string TargetStateFolder() {
    // A relative XDG_STATE_HOME is ignored, as if it were unset.
    std::string state = below(std::getenv("XDG_STATE_HOME"), "/korbeth-td/");
    return state.empty() ? below(std::getenv("HOME"), "/.local/state/korbeth-td/") : state;
}

std::string TargetConfigFolder() {
    std::string config = below(std::getenv("XDG_CONFIG_HOME"), "/korbeth-td/");
    return config.empty() ? below(std::getenv("HOME"), "/.config/korbeth-td/") : config;
}

std::string TargetConfigFolderNamed() {
    return "$XDG_CONFIG_HOME/korbeth-td/, by default ~/.config/korbeth-td/";
}

bool TargetReplaceFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool TargetLoadSettings(std::string*) { return false; }
bool TargetSaveSettings(const std::string&) { return false; }

bool TargetLockFile(std::FILE* file, bool exclusive) {
    return flock(fileno(file), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
}

bool TargetMakeNewFile(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 && close(fd) == 0;
}

bool TargetSyncFile(std::FILE* file) { return fsync(fileno(file)) == 0; }

std::chrono::steady_clock::time_point TargetWaitUntil(std::chrono::steady_clock::time_point t) {
    // Sleep on the fine clock until just before the target, then spin for the rest. Yielding
    // instead would hand a busy machine's core to another program for a whole time slice,
    // several milliseconds; the spin costs under 2% of a core.
    using Clock = std::chrono::steady_clock;
    constexpr auto margin = std::chrono::microseconds(300);
    if (t - Clock::now() > margin) std::this_thread::sleep_until(t - margin);
    while (Clock::now() < t) continue;
    return t;
}

bool TargetShowCanvas(const SDL_Surface*) { return false; }

void TargetFlipped() {}

void TargetEnd(int) {}

void TargetControlsShown() {}
void TargetLifeLost(float, float) {}

bool TargetDataFileLater(const char*) { return false; }
void TargetAwaitDataFile(const char*) {}
bool TargetSoundAfterFirstFrame() { return false; }

bool TargetAtTerminal() { return isatty(STDERR_FILENO); }
bool TargetTouchOnly() { return false; }

uint32_t TargetWindowFlags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }
