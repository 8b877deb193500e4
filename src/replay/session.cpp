// The window's sessions. A session records the player's game, or plays a recording in the
// player's stead (watching it, or continuing it: played unseen to where it stopped, then on
// live), and drives the window through the platform's driver: it says whose input the game
// gets, and after every flip what comes next. Its state lives in one object a session, made
// anew by each of the calls below.
#include "replay/session.h"

#include "platform/driver.h"
#include "platform/files.h"
#include "replay/games.h"
#include "replay/keyframes.h"
#include "replay/player.h"
#include "replay/recorder.h"
#include "replay/snapfile.h"
#include "state/checksum.h"
#include "state/snapshot.h"
#include "state/state.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Whether the program may start a thread: not in the page's, which is built without them.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

std::string why(const std::string& path) { return path + " (" + std::strerror(errno) + ")"; }

// A file with one owner at a time: closed when its owner lets it go, unless handed on first
// with release() (to the Recorder, which closes it itself). Moved, never copied, so that no
// file is closed twice nor left open.
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using OwnedFile = std::unique_ptr<std::FILE, CloseFile>;

class Session : public Driver {
  public:
    ~Session() override {
        keptnew = false; // a session replaced before its game ended leaves its file be
        close(0);
        if (writer.joinable()) writer.join();
    }

    // ---- Recording ----
    Recorder rec;
    bool keptnew = false; // a new kept game's file: no game, no file
    bool begun = false;   // the game has left the first title: its file holds a game

    // ---- Watching, and continuing: the recording's input, up to where it stops ----
    std::optional<Player> player;
    std::string watched;  // the file's name, for messages
    bool told = false;    // the verdict was written on stderr
    bool said = false;    // the player said Stop: the replay is over
    std::string outcomes; // what watching came to, once it is over

    // ---- Seeking while watching ----
    std::optional<Player> scanner; // the first play, unseen, that makes the keyframes
    Keyframes keys;
    int64_t from = -1;    // the flip to open the recording at, once it is played through
    int64_t asked = -1;   // a seek asked for and not yet begun, or -1
    bool seeking = false; // playing unseen to `target`, drawing from `drawat` on
    int64_t target = 0, drawat = 0;

    // ---- Continuing ----
    OwnedFile source;       // the file continued, held (and locked) until the game goes live
    std::string sourcetext; // what it held
    ContinuePoint point;    // where its game stood, and what of the file is kept
    std::string recordto;   // where the game goes on being recorded, or "" for nowhere
    OwnedFile other;        // recordto taken at the start, when it is another named file
    bool newfile = false;   // the game goes on in a new kept file instead of the one continued
    std::chrono::steady_clock::time_point started; // when continuing began, for the figure told
    std::string startsnap; // a kept snapshot the recording vouches for, to catch up from
    int64_t snapflip = 0;  // its flip, once the game was taken there (0: caught up from the start)

    // ---- The snapshots kept beside the recording ----
    bool keepsnaps = false;              // this game keeps its snapshots beside its recording
    std::string lastsnap;                // the newest taken at a flip the recording checksums
    int64_t lastsnapflip = -1;           // its flip
    int64_t keptflip = -1;               // the flip of the newest written
    std::vector<std::string> kept;       // those written, oldest first
    std::thread writer;                  // writing them, off the frame's path
    std::atomic<bool> snapfailed{false}; // one could not be written: told once
    bool lastwave = false;               // a wave was under way at the last flip
    // The tag of the recording's input as the catch-up hands it over (snapfile.h).
    uint64_t tag = 0;
    size_t tagged = 0; // the first event of the catch-up not yet in `tag`

    Feed feed() const override {
        if (player) return player->continuing() || scanner || seeking ? Feed::Unseen : Feed::Driver;
        return rec.recording() ? Feed::PlayerFramed : Feed::Player;
    }

    // The window opens only for the last frame a continued game replays.
    bool screenheld(uint64_t flips) const override {
        if (scanner) return true;
        if (seeking) return int64_t(flips) + 1 < drawat;
        return player && player->continuing() && int64_t(flips) + 1 < player->last();
    }

    void took(const InputEvent& e, uint64_t flips) override {
        rec.took({int64_t(flips), e.verb, e.x, e.y, e.key});
    }

