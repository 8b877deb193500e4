// Recording a game while it is played in the window, watching a recorded one there, and
// continuing one: its recording played unseen to where it stopped, then played on live. The
// window's input reaches the game through here; a recording is the replay runner's script of
// exactly that input, tick by tick, with the game's checksum every 600 ticks and at its end.
#include "platform/pinternal.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

Session gSession = Session::Live;
GameProbes gProbes;

namespace fs = std::filesystem;

namespace {

uint64_t statesum() { return gProbes.checksum ? gProbes.checksum() : 0; }

// ---- Recording ----
std::FILE* out = nullptr;
std::string outpath;                  // its name, for messages
std::string lines;                    // lines not yet written: this tick's, at the frame start
int lastx = 0, lasty = 0;             // the pointer as the recording last moved it
size_t movestart = std::string::npos; // where the current tick's last line starts, if a move
long flipat = -1;                     // where the header's last flip sits in the file, or -1
int lastlevel = 0;                    // the level the recording last noted (0: the title)
bool keptnew = false;                 // a new kept game's file: no game, no file

// ---- Watching, and continuing: the recording's input, up to where it stops ----
std::string watched;             // the file's name, for messages
std::vector<ScriptEvent> events; // its input
size_t nextevent = 0;            // the first one not yet delivered
ReplayCheck check;               // its checksums against the game's
int64_t lasttick = 0;            // the flip after which watching stops; where continuing goes live
int64_t pauseat = -1;            // the flip after which the replay pauses itself, or -1
bool told = false;               // the verdict was written on stderr
std::string outcome;             // what watching came to, once it is over (WatchOutcome)

// ---- Continuing ----
std::FILE* source = nullptr; // the file continued, held (and locked) until the game goes live
std::string sourcetext;      // what it held
ContinuePoint point;         // where its game stood, and what of the file is kept
std::string recordto;        // where the game goes on being recorded, or "" for nowhere
std::FILE* other = nullptr;  // recordto taken at the start, when it is another named file
bool newfile = false;        // the game goes on in a new kept file instead of the one continued
std::chrono::steady_clock::time_point started; // when continuing began, for the figure told

std::string keyname(int key) {
    return key == 32 ? "space" : key == 27 ? "escape" : std::to_string(key);
}

std::string why(const std::string& path) { return path + " (" + std::strerror(errno) + ")"; }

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

// A write that fails (a full disk, a folder gone) is told once and never stops the game.
void lost() {
    std::fprintf(stderr, "korbeth-td: cannot write the recording %s: the game goes on unrecorded\n",
                 why(outpath).c_str());
    std::fclose(out);
    out = nullptr;
    lines.clear();
    gSession = Session::Live;
}

// Writes the lines so far at the end of the file and, with `stamp`, the flip the game stands
// at into the header: the lines first, so that a file cut between the two still holds every
// input up to the flip it names.
void flushlines(bool stamp) {
    if (!out) return;
    bool ok = lines.empty() || std::fwrite(lines.data(), 1, lines.size(), out) == lines.size();
    lines.clear();
    movestart = std::string::npos;
    if (ok && stamp && flipat >= 0) {
        std::string digits = lastflipline(int64_t(gFlips)).substr(kLastFlip.size());
        ok = std::fseek(out, flipat, SEEK_SET) == 0 &&
             std::fwrite(digits.data(), 1, digits.size(), out) == digits.size() &&
             std::fseek(out, 0, SEEK_END) == 0;
    }
    if (!ok || std::fflush(out) != 0) lost();
}

// Starts recording into `file`, taken already, after writing `text` (which holds the header's
// last flip at `at`, or none when -1).
void startrecording(std::FILE* file, const std::string& path, const std::string& text, long at) {
    out = file;
    outpath = path;
    flipat = at;
    lines = text;
    lastx = lasty = 0;
    movestart = std::string::npos;
    gSession = Session::Record;
    if (std::fseek(out, 0, SEEK_END) != 0) lost();
    flushlines(true);
}

// A file to record into, for this process alone. An existing one is emptied only once it is
// ours: another game may still be writing it.
std::FILE* takefile(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f && errno == ENOENT) f = std::fopen(path.c_str(), "w+b");
    if (!f) {
        error = "cannot write the recording " + why(path);
        return nullptr;
    }
    if (!TargetLockFile(f, true)) {
        std::fclose(f);
        error = "cannot write the recording " + path + ": another game is writing it";
        return nullptr;
    }
    std::error_code ec;
    fs::resize_file(path, 0, ec);
    if (ec) {
        std::fclose(f);
        error = "cannot write the recording " + path + " (" + ec.message() + ")";
        return nullptr;
    }
    return f;
}

