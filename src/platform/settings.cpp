// The window's settings kept between starts: read once before the window opens, into the
// window's controls, and written whenever one changes, found by comparing the controls with
// what was last written once a frame, so that every road to a change (the window's keys, its
// menu, a controller, a page's buttons) is kept without any of them knowing. On the desktop
// the file is written by a thread of its own, to a new file renamed over the old one, so that
// a slow disk never holds a frame and a crash mid-write leaves the old file whole; a page keeps
// the same text in the browser's storage.
#include "frontend/controls.h"
#include "frontend/notes.h"
#include "frontend/settings.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/target.h"
#include "platform/window.h"

#include <SDL.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

bool keeping = false;    // LoadSettings was called: settings are kept from now on
Settings kept;           // what was read at start (the defaults where nothing was)
Settings written;        // what was last handed to be kept
Settings start;          // as the run began, with its command line's options
bool started = false;    // `start` was taken, at the first look
unsigned changed = 0;    // which settings this run has changed (KeepSettings)
std::string folder;      // where the file is kept, "" when the target keeps the text itself
int windoww = kCanvasW;  // the window's size when last seen neither full screen nor minimised
int windowh = kCanvasH;  //
bool fullscreen = false; // the window is to open full screen

// The file's writer: the latest text waits in `next` until the thread takes it.
std::mutex guard;
std::condition_variable wake;
std::string next;  // the text to write, "" when none waits
bool told = false; // said once that the settings cannot be kept
struct Writer {
    std::thread thread;
    ~Writer() { stop(); }
    void stop() {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(guard);
            next += '\0'; // a text ending in NUL: write what waits, then stop
        }
        wake.notify_all();
        thread.join();
    }
} writer;

std::string path() { return folder + "settings.ini"; }

// Says once that the settings cannot be kept, and why; the game goes on at the settings it has.
void cannotkeep(const std::string& why) {
    std::lock_guard lock(guard);
    if (told) return;
    told = true;
    std::fprintf(stderr, "korbeth-td: settings cannot be kept in %s: %s\n", folder.c_str(),
                 why.c_str());
}

// The text written to a new file beside the old one, then renamed over it.
void writefile(const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return cannotkeep(error.message());
    std::string fresh = path() + ".new";
    std::FILE* f = std::fopen(fresh.c_str(), "wb");
    if (!f) return cannotkeep(std::strerror(errno));
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    int failure = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(fresh.c_str());
        return cannotkeep(std::strerror(failure ? failure : errno));
    }
    if (!TargetReplaceFile(fresh, path())) {
        failure = errno;
        std::remove(fresh.c_str());
        cannotkeep(std::strerror(failure));
    }
}

[[maybe_unused]] void writeloop() { // unused on a page without threads
    std::unique_lock lock(guard);
    for (;;) {
        wake.wait(lock, [] { return !next.empty(); });
        std::string text = std::move(next);
        next.clear();
        bool last = text.back() == '\0';
        if (last) text.pop_back();
        if (!text.empty()) {
            lock.unlock();
            writefile(text);
            lock.lock();
        }
        if (last) return;
    }
}

void keep(const std::string& text) {
    if (TargetSaveSettings(text) || folder.empty()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    writefile(text); // no threads to write beside the frame
#else
    {
        std::lock_guard lock(guard);
        next = text;
    }
    if (!writer.thread.joinable()) writer.thread = std::thread(writeloop);
    wake.notify_all();
#endif
}

// The settings as they stand in the window now.
Settings live() {
    Settings s;
    s.effects = gControls.volume;
    s.music = gControls.musicon;
    s.musicoff = gControls.music == 0;
    s.soundoff = gControls.muted;
    s.integerscale = gControls.integerscale;
    s.confirmend = gControls.confirmend;
    s.pausehidden = gControls.pausehidden;
    s.fullscreen = gControls.fullscreen;
    if (gWindow && !gControls.fullscreen &&
        !(SDL_GetWindowFlags(gWindow) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
        SDL_GetWindowSize(gWindow, &windoww, &windowh);
    s.windoww = windoww, s.windowh = windowh;
    return s;
}

} // namespace

void LoadSettings() {
    keeping = true;
    folder = TargetConfigFolder();
    std::string text, where = folder.empty() ? "the page's settings" : path();
    bool found = TargetLoadSettings(&text);
    if (!found && !folder.empty()) {
        if (std::FILE* f = std::fopen(path().c_str(), "rb")) {
            char chunk[4096];
            size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
            found = !std::ferror(f);
            std::fclose(f);
        }
    }
    std::vector<std::string> complaints;
    kept = found ? ReadSettings(text, &complaints) : Settings{};
    for (const std::string& c : complaints)
        std::fprintf(stderr, "korbeth-td: %s: %s: kept at its default\n", where.c_str(), c.c_str());
    written = kept;
    gControls.volume = kept.effects;
    gControls.musicon = kept.music;
    gControls.music = kept.musicoff ? 0 : kept.music;
    gControls.muted = kept.soundoff;
    gControls.integerscale = kept.integerscale;
    gControls.confirmend = kept.confirmend;
    gControls.pausehidden = kept.pausehidden;
    windoww = kept.windoww, windowh = kept.windowh;
    fullscreen = kept.fullscreen;
    ApplyVolume();
    // A first start says how to find the settings, and leaves the file that says it was made; on
    // a phone, whose page has no P, its Pause button says so itself.
    if (!found) {
        if (!TargetTouchOnly()) ShowHint();
        keep(WriteSettings(kept));
    }
}

void SettingsWindowOpened() {
    if (!keeping || !gWindow) return;
    if (windoww != kCanvasW || windowh != kCanvasH) {
        SDL_SetWindowSize(gWindow, windoww, windowh);
        SDL_SetWindowPosition(gWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if (fullscreen && !gControls.fullscreen) ToggleFullscreen();
}

void SettingsCheck() {
    if (!keeping) return;
    // A window manager may take the window out of full screen, or put it there, by itself.
    if (gWindow) gControls.fullscreen = FullscreenNow();
    Settings now = live();
    if (!started) start = now, started = true;
    Settings want = KeepSettings(kept, start, now, &changed);
    if (want == written) return;
    written = want;
    keep(WriteSettings(want));
}

void SettingsClose() { writer.stop(); }

void SettingsReset() {
    writer.stop();
    keeping = started = false;
    kept = written = start = Settings{};
    changed = 0;
    folder.clear();
    windoww = kCanvasW, windowh = kCanvasH, fullscreen = false;
    next.clear();
    told = false;
}