    Next flipped(uint64_t flips) override {
        int64_t tick = int64_t(flips);
        if (!player) {
            begun = begun || gamelevel() != 0;
            if (rec.recording())
                rec.flipped(tick, rec.wantsum(tick) ? statechecksum() : 0, gamelevel(),
                            waveon != 0);
            // As a wave starts, the newest snapshot goes beside the recording.
            if (waveon != 0 && !lastwave) keepsnap();
            lastwave = waveon != 0;
            return Next::GoOn;
        }
        if (scanner) return scan(tick);
        // A flip that takes the game elsewhere (askrewind) says only: go on, to there.
        if (player->continuing() && !startsnap.empty()) return fromsnapshot();
        Next next = player->flipped(tick, player->wantsum(tick) ? statechecksum() : 0);
        if (player->continuing()) {
            // A kept snapshot that leads elsewhere than the recording is not believed: the game
            // catches up from the first flip instead, and only that is judged.
            if (next == Next::Stop && snapflip > 0) return fromstart();
            if (next == Next::GoOn && atloopflip() && tick % kChecksumEvery == 0) {
                lastsnap = takesnapshot(tick, tagupto(tick));
                lastsnapflip = tick;
            }
        }
        if (seeking) {
            // Silent and unseen to the flip asked for, where a pause asked for there holds.
            if (tick < target && next == Next::Pause) next = Next::GoOn;
            if (tick >= target) seeking = false;
        }
        if (!player->continuing()) tell();
        if (next == Next::Stop) said = true;
        if (next == Next::GoLive) golive(tick);
        return next;
    }

    void framestart(uint64_t flips) override {
        rec.framestart();
        // A live game's snapshot, at a flip its recording checksums, tagged with the input the
        // file holds up to there (written as this frame began).
        int64_t tick = int64_t(flips);
        if (keepsnaps && !player && rec.recording() && atloopflip() && tick > 0 &&
            rec.wantsum(tick)) {
            lastsnap = takesnapshot(tick, rec.inputs());
            lastsnapflip = tick;
        }
        if (asked >= 0 && !scanner && !rewinding()) goseek(int64_t(flips));
    }

    int end(uint64_t flips, bool bygame) override {
        int64_t tick = int64_t(flips);
        int status = 0;
        // The recording's game ended before its file did: back to its start. A continued game
        // that ended on its way from a kept snapshot catches up from the first flip instead.
        if (scanner && bygame) return endscan(tick), 0;
        if (player && player->continuing() && bygame && snapflip > 0) return fromstart(), 0;
        if (player && player->continuing()) {
            // Refused as soon as it played differently, before anything of it was changed; or
            // the game ended before its recording did.
            if (bygame) player->ended(tick, statechecksum());
            std::fprintf(stderr, "korbeth-td: cannot continue %s: %s\n", watched.c_str(),
                         player->check().verdict.c_str());
            status = 3;
        } else if (player) {
            if (bygame)
                player->ended(tick, statechecksum());
            else if (!said)
                player->stopped(tick, statechecksum());
            tell();
            over(tick, !bygame && !said);
            status = player->check().ok() ? 0 : 3;
        } else if (rec.recording()) {
            rec.end(tick, statechecksum());
        }
        close(flips);
        return status;
    }

    void close(uint64_t) override {
        // A run that ended before the game left the title (a missing picture, the window closed
        // at once) played no game: its file would only push a real one out of the kept games.
        rec.close(keptnew && !begun);
        keptnew = false;
        other.reset();
        closesource();
        player.reset();
    }

    std::string outcome() const override { return outcomes; }
    const Timeline* timeline() const override {
        return player && !player->continuing() && !scanner ? &keys.timeline() : nullptr;
    }

    void seek(int64_t flip) override {
        if (!player || player->continuing()) return;
        asked = std::clamp<int64_t>(flip, 1, std::max<int64_t>(player->last() - 1, 1));
    }

    bool seekasked() const override { return asked >= 0 && !scanner; }

    uint64_t catchupend() const override {
        return player && player->continuing() ? uint64_t(std::max<int64_t>(player->last(), 0)) : 0;
    }

    void tell() {
        if (told || player->check().ok()) return;
        told = true;
        std::fprintf(stderr, "korbeth-td: %s: %s\n", watched.c_str(),
                     player->check().verdict.c_str());
    }

    // Watching is over: `stopped` when the player stopped it before the replay's end.
    void over(int64_t tick, bool stopped) {
        const ReplayCheck& check = player->check();
        if (!check.ok())
            outcomes = check.verdict;
        else if (check.want.every.empty() && !check.want.hasend)
            outcomes = "the replay holds no checksums to check";
        else if (stopped)
            outcomes =
                "stopped at tick " + std::to_string(tick) + "; every checksum until then matched";
        else
            outcomes = "every checksum matched";
    }

