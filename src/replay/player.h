// The one player of replay scripts and recorded games, for every program that plays one: the
// replay runner, watching in the window, and a continued game catching up with its recording.
// Fed each flip's tick, with the state's checksum on the flips that need one, it hands the game
// that flip's input and says what comes next, checking every file in the same order.
#pragma once

#include "platform/driver.h"
#include "replay/replay.h"

#include <cstdint>
#include <string>
#include <vector>

class Player {
  public:
    // Plays `events`, checked against `want`, up to flip `last`. A player that continues a game
    // hands it over there (Next::GoLive) and refuses it at the first checksum that differs
    // (Next::Stop); any other stops there (Next::Stop), checking how the game ended unless
    // `checkend` is false (a run cut short on purpose is checked only as far as it went).
    Player(std::vector<ScriptEvent> events, Checksums want, int64_t last, bool continuing,
           bool checkend = true);

    // Where a file stops, read as every player reads it: a recording where its game ended, an
    // unfinished one at the flip it last stood at, and any other file one flip after the last
    // tick it names, so that the input of that tick is seen.
    static int64_t stopafter(const std::vector<ScriptEvent>& events, const Checksums& want);

    // Pauses after that flip (the window's --pause-at).
    void pauseafter(int64_t tick) { pauseat = tick; }
    // Hands the game the input that is pending before the first frame.
    void start();
    // Takes the player back or on to just after flip `tick` (its input handed over), where a
    // snapshot put the game; what it has found wrong so far stays found.
    void rewind(int64_t tick);
    // Whether flipped() needs the state's checksum after flip `tick`.
    bool wantsum(int64_t tick) const;
    // After flip `tick`: checks it, hands over its input and says what comes next.
    Next flipped(int64_t tick, uint64_t sum);
    // The game ended by itself (Escape) after flip `tick`.
    void ended(int64_t tick, uint64_t sum);
    // The program was stopped from outside after flip `tick` (the window's Escape).
    void stopped(int64_t tick, uint64_t sum);

    const ReplayCheck& check() const { return verdict; }
    int64_t last() const { return lastflip; }
    const std::vector<ScriptEvent>& input() const { return events; }
    bool continuing() const { return goeson; }

  private:
    std::vector<ScriptEvent> events;
    size_t next = 0; // the first event not yet handed over
    ReplayCheck verdict;
    int64_t lastflip;
    bool goeson, checkend;
    int64_t pauseat = -1;
};
