// The game's reset: what a new game starts from after a game over or a win, and what carries
// over from the game before.
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "harness.h"
#include "state/bomb.h"
#include "state/boom.h"
#include "state/bullet.h"
#include "state/enemies.h"
#include "state/state.h"
#include "towers/towers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>

namespace {

using State = FreshGame;

TEST_F(State, ResetRestoresANewGameAndCarriesTheRestOver) {
    createtenw(1), createtenb(), createteng(), createteny(), createtenr();
    creategun(90, 90);
    createbullet(100, 100, 50, 1, 1, 0);
    createbomb(100, 100, 50, 1, 1, 20, 0);
    createboom(100, 100);
    // Every member a value that no rule gives it.
    std::map<std::string, int> before;
    int n = 0;
    statemembers([&](const char* name, auto& v) {
        v = std::remove_reference_t<decltype(v)>(200 + n++);
        before[name] = int(v);
    });

    resetgame();

    const int kept = -1;
    const std::map<std::string, int> after = {
        {"money", 250},     {"lives", 50},       {"level", 1},      {"waveon", 0},
        {"endstate", 0},    {"endcount", 1000},  {"clicks", 1},     {"wcount", 0},
        {"gcount", 0},      {"bcount", 0},       {"ycount", 0},     {"rcount", 0},
        {"wtimer", 0},      {"gtimer", 0},       {"btimer", 0},     {"ytimer", 0},
        {"rtimer", 0},      {"seed", kept},      {"fadered", kept}, {"fadegreen", kept},
        {"fadeblue", kept}, {"scrolla", kept},   {"scrollb", kept}, {"scrollc", kept},
        {"seltype", kept},  {"buildtype", kept}, {"topsel", kept},  {"btnpush", kept},
        {"btntimer", kept}, {"eventroll", kept},
    };
    statemembers([&](const char* name, auto v) {
        auto want = after.find(name);
        ASSERT_NE(want, after.end()) << name << ": say whether the reset touches it";
        int expected = want->second == kept ? before[name] : want->second;
        EXPECT_EQ(int(v), expected) << name;
    });
    EXPECT_EQ(after.size(), before.size());

    // Every list is emptied but the explosions', which play on into the next game.
    statelists([&](const char* name, const auto& list) {
        EXPECT_EQ(list.size(), std::string(name) == "boomlist" ? 1 : 0) << name;
    });
}

} // namespace