    void closesource() {
        source.reset();
        sourcetext.clear();
    }

    Next scan(int64_t tick);
    Next fromsnapshot();
    Next fromstart();
    uint64_t tagupto(int64_t tick);
    void keepsnap();
    void endscan(int64_t last);
    void goseek(int64_t now);
    void golive(int64_t tick);
    void tellleftout(int64_t tick);
    void goonhere(int64_t tick, const std::string& after);
    void goonelsewhere(int64_t tick, const std::string& after);
    void tellcontinued(int64_t tick);
};

std::unique_ptr<Session> current;

// A new session drives the window from now on, in place of any before it.
Session& fresh() {
    SetDriver(nullptr);
    current = std::make_unique<Session>();
    SetDriver(current.get());
    return *current;
}

// The first play of a watched recording, unseen, before anything shows: the keyframes are made
// on the way, and it ends where the recording does or first plays differently.
Next Session::scan(int64_t tick) {
    Next next = scanner->flipped(tick, scanner->wantsum(tick) ? statechecksum() : 0);
    // Played differently from the file: no keyframe from this flip on, so that every seek past
    // it plays it again and watching tells it; the file goes on to its end still.
    if (!scanner->check().ok()) {
        endscan(player->last());
        return Next::GoOn;
    }
    keys.played(tick, atloopflip(), waveon != 0);
    if (next == Next::Stop) endscan(tick);
    return Next::GoOn;
}

// The recording is played through, and watching it will end after flip `last`: back to its
// start, or on to the flip it is opened at.
void Session::endscan(int64_t last) {
    scanner.reset();
    keys.done(last);
    if (asked < 0 && from > 0) seek(from);
    player->rewind(0);
    if (asked >= 0)
        goseek(-1);
    else
        askrewind("");
}

// Takes the game to the flip asked for, after flip `now` (-1: the game is not where the player
// stands): played on unseen from here when no keyframe is nearer, else from the keyframe, to
// which the game is taken back. The frames before the one that begins the picture of the flip
// asked for are neither drawn nor heard.
void Session::goseek(int64_t now) {
    target = asked;
    asked = -1;
    drawat = keys.drawfrom(target);
    const Keyframe& key = keys.before(drawat);
    seeking = true;
    if (now >= key.flip && now < drawat) return;
    player->rewind(key.flip);
    askrewind(key.bytes);
}

// A continued game catches up from the kept snapshot the recording vouches for, taken there
// from its first flip.
Next Session::fromsnapshot() {
    SnapshotInfo info;
    std::string why;
    readsnapshot(startsnap, info, why);
    std::string snap = std::move(startsnap);
    startsnap.clear();
    snapflip = info.flip;
    player->rewind(info.flip);
    tag = info.tag;
    tagged = 0;
    while (tagged < point.events.size() && point.events[tagged].tick <= info.flip) tagged++;
    lastsnap = snap, lastsnapflip = info.flip;
    askrewind(std::move(snap));
    return Next::GoOn;
}

// The catch-up from a kept snapshot went wrong: from the program's start, as if there were none.
Next Session::fromstart() {
    std::fprintf(stderr,
                 "korbeth-td: %s: its snapshot of flip %" PRId64
                 " does not lead to the recorded game; catching up from the first flip\n",
                 watched.c_str(), snapflip);
    snapflip = 0;
    tag = inputtag({}, 0), tagged = 0;
    lastsnap.clear(), lastsnapflip = -1;
    player.emplace(point.events, point.sums, point.lastflip, true);
    player->rewind(0);
    askrewind("");
    return Next::GoOn;
}

// The tag of the recording's input up to flip `tick`, from where the catch-up's last stood.
uint64_t Session::tagupto(int64_t tick) {
    for (; tagged < point.events.size() && point.events[tagged].tick <= tick; tagged++)
        tag = taginput(tag, scriptline(point.events[tagged]));
    return tag;
}

