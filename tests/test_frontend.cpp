// The window's furniture without SDL: what the overlays, the offer and the notes lay out,
// caught by a painter that writes down what it is asked to draw.
#include "frontend/controls.h"
#include "frontend/font.h"
#include "frontend/menu.h"
#include "frontend/notes.h"
#include "frontend/offer.h"
#include "frontend/overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every fill and every line of glyphs it was asked for, the glyphs back in characters.
struct Written : Painter {
    std::vector<Box> fills;
    std::string text; // each run of glyphs on one line, then '|'
    float lasty = -1, lastx = 0;
    void fill(const Box& b, Rgba, bool) override { fills.push_back(b); }
    void glyph(int index, const Box& cell, uint8_t) override {
        if (cell.y != lasty || cell.x < lastx) text += text.empty() ? "" : "|";
        lasty = cell.y, lastx = cell.x;
        text += char(index + 32);
    }
};

void forget() {
    gControls = WindowControls{};
    ForgetOffer();
    ForgetNotes();
    ForgetMenu();
}

// The furniture as a new window finds it, before the test and after it.
struct Fresh {
    Fresh() { forget(); }
    ~Fresh() { forget(); }
};

TEST(Font, AWalkAlongALineSkipsWhatTheFontLacksAndLeavesNoGap) {
    std::string cells;
    forglyphs("a\x1b[2J\xc3\xa9z",
              [&](int glyph, int at) { cells += char(glyph + 32) + std::to_string(at) + " "; });
    EXPECT_EQ(cells, "a0 [1 22 J3 z4 ");
    EXPECT_EQ(glyphcount("a\x1b[2J\xc3\xa9z"), 5);
}

// The offer's button takes a click inside it and none beside it, its middle is inside, and one
// with nothing to take takes nothing; it comes up only when raised, with the game's first frame.
TEST(Offer, TheButtonTakesClicksInsideItOnlyAndComesUpWithTheFirstFrame) {
    Fresh fresh;
    bool answered = false, took = false;
    OfferInWindow({"Continue level 3 (Enter)", "last played today at 10:00", "New game (click)",
                   true, [&](bool t) { answered = true, took = t; }, "", ""});
    EXPECT_FALSE(OfferUp()) << "up before the game's first frame";
    Written nothing;
    DrawOffer(nothing);
    EXPECT_TRUE(nothing.fills.empty());
    RaiseOffer();
    ASSERT_TRUE(OfferUp());
    int mx, my;
    OfferButtonMiddle(&mx, &my);
    EXPECT_TRUE(OfferTakes(mx, my));
    // The head at twice the font's size with 12 pixels either side, 40 high, centred.
    float w = 24 * 16 + 24, left = (kCanvasW - w) / 2;
    struct Click {
        float x, y;
        bool takes;
    } clicks[] = {{left, 272, true},      {left - 1, 272, false},  {left + w - 1, 311, true},
                  {left + w, 300, false}, {float(mx), 271, false}, {float(mx), 312, false}};
    for (const Click& c : clicks)
        EXPECT_EQ(OfferTakes(int(c.x), int(c.y)), c.takes) << c.x << ", " << c.y;
    Written drawn;
    DrawOffer(drawn);
    EXPECT_EQ(drawn.text, "Continue level 3 (Enter)|last played today at 10:00|New game (click)");
    AnswerOffer(true);
    EXPECT_TRUE(answered && took);
    EXPECT_FALSE(OfferUp());

    OfferInWindow({"The last game cannot be continued", "why", "New game (click)", false,
                   [&](bool t) { took = t; }, "", ""});
    RaiseOffer();
    OfferButtonMiddle(&mx, &my);
    EXPECT_FALSE(OfferTakeable());
    EXPECT_FALSE(OfferTakes(mx, my));
    AnswerOffer(true);
    EXPECT_FALSE(took) << "an offer with nothing to take was taken";
}

