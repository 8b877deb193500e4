// The window's furniture without SDL: what the overlays, the offer and the notes lay out,
// caught by a painter that writes down what it is asked to draw.
#include "frontend/controls.h"
#include "frontend/font.h"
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

} // namespace
