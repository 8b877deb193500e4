// Recording a game while it is played in the window, and watching a recorded one there. The
// window's input reaches the game through here; a recording is the replay runner's script of
// exactly that input, tick by tick, with the game's checksum every 600 ticks and at its end.
#include "platform/pinternal.h"

#include <cstdio>
#include <fstream>
#include <sstream>

Session gSession = Session::Live;

namespace {

uint64_t (*statesum)() = nullptr; // the game's state checksum, given at start-up

// ---- Recording ----
std::FILE* out = nullptr;
std::string lines;                    // lines of the current tick, written at the next frame start
int lastx = 0, lasty = 0;             // the pointer as the recording last moved it
size_t movestart = std::string::npos; // where the current tick's last line starts, if a move

// ---- Watching ----
std::string watched;             // the file's name, for messages
std::vector<ScriptEvent> events; // its input
size_t nextevent = 0;            // the first one not yet delivered
ReplayCheck check;               // its checksums against the game's
int64_t lasttick = 0;            // the flip after which watching stops by itself
int64_t pauseat = -1;            // the flip after which the replay pauses itself, or -1
bool told = false;               // the verdict was written on stderr
std::string outcome;             // what watching came to, once it is over (WatchOutcome)

std::string keyname(int key) {
    return key == 32 ? "space" : key == 27 ? "escape" : std::to_string(key);
}

void write(const std::string& line, bool ismove = false) {
    movestart = ismove ? lines.size() : std::string::npos;
    lines += line;
    lines += '\n';
}

void record(const ScriptEvent& e) {
    std::string t = std::to_string(gFlips) + " ";
    switch (e.verb) {
    case ScriptEvent::Move:
        if (e.x == lastx && e.y == lasty) return;
        lastx = e.x, lasty = e.y;
        // Moves of one frame start reach the game together: only the last one counts.
        if (movestart != std::string::npos) lines.resize(movestart);
        write(t + "move " + std::to_string(e.x) + " " + std::to_string(e.y), true);
        break;
    case ScriptEvent::Down: write(t + "down"); break;
    case ScriptEvent::Up: write(t + "up"); break;
    case ScriptEvent::Key: write(t + "key " + keyname(e.key)); break;
    case ScriptEvent::Blur: write(t + "blur"); break;
    case ScriptEvent::Focus: write(t + "focus"); break;
    }
}

void flushlines() {
    if (!out || lines.empty()) return;
    std::fwrite(lines.data(), 1, lines.size(), out);
    std::fflush(out);
    lines.clear();
    movestart = std::string::npos;
}

void tell() {
    if (told || check.ok()) return;
    told = true;
    std::fprintf(stderr, "korbeth-td: %s: %s\n", watched.c_str(), check.verdict.c_str());
}

// Watching is over: `stopped` when the player stopped it before the replay's end.
void over(int64_t tick, bool stopped) {
    if (!check.ok())
        outcome = check.verdict;
    else if (check.want.every.empty() && !check.want.hasend)
        outcome = "the replay holds no checksums to check";
    else if (stopped)
        outcome = "stopped at tick " + std::to_string(tick) + "; every checksum until then matched";
    else
        outcome = "every checksum matched";
}

void deliver(const ScriptEvent& e) {
    switch (e.verb) {
    case ScriptEvent::Move: InputPointer(e.x, e.y); break;
    case ScriptEvent::Down: InputMouseDown(1); break;
    case ScriptEvent::Up: InputMouseUp(1); break;
    case ScriptEvent::Key: InputKeyDown(e.key); break;
    case ScriptEvent::Blur:
    case ScriptEvent::Focus: InputFocusChanged(); break;
    }
}

void deliverupto(int64_t tick) {
    while (nextevent < events.size() && events[nextevent].tick <= tick)
        deliver(events[nextevent++]);
}

} // namespace

bool RecordGame(const std::string& path, uint64_t (*checksum)(), std::string& why) {
    // In binary: a recording is the same file on every machine (Windows would end lines in CR LF).
    out = std::fopen(path.c_str(), "wb");
    if (!out) {
        why = "cannot write the recording " + path;
        return false;
    }
    statesum = checksum;
    gSession = Session::Record;
    lines.clear();
    lastx = lasty = 0;
    write(std::string(kRecordingHeader) + ": a game played in the window, ticks counted in flips");
    write("# Watch it with  korbeth-td --play FILE,  check it with  tdsim FILE");
    flushlines();
    return true;
}

bool WatchGame(const std::string& path, uint64_t (*checksum)(), int64_t pauseafter,
               std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read the replay " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    Checksums sums;
    if (!parsescript(text.str(), events, error) || !parserecorded(text.str(), sums, error)) {
        why = path + ": " + error;
        return false;
    }
    statesum = checksum;
    watched = path;
    check = ReplayCheck{};
    check.want = sums;
    lasttick = check.lasttick(events);
    pauseat = pauseafter;
    nextevent = 0;
    told = false;
    outcome.clear();
    gSession = Session::Watch;
    deliverupto(0);
    return true;
}

void SessionGive(const ScriptEvent& e) {
    if (gSession == Session::Record) record(e);
    deliver(e);
}

void SessionFlipped() {
    int64_t tick = int64_t(gFlips);
    if (gSession == Session::Record && tick % kChecksumEvery == 0)
        write(checksumline(tick, statesum(), false));
    if (gSession != Session::Watch) return;
    if (tick > lasttick) {
        // The replay is over: a game that ends by itself has done so already.
        check.atend(tick, statesum(), false);
        tell();
        over(tick, false);
        WindowEnd(check.ok() ? 0 : 3);
    }
    if (check.next < check.want.every.size() && check.want.every[check.next].tick == tick) {
        check.atflip(tick, statesum());
        tell();
    }
    if (tick == pauseat) gControls.paused = true;
}

void SessionFrameStart() {
    if (gSession == Session::Record) flushlines();
    if (gSession == Session::Watch) deliverupto(int64_t(gFlips));
}

int SessionEnd(bool byescape) {
    int status = 0;
    if (gSession == Session::Record && out) {
        write(checksumline(int64_t(gFlips), statesum(), true));
        flushlines();
    } else if (gSession == Session::Watch) {
        check.atend(int64_t(gFlips), statesum(), byescape);
        tell();
        over(int64_t(gFlips), !byescape);
        status = check.ok() ? 0 : 3;
    }
    SessionClose();
    return status;
}

const std::string& WatchOutcome() { return outcome; }

void SessionClose() {
    if (out) std::fclose(out);
    out = nullptr;
    lines.clear();
    events.clear();
    gSession = Session::Live;
}
