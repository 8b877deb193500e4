// The state block's members with their start values, and the game reset.
#include "state/state.h"

#include "state/random.h"

#define STATE_DEFINE(type, name, start) type name = start;
STATE_MEMBERS(STATE_DEFINE)
#undef STATE_DEFINE

#define STATE_DEFINE(type, name) type name;
STATE_LISTS(STATE_DEFINE)
#undef STATE_DEFINE

Phase phase = Phase::play;

// The steps and their order are the game's rule for a new game; the members it does not name
// (the random state, the game-over colour, the water and the tower selection) carry over.
void resetgame() {
    gcount = 0, wcount = 0, ycount = 0, bcount = 0, rcount = 0;
    wtimer = 0, gtimer = 0, ytimer = 0, btimer = 0, rtimer = 0;
    level = 1;
    endstate = 0;
    endcount = 1000; // 1500 in the first game only
    waveon = 0;
    money = 250;
    lives = 50;
    clicks = 1;
    tenwlist.clear();
    tenglist.clear();
    tenylist.clear();
    tenrlist.clear();
    tenblist.clear();
    towerlist.clear();
    shelllist.clear();
    bulletlist.clear();
    // boomlist is left alone: explosions under way play to their end in the next game.
}

void reaplists() {
    statelists([](const char*, auto& list) { list.reap(); });
}

void resetall() {
    statelists([](const char*, auto& list) {
        list.forcewalkdone();
        list.clear();
        list.reap();
    });
#define STATE_START(type, name, start) name = start;
    STATE_MEMBERS(STATE_START)
#undef STATE_START
    phase = Phase::play;
    SeedRandom(0);
}

int gamelevel() { return phase == Phase::title ? 0 : level; }
