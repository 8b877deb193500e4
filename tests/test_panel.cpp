// The tower panel as a player sees and uses it: its texts per kind and level, upgrades and
// their prices, sales and their refunds, and the button's series of taunts shared by every
// tower, whose fifteenth press sets off a random event.
#include "assets/catalogue.h"
#include "harness.h"
#include "platform/headless.h"
#include "shell/entitypass.h"
#include "state/random.h"
#include "state/state.h"
#include "towers/panel.h"
#include "towers/sidepanel.h"
#include "towers/towers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the tower panel through headless mouse presses and checks the texts it draws together
// with the shared globals money, clicks, btnpush, btntimer, eventroll and seltype. A test creates
// a tower, runs one frame, then presses points on the panel; each press runs a whole frame while
// the button is down and returns that frame's panel texts. The level is read back from the tower
// list, so a purchase is checked in the tower as well as in the words. Cases that share a test
// call resetall() first, since towers, money and the taunt series would otherwise carry over.
struct Panel : FreshGame {
    void TearDown() override {
        // The log is switched off here as well as in frame(), because a test may turn it on itself
        // and leave it on, as the build button test does.
        HeadlessLogTexts(false);
        FreshGame::TearDown();
    }

    // One frame's pass and side panel; returns the texts drawn on the tower panel.
    static std::vector<std::string> frame() {
        // Logging must be on before the pass and the panel draw, and the texts are copied out
        // before it goes off again.
        HeadlessLogTexts(true);
        reaplists();
        entitypass();
        sidepanel();
        std::vector<std::string> out;
        // Only texts in the panel's box are kept, in drawing order. The build buttons' names and
        // prices at y 100 and 110 fall outside it, so an empty result means that no panel was
        // drawn.
        for (auto& t : HeadlessTexts())
            if (t.x >= 670 && t.y >= 325 && t.y < 445) out.push_back(t.text);
        HeadlessLogTexts(false);
        return out;
    }
    // The frame runs between down and up so that the game sees the button held, and the release
    // makes the next press a new one. The pointer stays where it was put, also for later calls of
    // frame().
    static std::vector<std::string> press(int x, int y) {
        HeadlessMove(x, y);
        HeadlessDown();
        auto texts = frame();
        HeadlessUp();
        return texts;
    }
    // Both points lie well inside their areas: upgrades answer for y 421 to 439 and sales for y
    // 331 to 349, as the press area test pins down.
    static std::vector<std::string> pressupgrade() { return press(750, 430); }
    static std::vector<std::string> presssell() { return press(750, 340); }

    // Creates the tower directly, without a build button and without payment: the first test still
    // expects the full 1000 at level 1.
    static void build(TowerKind kind, int x, int y) {
        if (kind == kGun) creategun(x, y);
        if (kind == kCannon) createcannon(x, y);
        if (kind == kRadar) createradar(x, y);
    }
    // The level of the only tower of a kind, or 0 when there is none.
    static int levelof(TowerKind kind) {
        // The walk overwrites l for each tower it meets, so the result is only meaningful with at
        // most one tower of that kind. The 0 that remains after a sale is what the press area test
        // relies on.
        int l = 0;
        if (kind == kGun) towerlist.walk<tgun>([&](tgun& t) { l = t.upgrd; });
        if (kind == kCannon) towerlist.walk<tcan>([&](tcan& t) { l = t.upgrd; });
        if (kind == kRadar) towerlist.walk<trad>([&](trad& t) { l = t.upgrd; });
        return l;
    }
};

using Lines = std::vector<std::string>;

