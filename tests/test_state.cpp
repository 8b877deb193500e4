// The game's state, member by member: what the game's reset does with each (what a new game
// starts from after a game over or a win, and what carries over from the game before), and how a
// snapshot keeps it.
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "harness.h"
#include "state/bomb.h"
#include "state/boom.h"
#include "state/bullet.h"
#include "state/checksum.h"
#include "state/enemies.h"
#include "state/random.h"
#include "state/snapshot.h"
#include "state/state.h"
#include "towers/towers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>

namespace {

using State = FreshGame;

// Every member: what the game's reset gives it (kept: it carries over), and how a snapshot holds
// it. A member added to the state fails here until both are decided.
constexpr int kept = -1;
enum class Snap { Saved }; // written as it stands and read back exactly
struct Member {
    int reset;
    Snap snap;
};
const std::map<std::string, Member> kMembers = {
    {"money", {250, Snap::Saved}},     {"lives", {50, Snap::Saved}},
    {"level", {1, Snap::Saved}},       {"waveon", {0, Snap::Saved}},
    {"endstate", {0, Snap::Saved}},    {"endcount", {1000, Snap::Saved}},
    {"clicks", {1, Snap::Saved}},      {"wcount", {0, Snap::Saved}},
    {"gcount", {0, Snap::Saved}},      {"bcount", {0, Snap::Saved}},
    {"ycount", {0, Snap::Saved}},      {"rcount", {0, Snap::Saved}},
    {"wtimer", {0, Snap::Saved}},      {"gtimer", {0, Snap::Saved}},
    {"btimer", {0, Snap::Saved}},      {"ytimer", {0, Snap::Saved}},
    {"rtimer", {0, Snap::Saved}},      {"seed", {kept, Snap::Saved}},
    {"fadered", {kept, Snap::Saved}},  {"fadegreen", {kept, Snap::Saved}},
    {"fadeblue", {kept, Snap::Saved}}, {"scrolla", {kept, Snap::Saved}},
    {"scrollb", {kept, Snap::Saved}},  {"scrollc", {kept, Snap::Saved}},
    {"seltype", {kept, Snap::Saved}},  {"buildtype", {kept, Snap::Saved}},
    {"topsel", {kept, Snap::Saved}},   {"btnpush", {kept, Snap::Saved}},
    {"btntimer", {kept, Snap::Saved}}, {"eventroll", {kept, Snap::Saved}},
};

// Every member, list and record field a value that no rule gives it: a member n from 200 + n,
// each float field a fraction, so that a field read into its neighbour's place shows.
std::map<std::string, int> scramble() {
    createtenw(1), createtenb(), createteng(), createteny(), createtenr();
    creategun(90, 90);
    createbullet(100, 100, 50, 1, 1, 0);
    createbomb(100, 100, 50, 1, 1, 20, 0);
    createboom(100, 100);
    std::map<std::string, int> values;
    int n = 0;
    statemembers([&](const char* name, auto& v) {
        v = std::remove_reference_t<decltype(v)>(200 + n++);
        values[name] = int(v);
    });
    return values;
}

TEST_F(State, ResetRestoresANewGameAndCarriesTheRestOver) {
    std::map<std::string, int> before = scramble();

    resetgame();

    statemembers([&](const char* name, auto v) {
        auto want = kMembers.find(name);
        ASSERT_NE(want, kMembers.end()) << name << ": say whether the reset touches it";
        int expected = want->second.reset == kept ? before[name] : want->second.reset;
        EXPECT_EQ(int(v), expected) << name;
    });
    EXPECT_EQ(kMembers.size(), before.size());

    // Every list is emptied but the explosions', which play on into the next game.
    statelists([&](const char* name, const auto& list) {
        EXPECT_EQ(list.size(), std::string(name) == "boomlist" ? 1 : 0) << name;
    });
}

// A snapshot taken of every member, list and field at values no rule gives them, then the
// state thrown away: restored, each member is as its row says and every list as it was, in order.
TEST_F(State, ASnapshotHoldsEveryMemberAsItsRowSays) {
    std::map<std::string, int> before = scramble();
    tenwlist.walk([](Tenw& e) { e.travel = 0.25f, e.checktrav = 0.75f; });
    SeedRandom(12345);
    uint64_t sum = statechecksum();
    int random = CurrentSeed();
    std::string snap = takesnapshot(77, 5);

    resetall();
    ASSERT_NE(statechecksum(), sum);
    std::string why;
    ASSERT_TRUE(restoresnapshot(snap, why)) << why;

    statemembers([&](const char* name, auto v) {
        auto want = kMembers.find(name);
        ASSERT_NE(want, kMembers.end()) << name << ": say how a snapshot holds it";
        if (want->second.snap == Snap::Saved) {
            EXPECT_EQ(int(v), before[name]) << name;
        }
    });
    EXPECT_EQ(statechecksum(), sum) << "every list and field, in order";
    EXPECT_EQ(CurrentSeed(), random);
    SnapshotInfo info;
    ASSERT_TRUE(readsnapshot(snap, info, why));
    EXPECT_EQ(info.flip, 77);
    EXPECT_EQ(info.tag, 5u);
    EXPECT_EQ(info.sum, sum);
}

} // namespace
