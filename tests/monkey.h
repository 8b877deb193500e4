// A monkey at the controls: seeded random clicks, Space and focus changes played through the
// whole program, and a check after every flip that the state is still one the rules can reach.
// Shared by the monkey test (short runs) and the soak bench (long ones).
#pragma once

#include "enemies/enemies.h"
#include "platform/headless.h"
#include "sim.h"
#include "state/bomb.h"
#include "state/boom.h"
#include "state/bullet.h"
#include "state/enemies.h"
#include "state/state.h"
#include "towers/towers.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace monkey {

// A press and its release on the next tick, at a canvas pixel.
inline void click(std::vector<ScriptEvent>& ev, int64_t t, int x, int y) {
    ev.push_back({t, ScriptEvent::Move, x, y, 0});
    ev.push_back({t, ScriptEvent::Down, 0, 0, 0});
    ev.push_back({t + 1, ScriptEvent::Up, 0, 0, 0});
}

// The monkey's input for `ticks` flips. Clicks lean towards the places where something
// happens (build buttons, a handful of map cells it keeps coming back to, the tower panel's
// two buttons), so towers get built, selected, upgraded, sold and their button pressed to its
// events; the rest land anywhere. Never Escape: the run must last.
inline std::vector<ScriptEvent> input(uint32_t seed, int64_t ticks) {
    std::mt19937 r(seed);
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); };
    // Cells beside the road, so builds succeed and later clicks land on the towers built there.
    const int cells[][2] = {{60, 0},    {90, 30},  {150, 90},  {300, 90},  {570, 150},
                            {630, 150}, {60, 210}, {240, 210}, {630, 270}, {90, 330},
                            {450, 330}, {0, 390},  {630, 390}, {300, 450}};
    const int ncells = int(sizeof cells / sizeof cells[0]);
    std::vector<ScriptEvent> ev;
    int64_t t = 2;
    while (t < ticks) {
        int what = in(0, 99);
        if (what < 18) {
            const int bx[] = {685, 725, 765};
            click(ev, t, bx[in(0, 2)] + in(-8, 8), 85 + in(-8, 8));
        } else if (what < 43) {
            const int* c = cells[in(0, ncells - 1)];
            click(ev, t, c[0] + in(0, 29), c[1] + in(0, 29));
        } else if (what < 66) {
            int y = in(0, 3) == 0 ? in(330, 350) : in(420, 440);
            click(ev, t, in(670, 825), y);
        } else if (what < 68) {
            // A fit of pressing the panel's button: through the upgrades and the taunts.
            for (int n = in(5, 20); n > 0; n--, t += in(2, 5))
                click(ev, t, in(671, 824), in(421, 439));
        } else if (what < 82) {
            click(ev, t, in(0, 839), in(0, 479));
        } else if (what < 93) {
            ev.push_back({t, ScriptEvent::Key, 0, 0, 32});
        } else if (what < 97) {
            ev.push_back({t, ScriptEvent::Move, in(0, 839), in(0, 479), 0});
        } else {
            ev.push_back({t, in(0, 1) ? ScriptEvent::Blur : ScriptEvent::Focus, 0, 0, 0});
        }
        // Mostly quick bursts, now and then a long wait so waves get to run.
        t += in(0, 9) == 0 ? in(30, 400) : in(2, 12);
    }
    return ev;
}

// What a flip's money change can be made of, in frame order: kill rewards (1 to 5 each),
// one build, upgrade, sale or money-losing event from the panels, then at most one level
// bonus. Prices and refunds are the tower table's.
constexpr int kSpends[] = {100, 150, 175, 50, 75, 100, 125};
constexpr int kRefunds[] = {50, 75, 112, 75, 125, 187, 82, 132, 182};

inline int32_t bonus(int64_t v) {
    double b = double(v) * double(1.1f);
    if (b >= 2147483647.0) return INT32_MAX;
    if (b <= -2147483648.0) return INT32_MIN;
    return int32_t(b);
}