TEST_F(Panel, TextsPerKindAndLevelAsUpgradesAreBought) {
    struct Case {
        TowerKind kind;
        // At levels 1 and 2 the sell line comes last; at level 3 the button's text does. That is
        // why the taunt test can read the button with back().
        Lines shown[3]; // the panel at levels 1, 2 and 3, in drawing order
        // The first entry is the untouched 1000. For the gun, 1000 - 50 = 950 and 950 - 75 = 875.
        int money[3];   // money left after reaching levels 2 and 3 from 1000
    } cases[] = {
        {kGun,
         {{"Current Range: 50", "Current Speed: 5", "Upgraded Range: 75", "Upgraded Speed: 7",
           "UPGRADE FOR $50", "Sell for $50"},
          {"Current Range: 75", "Current Speed: 7", "Upgraded Range: 100", "Upgraded Speed: 9",
           "UPGRADE FOR $75", "Sell for $75"},
          {"Current Range: 100", "Current Speed: 9", "No More Upgrades", "Sell for $112",
           "CLICK THE BUTTON"}},
         {1000, 950, 875}},
        {kCannon,
         {{"Current Range: 75", "Current Speed: 2", "Upgraded Range: 100", "Upgraded Speed: 3",
           "UPGRADE FOR $100", "Sell for $75"},
          {"Current Range: 100", "Current Speed: 3", "Upgraded Range: 125", "Upgraded Speed: 4",
           "UPGRADE FOR $125", "Sell for $125"},
          {"Current Range: 125", "Current Speed: 4", "No More Upgrades", "Sell for $187",
           "CLICK THE BUTTON"}},
         {1000, 900, 775}},
        {kRadar,
         {{"Current Range: 50", "Current Speed: 1", "Upgraded Range: 60", "Upgraded Speed: 2",
           "UPGRADE FOR 50", "Sell for $82"},
          {"Current Range: 60", "Current Speed: 2", "Upgraded Range: 70", "Upgraded Speed: 4",
           "UPGRADE FOR $100", "Sell for $132"},
          {"Current Range: 70", "Current Speed: 4", "No More Upgrades", "Sell for $182",
           "CLICK THE BUTTON"}},
         {1000, 950, 850}},
    };
    for (const auto& c : cases) {
        resetall();
        money = 1000;
        build(c.kind, 90, 90);
        for (int level = 1; level <= 3; level++) {
            EXPECT_EQ(frame(), c.shown[level - 1]) << c.kind << " at level " << level;
            EXPECT_EQ(money, c.money[level - 1]) << c.kind << " at level " << level;
            // No press at level 3: there the same button moves the taunt series, and the check
            // that clicks is still 1 would fail.
            if (level < 3) pressupgrade();
        }
        EXPECT_EQ(levelof(c.kind), 3);
        EXPECT_EQ(clicks, 1) << "buying the top level moves no taunt";
    }
    // The cannon's blast radius goes with its level.
    resetall();
    money = 1000;
    createcannon(90, 90);
    frame();
    std::vector<int> blasts;
    // The radius is recorded before each press, so the three rounds see levels 1, 2 and 3. The
    // third press comes after the last reading and buys nothing.
    for (int i = 0; i < 3; i++) {
        towerlist.walk<tcan>([&](tcan& t) { blasts.push_back(t.b); });
        pressupgrade();
    }
    EXPECT_EQ(blasts, (std::vector<int>{20, 22, 25}));
}

// The panel words its lines from the figures; these are the words players have always read.
TEST(PanelTexts, EveryKindAndLevelReadsAsItAlwaysHas) {
    struct Case {
        TowerKind kind;
        int level;
        const char *range, *speed, *button, *sell;
    } cases[] = {
        {kGun, 1, "Upgraded Range: 75", "Upgraded Speed: 7", "UPGRADE FOR $50", "Sell for $50"},
        {kGun, 2, "Upgraded Range: 100", "Upgraded Speed: 9", "UPGRADE FOR $75", "Sell for $75"},
        {kGun, 3, "No More Upgrades", "", "", "Sell for $112"},
        {kCannon, 1, "Upgraded Range: 100", "Upgraded Speed: 3", "UPGRADE FOR $100",
         "Sell for $75"},
        {kCannon, 2, "Upgraded Range: 125", "Upgraded Speed: 4", "UPGRADE FOR $125",
         "Sell for $125"},
        {kCannon, 3, "No More Upgrades", "", "", "Sell for $187"},
        {kRadar, 1, "Upgraded Range: 60", "Upgraded Speed: 2", "UPGRADE FOR 50", "Sell for $82"},
        {kRadar, 2, "Upgraded Range: 70", "Upgraded Speed: 4", "UPGRADE FOR $100", "Sell for $132"},
        {kRadar, 3, "No More Upgrades", "", "", "Sell for $182"},
    };
    for (const Case& c : cases) {
        paneltext words = paneltexts(c.kind, c.level);
        EXPECT_EQ(words.range, c.range) << c.kind << "/" << c.level;
        EXPECT_EQ(words.speed, c.speed) << c.kind << "/" << c.level;
        EXPECT_EQ(words.button, c.button) << c.kind << "/" << c.level;
        EXPECT_EQ(words.sell, c.sell) << c.kind << "/" << c.level;
    }
}

