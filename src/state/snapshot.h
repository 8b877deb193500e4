// A snapshot: the whole state the game's next frame reads, written to bytes and read back
// exactly, so that a game can be taken to any flip it has been at without playing it from the
// start. It holds data alone, never a call stack: it is taken only after the frame loop's own
// flip, where nothing of the game lives on the stack, and a game is taken there by leaving to the
// shell (askrewind), which restores it and enters the frame loop after that flip. A snapshot is
// a cache: whoever keeps one checks it against the recording it came from.
#pragma once

#include <cstdint>
#include <string>

// The layout of the bytes; a snapshot of another layout is refused.
inline constexpr uint32_t kSnapshotVersion = 1;

// What a snapshot says of itself, read without restoring it.
struct SnapshotInfo {
    int64_t flip = 0; // taken after this flip (0: before the first, at the program's start)
    uint64_t sum = 0; // statechecksum() then
    uint64_t tag = 0; // whatever its taker tells it apart by (a recording's input up to it)
};

// The state now, after flip `flip`, with `tag`: the state block, every entity list in its order,
// the random generator and what the platform keeps (PlatformSnapshot), then a checksum of all.
std::string takesnapshot(int64_t flip, uint64_t tag);
// Reads what a snapshot says of itself; false with `why` for one cut short, damaged, or of
// another layout.
bool readsnapshot(const std::string& bytes, SnapshotInfo& info, std::string& why);
// Puts the state back as the snapshot holds it; false with `why`, changing nothing, when
// readsnapshot refuses it or its state does not read; false too when the state read back is not
// the one it names (then the state is the snapshot's, not to be played on). Every list is
// emptied and refilled: call it only where no walk of one is under way (a walk abandoned by an
// exception is forgotten).
bool restoresnapshot(const std::string& bytes, std::string& why);

// True during the frame loop's own flip, the one flip after which a snapshot may be taken.
bool atloopflip();
void setloopflip(bool on);

// Takes the game to the flip `snapshot` was taken after ("" for the program's start, which the
// shell took itself once the program had set itself up). Asked from within a flip, it lets that
// flip return at once and every flip, pause and exit after it do nothing (SetUnwinding), so that
// the screens' loops and the frame leave in turn; the shell, reached with nothing of the game
// left on its stack, takes the snapshot (takerewind), restores it and goes on from the frame loop
// just after its flip, or from the program's start. No exception is thrown: the page's build
// catches none.
void askrewind(std::string snapshot);
// A rewind is asked and not yet taken: whoever loops leaves at once.
bool rewinding();
// The snapshot asked for; the platform plays on again.
std::string takerewind();
