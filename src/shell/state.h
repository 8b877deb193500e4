// The game state block: every member global, read and written directly by the subsystems,
// and the lists that hold every entity. resetgame starts a new game.
#pragma once

#include "effects/bomb.h"
#include "effects/boom.h"
#include "effects/bullet.h"
#include "enemies/enemies.h"
#include "shell/entitylist.h"
#include "towers/towers.h"

#include <cstdint>

extern int32_t money;    // the player's money
extern int32_t lives;    // lives left; below 0 is game over
extern int32_t level;    // current level, 1 to 51
extern int32_t waveon;   // 1 while the level's wave runs
extern uint8_t endstate; // 0 playing, 1 final countdown, 2 restart requested
extern int32_t endcount; // frames left in the final countdown
extern int32_t clicks;   // position in the tower panel button's taunts, 1 to 15

// Level script: enemies of each colour spawned this level, and frames until the next spawn.
extern int32_t wcount, gcount, bcount, ycount, rcount;
extern int32_t wtimer, gtimer, btimer, ytimer, rtimer;

extern int32_t seed;                         // random state re-applied at the start of every frame
extern int32_t fadered, fadegreen, fadeblue; // colour of the "GAME OVER" text
extern int32_t scrolla, scrollb, scrollc;    // water scroll counters

extern int32_t seltype;   // kind whose panel shows: 0 none, 1 gun, 2 cannon, 3 radar
extern int32_t buildtype; // build mode: 0 none, 1 gun, 2 cannon, 3 radar
extern int32_t topsel;    // highest selection stamp handed out
extern int32_t btnpush;   // pixels the panel button is drawn pushed in: 3 or 0
extern int32_t btntimer;  // frames left of the pushed-in look
extern int32_t eventroll; // the button event last rolled, 1 to 12

extern EntityList<Tenw> tenwlist;
extern EntityList<tenb> tenblist;
extern EntityList<Teng> tenglist;
extern EntityList<Tenr> tenrlist;
extern EntityList<Teny> tenylist;
extern MixedList towerlist; // tgun, tcan and trad together, in building order
extern EntityList<tbullet> bulletlist;
extern EntityList<tbomb> shelllist;
extern EntityList<TBoom> boomlist;

// Which screen's own loop is running, for the replay runner's traces.
enum class Phase { play, title, victory };
extern Phase phase;

// Every scalar member with its name, in one fixed order: the runner's trace and the state
// checksum both walk them here.
template <class F> void statemembers(F&& f) {
    f("money", money), f("lives", lives), f("level", level), f("waveon", waveon);
    f("endstate", endstate), f("endcount", endcount), f("clicks", clicks);
    f("wcount", wcount), f("gcount", gcount), f("bcount", bcount), f("ycount", ycount);
    f("rcount", rcount), f("wtimer", wtimer), f("gtimer", gtimer), f("btimer", btimer);
    f("ytimer", ytimer), f("rtimer", rtimer), f("seed", seed), f("fadered", fadered);
    f("fadegreen", fadegreen), f("fadeblue", fadeblue), f("scrolla", scrolla);
    f("scrollb", scrollb), f("scrollc", scrollc), f("seltype", seltype);
    f("buildtype", buildtype), f("topsel", topsel), f("btnpush", btnpush);
    f("btntimer", btntimer), f("eventroll", eventroll);
}

void resetgame();

// Frees the records removed since the last call; run where no entity's visit is under way.
void reaplists();

// Puts every member and list back to its value at program start. The game never does this
// (its reset leaves some members alone); tests and runners that play the whole program more
// than once in one process do.
void resetall();