TEST_F(Panel, BuildButtonsShowTheirNamesAndPrices) {
    HeadlessLogTexts(true);
    sidepanel();
    std::vector<std::string> shown;
    // The band holds just the two rows of button texts, names at y 100 and prices at y 110, and
    // leaves out whatever else the side panel draws.
    for (auto& t : HeadlessTexts())
        if (t.y >= 100 && t.y <= 110)
            shown.push_back(t.text + " at " + std::to_string(int(t.x)) + "," +
                            std::to_string(int(t.y)));
    EXPECT_EQ(shown, (Lines{"Gun at 670,100", "$100 at 670,110", "Cannon at 710,100",
                            "$150 at 710,110", "Radar at 760,100", "$175 at 760,110"}));
}

TEST_F(Panel, AnUpgradeNeedsExactlyItsPriceAndShortMoneyOnlyPushesTheButton) {
    struct Case {
        TowerKind kind;
        int level, price;
    } cases[] = {{kGun, 1, 50},     {kGun, 2, 75},   {kCannon, 1, 100},
                 {kCannon, 2, 125}, {kRadar, 1, 50}, {kRadar, 2, 100}};
    for (auto c : cases) {
        // One short first, then the exact price. With a price of 50, 49 leaves the gun at level 1
        // and the money at 49, while 50 gives level 2 and leaves 0.
        for (int short_ : {1, 0}) {
            resetall();
            money = 1000;
            build(c.kind, 90, 90);
            frame();
            if (c.level == 2) pressupgrade();
            // Set only after the tower has reached its starting level, since that purchase needs
            // the 1000. btnpush is cleared next because the same purchase has already pushed the
            // button.
            money = c.price - short_;
            btnpush = 0;
            pressupgrade();
            EXPECT_EQ(levelof(c.kind), short_ ? c.level : c.level + 1) << c.kind << "/" << c.level;
            EXPECT_EQ(money, short_ ? c.price - 1 : 0) << c.kind << "/" << c.level;
            // The push shows whether or not the upgrade was paid for, so these two checks do not
            // depend on short_.
            EXPECT_EQ(btnpush, 3);
            EXPECT_EQ(btntimer, 10);
        }
    }
}

TEST_F(Panel, SalesRefundTheFixedFigureOfTheLevel) {
    struct Case {
        TowerKind kind;
        // The figures follow no single formula. A gun at level 3 has cost 100 + 50 + 75 = 225, and
        // half of that rounded down is 112; a radar costs 175 yet refunds 82, not 87. A change of
        // price therefore does not settle the refund.
        int level, refund;
    } cases[] = {{kGun, 1, 50},    {kGun, 2, 75},     {kGun, 3, 112},
                 {kCannon, 1, 75}, {kCannon, 2, 125}, {kCannon, 3, 187},
                 {kRadar, 1, 82},  {kRadar, 2, 132},  {kRadar, 3, 182}};
    for (auto c : cases) {
        resetall();
        money = 1000;
        build(c.kind, 90, 90);
        frame();
        for (int l = 1; l < c.level; l++) pressupgrade();
        // Taken after the upgrades, so that the difference is the refund alone.
        int before = money;
        int clicksbefore = clicks;
        presssell();
        EXPECT_EQ(money, before + c.refund) << c.kind << "/" << c.level;
        EXPECT_TRUE(towerlist.empty());
        EXPECT_EQ(clicks, clicksbefore) << "a sale moves no taunt";
        EXPECT_TRUE(frame().empty()) << "no panel once the tower is sold";
    }
}

