// The twelve random events that the tower panel's button sets off: a flash, towers set back
// or blown up, the money lost, the level's spawning started over, or a swarm of one kind.
#include "towers/buttonevent.h"

#include "effects/effects.h"
#include "enemies/enemies.h"
#include "platform/platform.h"
#include "state/state.h"
#include "towers/figures.h"
#include "towers/towers.h"
#include "state/random.h"

namespace {

// The whole screen under a translucent rectangle of a random colour, held for a second. The
// panel puts the colour back to white after the call.
void flash() {
    int blue = int(RandomReal(255, 0));
    int green = int(RandomReal(255, 0));
    int red = int(RandomReal(255, 0));
    SetColor(red, green, blue);
    SetAlpha(float(RandomReal(0.1, 0.7)));
    DrawRect(0, 0, 1000, 481);
    Flip(-1);
    Pause(1000);
    SetAlpha(1);
}

// Level 1 again and the range it is built with, nothing else: speed, countdown and blast
// radius stay as the upgrades left them. Cannons first, then guns, then radars.
template <class T> void setback(bool selectedonly) {
    towerlist.walk<T>([&](T& t) {
        if (selectedonly && t.supgrades != 1) return;
        t.upgrd = 1;
        t.rng = figures(T::kind, 1).rng;
    });
}
void setbackall(bool selectedonly) {
    setback<tcan>(selectedonly);
    setback<tgun>(selectedonly);
    setback<trad>(selectedonly);
}

// No money back. This runs inside the panel's own walk of towerlist, which goes on with the
// towers that remain.
template <class T> void blowup(bool selectedonly) {
    towerlist.walk<T>([&](T& t) {
        if (selectedonly && t.supgrades != 1) return;
        createboom(t.X + 15, t.Y + 15);
        towerlist.remove(&t);
    });
}
void blowupall(bool selectedonly) {
    blowup<tcan>(selectedonly);
    blowup<tgun>(selectedonly);
    blowup<trad>(selectedonly);
}

void restartspawns() {
    wcount = 0, gcount = 0, bcount = 0, ycount = 0, rcount = 0;
    wtimer = 0, gtimer = 0, ytimer = 0, rtimer = 0, btimer = 0;
}

// Swarm enemies count towards no level's quota; they all enter the road at once.
template <class F> void swarm(int n, F&& create) {
    for (int i = 0; i < n; i++) create();
}

// By the roll, 1 to 12.
void (*const kEvents[12])() = {
    flash,
    [] { setbackall(false); },
    [] { setbackall(true); },
    [] { blowupall(true); },
    [] { blowupall(false); },
    [] { money = 0; },
    restartspawns,
    [] { swarm(100, [] { createtenw(5); }); },
    [] { swarm(100, createteng); },
    [] { swarm(100, createteny); },
    [] { swarm(50, createtenb); },
    [] { swarm(100, createtenr); },
};

} // namespace

void buttonevent() {
    eventroll = RandomInt(12, 1);
    kEvents[eventroll - 1]();
}
