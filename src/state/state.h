// The game state block: every member global, read and written directly by the subsystems,
// and the lists that hold every entity. resetgame starts a new game.
// Its folder, src/state, is the ground every other game folder stands on: the state, the
// records it holds, their checksum and the rules' exact arithmetic, with nothing of the game
// below them.
#pragma once

#include "state/entitylist.h"

#include <cstdint>

// The records the lists hold. A file that touches their fields includes the record's own header;
// towerlist holds tgun, tcan and trad, told apart by their kind.
struct Tenw;
struct tenb;
struct Teng;
struct Tenr;
struct Teny;
struct tbullet;
struct tbomb;
struct TBoom;

// Every scalar member: type, name and value at program start, in the one order that the
// runner's trace and the state checksum walk. A member added here is declared, defined,
// traced, checksummed and put back by resetall; whether the game's own reset touches it is
// a rule of the game, written out in resetgame.
#define STATE_MEMBERS(X)                                                                           \
    X(int32_t, money, 250)     /* the player's money */                                            \
    X(int32_t, lives, 50)      /* lives left; below 0 is game over */                              \
    X(int32_t, level, 1)       /* current level, 1 to 51 */                                        \
    X(int32_t, waveon, 0)      /* 1 while the level's wave runs */                                 \
    X(uint8_t, endstate, 0)    /* 0 playing, 1 final countdown, 2 restart requested */             \
    X(int32_t, endcount, 1500) /* frames left in the final countdown */                            \
    X(int32_t, clicks, 1)      /* position in the tower panel button's taunts, 1 to 15 */          \
    /* Level script: enemies of each colour spawned this level, frames until the next spawn */     \
    X(int32_t, wcount, 0)                                                                          \
    X(int32_t, gcount, 0)                                                                          \
    X(int32_t, bcount, 0)                                                                          \
    X(int32_t, ycount, 0)                                                                          \
    X(int32_t, rcount, 0)                                                                          \
    X(int32_t, wtimer, 0)                                                                          \
    X(int32_t, gtimer, 0)                                                                          \
    X(int32_t, btimer, 0)                                                                          \
    X(int32_t, ytimer, 0)                                                                          \
    X(int32_t, rtimer, 0)                                                                          \
    X(int32_t, seed, 0)    /* random state re-applied every frame; set at the first start */       \
    X(int32_t, fadered, 0) /* colour of the "GAME OVER" text, drawn at the first start */          \
    X(int32_t, fadegreen, 0)                                                                       \
    X(int32_t, fadeblue, 0)                                                                        \
    X(int32_t, scrolla, 1) /* water scroll counters */                                             \
    X(int32_t, scrollb, 2)                                                                         \
    X(int32_t, scrollc, 3)                                                                         \
    X(int32_t, seltype, 0)   /* kind whose panel shows: 0 none, else a TowerKind */                \
    X(int32_t, buildtype, 0) /* build mode: 0 none, else a TowerKind */                            \
    X(int32_t, topsel, 0)    /* highest selection stamp handed out */                              \
    X(int32_t, btnpush, 0)   /* pixels the panel button is drawn pushed in: 3 or 0 */              \
    X(int32_t, btntimer, 0)  /* frames left of the pushed-in look */                               \
    X(int32_t, eventroll, 0) /* the button event last rolled, 1 to 12 */

// Every entity list, in the order of the trace and the checksum.
#define STATE_LISTS(X)                                                                             \
    X(EntityList<Tenw>, tenwlist)                                                                  \
    X(EntityList<tenb>, tenblist)                                                                  \
    X(EntityList<Teng>, tenglist)                                                                  \
    X(EntityList<Tenr>, tenrlist)                                                                  \
    X(EntityList<Teny>, tenylist)                                                                  \
    X(MixedList, towerlist) /* tgun, tcan and trad together, in building order */                  \
    X(EntityList<tbullet>, bulletlist)                                                             \
    X(EntityList<tbomb>, shelllist)                                                                \
    X(EntityList<TBoom>, boomlist)

#define STATE_DECLARE(type, name, ...) extern type name;
STATE_MEMBERS(STATE_DECLARE)
STATE_LISTS(STATE_DECLARE)
#undef STATE_DECLARE

// Which screen's own loop is running, for the replay runner's traces.
enum class Phase { play, title, victory };
extern Phase phase;

// Calls f(name, member) for every scalar member, in list order.
template <class F> void statemembers(F&& f) {
#define STATE_VISIT(type, name, start) f(#name, name);
    STATE_MEMBERS(STATE_VISIT)
#undef STATE_VISIT
}

// Calls f(name, list) for every entity list, in list order.
template <class F> void statelists(F&& f) {
#define STATE_VISIT(type, name) f(#name, name);
    STATE_LISTS(STATE_VISIT)
#undef STATE_VISIT
}

void resetgame();

// Frees the records removed since the last call; run where no entity's visit is under way.
void reaplists();

// Puts every member and list, and the random generator, back to its value at program start.
// The game never does this (its reset leaves some members alone); tests and runners that play
// the whole program more than once in one process do.
void resetall();

// The level being played, 0 while the title screen shows: what a recording notes of a game's
// progress, so that a game left unfinished is found and named by its level.
int gamelevel();
