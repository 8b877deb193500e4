// A game controller's side of the game: the stick's speed curve, the d-pad's choice of target
// and what each button means as tables of cases, and what the game tells of its targets frame by
// frame, which must be what the frame shows and must never change the game.
#include "frontend/pad.h"
#include "frontend/padstep.h"
#include "frontend/spots.h"
#include "frontend/stick.h"
#include "harness.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "state/state.h"
#include "towers/sidepanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// ---- What the buttons mean ----

// Writes down what the meaning asks of the window, in order, and plays the window's part: its
// pause, whether a recording plays, and the sticks as they stand.
struct Recorder : PadSink {
    std::vector<std::string> calls;
    bool pausedon = false, watchingon = false;
    std::vector<PadStick> standing;

    void say(const std::string& s) { calls.push_back(s); }
    void move(int x, int y) override { say("move " + std::to_string(x) + " " + std::to_string(y)); }
    void down() override { say("down"); }
    void up() override { say("up"); }
    void space() override { say("space"); }
    void escape() override { say("escape"); }
    void togglepause() override {
        pausedon = !pausedon;
        say("pause");
    }
    void slower() override { say("slower"); }
    void faster() override { say("faster"); }
    void seek(TimelineMove move) override {
        say(move == TimelineMove::Back ? "10 s back" : move == TimelineMove::On ? "10 s on" : "?");
    }
    void cursor(bool shown) override { say(shown ? "cursor shown" : "cursor hidden"); }
    bool paused() const override { return pausedon; }
    bool watching() const override { return watchingon; }
    void sticks(std::vector<PadStick>& into) const override {
        into.insert(into.end(), standing.begin(), standing.end());
    }
};
Recorder rec;

// What the act's own checks found, and where it stands, written among the calls where they
// happened.
void note(const char* what, bool yes) { rec.say(std::string(what) + (yes ? " yes" : " no")); }
void mark(const char* when) { rec.say(when); }

void press(PadButton b, uint64_t ms = 0) { PadPress(1, b, ms); }
void tap(PadButton b, uint64_t ms = 0) {
    PadPress(1, b, ms);
    PadRelease(1, b);
}
void advance(uint64_t ms, uint64_t stepms = 16, std::vector<PadStick> sticks = {}) {
    PadAdvance(ms, stepms, sticks);
}

const PadStick kFullRight{1, 32767, 0}; // controller 1's stick leant hard right

