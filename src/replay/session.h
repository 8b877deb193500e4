// Recording, watching and continuing a game in the window. Each sets up one session, which
// drives the window (platform/driver.h) until the program ends: the player's input written to
// a recording as it reaches the game, or a recording's input played instead of the player's
// and checked against its checksums.
#pragma once

#include <cstdint>
#include <string>

// Writes every input the game sees to `path` as a replay script, ticks counted in flips, with
// the checksum every 600 flips and when the game ends; flushed at every flip, with the flip
// the game stands at. False, saying why, when the file cannot be written. A write that fails
// later is told once on stderr, and the game goes on unrecorded. Its snapshots are kept beside
// it (replay/snapfile.h) as each wave starts.
bool RecordGame(const std::string& path, std::string& why);

// Records this run's game as RecordGame does into a new file of the kept games' folder
// (replay/games.h); a run that ends before its first flip leaves none. False with `why` when
// the folder cannot take it.
bool KeepNewGame(std::string& why);

// Plays the replay at `path` instead of the player's input and checks the checksums it holds;
// the window closes when the replay is over, and the exit status is 3 if the game differed.
// The replay is first played through unseen for its keyframes, so that the window's timeline
// can take it to any flip at once (Driver::seek). With `pauseafter` >= 0 the replay pauses
// itself after that flip; with `from` > 0 it opens at that flip. False, naming the line, when
// the file cannot be read or is no replay.
bool WatchGame(const std::string& path, int64_t pauseafter, int64_t from, std::string& why);

// The keyframes of the recording being watched, for the bench: how many, and their bytes.
size_t WatchedKeyframes(size_t* bytes);

// Continues the game recorded at `path`: plays the recording with no window, sound or waiting
// to the flip its game last stood at, checking every checksum on the way, then opens the
// window at that frame and hands the game to the player, recording on into `recordto` (""
// for no recording). Recording on into `path` itself rewrites only its end: the Escape that
// ended the program and its end checksum; a file that cannot take that (its last line was cut
// short, it cannot be written, or it is no recording but a script) is left as it is and the
// game goes on in a new kept file.
// A file that plays differently is refused when found, with status 3 and nothing changed.
// Returns 0 when the game is set to go on, else the exit status, with `why`.
int ContinueGame(const std::string& path, const std::string& recordto, std::string& why);
