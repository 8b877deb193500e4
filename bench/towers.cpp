// How long a busy frame's game work takes without drawing: 150 towers of all kinds and levels
// beside the road and 1000 enemies spread along it, timing the entity pass and the side panel
// of each frame. Prints the median and the worst frame in milliseconds.
#include "assets/catalogue.h"
#include "enemies/enemies.h"
#include "platform/platform.h"
#include "shell/entitypass.h"
#include "state/enemies.h"
#include "state/state.h"
#include "towers/figures.h"
#include "towers/sidepanel.h"
#include "towers/towers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <type_traits>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double cpums() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

template <class E> E* lastof(EntityList<E>& list) {
    E* last = nullptr;
    list.walk([&](E& e) { last = &e; });
    return last;
}

// Steps a new road enemy along the route alone, so that the enemies spread over the road.
template <class E> void walkon(E& e, int steps, void (E::*step)()) {
    for (int i = 0; i < steps; i++) (e.*step)();
}

void fillenemies(int n) {
    for (int i = 0; i < n; i++) {
        // A share of the route, short enough that the road kinds stay out of the town for
        // the whole run (the red takes 1490 frames to arrive, the white 4470).
        double share = double((i * 37) % 550) / 1000;
        switch (i % 5) {
        case 0:
            createtenw(1);
            walkon(*lastof(tenwlist), int(share * 4470), &Tenw::updatetenw);
            break;
        case 1:
            createteng();
            walkon(*lastof(tenglist), int(share * 2980), &Teng::updateteng);
            break;
        case 2:
            createteny();
            walkon(*lastof(tenylist), int(share * 2235), &Teny::updateteny);
            break;
        case 3:
            createtenr();
            walkon(*lastof(tenrlist), int(share * 1490), &Tenr::updatetenr);
            break;
        case 4:
            createtenb();
            walkon(*lastof(tenblist), int(share * 400), &tenb::updatetenb);
            break;
        }
    }
    // Nobody dies during the measurement, so every frame has the same crowd to search.
    tenwlist.walk([](Tenw& e) { e.hp = 1000000; });
    tenglist.walk([](Teng& e) { e.hp = 1000000; });
    tenylist.walk([](Teny& e) { e.hp = 1000000; });
    tenrlist.walk([](Tenr& e) { e.hp = 1000000; });
    tenblist.walk([](tenb& e) { e.hp = 1000000; });
}

// Off-road cells: the rows of water between the stretches across, and the two outer columns.
void filltowers(int n) {
    std::vector<std::pair<int, int>> cells;
    for (int y : {30, 90, 150, 210, 270, 330, 390})
        for (int x = 90; x <= 570; x += 30) cells.push_back({x, y});
    for (int y = 0; y <= 450; y += 30) cells.push_back({630, y}), cells.push_back({0, y});
    for (int i = 0; i < n; i++) {
        auto [x, y] = cells[size_t(i) % cells.size()];
        int level = 1 + i % 3;
        switch (i % 3) {
        case 0: creategun(x, y); break;
        case 1: createcannon(x, y); break;
        case 2: createradar(x, y); break;
        }
        auto raise = [&](auto& t) {
            using T = std::remove_reference_t<decltype(t)>;
            if (t.X == x && t.Y == y) t.upgrd = level, t.rng = figures(T::kind, level).rng;
        };
        towerlist.walk<tgun>(raise);
        towerlist.walk<tcan>(raise);
        towerlist.walk<trad>(raise);
    }
}

} // namespace

int main() {
    PlatformInit(Backend::HeadlessNone);
    loadcatalogue();
    waveon = 0; // no level script: only the crowd we made
    fillenemies(1000);
    filltowers(150);

    // Wall time, and this thread's processor time, which leaves out the moments another
    // process had the core (the machine is shared).
    std::vector<double> ms, cpu;
    for (int f = 0; f < 660; f++) {
        auto t0 = Clock::now();
        double c0 = cpums();
        reaplists();
        entitypass();
        sidepanel();
        double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        double used = cpums() - c0;
        if (f >= 60) ms.push_back(took), cpu.push_back(used); // a second to settle countdowns
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    int enemies =
        tenwlist.size() + tenglist.size() + tenylist.size() + tenrlist.size() + tenblist.size();
    std::printf("towers %d, enemies %d (at the end), bullets %d, bombs %d, explosions %d\n",
                towerlist.size(), enemies, bulletlist.size(), shelllist.size(), boomlist.size());
    std::printf("entity pass + side panel over %zu frames: median %.3f ms, 99th %.3f ms, worst "
                "%.3f ms\n",
                ms.size(), ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
    std::printf("processor time per frame: median %.3f ms, 99th %.3f ms, worst %.3f ms\n",
                cpu[cpu.size() / 2], cpu[cpu.size() * 99 / 100], cpu.back());
    return 0;
}
