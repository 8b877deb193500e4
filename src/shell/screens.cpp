// The title screen, the game-over fade, the victory screen and the scrolling water. None of
// them clears the screen: each draws over what the back buffer already holds.
#include "shell/screens.h"

#include "assets/catalogue.h"
#include "platform/platform.h"
#include "state/snapshot.h"
#include "state/state.h"

#include <cstring>
#include <string>

#ifndef KORBETH_URL
#define KORBETH_URL "https://korbeth.example.org/games"
#endif

const char* makerurl() { return KORBETH_URL; }

const char* makerurltext() {
    const char* url = KORBETH_URL;
    if (const char* s = std::strstr(url, "://")) return s + 3;
    return url;
}

namespace {

struct TitleLine {
    const char* text;
    float scale;
    float x, y;
};

void drawtitle() {
    static const std::string visit = std::string("Visit ") + makerurltext() + "!";
    const TitleLine lines[] = {
        {"Korbeth's Tower", 5, 30, 70},  {"Defense", 5, 190, 120},
        {"Click to Begin", 3, 150, 200}, {"Designed by Korbeth", 2, 150, 390},
        {visit.c_str(), 1, 150, 430},
    };
    for (const auto& l : lines) {
        SetDrawScale(l.scale, l.scale);
        DrawTextAt(l.text, l.x, l.y);
    }
}

// The band of the web-page line; every bound is strict.
bool inlink() {
    int x = PointerX(), y = PointerY();
    return x > 150 && x < 440 && y > 430 && y < 450;
}

// The page opens once per press, when the button goes down on its line: a held button would
// otherwise open a browser tab in every frame.
void openonpress() {
    if (MouseClicked(1) && inlink()) OpenURL(makerurl());
}

} // namespace

void titlescreen() {
    phase = Phase::title;
    PlayMusic(Tune::Title);
    drawtitle();
    Flip(-1);
    openonpress();
    bool done = false;
    // A rewind asked at one of its flips leaves the title at once, for the shell to take.
    while (!done && !rewinding()) {
        drawtitle();
        openonpress();
        if (MouseHeld(1) && !inlink()) done = true;
        Flip(-1);
    }
    if (rewinding()) return;
    ForgetMouseClicks();
    ForgetKeys();
    phase = Phase::play;
}

void gameover() {
    PlayMusic(Tune::GameOver);
    SetColor(fadered, fadegreen, fadeblue);
    SetDrawScale(8, 8);
    fadered = fadered + 1;
    fadegreen = fadegreen - 1;
    fadeblue = fadeblue - 1;
    DrawTextAt("GAME OVER", 30, 170);
    Pause(100);
    if (fadered > 255) fadered = 255;
    if (fadegreen < 0) fadegreen = 0;
    if (fadeblue < 0) fadeblue = 0;
    if (fadered == 255 && fadegreen == 0 && fadeblue == 0) {
        Pause(10000);
        resetgame();
        titlescreen();
    }
    SetColor(255, 255, 255);
    SetDrawScale(1, 1);
}

void victory() {
    phase = Phase::victory;
    PlayMusic(Tune::Victory);
    for (;;) {
        SetDrawScale(12, 12);
        SetColor(0, 255, 255);
        DrawTextAt("You Win!!", 0, 125);
        SetDrawScale(1, 1);
        SetColor(255, 255, 255);
        Flip(-1);
        if (rewinding()) return;
        if (MouseHeld(1)) break;
    }
    // The click that leaves the victory screen must not also leave the title screen that
    // follows: a real click lasts longer than a frame.
    ForgetMouseClicks();
    resetgame();
    endstate = 2;
    phase = Phase::play;
}

void drawwater() {
    SetAlpha(1);
    DrawTiled(waterimg, float(scrolla / 10), float(scrollb / 10), 0);
    SetAlpha(0.5f);
    DrawTiled(water1img, float(scrollc / 11), 0, 0);
    SetAlpha(0.333333f);
    DrawTiled(waterimg, float(-scrollb / 10), float(-scrollc / 10), 0);
    scrolla = scrolla + 3;
    scrollb = scrollb + 4;
    scrollc = scrollc - 5;
    SetAlpha(1);
    SetDrawAngle(0);
}