// The header of a new recording, whose last flip sits at headerflipat().
std::string header() {
    return headerline() + "\n" + lastflipline(0) + "\n" +
           "# Watch it with  korbeth-td --play FILE,  play on with  korbeth-td --continue FILE,  "
           "check it with  tdsim FILE\n";
}
long headerflipat() { return long(headerline().size() + 1 + kLastFlip.size()); }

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

// ---- Continuing ----

// A recording that plays differently is refused as soon as it does, before anything of it
// has been changed.
[[noreturn]] void refuse() {
    std::fprintf(stderr, "korbeth-td: cannot continue %s: %s\n", watched.c_str(),
                 check.verdict.c_str());
    WindowEnd(3);
}

void closesource() {
    if (source) std::fclose(source);
    source = nullptr;
    sourcetext.clear();
}

// The game stands where its recording stopped: from here on it is the player's, and recorded
// on where it was asked.
void golive() {
    int64_t tick = int64_t(gFlips);
    std::string note = "# continued at tick " + std::to_string(tick) + " by version " +
                       std::string(kGameVersion) + "\n";
    if (point.cutline)
        std::fprintf(stderr,
                     "korbeth-td: %s: its last line (line %d) was cut short when the game "
                     "stopped, and is left out\n",
                     watched.c_str(), point.cutline);
    std::string error;
    if (!recordto.empty() && !newfile && !other) {
        // On in the file itself: its end (the Escape that ended the program, its checksum)
        // is replaced by what follows.
        std::fflush(source);
        std::error_code ec;
        fs::resize_file(recordto, point.keep, ec);
        if (ec) {
            std::fprintf(stderr,
                         "korbeth-td: cannot write the recording %s (%s): the game goes "
                         "on unrecorded\n",
                         recordto.c_str(), ec.message().c_str());
        } else {
            long at = point.sums.lastflip >= 0 ? long(point.sums.lastflipat) : -1;
            startrecording(source, recordto, point.again + note, at);
            source = nullptr;
        }
    } else if (!recordto.empty()) {
        // On in another file: what is kept of this one, under a header of this version.
        std::FILE* f = other;
        std::string to = recordto;
        if (newfile) {
            to = NewGameFile(error);
            f = to.empty() ? nullptr : takefile(to, error);
        }
        if (f) {
            size_t from = std::min(point.headerend, point.keep);
            std::string body = sourcetext.substr(from, point.keep - from);
            startrecording(f, to, header() + body + point.again + note, headerflipat());
            if (newfile)
                std::fprintf(stderr, "korbeth-td: %s is left as it is; the game goes on in %s\n",
                             watched.c_str(), to.c_str());
        } else {
            std::fprintf(stderr, "korbeth-td: %s: the game goes on unrecorded\n", error.c_str());
        }
        other = nullptr;
    }
    closesource();
    if (!out) gSession = Session::Live;
    lastlevel = point.sums.level;
    lastx = lasty = -1; // the next move is written whatever the pointer's last one was
    events.clear();
    // For the tests and the bench: where the game went on, and how long it took to get there.
    if (const char* want = std::getenv("KORBETH_TELL_CONTINUE"); want && *want) {
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        std::fprintf(stderr,
                     "korbeth-td: continued at tick %" PRId64 ", state %016" PRIx64
                     ", after %.0f ms\n",
                     tick, statesum(), ms);
    }
}

} // namespace

bool RecordGame(const std::string& path, const GameProbes& probes, std::string& error) {
    std::FILE* f = takefile(path, error);
    if (!f) return false;
    gProbes = probes;
    lastlevel = 0;
    startrecording(f, path, header(), headerflipat());
    return true;
}

bool KeepNewGame(const GameProbes& probes, std::string& error) {
    std::string path = NewGameFile(error);
    if (path.empty() || !RecordGame(path, probes, error)) {
        if (!path.empty()) fs::remove(path);
        return false;
    }
    keptnew = true;
    return true;
}

bool WatchGame(const std::string& path, const GameProbes& probes, int64_t pauseafter,
               std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Checksums sums;
    if (!parsescript(text.str(), events, error) || !parserecorded(text.str(), sums, error)) {
        error = path + ": " + error;
        return false;
    }
    gProbes = probes;
    watched = path;
    check = ReplayCheck{};
    check.want = sums;
    lasttick = check.lasttick(events) + (check.stopsatlast() ? 0 : 1);
    pauseat = pauseafter;
    nextevent = 0;
    told = false;
    outcome.clear();
    gSession = Session::Watch;
    deliverupto(0);
    return true;
}