TEST(PadMeaning, EachButtonInEachSituationAsATable) {
    // The frame the game told of, unless a case says it told nothing: three build buttons in a
    // row, three towers (the first wide, so that a pointer in its left end is nearer the third's
    // middle than its own) and the two clicks that cancel.
    auto tell = [] {
        PointAt(Spot::BuildButton, 671, 71, 28, 28); // middle 685, 85
        PointAt(Spot::BuildButton, 711, 71, 28, 28); // 725, 85
        PointAt(Spot::BuildButton, 751, 71, 28, 28); // 765, 85
        PointAt(Spot::Tower, 300, 300, 100, 28);     // 350, 314
        PointAt(Spot::Tower, 91, 91, 28, 28);        // 105, 105
        PointAt(Spot::Tower, 270, 300, 28, 28);      // 284, 314
        CancelBy(685, 85);
        CancelBy(750, 30);
    };
    // The situation a case starts in.
    enum class In {
        Play,        // the frame told, the game running
        Pause,       // the frame told, the window paused
        Watch,       // the frame told, a recording playing
        WatchPaused, // the frame told, a recording playing, the window paused
        Bare,        // the game running, nothing told
    };
    struct Case {
        const char* what;
        In in;
        std::function<void()> act; // starts with the pointer at (330, 240), the mouse's
        std::vector<std::string> want;
    } cases[] = {
        // A is the left button, where the pointer is.
        {"A pressed and released",
         In::Play,
         [] { tap(PadButton::South); },
         {"cursor hidden", "move 330 240", "down", "up"}},
        {"A while paused: the press, which the window drops, and no release",
         In::Pause,
         [] { tap(PadButton::South); },
         {"cursor hidden", "move 330 240", "down"}},
        {"A while watching a recording: likewise",
         In::Watch,
         [] { tap(PadButton::South); },
         {"cursor hidden", "move 330 240", "down"}},
        // While watching, the d-pad's left and right go along the timeline, even while paused,
        // and repeat while held; up and down still step the pointer.
        {"the d-pad's left and right while watching",
         In::Watch,
         [] {
             tap(PadButton::Left);
             tap(PadButton::Right);
         },
         {"cursor hidden", "10 s back", "10 s on"}},
        {"likewise while paused",
         In::WatchPaused,
         [] { tap(PadButton::Left); },
         {"cursor hidden", "10 s back"}},
        {"held right while watching repeats",
         In::Watch,
         [] {
             press(PadButton::Right, 1000);
             advance(1349);
             mark("350 ms");
             advance(1350);
             advance(1470);
             PadRelease(1, PadButton::Right);
             advance(2000);
         },
         {"cursor hidden", "10 s on", "350 ms", "10 s on", "10 s on"}},
        {"the d-pad's up while watching steps the pointer",
         In::Watch,
         [] { tap(PadButton::Up); },
         {"cursor hidden", "move 105 105"}},
        {"the d-pad's right while playing steps the pointer, never the timeline",
         In::Play,
         [] { tap(PadButton::Right); },
         {"cursor hidden", "move 685 85"}},
        // B clicks what cancels, then puts the pointer back.
        {"B with cancels told",
         In::Play,
         [] { tap(PadButton::East); },
         {"cursor hidden", "move 685 85", "down", "up", "move 750 30", "down", "up",
          "move 330 240"}},
        {"B with nothing to cancel",
         In::Bare,
         [] { tap(PadButton::East); },
         {"cursor hidden", "move 330 240"}},
        {"B while paused", In::Pause, [] { tap(PadButton::East); }, {"cursor hidden"}},
        // X goes to a tower and clicks it.
        {"X over a tower: that one, though another's middle is nearer",
         In::Play,
         [] {
             PadPlace(302, 302);
             tap(PadButton::West);
         },
         {"cursor hidden", "move 350 314", "move 350 314", "down", "up"}},
        {"X away from every tower: the nearest",
         In::Play,
         [] {
             PadPlace(100, 200);
             tap(PadButton::West);
         },
         {"cursor hidden", "move 105 105", "move 105 105", "down", "up"}},
        {"X with no tower told", In::Bare, [] { tap(PadButton::West); }, {"cursor hidden"}},
        {"X while paused", In::Pause, [] { tap(PadButton::West); }, {"cursor hidden"}},
        // Y is Space; Start, the shoulders and a button of no meaning work the window alone.
        {"Y", In::Play, [] { tap(PadButton::North); }, {"cursor hidden", "space"}},
        {"Y while paused", In::Pause, [] { tap(PadButton::North); }, {"cursor hidden"}},
        {"Start pauses, and goes on",
         In::Play,
         [] {
             tap(PadButton::Start);
             note("paused", rec.pausedon);
             tap(PadButton::Start);
         },
         {"cursor hidden", "pause", "paused yes", "pause"}},
        {"the shoulders: slower, faster, even while paused",
         In::Pause,
         [] {
             tap(PadButton::LeftShoulder);
             tap(PadButton::RightShoulder);
         },
         {"cursor hidden", "slower", "faster"}},
        {"a button of no meaning: in use, nothing else",
         In::Play,
         [] { tap(PadButton::Other); },
         {"cursor hidden"}},
        // Back asks first: A ends the game, B goes on, and nothing else reaches the game.
        {"Back then A: the game's Escape",
         In::Play,
         [] {
             tap(PadButton::Back);
             note("asking", PadAsking());
             tap(PadButton::South);
             note("asking", PadAsking());
         },
         {"cursor hidden", "asking yes", "escape", "asking no"}},
        {"Back then A while paused: the pause let go, for the game to take its Escape",
         In::Pause,
         [] {
             tap(PadButton::Back);
             tap(PadButton::South);
         },
         {"cursor hidden", "pause", "escape"}},
        {"Back then B: nothing",
         In::Play,
         [] {
             tap(PadButton::Back);
             tap(PadButton::East);
             note("asking", PadAsking());
         },
         {"cursor hidden", "asking no"}},
        {"Back, then X, Y and the d-pad: nothing while asking",
         In::Play,
         [] {
             tap(PadButton::Back);
             tap(PadButton::West);
             tap(PadButton::North);
             tap(PadButton::Right);
             advance(5000);
             note("asking", PadAsking());
         },
         {"cursor hidden", "asking yes"}},
        {"Back twice: goes on",
         In::Play,
         [] {
             tap(PadButton::Back);
             tap(PadButton::Back);
             note("asking", PadAsking());
         },
         {"cursor hidden", "asking no"}},
        // The d-pad steps between the targets told, and held repeats by the caller's clock.
        {"the d-pad steps, and nothing is beyond the last",
         In::Play,
         [] {
             PadPlace(685, 85);
             tap(PadButton::Right);
             tap(PadButton::Right);
             tap(PadButton::Right);
         },
         {"cursor hidden", "move 725 85", "move 765 85"}},
        {"the d-pad held: again after 350 ms, then every 120 ms",
         In::Play,
         [] {
             PadPlace(645, 85);
             press(PadButton::Right, 1000);
             note("moving", PadMovesItself({}));
             advance(1349);
             mark("1349 ms");
             advance(1350);
             PadRelease(1, PadButton::Left); // another direction let go
             advance(1469);
             mark("1469 ms");
             advance(1470);
             PadRelease(1, PadButton::Right);
             note("moving", PadMovesItself({}));
         },
         {"cursor hidden", "move 685 85", "moving yes", "1349 ms", "move 725 85", "1469 ms",
          "move 765 85", "moving no"}},
        {"the d-pad let go before the repeat",
         In::Play,
         [] {
             PadPlace(645, 85);
             tap(PadButton::Right, 1000);
             advance(2000);
         },
         {"cursor hidden", "move 685 85"}},
        {"the d-pad held while paused",
         In::Pause,
         [] {
             press(PadButton::Right, 1000);
             advance(2000);
         },
         {"cursor hidden"}},
        // The stick moves the pointer by its curve and the caller's time step.
        {"the stick in hand, full right: 560 pixels a second",
         In::Play,
         [] {
             PadTilted(1, 32767);
             advance(1000, 100, {kFullRight});
             note("moving", PadMovesItself({kFullRight}));
             advance(1100, 500, {kFullRight}); // a long gap counts a tenth of a second
             advance(1200, 100, {{1, 0, 0}});
             note("moving", PadMovesItself({{1, 0, 0}}));
         },
         {"cursor hidden", "move 386 240", "moving yes", "move 442 240", "moving no"}},
        {"the stick to the right edge, and no further",
         In::Play,
         [] {
             PadPlace(830, 100);
             PadTilted(1, 32767);
             advance(1000, 100, {kFullRight});
             advance(1100, 100, {kFullRight});
         },
         {"cursor hidden", "move 839 100"}},
        {"a stick drifting in its dead zone is not used",
         In::Play,
         [] {
             PadTilted(1, 6000);
             note("in use", PadInUse());
         },
         {"in use no"}},
        {"a stick of another controller than the one in hand moves nothing",
         In::Bare,
         [] {
             tap(PadButton::Up, 1000);
             advance(1000, 100, {{2, 32767, 0}, {1, 0, 0}});
         },
         {"cursor hidden"}},
        {"the stick while paused",
         In::Pause,
         [] {
             PadTilted(1, 32767);
             advance(1000, 100, {kFullRight});
         },
         {"cursor hidden"}},
        // The mouse takes the pointer; a stick takes it back only once tilted anew.
        {"a stick tilted while the mouse has the pointer takes it back",
         In::Play,
         [] {
             rec.standing = {{1, 0, 0}};
             PadMouseSeen(100, 100);
             advance(1000, 100, {kFullRight});
         },
         {"cursor hidden", "move 156 100"}},
        {"a stick left leaning where the mouse found it does not, until it moves",
         In::Play,
         [] {
             PadPlace(50, 50);
             rec.standing = {kFullRight};
             PadMouseSeen(100, 100);
             advance(1000, 100, {kFullRight});
             note("in use", PadInUse());
             advance(1100, 100, {{1, 32000, 0}});
         },
         {"cursor hidden", "cursor shown", "in use no", "cursor hidden", "move 152 100"}},
        {"no stick takes the pointer while paused",
         In::Pause,
         [] {
             PadMouseSeen(100, 100);
             advance(1000, 100, {kFullRight});
         },
         {}},
        // Unplugged, the controller in hand lets go of what it held.
        {"the one in hand unplugged, A and the d-pad held",
         In::Play,
         [] {
             PadPlace(645, 85);
             press(PadButton::South, 1000);
             press(PadButton::Right, 1000);
             note("in hand", PadLost(1, true));
             note("moving", PadMovesItself({}));
         },
         {"cursor hidden", "move 645 85", "down", "move 685 85", "up", "cursor shown",
          "in hand yes", "moving no"}},
        {"another unplugged, another still in",
         In::Play,
         [] {
             press(PadButton::South);
             note("in hand", PadLost(2, false));
             note("in use", PadInUse());
         },
         {"cursor hidden", "move 330 240", "down", "in hand no", "in use yes"}},
        // The window's offer: A takes it on its button, declines it elsewhere; B declines it.
        {"the offer's answers",
         In::Play,
         [] {
             bool take = false;
             note("A on the button answers", PadAnswersOffer(1, PadButton::South, true, &take));
             note("takes", take);
             note("A elsewhere answers", PadAnswersOffer(1, PadButton::South, false, &take));
             note("takes", take);
             take = true;
             note("B answers", PadAnswersOffer(1, PadButton::East, true, &take));
             note("takes", take);
             note("Y answers", PadAnswersOffer(1, PadButton::North, true, &take));
         },
         {"cursor hidden", "A on the button answers yes", "takes yes", "A elsewhere answers yes",
          "takes no", "B answers yes", "takes no", "Y answers no"}},
    };

    // The meaning and the news are put back as they were for whatever runs next.
    struct Restore {
        bool heard = SpotsWanted();
        ~Restore() {
            PadForget();
            PadConnect(nullptr);
            SpotsListen(heard);
        }
    } restore;
    PadConnect(&rec);
    for (const Case& c : cases) {
        PadForget();
        rec = Recorder{};
        rec.pausedon = c.in == In::Pause || c.in == In::WatchPaused;
        rec.watchingon = c.in == In::Watch || c.in == In::WatchPaused;
        SpotsListen(true);
        if (c.in != In::Bare) tell();
        SpotsFlipped();
        c.act();
        EXPECT_EQ(rec.calls, c.want) << c.what;
    }
}

} // namespace
