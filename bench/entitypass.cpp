// Times the entity pass on a crowded map without drawing: a thousand enemies spread along the
// road and over the water, a hundred bullets in flight. The enemies' bullet checks dominate.
// Prints the median and worst time of one pass.
#include "assets/catalogue.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "enemies/road.h"
#include "shell/entitypass.h"
#include "state/bullet.h"
#include "state/enemies.h"
#include "state/random.h"
#include "state/state.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kEnemiesPerKind = 200; // five kinds: a thousand in all
constexpr int kBullets = 100;
constexpr int kFrames = 4000;    // passes timed
constexpr int kRefillEvery = 20; // passes between fresh maps, so the crowd stays a crowd

template <class E> void spread(EntityList<E>& list, auto step, int maxsteps) {
    list.walk([&](E& e) {
        int n = RandomInt(0, maxsteps);
        for (int i = 0; i < n; i++) routestep(e, step);
    });
}

void fill() {
    resetall();
    level = 45; // blue enemies with 3 hit points
    for (int i = 0; i < kEnemiesPerKind; i++) {
        createtenw(5), createteng(), createteny(), createtenr(), createtenb();
    }
    // Well along the road, but short of the town for the passes of one map.
    spread(tenwlist, int32_t(1), 4400);
    spread(tenglist, 1.5f, 2900);
    spread(tenylist, int32_t(2), 2200);
    spread(tenrlist, int32_t(3), 1450);
    tenblist.walk([](tenb& b) { b.Y = float(RandomInt(60, 470)); });
}

// Bullets that hit are gone; new ones keep a hundred in flight, as busy gun towers would.
void topup() {
    while (bulletlist.size() < kBullets)
        createbullet(float(RandomInt(0, 640)), float(RandomInt(0, 470)), 400,
                     float(RandomReal(-2, 2)), float(RandomReal(-2, 2)), 0);
}

} // namespace

int main() {
    PlatformInit(Backend::HeadlessNone);
    loadcatalogue();
    SeedRandom(12345);
    std::vector<double> ms;
    int bulletsleft = 0, enemiesleft = 0;
    for (int f = 0; f < kFrames; f++) {
        if (f % kRefillEvery == 0) fill();
        topup();
        auto t0 = std::chrono::steady_clock::now();
        entitypass();
        auto t1 = std::chrono::steady_clock::now();
        reaplists();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (f % kRefillEvery == kRefillEvery - 1) {
            bulletsleft += bulletlist.size();
            enemiesleft += tenwlist.size() + tenglist.size() + tenylist.size() + tenblist.size() +
                           tenrlist.size();
        }
    }
    std::sort(ms.begin(), ms.end());
    int maps = kFrames / kRefillEvery;
    std::printf("entity pass, %d enemies and %d bullets before every pass, no drawing\n",
                5 * kEnemiesPerKind, kBullets);
    std::printf("after %d passes: %d enemies and %d bullets on average\n", kRefillEvery,
                enemiesleft / maps, bulletsleft / maps);
    std::printf("passes timed: %d\n", kFrames);
    std::printf("median: %.4f ms\n", ms[ms.size() / 2]);
    std::printf("99th percentile: %.4f ms\n", ms[ms.size() * 99 / 100]);
    std::printf("worst:  %.4f ms\n", ms.back());
    return 0;
}