// What stands over the frame for each of the window's controls, and the note's ten seconds from
// its first drawing.
TEST(Overlays, EachControlShowsItsLineAndTheNoteLastsTenSeconds) {
    Fresh fresh;
    struct Case {
        const char* what;
        void (*set)();
        std::string text;
    } cases[] = {
        {"nothing", [] {}, ""},
        {"paused", [] { gControls.paused = true; }, "PAUSED"},
        {"fast", [] { gControls.speed = 4; }, "4x"},
        {"volume", [] { gControls.volume = 3, gControls.volumeshown = 1000; }, "VOLUME ###....."},
        {"music off",
         [] { gControls.music = 0, gControls.musicshown = true, gControls.volumeshown = 1000; },
         "MUSIC OFF"},
        {"muted", [] { gControls.muted = true, gControls.volumeshown = 1000; }, "MUTED"},
        {"volume gone", [] { gControls.volumeshown = 500; }, ""},
    };
    for (const Case& c : cases) {
        gControls = WindowControls{};
        c.set();
        Written w;
        DrawOverlays(w, 500);
        EXPECT_EQ(w.text, c.text) << c.what;
        EXPECT_EQ(OverlaysShown(500), !c.text.empty()) << c.what;
    }

    gControls = WindowControls{};
    ShowNote("This game is not being kept");
    EXPECT_TRUE(NoteShown(100000)) << "a note not yet drawn waits for its first frame";
    Written first;
    DrawOverlays(first, 2000);
    EXPECT_EQ(first.text, "This game is not being kept");
    EXPECT_TRUE(NoteShown(11999));
    EXPECT_FALSE(NoteShown(12000));
    EXPECT_NE(ControlsKey(11999), ControlsKey(12000)) << "a page would not hear the note go";
}

// What stays over the frame without a time: the muted mark while the sound or the music is off,
// the question before ending, the first start's hint (for eight seconds from its first drawing)
// and the pause menu below "PAUSED", but for a page that shows its own.
TEST(Overlays, TheMarksTheQuestionTheHintAndTheMenuStandUntilTheyGo) {
    Fresh fresh;
    struct Case {
        const char* what;
        void (*set)();
        std::string text;
    } cases[] = {
        {"sound off", [] { gControls.muted = true; }, "MUTED"},
        {"music off", [] { gControls.music = 0; }, "MUSIC OFF"},
        {"both off", [] { gControls.muted = true, gControls.music = 0; }, "MUTED"},
        {"asked in play", [] { gControls.question = Question::EndGame; },
         "End this game?|Escape or Enter: yes   any other key: no"},
        {"asked on the title", [] { gControls.question = Question::Quit; },
         "Quit the game?|Escape or Enter: yes   any other key: no"},
        {"the menu",
         [] {
             gControls.paused = true;
             OpenMenu();
         },
         "PAUSED|> Resume|  Effects<8>|  Music<6>|  Speed<1x>|  Full screen<off>|"
         "  Crisp pixels<off>|  Controls|  End game"},
        {"the menu a page does not want",
         [] {
             gControls.paused = true;
             OpenMenu();
             SetMenuDrawn(false);
         },
         "PAUSED"},
    };
    for (const Case& c : cases) {
        forget();
        c.set();
        Written w;
        DrawOverlays(w, 500);
        // A line's name, its arrows and its value are drawn as one line of the painter's.
        EXPECT_EQ(w.text, c.text) << c.what;
        EXPECT_TRUE(OverlaysShown(500)) << c.what;
    }
    forget();
    ShowHint();
    Written first;
    DrawOverlays(first, 1000);
    EXPECT_EQ(first.text, "P: pause and settings");
    EXPECT_TRUE(HintShown(8999));
    EXPECT_FALSE(HintShown(9000));
}