// The values whose bonus is `n` (none, or a few neighbours of n / 1.1).
inline std::vector<int64_t> unbonus(int32_t n) {
    std::vector<int64_t> v;
    int64_t guess = int64_t(double(n) / 1.1);
    for (int64_t c = guess - 3; c <= guess + 3; c++)
        if (bonus(c) == n) v.push_back(c);
    return v;
}

inline std::vector<int> paneldeltas() {
    std::vector<int> d{0};
    for (int s : kSpends) d.push_back(-s);
    for (int s : kRefunds) d.push_back(s);
    return d;
}

// True when `now` can follow `before` in one flip with at most `maxreward` paid in rewards.
inline bool moneyexplained(int32_t before, int32_t now, int64_t maxreward) {
    static const std::vector<int> deltas = paneldeltas();
    std::vector<int64_t> targets{now};
    for (int64_t u : unbonus(now)) targets.push_back(u);
    for (int64_t t : targets) {
        for (int d : deltas) {
            int64_t k = t - d - int64_t(before);
            if (k >= 0 && k <= maxreward) return true;
            // Money lost by a button event, after the rewards; nothing else is bought that frame.
            if (t == 0 && d == 0) return true;
        }
    }
    return false;
}

// Counts faults of one run; `first` keeps the first one's description.
struct Checker {
    int64_t faults = 0;
    std::string first;
    int32_t lastmoney = 250;
    int32_t lastlives = 50;
    int lastendstate = 0;
    int64_t lastenemies = 0;

    void fault(uint64_t tick, const std::string& what) {
        if (faults++ == 0) first = "tick " + std::to_string(tick) + ": " + what;
    }

    template <class T> void finite(uint64_t tick, const T& e, const char* list) {
        e.fields([&](const char* name, auto v) {
            if constexpr (std::is_floating_point_v<decltype(v)>)
                if (!std::isfinite(v))
                    fault(tick, std::string(list) + " field " + name + " is not finite");
        });
    }

    // Every live entry of a one-type list: finite fields, slots rising, no record twice.
    template <class L>
    int64_t list(uint64_t tick, const L& l, const char* name, std::set<const void*>& seen) {
        int64_t n = 0;
        int lastslot = -1;
        l.each([&](const auto& e) {
            n++;
            if (!seen.insert(&e).second) fault(tick, std::string("a record twice, in ") + name);
            if (e.slot <= lastslot) fault(tick, std::string("slots out of order in ") + name);
            lastslot = e.slot;
            finite(tick, e, name);
        });
        if (n != l.size()) fault(tick, std::string("live count wrong in ") + name);
        return n;
    }

    template <class T> void tower(uint64_t tick, const ListEntry& e, size_t i) {
        auto* t = static_cast<const T*>(e.p);
        if (e.slot != &t->slot || t->slot != int(i)) fault(tick, "tower slot inconsistent");
        if (t->upgrd < 1 || t->upgrd > 3) fault(tick, "tower level out of 1..3");
        if (t->X % 30 != 0 || t->Y % 30 != 0 || t->X < 0 || t->X >= 840 || t->Y < 0 || t->Y >= 480)
            fault(tick, "tower off the grid");
        finite(tick, *t, "towerlist");
    }

    void check(uint64_t tick) {
        std::set<const void*> seen;
        int64_t enemies = 0;
        enemies += list(tick, tenwlist, "tenwlist", seen);
        enemies += list(tick, tenblist, "tenblist", seen);
        enemies += list(tick, tenglist, "tenglist", seen);
        enemies += list(tick, tenrlist, "tenrlist", seen);
        enemies += list(tick, tenylist, "tenylist", seen);
        list(tick, bulletlist, "bulletlist", seen);
        list(tick, shelllist, "shelllist", seen);
        list(tick, boomlist, "boomlist", seen);
        const auto& raw = towerlist.raw();
        int live = 0;
        for (size_t i = 0; i < raw.size(); i++) {
            const ListEntry& e = raw[i];
            if (!e.p) continue;
            live++;
            if (!seen.insert(e.p).second) fault(tick, "a tower twice");
            if (e.kind == tgun::kind)
                tower<tgun>(tick, e, i);
            else if (e.kind == tcan::kind)
                tower<tcan>(tick, e, i);
            else if (e.kind == trad::kind)
                tower<trad>(tick, e, i);
            else
                fault(tick, "unknown tower kind");
        }
        if (live != towerlist.size()) fault(tick, "live count wrong in towerlist");

        auto range = [&](const char* name, int64_t v, int64_t lo, int64_t hi) {
            if (v < lo || v > hi)
                fault(tick, std::string(name) + " = " + std::to_string(v) + " out of range");
        };
        range("level", level, 1, 51);
        range("waveon", waveon, 0, 1);
        range("endstate", endstate, 0, 2);
        range("seltype", seltype, 0, 3);
        range("buildtype", buildtype, 0, 3);
        range("clicks", clicks, 1, 15);

        // A new game after a game over or a win starts again from 250.
        bool reset = (lastlives < 0 || lastendstate != 0) && money == 250;
        // Every enemy killed since the last flip was on the map then, or sent since by the
        // level script, at most one of each colour per frame (two frames when a flash split one).
        int64_t maxreward = 5 * (lastenemies + 10);
        if (!reset && !moneyexplained(lastmoney, money, maxreward))
            fault(tick, "money went from " + std::to_string(lastmoney) + " to " +
                            std::to_string(money) + ", which no rule explains");
        lastmoney = money, lastlives = lives, lastendstate = endstate, lastenemies = enemies;
    }
};

struct Outcome {
    SimResult sim;
    int64_t faults = 0;
    std::string first;
    int32_t toplevel = 1; // the highest level reached
    int64_t towersbuilt = 0;
    int64_t games = 1;    // games started
    int64_t upgrades = 0; // towers raised a level
    int64_t events = 0;   // button events set off
};

// Plays `ticks` flips of monkey input from `seed`, checking after every flip. A rich monkey
// starts its first game with a fortune, so it can afford every tower, upgrade and the taunts'
// events; a poor one plays from the usual 250.
inline Outcome run(uint32_t seed, int64_t ticks, bool rich) {
    Checker c;
    Outcome o;
    int lasttowers = 0;
    int32_t lastclicks = 1;
    int64_t lastlevels = 0;
    SimOptions opt;
    opt.backend = Backend::HeadlessNone;
    opt.ticks = uint64_t(ticks);
    opt.onflip = [&](uint64_t tick) {
        bool wasover = c.lastlives < 0 || c.lastendstate != 0;
        int lasttowersbefore = lasttowers;
        c.check(tick);
        if (rich && tick == 4) money = c.lastmoney = 1000000; // the first game frame
        if (wasover && lives == 50 && c.lastlives >= 0 && c.lastendstate == 0) o.games++;
        if (level > o.toplevel) o.toplevel = level;
        if (towerlist.size() > lasttowers) o.towersbuilt += towerlist.size() - lasttowers;
        lasttowers = towerlist.size();
        if (lastclicks == 14 && clicks == 1) o.events++;
        lastclicks = clicks;
        int64_t levels = 0;
        for (const ListEntry& e : towerlist.raw())
            if (e.p)
                levels += e.kind == tgun::kind   ? static_cast<const tgun*>(e.p)->upgrd
                          : e.kind == tcan::kind ? static_cast<const tcan*>(e.p)->upgrd
                                                 : static_cast<const trad*>(e.p)->upgrd;
        // Builds add one level each; the rest of a rise is upgrades.
        int64_t rise = levels - lastlevels - (towerlist.size() - lasttowersbefore);
        if (rise > 0) o.upgrades += rise;
        lastlevels = levels;
    };
    o.sim = simulate(input(seed, ticks), opt);
    o.faults = c.faults;
    o.first = c.first;
    return o;
}

} // namespace monkey