// Writes the newest snapshot beside the recording, with the one before it, in a thread of its
// own: the frame goes on meanwhile. The page's program has no threads; there the file is in the
// page's memory, written at once, and the page keeps it in the browser's storage in its own time.
void Session::keepsnap() {
    if (!keepsnaps || !rec.recording() || lastsnapflip <= keptflip || lastsnap.empty()) return;
    kept.push_back(lastsnap);
    if (kept.size() > 2) kept.erase(kept.begin());
    keptflip = lastsnapflip;
    auto write = [this, path = snappath(rec.path()), snaps = kept] {
        std::string why;
        if (!writesnaps(path, snaps, why) && !snapfailed.exchange(true))
            std::fprintf(stderr,
                         "korbeth-td: %s: the game is kept without its snapshot, and will "
                         "replay from its start when continued\n",
                         why.c_str());
    };
    if (!kThreads) return write();
    if (writer.joinable()) writer.join();
    writer = std::thread(std::move(write));
}

// The game stands where its recording stopped: from here on it is the player's, and recorded
// on where it was asked.
void Session::golive(int64_t tick) {
    tellleftout(tick);
    if (!recordto.empty()) {
        // What follows what is kept of the file: the input of the last tick, played again, and
        // where the game went on.
        std::string after = point.again + "# continued at tick " + std::to_string(tick) +
                            " by version " + std::string(kGameVersion) + "\n";
        if (newfile || other)
            goonelsewhere(tick, after);
        else
            goonhere(tick, after);
    }
    closesource();
    rec.forgetpointer();
    // The file holds the recording's input up to here; its snapshots go on beside it.
    rec.inputsofar(tagupto(tick));
    keepsnaps = rec.recording();
    lastwave = waveon != 0;
    player.reset();
    keepsnap();
    tellcontinued(tick);
}

// What of the recording the game does not go on from: a last line cut short, and flips its
// header names that its lines never reached.
void Session::tellleftout(int64_t tick) {
    if (point.cutline)
        std::fprintf(stderr,
                     "korbeth-td: %s: its last line (line %d) was cut short when the game "
                     "stopped, and is left out\n",
                     watched.c_str(), point.cutline);
    if (point.lost)
        std::fprintf(stderr,
                     "korbeth-td: %s: %" PRId64 " flips were lost: its header names flip %" PRId64
                     " but its lines stop at flip %" PRId64
                     " (the machine stopped before they reached the disk); the game goes on "
                     "from there\n",
                     watched.c_str(), point.lost, point.sums.lastflip, tick);
}

// On in the file itself: its end (the Escape that ended the program, its checksum) is replaced
// by `after`. A file that cannot be cut back is let go as it is, and the game goes unrecorded.
void Session::goonhere(int64_t tick, const std::string& after) {
    std::fflush(source.get());
    std::error_code ec;
    fs::resize_file(recordto, point.keep, ec);
    if (ec) {
        std::fprintf(stderr,
                     "korbeth-td: cannot write the recording %s (%s): the game goes on "
                     "unrecorded\n",
                     recordto.c_str(), ec.message().c_str());
        return;
    }
    long at = point.sums.lastflip >= 0 ? long(point.sums.lastflipat) : -1;
    rec.start(source.release(), recordto, after, at, tick, point.sums.level);
}

// On in another file: what is kept of this one, under a header of this version, then `after`.
// The file is `recordto`, taken when continuing began, or a new kept game's when the one
// continued cannot take the rest.
void Session::goonelsewhere(int64_t tick, const std::string& after) {
    std::string error;
    std::string to = recordto;
    OwnedFile file = std::move(other);
    if (newfile) {
        to = NewGameFile(error);
        if (!to.empty()) file.reset(takerecording(to, error));
    }
    if (!file) {
        std::fprintf(stderr, "korbeth-td: %s: the game goes on unrecorded\n", error.c_str());
        return;
    }
    size_t from = std::min(point.headerend, point.keep);
    std::string body = sourcetext.substr(from, point.keep - from);
    rec.start(file.release(), to, recordingheader() + body + after, recordingflipat(), tick,
              point.sums.level);
    if (newfile) {
        if (rec.recording()) DropOldGames();
        std::fprintf(stderr, "korbeth-td: %s is left as it is; the game goes on in %s\n",
                     watched.c_str(), to.c_str());
    }
}

// For the tests and the bench: where the game went on, and how long it took to get there.
void Session::tellcontinued(int64_t tick) {
    const char* want = std::getenv("KORBETH_TELL_CONTINUE");
    if (!want || !*want) return;
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    std::string from =
        snapflip > 0 ? ", from the snapshot of flip " + std::to_string(snapflip) : "";
    std::fprintf(stderr,
                 "korbeth-td: continued at tick %" PRId64 ", state %016" PRIx64
                 ", after %.0f ms%s\n",
                 tick, statechecksum(), ms, from.c_str());
}

} // namespace

