// A game controller's side of the game: the stick's speed curve and the d-pad's choice of
// target as tables of cases, and what the game tells of its targets frame by frame, which must
// be what the frame shows and must never change the game.
#include "frontend/padstep.h"
#include "frontend/stick.h"
#include "harness.h"
#include "platform/pinternal.h"
#include "state/state.h"
#include "towers/sidepanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- The stick ----

TEST(Stick, DeadZoneSlowMiddleAndFullTiltAsATable) {
    const float full = kStickFullSpeed;
    struct Case {
        const char* what;
        float ax, ay;
        float lo, hi; // the speed, pixels a second, between these
    } cases[] = {
        {"at rest", 0, 0, 0, 0},
        {"drift inside the dead zone", 0.15f, 0.1f, 0, 0},
        {"on the dead zone's edge", kStickDeadZone, 0, 0, 0},
        {"just beyond it: small", 0.25f, 0, 0.001f, full * 0.01f},
        {"half tilt: well under half speed", 0.5f, 0, full * 0.1f, full * 0.2f},
        {"three quarters", 0, -0.75f, full * 0.4f, full * 0.5f},
        {"full tilt: the picture in a second and a half", 1, 0, 840 / 1.5f - 0.01f,
         840 / 1.5f + 0.01f},
        {"past full (SDL's -32768)", -32768 / kStickAxisFull, 0, full - 0.01f, full + 0.01f},
        {"a full diagonal is no faster", 1, 1, full - 0.01f, full + 0.01f},
        {"a diagonal at half tilt each way: 0.71 of full tilt", 0.5f, 0.5f, full * 0.35f,
         full * 0.45f},
    };
    for (const Case& c : cases) {
        StickPull p = stickpull(c.ax, c.ay);
        float speed = std::hypot(p.vx, p.vy);
        EXPECT_GE(speed, c.lo) << c.what;
        EXPECT_LE(speed, c.hi) << c.what;
        // Along the stick, and the same speed whichever way it leans.
        if (speed > 0) {
            EXPECT_GT(p.vx * c.ax + p.vy * c.ay, 0) << c.what;
            for (auto [sx, sy] : {std::pair{-1, 1}, {1, -1}, {-1, -1}}) {
                StickPull q = stickpull(sx * c.ax, sy * c.ay);
                EXPECT_FLOAT_EQ(q.vx, sx * p.vx) << c.what;
                EXPECT_FLOAT_EQ(q.vy, sy * p.vy) << c.what;
                StickPull r = stickpull(c.ay, c.ax); // turned a quarter: the same speed
                EXPECT_NEAR(std::hypot(r.vx, r.vy), speed, 0.01f) << c.what;
            }
        }
    }
    // Tilting further never slows the pointer.
    float last = 0;
    for (int i = 0; i <= 100; i++) {
        StickPull p = stickpull(i / 100.0f, 0);
        EXPECT_GE(p.vx, last) << i;
        last = p.vx;
    }
}

// ---- The d-pad ----