int ContinueGame(const std::string& path, const std::string& to, const GameProbes& probes,
                 std::string& error) {
    started = std::chrono::steady_clock::now();
    // Taken alone when the game is to go on in it, so that no other window plays it too.
    bool inplace = to == path;
    source = inplace ? std::fopen(path.c_str(), "r+b") : nullptr;
    bool writable = source != nullptr;
    if (!source) source = std::fopen(path.c_str(), "rb");
    if (!source) {
        error = "cannot read the recording " + why(path);
        return 2;
    }
    if (!TargetLockFile(source, writable)) {
        closesource();
        error = "cannot continue " + path + ": another window is playing it";
        return 1;
    }
    std::string text;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, source)) > 0;) text.append(buf, n);
    if (std::ferror(source)) {
        closesource();
        error = "cannot read the recording " + why(path);
        return 2;
    }
    if (!continuepoint(text, point, error)) {
        closesource();
        error = "cannot continue " + path + ": " + error;
        return 2;
    }
    recordto = to;
    // A file that cannot take the rest as it is, or is no recording (a demo, a script written
    // by hand), is left as it is: the game goes on in a new kept file.
    newfile = inplace && (point.cutline || !writable || !point.sums.recording);
    if (!inplace && !to.empty() && !(other = takefile(to, error))) {
        closesource();
        return 1;
    }
    sourcetext = std::move(text);
    gProbes = probes;
    watched = path;
    events = point.events;
    nextevent = 0;
    check = ReplayCheck{};
    check.want = point.sums;
    lasttick = point.lastflip;
    told = false;
    gSession = Session::Catchup;
    deliverupto(0);
    if (lasttick == 0) golive();
    return 0;
}

bool SessionHoldsScreen() { return gSession == Session::Catchup && int64_t(gFlips) + 1 < lasttick; }

void SessionGive(const ScriptEvent& e) {
    if (gSession == Session::Record) record(e);
    deliver(e);
}

void SessionFlipped() {
    int64_t tick = int64_t(gFlips);
    if (gSession == Session::Record) {
        if (tick % kChecksumEvery == 0) write(checksumline(tick, statesum(), false));
        if (int level = gProbes.level ? gProbes.level() : 0; level != lastlevel) {
            write(levelline(tick, level));
            lastlevel = level;
        }
        flushlines(true);
        return;
    }
    if (gSession == Session::Catchup) {
        if (check.next < check.want.every.size() && check.want.every[check.next].tick == tick)
            check.atflip(tick, statesum());
        // The state the game ended in; its end itself is not played.
        if (tick == lasttick && check.want.hasend) check.atend(tick, statesum(), true);
        if (!check.ok()) refuse();
        deliverupto(tick);
        if (tick == lasttick)
            golive();
        else if (tick + 1 == lasttick)
            ShowScreen(); // the last frame replayed is drawn, in the window
        return;
    }
    if (gSession != Session::Watch) return;
    if (tick >= lasttick) {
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
    if (gSession == Session::Record) flushlines(false);
    if (gSession == Session::Watch) deliverupto(int64_t(gFlips));
}

int SessionEnd(bool byescape) {
    int status = 0;
    if (gSession == Session::Record && out) {
        write(checksumline(int64_t(gFlips), statesum(), true));
        flushlines(true);
    } else if (gSession == Session::Watch) {
        check.atend(int64_t(gFlips), statesum(), byescape);
        tell();
        over(int64_t(gFlips), !byescape);
        status = check.ok() ? 0 : 3;
    } else if (gSession == Session::Catchup) {
        check.fail("the game ended at tick " + std::to_string(gFlips) + ", before tick " +
                       std::to_string(lasttick) + " where its recording stops",
                   true);
        std::fprintf(stderr, "korbeth-td: cannot continue %s: %s\n", watched.c_str(),
                     check.verdict.c_str());
        status = 3;
    }
    SessionClose();
    return status;
}

const std::string& WatchOutcome() { return outcome; }

void SessionClose() {
    if (out) std::fclose(out);
    // A run that stopped before its first frame (a missing picture, say) played no game.
    std::error_code ec;
    if (out && keptnew && gFlips == 0) fs::remove(outpath, ec);
    keptnew = false;
    if (other) std::fclose(other);
    out = other = nullptr;
    closesource();
    lines.clear();
    events.clear();
    gSession = Session::Live;
}
