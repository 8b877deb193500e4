// Start-up and the frame loop. The order of a frame is read here top to bottom; the rest of
// the game relies on it (what is drawn over what, which lists see new entities when, and when
// the level script and the end-of-game checks run).
#include "shell/game.h"

#include "assets/catalogue.h"
#include "enemies/levels.h"
#include "platform/platform.h"
#include "shell/entitypass.h"
#include "shell/screens.h"
#include "state/state.h"
#include "towers/sidepanel.h"
#include "state/random.h"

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

void gamemain() {
    // Every file is loaded before the window opens, so that a missing one stops the game
    // with its name before anything shows. Loading draws nothing, so the order is unseen.
    loadcatalogue();
    SetCaption("Korbeth's Tower Defense");
    OpenScreen(840, 480, 0, 60, 0);
    SetBlend(3);

    for (;;) {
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

        for (;;) {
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
                break; // back to the restart point, without a flip
            }
            Flip(-1);
            if (KeyPressed(kEscape)) ExitProgram();
        }
    }
}