TEST_F(Panel, PressAreasAreStrict) {
    struct Case {
        int x, y;
        // Cases come in pairs around an edge: x 671 and 824 work while 670 and 825 do not, and y
        // 421 and 439 work while 420 and 440 do not. A comparison that let the edge itself count
        // would fail here.
        bool upgrades, sells;
    } cases[] = {{671, 421, true, false},  {824, 439, true, false},  {670, 430, false, false},
                 {825, 430, false, false}, {750, 420, false, false}, {750, 440, false, false},
                 {671, 331, false, true},  {824, 349, false, true},  {750, 330, false, false},
                 {750, 350, false, false}};
    for (auto c : cases) {
        resetall();
        money = 1000;
        creategun(90, 90);
        frame();
        press(c.x, c.y);
        // Level 2 means the press upgraded, 0 that the tower was sold, and 1 that the press did
        // neither.
        EXPECT_EQ(levelof(kGun), c.upgrades ? 2 : c.sells ? 0 : 1) << c.x << "," << c.y;
    }
}

TEST_F(Panel, TheTauntSeriesIsSharedAndItsFifteenthPressSetsOffAnEvent) {
    money = 10000;
    creategun(90, 90);
    frame();
    pressupgrade(), pressupgrade();
    creategun(150, 90);
    frame();
    pressupgrade(), pressupgrade();
    // Proves that all four presses bought levels. Had the second pair gone to the first gun,
    // already at level 3, the series would have moved.
    ASSERT_EQ(clicks, 1);

    // Four presses on the second gun's button...
    Lines seen;
    for (int i = 0; i < 4; i++) seen.push_back(pressupgrade().back());
    EXPECT_EQ(seen, (Lines{"Don't Click Me", "Stop Clicking Me!", "I Said Stop!",
                           "What Part of Stop Do"}));
    // ...and the first gun's button goes on from there.
    press(100, 100);
    EXPECT_EQ(frame().back(), "What Part of Stop Do");
    presssell(); // sold at level 3: the series stays
    EXPECT_EQ(clicks, 5);

    // The sale closed the panel, so the second gun has to be selected again before its button can
    // be pressed.
    press(160, 100);
    const char* rest[] = {"You Not Undrestand?!",
                          "What If I Clicked You?",
                          "How Would You Like It?",
                          "Well?!",
                          "Be Careful!",
                          "I Can Blow You Up",
                          "I'm Serious",
                          "Don't Push It!",
                          "Click = BOOM!!!"};
    for (const char* want : rest) EXPECT_EQ(pressupgrade().back(), want);
    EXPECT_EQ(eventroll, 0);
    // The roll comes straight from the generator: seed it for event 6, the money lost.
    int s = 1;
    for (;; s++) {
        SeedRandom(s);
        if (RandomInt(12, 1) == 6) break;
    }
    // The search has already drawn from the generator, so it is seeded again with the seed found.
    // The roll must be the first number drawn after this; another draw earlier in that frame would
    // change the event.
    SeedRandom(s);
    EXPECT_EQ(pressupgrade().back(), "BOOM!");
    EXPECT_EQ(eventroll, 6);
    EXPECT_EQ(money, 0);
    EXPECT_EQ(clicks, 1);
    // 765 is 3 * 255: the drawing colour must be back at full white after the event.
    EXPECT_EQ(HeadlessDrawSettings().r + HeadlessDrawSettings().g + HeadlessDrawSettings().b, 765);
    EXPECT_EQ(pressupgrade().back(), "Don't Click Me");
}

TEST_F(Panel, ABuildButtonClosesThePanelAndTheBuildFrameShowsTwo) {
    money = 1000;
    createradar(90, 90);
    frame();
    press(725, 85); // the cannon button
    EXPECT_EQ(seltype, 0);
    EXPECT_TRUE(frame().empty());
    // In the frame a second radar is built the first is still selected: two panels.
    buildtype = 3;
    auto shown = press(165, 105);
    int panels = 0;
    // rfind with position 0 tests for a prefix. A panel has exactly one "Sell for" line at every
    // level, so counting those lines counts panels.
    for (auto& s : shown) panels += s.rfind("Sell for", 0) == 0;
    EXPECT_EQ(panels, 2);
    int count = 0;
    for (auto& s : frame()) count += s.rfind("Sell for", 0) == 0;
    EXPECT_EQ(count, 1);
}

} // namespace
