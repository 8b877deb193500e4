// Start-up of the chosen backend and its reset between runs, the frame pacing of Flip, pauses,
// the clock, the program's end and the search for data files.
#include "frontend/controls.h"
#include "frontend/menu.h"
#include "frontend/notes.h"
#include "frontend/offer.h"
#include "frontend/pad.h"
#include "frontend/spots.h"
#include "frontend/timeline.h"
#include "platform/counters.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/filesync.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/pacing.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/records.h"
#include "platform/run.h"
#include "platform/screen.h"
#include "platform/settings.h"
#include "platform/sound.h"
#include "platform/target.h"
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <type_traits>

Backend gBackend = Backend::HeadlessNone;
int64_t gVirtualMillis = 0;
std::function<void()> gFlipHook;
Driver* gDriver = nullptr;
uint64_t (*gStateProbe)() = nullptr;
bool gEnded = false;
uint64_t gFlips = 0;
bool gFrameHeld = false;
bool gUnwinding = false;
std::vector<std::string> gDataFolders;
std::string gCaption;

namespace {

using Clock = std::chrono::steady_clock;

// Real-time pacing: when the last frame's slot began, and how many frames have been paced.
Clock::time_point slot;
bool slotset = false;
uint64_t paced = 0;

int screenw = 0, screenh = 0; // the window's canvas as the game asked for it, pixels
bool spotsheard = false;      // a test listens to the game's targets under a headless backend

bool headless() { return gBackend != Backend::Window; }

// Opens the window (and the sound) at the size the game asked for, unless it is open already.
void showscreen() {
    if (screenw == 0) return;
    WindowOpen(screenw, screenh);
    SoundOpen();
}

// The run's own, back to its start: no flip yet and the headless clock at 0, the pacing's
// schedule not begun, the player alone, no screen asked for and no caption. The backend and the
// data's folders are PlatformInit's, the hooks the programs' and the tests' own.
void resetrun() {
    gVirtualMillis = 0;
    gFlips = 0;
    gDriver = nullptr;
    gFrameHeld = false;
    gUnwinding = false;
    gCaption.clear();
    slot = Clock::time_point{};
    slotset = false;
    paced = 0;
    screenw = screenh = 0;
}

// Everything the platform and the window's furniture keep from one call to the next, put back
// as the program's first start found it, owner by owner, in this order. What stays, and why, is
// listed beside these in tests/test_platformstate.cpp, which fails for state nobody decided on.
constexpr void (*kResets[])() = {
    resetrun,        // the clock, the flips, the pacing, the driver, the screen, the caption
    InputReset,      // presses, held buttons and the pointer (input.cpp)
    DrawReset,       // the colour, alpha, angle, scale and blend in force (render.cpp)
    WindowReset,     // the window's queued input, its close request, the catch-up's timer
    FullscreenReset, // no screen covered by hand (fullscreen.cpp)
    PadReset,        // the controller's clock, for its stick (pad.cpp)
    SoundReset,      // the music asked for and its level, the pause, the channels' ages
    SyncReset,       // the last sync waited for, its outcome forgotten (filesync.cpp)
    SettingsReset,   // no settings kept: the writer stopped, nothing read (settings.cpp)
    HeadlessReset,   // sounds played, pages opened, lives lost (headless.cpp)
    ImageReset,      // no load has failed (image.cpp)
    ForgetControls,  // pause, speed, volumes, scaling: the window's own controls
    ForgetNotes,     // the note, the progress line and the first start's hint
    ForgetMenu,      // the pause menu closed, at its first line, drawn
    ForgetOffer,     // no offer made, none up
    PadForget,       // the controller's meaning: none in use, the pointer at its start
    SpotsForget,     // the game's news of its targets, told and last
    ForgetTimeline,  // no timeline shown, pointed at or dragged
};

} // namespace

int FrameStepMs(uint64_t n) { return n % 3 == 0 ? 16 : 17; }
int FrameStepUs(uint64_t n, int speed) { return FrameStepMs(n) * 1000 / std::max(speed, 1); }

void PlatformInit(Backend backend) {
    gBackend = backend;
    // The window's controller steps between the targets the game tells; headless, the game is
    // spared working them out unless a test listens.
    SpotsListen(backend == Backend::Window || spotsheard);
    // The window answers the system's requests to end itself (TargetEndAsked), from the start
    // and for every signal that asks; SDL's own handlers would take only two of them, and only
    // once its events run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    TargetInit(backend == Backend::Window);
    gDataFolders = TargetDataFolders();
}

