// The snapshots kept beside a recording, NAME.snap beside NAME.txt, so that a long game
// continues without replaying it all: a cache of the recording, never trusted over it. A
// snapshot is taken up only where the recording vouches for it: tagged with the recording's very
// input up to its flip, and with the state the recording's checksum there names (a game copied
// from a script that holds none, a demo say, has only its input to go by until its own start).
#pragma once

#include "replay/replay.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Where the snapshots of the recording at `recording` are kept.
std::string snappath(const std::filesystem::path& recording);

// What ties a snapshot to one recording: the input lines it holds up to and with flip `upto`,
// each as scriptline writes it, hashed in order; taginput adds one line to a tag.
uint64_t inputtag(const std::vector<ScriptEvent>& events, int64_t upto);
uint64_t taginput(uint64_t tag, std::string_view line);

// The snapshots of the file at `path`, oldest first; none when it is missing or does not read
// (what reads of a damaged one is kept, and checked one by one when taken up).
std::vector<std::string> readsnaps(const std::string& path);
// Writes `snaps` to `path` whole: through a file beside it renamed over it, so that a reader
// finds the last one or this one, never half of one. False with `why`.
bool writesnaps(const std::string& path, const std::vector<std::string>& snaps, std::string& why);

// The newest of `snaps` that the recording of `sums` and `events` vouches for at a flip from 1 to
// `upto`, or nullptr; `why` says what was wrong with the last one refused.
const std::string* vouched(const std::vector<std::string>& snaps, const Checksums& sums,
                           const std::vector<ScriptEvent>& events, int64_t upto, std::string& why);
