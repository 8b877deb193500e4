// Windows: the data in the "data" folder beside the program (a zip unpacked anywhere, or the
// installed game) or beside it directly, the state folder under %LOCALAPPDATA%, frame waits
// on a system timer set to tick every millisecond, and the program's end when Windows asks.
#include "platform/target.h"

#include <SDL.h>

#include <windows.h>

#include <io.h>
#include <timeapi.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Set once Windows asks the program to end; the window reads it between frames.
std::atomic<bool> endasked{false};

// What TargetInit does once a process, however many runs it starts: the prompt's console looked
// for, Windows' requests to end answered, the system timer's finer tick asked for (and got).
bool consoleseen = false;
bool endwatched = false;
bool finetimer = false;

// After a console's close, a logoff or a shutdown Windows ends the process as soon as it is
// answered, or five seconds on: the answer waits this long for the game to end itself, which
// takes a few frames (the game's end ends the process, and this wait with it).
constexpr DWORD kEndWaitMs = 4000;

BOOL WINAPI onconsole(DWORD event) {
    bool again = endasked.exchange(true);
    // Ctrl+C and Ctrl+Break leave the process standing; a second one, for a game that does not
    // answer, goes to Windows' own handler, which ends it at once.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return !again;
    Sleep(kEndWaitMs);
    return TRUE;
}

// A window program learns of a logoff or a shutdown from the messages sent to its top-level
// windows, not from its console. SDL's own window leaves them to Windows' default, which lets
// the session end, and cannot wait there for the game it runs; a hidden window on a thread of
// its own can.
LRESULT CALLBACK onsession(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_ENDSESSION && wp) {
        endasked = true;
        Sleep(kEndWaitMs);
        return 0;
    }
    return DefWindowProcW(w, message, wp, lp);
}

DWORD WINAPI watchsession(void*) {
    WNDCLASSW kind{};
    kind.lpfnWndProc = onsession;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.lpszClassName = L"korbeth-td session";
    if (!RegisterClassW(&kind) || !CreateWindowExW(0, kind.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                                   nullptr, nullptr, kind.hInstance, nullptr))
        return 0;
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    return 0;
}

} // namespace

void TargetInit(bool window) {
    // A window program started from a command prompt has no standard output or error: it
    // borrows the prompt's console, so that --help and the game's messages are seen there.
    // Started from Explorer there is none to borrow; under a shell's redirection there are
    // handles already.
    if (!consoleseen) {
        consoleseen = true;
        HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
        if ((err == nullptr || err == INVALID_HANDLE_VALUE) &&
            AttachConsole(ATTACH_PARENT_PROCESS)) {
            // Where reopening fails the stream stays as it was: nowhere, as before.
            [[maybe_unused]] std::FILE* out = std::freopen("CONOUT$", "w", stdout);
            [[maybe_unused]] std::FILE* errs = std::freopen("CONOUT$", "w", stderr);
        }
    }
    // The window's game ends as its close button ends it when Windows asks, so that the game in
    // play is kept whole. Attaching to a console resets its handlers: this comes after.
    if (window && !endwatched) {
        endwatched = true;
        SetConsoleCtrlHandler(onconsole, TRUE);
        if (HANDLE t = CreateThread(nullptr, 0, watchsession, nullptr, 0, nullptr)) CloseHandle(t);
    }
    // The system timer ticks every 15.6 ms unless a program asks for finer: a sleep could then
    // overrun a frame's 16 ms slot by a whole frame. Windows undoes this when the program ends.
    if (window && !finetimer) finetimer = timeBeginPeriod(1) == TIMERR_NOERROR;
}

std::vector<std::string> TargetDataFolders() {
    // Unpacked or installed, the pictures and sounds sit in "data" beside the game, and the
    // runner in "tools" finds the same folder beside its own; a developer's build keeps them
    // beside the programs themselves.
    std::vector<std::string> folders;
    if (char* base = SDL_GetBasePath()) {
        folders = {std::string(base), std::string(base) + "data\\",
                   std::string(base) + "..\\data\\"};
        SDL_free(base);
    }
    return folders;
}

std::string TargetStateFolderNamed(const std::string& within) {
    return "%LOCALAPPDATA%\\korbeth-td\\" + within + "\\";
}

namespace {

// The folder named by the environment's `name` with korbeth-td/ below it, or "".
std::string userfolder(const char* name) {
    // Only an absolute folder will do (a drive's "C:\..." or a share's "\\server\..."): a
    // relative one would follow the current folder wherever the game was started from.
    const char* local = std::getenv(name);
    if (!local) return "";
    std::string path = local;
    for (char& c : path)
        if (c == '\\') c = '/';
    bool absolute = (path.size() > 2 && path[1] == ':' && path[2] == '/') ||
                    (path.size() > 2 && path[0] == '/' && path[1] == '/');
    if (!absolute) return "";
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path + "/korbeth-td/";
}

} // namespace

std::string TargetStateFolder() { return userfolder("LOCALAPPDATA"); }
// Settings roam with the user, as Windows keeps them in the roaming profile's AppData.
std::string TargetConfigFolder() { return userfolder("APPDATA"); }
std::string TargetConfigFolderNamed() { return "%APPDATA%\\korbeth-td\\"; }

bool TargetReplaceFile(const std::string& from, const std::string& to) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

bool TargetLoadSettings(std::string*) { return false; }
bool TargetSaveSettings(const std::string&) { return false; }

bool TargetLockFile(std::FILE* file, bool exclusive) {
    // Windows' locks bar the bytes they cover even to the file's own other handles (the one
    // that resizes it, say): one byte far past any recording's end is locked instead.
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    OVERLAPPED at{};
    at.OffsetHigh = 0x7FFFFFFF;
    DWORD how = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return h != INVALID_HANDLE_VALUE && LockFileEx(h, how, 0, 1, 0, &at);
}

bool TargetMakeNewFile(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST
                : error == ERROR_ACCESS_DENIED                              ? EACCES
                : error == ERROR_DISK_FULL                                  ? ENOSPC
                : error == ERROR_PATH_NOT_FOUND                             ? ENOENT
                                                                            : EIO;
        return false;
    }
    return CloseHandle(h) != 0;
}

bool TargetSyncFile(std::FILE* file) {
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
}

std::chrono::steady_clock::time_point TargetWaitUntil(std::chrono::steady_clock::time_point t) {
    // Sleep counts whole milliseconds and may overrun by up to one more: sleep until 2 ms
    // before the target, then spin for the rest (about a tenth of a core at 60 frames a second).
    using Clock = std::chrono::steady_clock;
    auto sleep = std::chrono::duration_cast<std::chrono::milliseconds>(
        t - Clock::now() - std::chrono::milliseconds(2));
    if (sleep.count() > 0) Sleep(DWORD(sleep.count()));
    while (Clock::now() < t) continue;
    return t;
}

bool TargetShowCanvas(const SDL_Surface*) { return false; }

void TargetFlipped() {}

void TargetEnd(int) {}

bool TargetEndAsked() { return endasked; }

void TargetControlsShown() {}
void TargetLifeLost(float, float) {}

bool TargetDataFileLater(const char*) { return false; }
void TargetAwaitDataFile(const char*) {}
bool TargetSoundAfterFirstFrame() { return false; }

bool TargetAtTerminal() { return _isatty(_fileno(stderr)); }
bool TargetTouchOnly() { return false; }

uint32_t TargetWindowFlags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }
