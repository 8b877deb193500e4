// The demo player: plays the game headless through the real program, deciding its next clicks
// from the game state after every flip, and writes what it did as a replay script. The
// replays it writes are the demos; the bot is only how they were made.
//
//   bot win|stress|events OUT.txt     plays to the goal and writes the replay
//   bot golden DEMO.txt OUT.golden    replays a demo and writes its checksums
#include "platform/headless.h"
#include "script.h"
#include "sim.h"
#include "state/state.h"
#include "towers/figures.h"
#include "towers/sidepanel.h"
#include "towers/towers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

enum class Goal { win, stress, events };

// Where the bot presses a kind's build button, pixels (y 85).
const int kButtonX[4] = {0, 685, 725, 765};

// What the bot pays: to build a kind, and to take a tower of it from `level` to the next.
int buildprice(TowerKind kind) { return kindfigures(kind).price; }
int upprice(TowerKind kind, int level) { return figures(kind, level).upcost; }

struct Slot {
    TowerKind kind;
    int x, y; // cell corner, pixels
};

// The cells to build on, best first: the water rows between two stretches of road, from the
// entrance upwards, spread across the width so that the blue enemies meet a tower anywhere.
std::vector<Slot> plan(Goal goal) {
    std::vector<Slot> slots;
    std::set<std::pair<int, int>> used;
    const int rows[] = {13, 11, 9, 7, 5, 3, 15, 1, 0};
    const int spread[] = {10, 3,  17, 6, 14, 0, 21, 8, 12, 4, 16,
                          2,  19, 11, 7, 15, 5, 13, 9, 18, 1, 20};
    // Kinds by slot: guns carry the early game (cheap, and their upgrades are cheaper); a
    // radar and a cannon join once there is a line of guns, then every kind by turns.
    // "HEAD|CYCLE": the head once, then the cycle; BOT_KINDS overrides it to try others.
    std::string cycle = std::getenv("BOT_KINDS") ? std::getenv("BOT_KINDS")
                        : goal == Goal::events   ? "g"
                                                 : "ggggggggggggrgggc|ggcgr";
    size_t n = 0;
    auto add = [&](int col, int row) {
        int x = col * 30, y = row * 30;
        if (roadzone(x + 15, y + 15) || used.count({x, y})) return;
        used.insert({x, y});
        size_t bar = cycle.find('|');
        std::string head = bar == std::string::npos ? "" : cycle.substr(0, bar);
        std::string tail = bar == std::string::npos ? cycle : cycle.substr(bar + 1);
        char k = n < head.size() ? head[n] : tail[(n - head.size()) % tail.size()];
        n++;
        slots.push_back({k == 'g' ? kGun : k == 'c' ? kCannon : kRadar, x, y});
    };
    // A first ring of towers on the inner rows, then every other free cell.
    int first = 6;
    for (int row : {13, 11, 9, 7, 5, 3})
        for (int i = 0; i < first && i < 22; i++) add(spread[i], row);
    for (int row : rows)
        for (int col : spread) add(col, row);
    return slots;
}

struct Bot {
    Bot(Goal g, std::vector<ScriptEvent>& e) : goal(g), events(e), slots(plan(g)) {}
    Goal goal;
    std::vector<ScriptEvent>& events; // the run's input, grown as the bot decides
    std::string text;                 // the replay written so far
    std::vector<Slot> slots;          // where to build, best first
    uint64_t nextfree = 0;            // first tick at which the bot may act again
    bool done = false;                // the script is finished: nothing more is added
    std::set<int> rolls;              // button events seen
    int swarms = 0;                   // swarm events seen (stress)
    int lastclicks = 1;               // clicks after the previous flip, to see an event happen
    uint64_t endat = 0;               // stress and events: the tick of the closing Escape
    int victoryclicks = 0;            // clicks given to the victory screen
    int lastlevel = 0;                // for the progress log
    uint64_t victoryat = 0;           // first tick of the victory screen
    uint64_t titleat = 0;             // first tick of the title screen showing now
    int hoardfrom = std::getenv("BOT_HOARD") ? std::atoi(std::getenv("BOT_HOARD"))
                                             : 22; // stress: towers before saving up

    void line(const std::string& s) {
        std::vector<ScriptEvent> more;
        std::string error;
        if (!parsescript(s, more, error)) {
            std::fprintf(stderr, "bot: %s: %s\n", s.c_str(), error.c_str());
            std::exit(2);
        }
        events.insert(events.end(), more.begin(), more.end());
        text += s + "\n";
    }
    void click(uint64_t t, int x, int y, uint64_t wait = 3) {
        line(std::to_string(t) + " click " + std::to_string(x) + " " + std::to_string(y));
        nextfree = t + wait;
    }
    void key(uint64_t t, const char* k, uint64_t wait = 3) {
        line(std::to_string(t) + " key " + k);
        nextfree = t + wait;
    }

    template <class F> void towers(F&& f) {
        for (const auto& e : towerlist.raw()) {
            if (!e.p) continue;
            if (e.kind == tgun::kind) {
                auto* t = static_cast<const tgun*>(e.p);
                f(tgun::kind, t->X, t->Y, t->upgrd, t->supgrades);
            } else if (e.kind == tcan::kind) {
                auto* t = static_cast<const tcan*>(e.p);
                f(tcan::kind, t->X, t->Y, t->upgrd, t->supgrades);
            } else {
                auto* t = static_cast<const trad*>(e.p);
                f(trad::kind, t->X, t->Y, t->upgrd, t->supgrades);
            }
        }
    }
    bool occupied(int x, int y) {
        bool found = false;
        towers([&](TowerKind, int tx, int ty, int, int) { found |= tx == x && ty == y; });
        return found;
    }
    // The tower whose panel shows, if exactly one does: kind, cell and level.
    bool selected(TowerKind& kind, int& x, int& y, int& up) {
        int n = 0;
        towers([&](TowerKind k, int tx, int ty, int u, int s) {
            if (s == 1 && k == seltype) kind = k, x = tx, y = ty, up = u, n++;
        });
        return n == 1;
    }

    // One purchase towards the defence, if any is affordable now; false when none is.
    bool spend(uint64_t t) {
        if (buildtype != 0) {
            // Left over from placing a cannon or radar: a click on the panel ends it.
            for (const Slot& s : slots)
                if (!occupied(s.x, s.y)) {
                    if (s.kind == buildtype && money >= buildprice(s.kind)) {
                        click(t, s.x + 15, s.y + 15);
                        return true;
                    }
                    break;
                }
            click(t, 750, 200);
            return true;
        }
        // Upgrades first: they are cheap for what they give.
        TowerKind sk = kGun;
        int sx, sy, su;
        bool sel = selected(sk, sx, sy, su);
        if (sel && su < 3 && money >= upprice(sk, su)) {
            click(t, 750, 430);
            return true;
        }
        bool acted = false;
        towers([&](TowerKind k, int x, int y, int u, int) {
            if (acted || u >= 3 || money < upprice(k, u)) return;
            click(t, x + 15, y + 15); // select it; the next decision buys the level
            acted = true;
        });
        if (acted) return true;
        // The stress game saves up, for the bonus on money held, and fills the map just before
        // the last level.
        if (goal == Goal::stress && level < 51 && towerlist.size() >= hoardfrom) return false;
        for (const Slot& s : slots) {
            if (occupied(s.x, s.y)) continue;
            if (money < buildprice(s.kind)) return false;
            click(t, kButtonX[s.kind], 85);
            return true;
        }
        return false;
    }

    // One press towards the next button event: select a level-3 tower, then press its button.
    bool pressbutton(uint64_t t) {
        int top = 0;
        towers([&](TowerKind, int, int, int u, int) { top = std::max(top, u); });
        if (top < 3) return false;
        if (buildtype != 0) {
            click(t, 750, 200);
            return true;
        }
        TowerKind sk = kGun;
        int sx, sy, su;
        if (selected(sk, sx, sy, su) && su == 3) {
            click(t, 750, 430);
            return true;
        }
        bool acted = false;
        towers([&](TowerKind, int x, int y, int u, int) {
            if (acted || u != 3) return;
            click(t, x + 15, y + 15);
            acted = true;
        });
        return acted;
    }

    void noteevent() {
        // clicks falls back to 1 in the frame of an event (the flash shows a frame of its own
        // with clicks at 15 first); the roll then says which event it was.
        if (lastclicks >= 14 && clicks == 1) {
            rolls.insert(eventroll);
            if (eventroll >= 8) swarms++;
            std::fprintf(stderr, "bot: event %d at level %d (%zu kinds seen)\n", eventroll, level,
                         rolls.size());
        }
        lastclicks = clicks;
    }

    void flip(uint64_t t) {
        if (done) return;
        if (phase == Phase::title) {
            // The title takes a click once it has shown a moment: to start the first game, a
            // new one after a game over (events), or, after the win, one to leave at once.
            if (titleat == 0) titleat = t;
            if (t < titleat + 10 || t < nextfree) return;
            click(t, 400, 300, 10);
            if (victoryclicks > 0) key(t + 3, "escape"), done = true;
            return;
        }
        titleat = 0;
        if (phase == Phase::victory) {
            // Look at the victory screen a moment, then click it away.
            if (victoryat == 0) {
                victoryat = t;
                std::fprintf(stderr, "bot: victory at tick %llu with %d lives\n",
                             (unsigned long long)t, lives);
            }
            if (victoryclicks == 0 && t >= victoryat + 30) click(t, 400, 300, 60), victoryclicks++;
            return;
        }
        if (lives < 0 && goal == Goal::events) return; // the fade runs; a new game follows
        if (lives < 0) {
            std::fprintf(stderr, "bot: lost at level %d, tick %llu\n", level,
                         (unsigned long long)t);
            done = true;
            return;
        }
        noteevent();
        if (level != lastlevel) {
            if (std::getenv("BOT_VERBOSE"))
                std::fprintf(stderr, "bot: tick %llu level %d lives %d money %d towers %d\n",
                             (unsigned long long)t, level, lives, money, towerlist.size());
            lastlevel = level;
        }
        if (t < nextfree) return;
        if (endat) {
            if (t >= endat) key(t, "escape"), done = true;
            return;
        }
        if (goal == Goal::events && rolls.size() == 12) {
            endat = t + 120;
            return;
        }
        if (goal == Goal::stress && swarms >= 3) {
            endat = t + 300;
            return;
        }
        bool pressing = false;
        if (goal == Goal::events) pressing = true;
        if (goal == Goal::stress) pressing = level == 51 && waveon == 1 && wcount >= 200;
        if (pressing && pressbutton(t)) return;
        if (endstate != 0) return; // sit out the final countdown
        if (spend(t)) return;
        if (waveon == 0) key(t, "space", 3);
    }
};

} // namespace

// Replays a demo and writes its golden file: the checksum of the whole game state every 600
// flips and at the end, which the demo tests compare with.
int writegolden(const char* demo, const char* out) {
    std::FILE* in = std::fopen(demo, "r");
    if (!in) return 1;
    std::string script;
    for (int c; (c = std::fgetc(in)) != EOF;) script += char(c);
    std::fclose(in);
    std::string text =
        "# Checksums of the whole game state: TICK HEX every 600 flips, then the end.\n"
        "# Written by demos/regen.sh; a change of the game's rules changes them.\n";
    SimOptions o;
    o.ticks = 1000000;
    o.onflip = [&](uint64_t t) {
        char b[48];
        if (t % 600 == 0) {
            std::snprintf(b, sizeof b, "%llu %016llx\n", (unsigned long long)t,
                          (unsigned long long)statechecksum());
            text += b;
        }
    };
    SimResult r = simulate(script, o);
    char b[64];
    std::snprintf(b, sizeof b, "end %llu %016llx\n", (unsigned long long)r.ticks,
                  (unsigned long long)statechecksum());
    text += b;
    std::FILE* f = std::fopen(out, "w");
    if (!f) return 1;
    std::fputs(text.c_str(), f);
    std::fclose(f);
    std::fprintf(stderr, "bot: %s ended %s after %llu flips\n", demo, r.ended.c_str(),
                 (unsigned long long)r.ticks);
    return r.ended == "escape" ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "golden") return writegolden(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bot win|stress|events OUT.txt\n"
                             "       bot golden DEMO.txt OUT.golden\n");
        return 2;
    }
    std::string g = argv[1];
    Goal goal = g == "win" ? Goal::win : g == "stress" ? Goal::stress : Goal::events;
    std::vector<ScriptEvent> events;
    Bot bot(goal, events);
    SimOptions o;
    o.ticks = 400000;
    o.onflip = [&](uint64_t t) { bot.flip(t); };
    SimResult r = simulate(events, o);
    std::fprintf(stderr, "bot: ended %s at tick %llu, level %d, lives %d, money %d, towers %d\n",
                 r.ended.c_str(), (unsigned long long)r.ticks, level, lives, money,
                 towerlist.size());
    std::FILE* f = std::fopen(argv[2], "w");
    if (!f) return 1;
    const char* about[] = {
        "# Plays the whole game to the victory screen without touching a level-3 button, then\n"
        "# starts a new game from the title and leaves with Escape.\n",
        "# The heaviest game: the map filled with level-3 towers, level 51 under way with swarms\n"
        "# from the level-3 button on top; leaves with Escape while the map is at its fullest.\n",
        "# Builds a defence, then presses level-3 buttons until each of the twelve button events\n"
        "# has happened at least once; leaves with Escape.\n"};
    std::fprintf(f, "# Written by tools/bot.cpp (demos/regen.sh); edit the bot, not this file.\n%s",
                 about[int(goal)]);
    std::fputs(bot.text.c_str(), f);
    std::fclose(f);
    return r.ended == "escape" ? 0 : 1;
}