void HeadlessListenSpots(bool on) {
    spotsheard = on;
    SpotsListen(gBackend == Backend::Window || on);
}

void PlatformReset() {
    for (auto reset : kResets) reset();
}

std::string FindDataFile(const char* file, std::string* looked) {
    std::string where;
    for (const auto& folder : gDataFolders) {
        std::string path = folder + file;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            return path;
        }
        where += (where.empty() ? "" : " and ") + folder;
    }
    if (looked) *looked = where.empty() ? "no folder" : where;
    return "";
}

void Fatal(const char* message) {
    std::fprintf(stderr, "korbeth-td: %s\n", message);
    std::fflush(stderr);
    if (headless()) throw ProgramExit{1, message};
    WindowClose();
    std::exit(1);
}

void SetCaption(const char* caption) {
    gCaption = caption;
    if (gWindow) SDL_SetWindowTitle(gWindow, caption);
}

void OpenScreen(int w, int h, int, int, int) {
    if (gBackend == Backend::Window) {
        screenw = w, screenh = h;
        if (!(gDriver && gDriver->screenheld(gFlips))) showscreen();
    } else if (gBackend == Backend::HeadlessSoft) {
        RenderOffscreen(w, h);
    }
}

void PaceFrame() {
    auto now = Clock::now();
    if (!slotset) slot = now, slotset = true;
    // Fast-forward shortens the wait, never the game: every frame is still played.
    auto target = slot + std::chrono::microseconds(FrameStepUs(paced++, gControls.speed));
    // Late: no catch-up, the schedule restarts from now.
    slot = TargetWaitUntil(std::max(now, target));
}

void Flip(int) {
    if (gUnwinding) return;
    // An offer made before the window opened comes up over the game's first frame, never over
    // the black of the window while it loads.
    if (gBackend == Backend::Window && gWindow) RaiseOffer();
    RenderPresent();
    SpotsFlipped();
    // The window's offer holds the game's first frame; what answers it sets up the driver
    // before this flip is counted, as if it had driven the game from the start.
    if (gBackend == Backend::Window && gWindow && OfferUp()) WindowAwaitOffer();
    gFlips++;
    if (headless()) {
        gVirtualMillis += FrameStepMs(paced++);
        // A driver is asked as the window asks it, so that its sessions play headless too; the
        // runner's hook comes after its word, and may ask it for something before the next frame.
        // Each of them may take the game to a snapshot instead, after which nothing more of
        // this flip is done.
        if (gDriver) {
            if (gDriver->flipped(gFlips) == Next::Stop)
                throw ProgramExit{gDriver->end(gFlips, false), ""};
            if (gUnwinding) return;
            gFrameHeld = gDriver->screenheld(gFlips);
        }
        if (gFlipHook) gFlipHook();
        if (gUnwinding) return;
        if (gDriver) gDriver->framestart(gFlips);
        return;
    }
    if (gDriver) {
        Next next = gDriver->flipped(gFlips);
        if (gUnwinding) return;
        switch (next) {
        case Next::GoOn:
        case Next::GoLive: break; // the driver has handed the game over already
        case Next::Pause: gControls.paused = true; break;
        case Next::Stop: WindowEnd(gDriver->end(gFlips, false));
        }
        // The last frame a continued game replays is drawn in the window.
        gFrameHeld = gDriver->screenheld(gFlips);
        if (!gWindow && !gFrameHeld) showscreen();
    }
    // A continued game catching up with its recording plays those frames back to back,
    // unseen and unheard, with no input but the recording's.
    if (CatchingUp()) {
        WindowCatchingUp();
        return;
    }
    if (ProgressShown()) ShowProgress("");
    TargetFlipped();
    PaceFrame();
    WindowFlipped();
    // A page's sound, once its first frame is shown; nothing when open already or tried.
    if (gWindow) SoundOpen();
}

void Pause(int ms) {
    if (ms <= 0 || gUnwinding) return;
    if (headless() || CatchingUp()) {
        gVirtualMillis += ms;
        return;
    }
    WindowPause(ms);
}

