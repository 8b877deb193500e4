// Replay scripts and recorded games: one input event per line, "TICK VERB ARGS", read into a
// list of events in the order they are delivered, and written back line by line; and the state
// checksums that a recorded game or a demo's golden file carries, with the check of a run
// against them. Plain text, no window: the game, the replay runner and the tests all read and
// write replays through here. Its folder, src/replay, holds recordings: reading, writing,
// playing and keeping them, above the platform and below the shell, with no SDL.
#pragma once

#include "platform/driver.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An input and the flip after which it is delivered.
struct ScriptEvent {
    using Verb = InputEvent::Verb;
    static constexpr Verb Move = InputEvent::Move, Down = InputEvent::Down, Up = InputEvent::Up,
                          Key = InputEvent::Key, Blur = InputEvent::Blur, Focus = InputEvent::Focus;
    int64_t tick; // delivered after this flip of the whole program (0: pending from the start)
    Verb verb;
    int x = 0, y = 0; // Move: canvas pixel
    int key = 0;      // Key: key code
    InputEvent input() const { return {verb, x, y, key}; }
};

// The whole of the file at `path`, a recording or a script, as it is on the disk: false when it
// cannot be opened or read to its end. Through the C library, not streams: on a web page the C++
// streams' locales would be a tenth of the program, for this alone.
bool ReadRecordingFile(const std::string& path, std::string& text);

// Reads a whole script. On a fault returns false with `error` naming the line and what is
// wrong with it ("line 3: unknown verb 'jump'") and no events. A word it quotes is cut at 24
// bytes, and its control bytes and bytes of no UTF-8 character are written as \xHH, so that
// the error may go to a terminal whatever the file holds.
bool parsescript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

// The line that says `e`, without its newline, as parsescript reads it back: "12 move 30 40",
// "600 key space".
std::string scriptline(const ScriptEvent& e);

// ---- Checksums ----

// A recorded game is a script that starts with this line, which names the version of the game
// that wrote it; the second line holds the flip the game stood at when the file was last
// written, rewritten in place at every flip (ten digits, so that it keeps its length):
//   # korbeth-td recording, version 1.1.0: a game played in the window, ticks counted in flips
//   # last flip 0000012345
// Its checksums and the game's progress ride in comment lines, so that any runner plays it as
// a plain script:
//   # checksum 600 069fc3c680db30bd       the state after flip 600, every 600 flips
//   # checksum end 1234 5d80035cdfa22fc8  the state when the game ended, after flip 1234
//   # level 1200 3                        from flip 1200 on, level 3 is played (0: the title)
// A golden file holds the same two kinds of checksum line without the "# checksum " in front.
inline constexpr std::string_view kRecordingHeader = "# korbeth-td recording";
inline constexpr std::string_view kLastFlip = "# last flip ";
inline constexpr int kChecksumEvery = 600; // flips between two checksums

// The version of the game this program is, as recordings name it.
extern const char* const kGameVersion;

struct Checksum {
    int64_t tick; // after this flip
    uint64_t sum; // statechecksum() then
    int line;     // where the file says so, for messages
};

struct Checksums {
    std::vector<Checksum> every; // tick order
    bool hasend = false;         // the file says where the game ended
    Checksum end{};              // ... and with what state
    bool recording = false;      // the file starts with kRecordingHeader
    std::string version;         // the game's version that the header names, "" if none
    int64_t lastflip = -1;       // the header's last flip, or -1 when it has none
    size_t lastflipat = 0;       // where the last flip's digits start in the file
    int level = 0;               // the last "# level" line's level: 0 when none or at the title
    int lastline = 0;            // the last line that holds anything
};

// The checksum lines of a recorded game (any script may hold them), with its header and its
// progress. False with `error` naming the line when one is malformed or out of order, or when
// an event follows the end.
bool parserecorded(std::string_view text, Checksums& sums, std::string& error);
// A golden file: "TICK HEX" lines, then "end TICK HEX"; '#' starts a comment.
bool parsegolden(std::string_view text, Checksums& sums, std::string& error);

// The lines a recording holds, without their newline: a checksum, the header, a new level.
std::string checksumline(int64_t tick, uint64_t sum, bool end);
std::string headerline();
std::string lastflipline(int64_t tick);
std::string levelline(int64_t tick, int level);

// Follows a run flip by flip against the checksums it should reach and keeps the first fault.
struct ReplayCheck {
    Checksums want;
    size_t next = 0;     // the first checksum of `want.every` not yet reached
    std::string verdict; // the first fault, "" while the run agrees

    // After every flip, with the state checksum (called only on flips that carry one is fine).
    void atflip(int64_t tick, uint64_t sum);
    // The run is over after flip `tick`: `ended` when the game left by itself (Escape), false
    // when it was stopped from outside. Checks the end, or says what the file lacks.
    void atend(int64_t tick, uint64_t sum, bool ended);
    bool ok() const { return verdict.empty(); }
    // The last flip worth playing: the end; for an unfinished recording the flip it says the
    // game stood at; for a file cut short the last tick it names.
    int64_t lasttick(const std::vector<ScriptEvent>& events) const;
    // Whether a player of the file stops right after lasttick(): a recording that names its
    // last flip stops there, where its player last saw it; any other file one flip later, so
    // that the input of its last tick is seen.
    bool stopsatlast() const { return !want.hasend && want.lastflip >= 0; }
    // Keeps `why` as the verdict unless there is one already. With `rules`, the game played
    // differently, and the verdict says whether another version's rules or damage is likelier.
    void fail(const std::string& why, bool rules);
};

// ---- Continuing a recorded game ----

// Where a recorded game stood when its file was last written, and what of the file is kept
// when the game goes on in it.
struct ContinuePoint {
    Checksums sums;                  // the file's checksums, header and progress
    std::vector<ScriptEvent> events; // its input up to lastflip, less the Escape that ended it
    int64_t lastflip = 0;            // the flip the game goes on from
    size_t keep = 0;                 // bytes of the file kept as they are
    std::string again;               // lines after `keep` written again (the last tick's input)
    size_t headerend = 0;            // where the lines after the header (and its last flip) start
    int cutline = 0;                 // the number of a last line that was cut short, or 0
    int64_t lost = 0;                // flips the header names past the last the lines prove
};

// Reads a recording (or any script) for continuing it. A last line without its newline was cut
// short when the program stopped and is left out (`cutline` says so); a header that names a
// later flip than the lines prove is not followed (`lost` says by how much); an Escape in the last
// tick, which ended the program, is left out with its end checksum. False with `error` naming
// the line when the rest is not a good script.
bool continuepoint(std::string_view text, ContinuePoint& point, std::string& error);
