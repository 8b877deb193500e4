// Start-up and the frame loop. The order of a frame is read here top to bottom; the rest of
// the game relies on it (what is drawn over what, which lists see new entities when, and when
// the level script and the end-of-game checks run).
#include "shell/game.h"

#include "assets/catalogue.h"
#include "enemies/levels.h"
#include "platform/platform.h"
#include "shell/entitypass.h"
#include "shell/screens.h"
#include "state/random.h"
#include "state/snapshot.h"
#include "state/state.h"
#include "towers/sidepanel.h"

#include <cstdint>
#include <string>

namespace {

constexpr int kEscape = 27;
constexpr int kSpace = 32;

bool firststart = true;

// The random state moves on by exactly one draw here, whatever the clock says: the clock only
// changes the range of the discarded draw. The clock's milliseconds wrap round every 49.7 days of
// a machine's uptime, so the sum wraps as they do instead of overflowing.
void reseed(int range) {
    SeedRandom(seed);
    RandomInt(int(uint32_t(ClockMillis()) + uint32_t(range)), 1);
    seed = CurrentSeed();
}

} // namespace

void resetprogram() {
    resetall();
    PlatformReset();
    firststart = true;
}

namespace {

// One frame of the frame loop, ended by its flip; false when the game asks for the restart point
// instead (after a win), without a flip, or when a rewind is asked (the caller leaves then too).
bool frame() {
    reaplists(); // frees last frame's removed entities; no visit is under way here
    reseed(1001780);
    drawwater();
    DrawImageAt(roadimg, 0, 0, 0);
    entitypass();
    sidepanel();
    if (waveon == 1) levelscript();
    SetDrawScale(0.9f, 0.9f);
    if (waveon == 0)
        DrawTextAt(("Press Space for Level" + std::to_string(level)).c_str(), 660, 300);
    SetDrawScale(1, 1);
    if (KeyPressed(kSpace)) waveon = 1;
    DrawImageAt(townimg, 0, 0, 0);
    // The battle theme follows the level; once the town has fallen, the stinger plays.
    if (lives >= 0) PlayMusic(Tune::Battle, level);
    if (lives < 0) gameover();
    if (endstate == 1) {
        endcount = endcount - 1;
        if (endcount < 0) victory();
    }
    if (endstate == 2) {
        Cls();
        endstate = 0;
        return false; // back to the restart point, without a flip
    }
    // Nothing of the game lives on the stack during this flip: a snapshot may be taken here.
    setloopflip(true);
    Flip(-1);
    setloopflip(false);
    return true;
}

// The program from its start, or (`resumed`) from the frame loop just after its flip, where a
// snapshot put the game; it returns when a rewind is asked, which every flip, pause and exit on
// the way out ignore (snapshot.h).
void run(bool resumed) {
    while (!rewinding()) {
        if (!resumed) {
            // The restart point: the first start, and every restart after a win.
            if (firststart) seed = RandomInt(100000, 1);
            reseed(10780);
            if (firststart) {
                fadered = RandomInt(255, 1);
                fadegreen = RandomInt(255, 1);
                fadeblue = RandomInt(255, 1);
                firststart = false;
            }
            titlescreen();
            if (KeyPressed(kEscape)) ExitProgram();
        }
        // A page may still be fetching a picture, which the title does without but the game's
        // screen does not; it comes without a flip, so the game is the same for it.
        if (!AwaitPictures()) Fatal(LoadError());
        while (!rewinding()) {
            if (!resumed && !frame()) break;
            resumed = false;
            if (KeyPressed(kEscape)) ExitProgram();
        }
    }
}

} // namespace

void gamemain() {
    // Every file is loaded before the window opens, so that a missing one stops the game
    // with its name before anything shows (a page's pictures are on their way still, awaited
    // before the game's screen). Loading draws nothing, so the order is unseen.
    loadcatalogue();
    SetCaption("Korbeth's Tower Defense");
    OpenScreen(840, 480, 0, 60, 0);
    SetBlend(3);
    // A run left by an exception from the middle of its flip (a runner's end) left it set, and
    // one left while unwinding left that asked.
    setloopflip(false);
    if (rewinding()) takerewind();
    // The program's start, for a driver that takes the game back there.
    const std::string start = takesnapshot(0, 0);
    bool resumed = false;
    for (;;) {
        run(resumed);
        // The game has left its loops: it is put where the snapshot was taken, the program's
        // start or the frame loop after one of its flips.
        setloopflip(false);
        std::string to = takerewind();
        const std::string& snapshot = to.empty() ? start : to;
        std::string why;
        if (!restoresnapshot(snapshot, why)) Fatal(("cannot go back: " + why).c_str());
        SnapshotInfo info;
        readsnapshot(snapshot, info, why);
        resumed = info.flip > 0;
        firststart = !resumed;
        // The program's start drew on a black screen, which the title draws over.
        if (!resumed) Cls();
    }
}