// The menu's keys, one press a row from where the last left it: the line chosen, the value it
// leaves and what the window is to carry out.
TEST(Menu, KeysMoveAndChangeAtOnceAndTakeALine) {
    Fresh fresh;
    OpenMenu();
    struct Step {
        MenuKey key;
        MenuLine at;   // after it
        MenuDoes does; // what the window is told
        int volume, music, speed;
        bool crisp, up, keys;
    } steps[] = {
        {MenuKey::Up, MenuLine::EndGame, MenuDoes::Nothing, 8, 6, 1, false, true, false},
        {MenuKey::Down, MenuLine::Resume, MenuDoes::Nothing, 8, 6, 1, false, true, false},
        {MenuKey::Left, MenuLine::Resume, MenuDoes::Nothing, 8, 6, 1, false, true, false},
        {MenuKey::Down, MenuLine::Effects, MenuDoes::Nothing, 8, 6, 1, false, true, false},
        {MenuKey::Right, MenuLine::Effects, MenuDoes::Volumes, 8, 6, 1, false, true, false},
        {MenuKey::Left, MenuLine::Effects, MenuDoes::Volumes, 7, 6, 1, false, true, false},
        {MenuKey::Down, MenuLine::Music, MenuDoes::Nothing, 7, 6, 1, false, true, false},
        {MenuKey::Left, MenuLine::Music, MenuDoes::Volumes, 7, 5, 1, false, true, false},
        {MenuKey::Take, MenuLine::Music, MenuDoes::Volumes, 7, 6, 1, false, true, false},
        {MenuKey::Down, MenuLine::Speed, MenuDoes::Nothing, 7, 6, 1, false, true, false},
        {MenuKey::Right, MenuLine::Speed, MenuDoes::Nothing, 7, 6, 2, false, true, false},
        {MenuKey::Right, MenuLine::Speed, MenuDoes::Nothing, 7, 6, 4, false, true, false},
        {MenuKey::Right, MenuLine::Speed, MenuDoes::Nothing, 7, 6, 4, false, true, false},
        {MenuKey::Down, MenuLine::FullScreen, MenuDoes::Nothing, 7, 6, 4, false, true, false},
        {MenuKey::Left, MenuLine::FullScreen, MenuDoes::FullScreen, 7, 6, 4, false, true, false},
        {MenuKey::Down, MenuLine::Crisp, MenuDoes::Nothing, 7, 6, 4, false, true, false},
        {MenuKey::Take, MenuLine::Crisp, MenuDoes::Nothing, 7, 6, 4, true, true, false},
        {MenuKey::Down, MenuLine::Controls, MenuDoes::Nothing, 7, 6, 4, true, true, false},
        {MenuKey::Take, MenuLine::Controls, MenuDoes::Nothing, 7, 6, 4, true, true, true},
        {MenuKey::Down, MenuLine::Controls, MenuDoes::Nothing, 7, 6, 4, true, true, false},
        {MenuKey::Down, MenuLine::EndGame, MenuDoes::Nothing, 7, 6, 4, true, true, false},
        {MenuKey::Take, MenuLine::EndGame, MenuDoes::AskEnd, 7, 6, 4, true, false, false},
    };
    for (const Step& s : steps) {
        MenuDoes does = MenuPress(s.key);
        SCOPED_TRACE(int(&s - steps));
        EXPECT_EQ(does, s.does);
        EXPECT_EQ(MenuAt(), s.at);
        EXPECT_EQ(gControls.volume, s.volume);
        EXPECT_EQ(gControls.music, s.music);
        EXPECT_EQ(gControls.speed, s.speed);
        EXPECT_EQ(gControls.integerscale, s.crisp);
        EXPECT_EQ(MenuUp(), s.up);
        EXPECT_EQ(MenuKeysPage(), s.keys);
    }
    // Music down to off keeps what it comes back on at; a volume's change turns sound off off,
    // as the volume keys do.
    OpenMenu();
    MenuPress(MenuKey::Down), MenuPress(MenuKey::Down);
    gControls.muted = true;
    for (int i = 0; i < 9; i++) MenuPress(MenuKey::Left);
    EXPECT_EQ(gControls.music, 0);
    EXPECT_EQ(std::string(MenuValue(MenuLine::Music)), "off");
    EXPECT_EQ(gControls.musicon, 1);
    EXPECT_FALSE(gControls.muted);
    EXPECT_EQ(MenuPress(MenuKey::Close), MenuDoes::Resume);
    EXPECT_FALSE(MenuUp());
    EXPECT_EQ(MenuPress(MenuKey::Down), MenuDoes::Nothing) << "a closed menu takes no key";
}

// A click chooses the line under it and takes it, or steps its value by the arrow it is on;
// outside the menu's panel a click does nothing.
TEST(Menu, AClickTakesItsLineOrStepsByItsArrow) {
    Fresh fresh;
    struct Click {
        int x, y;
        MenuLine at;
        MenuDoes does;
        int volume, speed;
        bool up;
    } clicks[] = {
        {482, 316, MenuLine::Effects, MenuDoes::Volumes, 7, 1, true}, // Effects' <
        {562, 316, MenuLine::Effects, MenuDoes::Volumes, 8, 1, true}, // Effects' >
        {300, 316, MenuLine::Effects, MenuDoes::Volumes, 8, 1, true}, // its name: takes it, at 8
        {562, 364, MenuLine::Speed, MenuDoes::Nothing, 8, 2, true},   // Speed's >
        {100, 364, MenuLine::Speed, MenuDoes::Nothing, 8, 2, true},   // beside the panel
        {300, 260, MenuLine::Speed, MenuDoes::Nothing, 8, 2, true},   // above it
        {300, 460, MenuLine::EndGame, MenuDoes::AskEnd, 8, 2, false}, // End game
    };
    OpenMenu();
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(MenuClick(c.x, c.y), c.does);
        EXPECT_EQ(MenuAt(), c.at);
        EXPECT_EQ(gControls.volume, c.volume);
        EXPECT_EQ(gControls.speed, c.speed);
        EXPECT_EQ(MenuUp(), c.up);
    }
    OpenMenu();
    EXPECT_EQ(MenuClick(300, 292), MenuDoes::Resume);
    EXPECT_FALSE(MenuUp());
}

} // namespace