TEST(PadStep, NearestTargetInThePressedDirectionAsATable) {
    // The build buttons, a panel button below them, and cells on the map.
    const std::vector<StepTarget> targets = {
        {685, 85},  // 0 gun button
        {725, 85},  // 1 cannon button
        {765, 85},  // 2 radar button
        {748, 340}, // 3 sell
        {748, 430}, // 4 upgrade
        {645, 75},  // 5 a cell left of the gun button
        {615, 75},  // 6 the next cell left
        {645, 105}, // 7 the cell below 5
        {300, 300}, // 8 far down-left
    };
    struct Case {
        const char* what;
        int x, y;
        Way way;
        int want;
    } cases[] = {
        {"right to the next button", 685, 85, Way::Right, 1},
        {"right again", 725, 85, Way::Right, 2},
        {"nothing right of the last button", 765, 85, Way::Right, -1},
        {"left from the gun button: the nearest cell", 685, 85, Way::Left, 5},
        {"left along the row", 645, 75, Way::Left, 6},
        {"down to the cell below", 645, 75, Way::Down, 7},
        {"down from the buttons: the sell button first", 725, 85, Way::Down, 3},
        {"down from sell: upgrade", 748, 340, Way::Down, 4},
        {"up from upgrade: sell", 748, 430, Way::Up, 3},
        {"up from sell: the nearest button above, not the cells", 748, 340, Way::Up, 2},
        {"off the axis costs double: up-right beats straight but far", 640, 200, Way::Up, 7},
        {"nothing in the cone: the nearest on that side", 0, 0, Way::Down, 8},
        {"nothing on that side at all", 0, 0, Way::Up, -1},
        {"a target under the pointer is not a step", 300, 300, Way::Left, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steptarget(c.x, c.y, c.way, targets.data(), targets.size()), c.want) << c.what;
    EXPECT_EQ(steptarget(10, 10, Way::Right, nullptr, 0), -1) << "no targets";
}

// ---- What the game tells ----

struct Told {
    std::vector<SpotTold> targets;
    std::vector<std::pair<int, int>> cancel;
    int count(Spot s) const {
        int n = 0;
        for (const SpotTold& t : targets) n += t.spot == s;
        return n;
    }
    bool has(Spot s, int x, int y) const {
        for (const SpotTold& t : targets)
            if (t.spot == s && t.x == x && t.y == y) return true;
        return false;
    }
};

// Plays `script` with listening on and keeps the news of the frames asked for.
std::map<uint64_t, Told> listen(const std::string& script, uint64_t ticks,
                                const std::vector<uint64_t>& at) {
    std::map<uint64_t, Told> seen;
    HeadlessListenSpots(true);
    play(script, ticks, Backend::HeadlessNone, [&](uint64_t t) {
        for (uint64_t a : at)
            if (a == t) seen[t] = {LastSpots().targets, LastSpots().cancel};
    });
    HeadlessListenSpots(false);
    return seen;
}

// A free cell off the road, by its top-left corner: the first from the top-left.
std::pair<int, int> freecell(int skip = 0) {
    for (int row = 0; row < 16; row++)
        for (int col = 0; col < 22; col++)
            if (!roadzone(col * 30 + 15, row * 30 + 15) && skip-- == 0) return {col * 30, row * 30};
    return {-1, -1};
}

TEST(PadSpots, TheTargetsAreWhatTheFrameShows) {
    PlatformInit(Backend::HeadlessNone);
    auto [gx, gy] = freecell();
    // Buy a gun and place it; then begin building a cannon with the money left.
    std::string script = std::string(kStartGame) + "10 click 685 85\n" + "14 click " +
                         std::to_string(gx + 15) + " " + std::to_string(gy + 15) + "\n" +
                         "20 click 725 85\n";
    auto seen = listen(script, 30, {8, 12, 17, 24});
    ASSERT_EQ(seen.size(), 4u);

    const Told& idle = seen[8]; // playing, nothing under way
    EXPECT_EQ(idle.count(Spot::BuildButton), 3);
    EXPECT_TRUE(idle.has(Spot::BuildButton, 671, 71)) << "the gun's press area, strictly inside";
    EXPECT_EQ(idle.count(Spot::Cell) + idle.count(Spot::Tower) + idle.count(Spot::PanelButton), 0);
    EXPECT_TRUE(idle.cancel.empty()) << "nothing to cancel";

    const Told& building = seen[12]; // building a gun
    int cells = building.count(Spot::Cell);
    EXPECT_GT(cells, 100);
    for (const SpotTold& t : building.targets) {
        if (t.spot != Spot::Cell) continue;
        EXPECT_FALSE(roadzone(t.x + t.w / 2, t.y + t.h / 2)) << t.x << "," << t.y;
    }
    EXPECT_EQ(building.cancel, (std::vector<std::pair<int, int>>{{750, 30}}));
    EXPECT_EQ(building.count(Spot::PanelButton), 0);

    const Told& placed = seen[17]; // the gun stands, its panel shows
    EXPECT_EQ(placed.count(Spot::Tower), 1);
    EXPECT_TRUE(placed.has(Spot::Tower, gx + 1, gy + 1));
    EXPECT_EQ(placed.count(Spot::Cell), 0) << "guns are placed one at a time";
    EXPECT_EQ(placed.count(Spot::PanelButton), 2);
    EXPECT_TRUE(placed.has(Spot::PanelButton, 671, 421)) << "upgrade";
    EXPECT_TRUE(placed.has(Spot::PanelButton, 671, 331)) << "sell";
    EXPECT_EQ(placed.cancel, (std::vector<std::pair<int, int>>{{685, 85}, {750, 30}}));

    const Told& cannon = seen[24]; // building a cannon: the gun's cell is taken
    EXPECT_EQ(cannon.count(Spot::Cell), cells - 1);
    EXPECT_FALSE(cannon.has(Spot::Cell, gx, gy));
    EXPECT_EQ(cannon.count(Spot::PanelButton), 0) << "the button press closed the panel";
    EXPECT_EQ(cannon.count(Spot::Tower), 1);
}

// The cancel the game tells does cancel: played as clicks, one a frame, it leaves build mode
// and closes the panel, whatever the money.
TEST(PadSpots, TheCancelsClicksEndBuildingAndClosePanels) {
    PlatformInit(Backend::HeadlessNone);
    auto [gx, gy] = freecell();
    auto [hx, hy] = freecell(1);
    std::string at = std::to_string(gx + 15) + " " + std::to_string(gy + 15);
    std::string at2 = std::to_string(hx + 15) + " " + std::to_string(hy + 15);
    struct Case {
        const char* what;
        std::string script; // up to the cancel, which follows at tick 40
        int cancels;        // clicks the cancel is made of
    } cases[] = {
        {"build mode", "10 click 725 85\n", 1},
        {"a panel, the money paying for a gun", "10 click 685 85\n14 click " + at + "\n", 2},
        {"a panel, the money short",
         "10 click 685 85\n14 click " + at + "\n20 click 685 85\n" + "24 click " + at2 + "\n", 2},
    };
    for (const Case& c : cases) {
        auto seen = listen(std::string(kStartGame) + c.script, 38, {38});
        const auto& cancel = seen[38].cancel;
        ASSERT_EQ(int(cancel.size()), c.cancels) << c.what;
        std::string script = std::string(kStartGame) + c.script;
        uint64_t t = 40;
        for (auto [x, y] : cancel)
            script += std::to_string(t++) + " click " + std::to_string(x) + " " +
                      std::to_string(y) + "\n";
        play(script, t + 2);
        EXPECT_EQ(buildtype, 0) << c.what;
        EXPECT_EQ(seltype, 0) << c.what;
    }
}

// Listening costs the game nothing: the demos play the same game, checksum for checksum, with
// the news worked out every frame as the window does.
TEST(PadSpots, ListeningChangesNoChecksum) {
    auto run = [](bool listening, int* told) {
        std::ifstream f(std::string(KORBETH_SOURCE_DIR) + "/demos/events.txt");
        std::stringstream s;
        s << f.rdbuf();
        std::map<uint64_t, uint64_t> sums;
        HeadlessListenSpots(listening);
        SimResult r = play(s.str(), 1000000, Backend::HeadlessNone, [&](uint64_t t) {
            if (t % 100 == 0) sums[t] = statechecksum();
            if (told) *told += int(LastSpots().targets.size());
        });
        HeadlessListenSpots(false);
        sums[0] = statechecksum();
        EXPECT_EQ(r.ended, "escape");
        return sums;
    };
    int told = 0;
    auto plain = run(false, nullptr);
    auto listened = run(true, &told);
    EXPECT_GT(told, 0) << "the game told nothing";
    EXPECT_EQ(plain, listened);
}

} // namespace
