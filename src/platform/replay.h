// Replay scripts and recorded games: one input event per line, "TICK VERB ARGS", read into a
// list of events in the order they are delivered; and the state checksums that a recorded game
// or a demo's golden file carries, with the check of a run against them. Plain text, no window:
// the game, the replay runner and the tests all read replays through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScriptEvent {
    enum Verb { Move, Down, Up, Key, Blur, Focus };
    int64_t tick; // delivered after this flip of the whole program (0: pending from the start)
    Verb verb;
    int x = 0, y = 0; // Move: canvas pixel
    int key = 0;      // Key: key code
};

// Reads a whole script. On a fault returns false with `error` naming the line and what is
// wrong with it ("line 3: unknown verb 'jump'") and no events.
bool parsescript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error);

// ---- Checksums ----

// A recorded game is a script that starts with this line. Its checksums ride in comment lines,
// so that any runner plays it as a plain script:
//   # checksum 600 069fc3c680db30bd       the state after flip 600, every 600 flips
//   # checksum end 1234 5d80035cdfa22fc8  the state when the game ended, after flip 1234
// A golden file holds the same two kinds of line without the "# checksum " in front.
inline constexpr std::string_view kRecordingHeader = "# korbeth-td recording";
inline constexpr int kChecksumEvery = 600; // flips between two checksums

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
    int lastline = 0;            // the last line that holds anything
};

// The checksum lines of a recorded game (any script may hold them). False with `error` naming
// the line when one is malformed or out of order, or when an event follows the end.
bool parserecorded(std::string_view text, Checksums& sums, std::string& error);
// A golden file: "TICK HEX" lines, then "end TICK HEX"; '#' starts a comment.
bool parsegolden(std::string_view text, Checksums& sums, std::string& error);

// The line a recording holds for a checksum, without its newline.
std::string checksumline(int64_t tick, uint64_t sum, bool end);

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
    // The last flip worth playing: the end, or for a file cut short the last tick it names.
    int64_t lasttick(const std::vector<ScriptEvent>& events) const;
};
