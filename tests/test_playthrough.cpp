// A real game played from the title screen with the mouse and Space alone: guns, a cannon and
// a radar are bought and placed beside the road, upgraded, one is sold, a level-3 button is
// pressed through its taunts to an event, and the defence holds for more than ten levels.
#include "harness.h"
#include "state/state.h"
#include "towers/towers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Step {
    int tick;
    std::string what;
};

// Build cells are on the row of water between the two lowest stretches across (y 390 to
// 419), which every enemy passes twice.
std::string gamescript() {
    std::vector<Step> s = {
        {2, "click 400 300"},                               // leave the title
        {10, "click 685 85"},     {12, "click 585 405"},    // a gun in the cell at (570, 390)
        {14, "click 685 85"},     {16, "click 525 405"},    // a gun at (510, 390)
        {4100, "click 590 410"},  {4102, "click 750 430"},  // the first gun to level 2
        {8000, "click 725 85"},   {8002, "click 465 405"},  // a cannon at (450, 390)
        {8004, "click 750 200"},                            // a click on the panel ends the mode
        {12000, "click 765 85"},  {12002, "click 405 405"}, // a radar at (390, 390)
        {12004, "click 750 200"}, {14100, "click 530 410"},
        {14102, "click 750 430"},                           // the second gun to level 2
        {16000, "click 590 410"}, {16002, "click 750 430"}, // the first gun to level 3
        {16460, "click 590 410"}, {17000, "click 530 410"},
        {17002, "click 750 340"}, // sell the second gun
    };
    for (int i = 0; i < 14; i++) s.push_back({16472 + 2 * i, "click 750 430"}); // to "BOOM!"
    for (int t = 30; t < 22000; t += 200) s.push_back({t, "key space"});
    std::stable_sort(s.begin(), s.end(), [](auto& a, auto& b) { return a.tick < b.tick; });
    std::string out;
    for (auto& x : s) out += std::to_string(x.tick) + " " + x.what + "\n";
    return out;
}

TEST(Playthrough, BuildUpgradeSellPressToAnEventAndHoldForLevels) {
    struct Seen {
        std::vector<int> kinds; // tower kinds in building order, as last seen
        int toplevel = 0;       // highest tower level seen
        int eventtick = 0;      // frame in which the button's event came
        int clicksatevent = 0;  // the series after the last press
        int money16999 = 0, money17003 = 0, towers16999 = 0, towers17003 = 0;
        int minlives = 50;
    } seen;
    HeadlessLogTexts(true);
    int booms = 0;
    SimResult r = play(gamescript(), 22000, Backend::HeadlessNone, [&](uint64_t t) {
        for (auto& d : HeadlessTexts()) booms += d.text == "BOOM!";
        HeadlessTexts().clear();
        if (t == 12100) {
            for (auto& e : towerlist.raw())
                if (e.p) seen.kinds.push_back(e.kind);
        }
        towerlist.walk<tgun>([&](tgun& g) { seen.toplevel = std::max(seen.toplevel, g.upgrd); });
        if (eventroll != 0 && seen.eventtick == 0) seen.eventtick = int(t);
        if (t == 16600) seen.clicksatevent = clicks;
        if (t == 16999) seen.money16999 = money, seen.towers16999 = towerlist.size();
        if (t == 17003) seen.money17003 = money, seen.towers17003 = towerlist.size();
        seen.minlives = std::min(seen.minlives, lives);
    });
    HeadlessLogTexts(false);

    EXPECT_EQ(r.ended, "ticks");
    EXPECT_EQ(seen.kinds, (std::vector<int>{1, 1, 2, 3}));
    EXPECT_EQ(seen.toplevel, 3);
    EXPECT_GT(seen.eventtick, 16472);
    EXPECT_LE(seen.eventtick, 16472 + 2 * 14 + 1);
    EXPECT_EQ(seen.clicksatevent, 1) << "the series starts again after the event";
    EXPECT_EQ(booms, 1);
    EXPECT_GE(eventroll, 1);
    EXPECT_LE(eventroll, 12);
    // The second gun, at level 2, is sold for 75 (money may also have come from a kill).
    EXPECT_EQ(seen.towers17003, seen.towers16999 - 1);
    EXPECT_GE(seen.money17003 - seen.money16999, 75);
    EXPECT_GE(seen.minlives, 0);
    EXPECT_GE(level, 12);
    EXPECT_EQ(phase, Phase::play);
}

} // namespace