bool RecordGame(const std::string& path, std::string& error) {
    std::FILE* f = takerecording(path, error);
    if (!f) return false;
    Session& s = fresh();
    s.rec.start(f, path, recordingheader(), recordingflipat(), 0, 0);
    // Its snapshots go beside it, so that it continues at once: the page's games are recorded
    // so, and a game recorded into a file of one's own is continued as a kept one is.
    s.keepsnaps = true;
    return true;
}

bool KeepNewGame(std::string& error) {
    // The file was made by this run alone: on a failure it is removed, and no other.
    std::string path = NewGameFile(error);
    std::error_code ec;
    if (path.empty() || !RecordGame(path, error)) {
        if (!path.empty()) fs::remove(path, ec);
        return false;
    }
    if (!current->rec.recording()) {
        // Its start could not be written (a full disk): told already, and nothing in it.
        fs::remove(path, ec);
        return true;
    }
    current->keptnew = true;
    DropOldGames();
    return true;
}

bool WatchGame(const std::string& path, int64_t pauseafter, int64_t from, std::string& error) {
    std::string text;
    if (!ReadRecordingFile(path, text)) {
        error = "cannot read the replay " + path;
        return false;
    }
    std::vector<ScriptEvent> events;
    Checksums sums;
    if (!parsescript(text, events, error) || !parserecorded(text, sums, error)) {
        error = path + ": " + error;
        return false;
    }
    Session& s = fresh();
    s.watched = path;
    int64_t last = Player::stopafter(events, sums);
    s.player.emplace(std::move(events), std::move(sums), last, false);
    s.player->pauseafter(pauseafter);
    s.from = from;
    s.keys.start();
    // Played through once first, unseen, for its keyframes; the input pending before the first
    // frame is handed over once, and the program's start, which the shell keeps, holds it.
    s.scanner.emplace(s.player->input(), s.player->check().want, last, false);
    s.scanner->start();
    return true;
}

size_t WatchedKeyframes(size_t* bytes) {
    *bytes = current ? current->keys.bytes() : 0;
    return current ? current->keys.count() : 0;
}

int ContinueGame(const std::string& path, const std::string& to, std::string& error) {
    auto started = std::chrono::steady_clock::now();
    // Taken alone when the game is to go on in it, so that no other window plays it too. Held
    // until the session takes it: every way out before closes it.
    bool inplace = to == path;
    OwnedFile source(inplace ? std::fopen(path.c_str(), "r+b") : nullptr);
    bool writable = source != nullptr;
    if (!source) source.reset(std::fopen(path.c_str(), "rb"));
    if (!source) {
        error = "cannot read the recording " + why(path);
        return 2;
    }
    if (!LockFile(source.get(), writable)) {
        error = "cannot continue " + path + ": another window is playing it";
        return 1;
    }
    std::string text;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, source.get())) > 0;) text.append(buf, n);
    if (std::ferror(source.get())) {
        error = "cannot read the recording " + why(path);
        return 2;
    }
    ContinuePoint point;
    if (!continuepoint(text, point, error)) {
        error = "cannot continue " + path + ": " + error;
        return 2;
    }
    OwnedFile other;
    if (!inplace && !to.empty()) {
        other.reset(takerecording(to, error));
        if (!other) return 1;
    }
    Session& s = fresh();
    s.started = started;
    s.source = std::move(source);
    s.other = std::move(other);
    s.recordto = to;
    // A file that cannot take the rest as it is, or is no recording (a demo, a script written
    // by hand), is left as it is: the game goes on in a new kept file.
    s.newfile = inplace && (point.cutline || !writable || !point.sums.recording);
    s.sourcetext = std::move(text);
    s.watched = path;
    s.point = std::move(point);
    s.player.emplace(s.point.events, s.point.sums, s.point.lastflip, true);
    s.player->start();
    s.tag = inputtag({}, 0);
    // A snapshot kept beside the file spares the catch-up from the first flip, when the file
    // vouches for it; one short of the last flip at most, whose flip hands the game over.
    std::string snapwhy;
    std::vector<std::string> snaps = readsnaps(snappath(path));
    if (const std::string* snap =
            vouched(snaps, s.point.sums, s.point.events, s.point.lastflip - 1, snapwhy))
        s.startsnap = *snap;
    if (s.player->last() == 0) s.golive(0);
    return 0;
}
