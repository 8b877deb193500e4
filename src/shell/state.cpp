// The state block's members with their start values, and the game reset.
#include "shell/state.h"

int32_t money = 250;
int32_t lives = 50;
int32_t level = 1;
int32_t waveon = 0;
uint8_t endstate = 0;
// The first game of a process counts down from 1500 frames; resetgame sets 1000 for later ones.
int32_t endcount = 1500;
int32_t clicks = 1;

// Globals without an initialiser start at zero; resetall has to write those zeros out.
int32_t wcount, gcount, bcount, ycount, rcount;
int32_t wtimer, gtimer, btimer, ytimer, rtimer;

int32_t seed;
int32_t fadered, fadegreen, fadeblue;
int32_t scrolla = 1, scrollb = 2, scrollc = 3;

int32_t seltype, buildtype, topsel, btnpush, btntimer;
int32_t eventroll;

EntityList<Tenw> tenwlist;
EntityList<tenb> tenblist;
EntityList<Teng> tenglist;
EntityList<Tenr> tenrlist;
EntityList<Teny> tenylist;
MixedList towerlist;
EntityList<tbullet> bulletlist;
EntityList<tbomb> shelllist;
EntityList<TBoom> boomlist;

Phase phase = Phase::play;

// Leaves seed, the fade colours, the water scroll, the selection and build members and phase as
// they are. victory sets endstate to 2 after this call, since the reset zeroes it.
void resetgame() {
    gcount = 0, wcount = 0, ycount = 0, bcount = 0, rcount = 0;
    wtimer = 0, gtimer = 0, ytimer = 0, btimer = 0, rtimer = 0;
    level = 1;
    endstate = 0;
    endcount = 1000;
    waveon = 0;
    money = 250;
    lives = 50;
    clicks = 1;
    // clear unlinks records without freeing them, so an entity whose visit led here stays valid
    // until reaplists runs.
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
    tenwlist.reap(), tenblist.reap(), tenglist.reap(), tenrlist.reap(), tenylist.reap();
    towerlist.reap(), bulletlist.reap(), shelllist.reap(), boomlist.reap();
}

void resetall() {
    // The order matters: an abandoned walk leaves its count above zero, and clear would then keep
    // the blanked entries. forcewalkdone zeroes the count first; reap last frees what clear set
    // aside.
    auto settle = [](auto& list) {
        list.forcewalkdone();
        list.clear();
        list.reap();
    };
    settle(tenwlist), settle(tenblist), settle(tenglist), settle(tenrlist), settle(tenylist);
    settle(towerlist), settle(bulletlist), settle(shelllist), settle(boomlist);
    money = 250, lives = 50, level = 1, waveon = 0, endstate = 0, endcount = 1500, clicks = 1;
    wcount = gcount = bcount = ycount = rcount = 0;
    wtimer = gtimer = btimer = ytimer = rtimer = 0;
    seed = 0, fadered = fadegreen = fadeblue = 0;
    scrolla = 1, scrollb = 2, scrollc = 3;
    seltype = buildtype = topsel = btnpush = btntimer = eventroll = 0;
    phase = Phase::play;
}