int ClockMillis() {
    if (headless()) return int(gVirtualMillis);
    auto since = Clock::now().time_since_epoch();
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void ExitProgram() {
    if (gUnwinding) return;
    // The recording's end is written first: a page keeps it, and its program stops in
    // TargetEnd, inside WindowEnd. A watched recording's first play, ended by its game, takes
    // the game back instead.
    int status = gDriver ? gDriver->end(gFlips, true) : 0;
    if (gUnwinding) return;
    if (headless()) throw ProgramExit{status, ""};
    WindowEnd(status);
}

void SetUnwinding(bool on) { gUnwinding = on; }
bool Unwinding() { return gUnwinding; }

bool AtTerminal() { return TargetAtTerminal(); }

void OpenURL(const char* address) {
    gCounters.urls++;
    gCounters.lasturl = address;
    // Not checked: the title screen goes on either way. A recording caught up with opened
    // its page when it was played.
    if (!headless() && !CatchingUp()) SDL_OpenURL(address);
}

void LifeLost(float x, float y) {
    gCounters.lost.push_back({x, y});
    // A game caught up unseen has nothing to point at: the page shows its last frame only.
    if (!headless() && !CatchingUp()) TargetLifeLost(x, y);
}

void SetDriver(Driver* driver) {
    gDriver = driver;
    gFrameHeld = driver && driver->screenheld(gFlips);
}
void SetStateProbe(uint64_t (*checksum)()) { gStateProbe = checksum; }
bool StartOver() {
    if (!gEnded) return false;
    gEnded = false;
    WindowControls kept = gControls;
    WindowClose();
    PlatformReset();
    gControls = kept;
    gControls.paused = false;
    return true;
}

std::string StateFolder() { return TargetStateFolder(); }
std::string StateFolderNamed(const std::string& within) { return TargetStateFolderNamed(within); }
std::string ConfigFolderNamed() { return TargetConfigFolderNamed(); }
bool LockFile(std::FILE* file, bool exclusive) { return TargetLockFile(file, exclusive); }
bool MakeNewFile(const std::string& path) { return TargetMakeNewFile(path); }

// ---- Snapshots ----

namespace {

// The bytes of plain values, in this build's own layout (every target is little-endian), and
// their reading back, which fails once it would run past the end.
struct Out {
    std::string s;
    template <class T> void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        s.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void put(const std::string& v) {
        put(uint32_t(v.size()));
        s += v;
    }
};

struct In {
    const std::string& s;
    size_t at = 0;
    bool ok = true;
    template <class T> void get(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!ok || s.size() - at < sizeof v) {
            ok = false;
            return;
        }
        std::memcpy(&v, s.data() + at, sizeof v);
        at += sizeof v;
    }
    void get(std::string& v) {
        uint32_t n = 0;
        get(n);
        if (!ok || s.size() - at < n) {
            ok = false;
            return;
        }
        v.assign(s, at, n);
        at += n;
    }
};

} // namespace

std::string PlatformSnapshot() {
    Out o;
    o.put(gInput);
    o.put(gDraw);
    o.put(gFlips);
    o.put(gVirtualMillis);
    o.put(paced);
    o.put(uint32_t(gCounters.plays.size()));
    for (const auto& [file, n] : gCounters.plays) o.put(file), o.put(n);
    o.put(gCounters.urls);
    o.put(gCounters.lasturl);
    o.put(uint32_t(gCounters.lost.size()));
    for (const auto& [x, y] : gCounters.lost) o.put(x), o.put(y);
    return o.s;
}

bool PlatformRestore(const std::string& bytes) {
    In in{bytes};
    InputState input;
    DrawState draw;
    uint64_t flips = 0, pacedto = 0;
    int64_t millis = 0;
    in.get(input), in.get(draw), in.get(flips), in.get(millis), in.get(pacedto);
    // The sounds are counted in the order this program loaded them: another order is another
    // program's snapshot.
    uint32_t n = 0;
    in.get(n);
    if (!in.ok || n != gCounters.plays.size()) return false;
    std::vector<int> plays(n);
    for (uint32_t i = 0; i < n && in.ok; i++) {
        std::string file;
        in.get(file), in.get(plays[i]);
        if (file != gCounters.plays[i].first) return false;
    }
    Counters counted = gCounters;
    in.get(counted.urls), in.get(counted.lasturl);
    in.get(n);
    if (!in.ok || n > (bytes.size() - in.at) / sizeof(std::pair<float, float>)) return false;
    counted.lost.resize(n);
    for (auto& [x, y] : counted.lost) in.get(x), in.get(y);
    if (!in.ok || in.at != bytes.size()) return false;
    for (uint32_t i = 0; i < plays.size(); i++) counted.plays[i].second = plays[i];
    gInput = input, gDraw = draw, gFlips = flips, gVirtualMillis = millis, paced = pacedto;
    gCounters = std::move(counted);
    gFrameHeld = gDriver && gDriver->screenheld(gFlips);
    return true;
}
