// Writing a game into a recording as it is played: each input at the tick it reaches the game,
// the state's checksum every 600 flips and at the end, the level as it changes, and in the
// header the flip the game stands at, rewritten at every flip, so that a program stopped at any
// moment leaves a file that says how far it holds the game. The file is synced to the disk
// every few seconds and as a wave starts or ends, so that a power cut costs only the last
// seconds.
#pragma once

#include "replay/replay.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// A file to record into at `path`, for this process alone. An existing one is emptied only once
// it is ours: another game may still be writing it. nullptr with `error` when it cannot be.
std::FILE* takerecording(const std::string& path, std::string& error);

// The longest a recording's last lines wait before they are synced to the disk.
inline constexpr std::chrono::seconds kSyncEvery{3};

// The first lines of a new recording; its last flip's digits sit at recordingflipat().
std::string recordingheader();
long recordingflipat();

class Recorder {
  public:
    ~Recorder() { close(); }

    // Records into `file`, taken already at `path`, after writing `text`, whose header's last
    // flip sits at `flipat` (-1: it has none); the game stands at flip `tick`, at `level`.
    void start(std::FILE* file, const std::string& path, const std::string& text, long flipat,
               int64_t tick, int level);
    // False once the file is let go, or lost: a write that fails (a full disk, a folder gone)
    // is told once on stderr and over the window, and the game goes on unrecorded.
    bool recording() const { return out != nullptr; }
    const std::string& path() const { return outpath; }
    // The tag of the input the file holds (inputtag in replay/snapfile.h), as far as it has been
    // written; given for what the file held before this recorder took it on.
    uint64_t inputs() const { return tag; }
    void inputsofar(uint64_t t) { tag = t; }

    // The input `e`, handed to the game after flip `e.tick`.
    void took(const ScriptEvent& e);
    // The next move is written whatever the pointer's last one was.
    void forgetpointer() { lastx = lasty = -1; }
    // A frame begins: the lines of its tick reach the file.
    void framestart() { flushlines(-1); }
    bool wantsum(int64_t tick) const { return tick % kChecksumEvery == 0; }
    // After flip `tick`: its checksum when wantsum says so, the level if it changed, and the
    // flip the game stands at; `wave` while a wave is under way.
    void flipped(int64_t tick, uint64_t sum, int level, bool wave = false);
    // The game ended after flip `tick` in the state `sum`.
    void end(int64_t tick, uint64_t sum);
    // Lets the file go as it stands; with `remove`, removes it too.
    void close(bool remove = false);

  private:
    void write(const std::string& line, bool ismove = false);
    void flushlines(int64_t stamp);
    void lost();

    std::FILE* out = nullptr;
    std::string outpath;                  // its name, for messages
    std::string lines;                    // lines not yet written: this tick's, at the frame start
    int lastx = 0, lasty = 0;             // the pointer as the recording last moved it
    size_t movestart = std::string::npos; // where the tick's last line starts, if a move
    long flipat = -1;                     // where the header's last flip sits, or -1
    int lastlevel = 0;                    // the level last noted (0: the title)
    bool lastwave = false;                // a wave was under way at the last flip
    bool syncsoon = false;                // a wave started or ended: sync at this flip
    uint64_t tag = 0;                     // the input written so far, as inputs() says
    // When the last sync was asked for: it starts then, or as soon as one under way ends.
    std::chrono::steady_clock::time_point synced;
};
