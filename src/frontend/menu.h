// The pause menu the window shows over the held picture: its lines and their values, where each
// is drawn and what a key, a controller's button or a click on it means. Plain C++ with no SDL:
// the window hands in the presses and carries out what comes back; the values are the window's
// own controls (controls.h), so its keys and its menu show and change the same ones.
#pragma once

#include "frontend/frontend.h"

// The menu's lines, top down.
enum class MenuLine { Resume, Effects, Music, Speed, FullScreen, Crisp, Controls, EndGame };
constexpr int kMenuLines = 8;

// What the window hears from the menu, and must carry out.
enum class MenuDoes {
    Nothing,    // the menu itself changed, or nothing did
    Volumes,    // the effects' or the music's volume changed: to the mixer at once
    FullScreen, // full screen on or off
    Resume,     // the menu closes and the game goes on
    AskEnd,     // the menu closes and "End this game?" is asked
};

// What a key or a controller's button means to the menu.
enum class MenuKey {
    Up,    // Up, the d-pad's up: the line above
    Down,  // the line below
    Left,  // the line's value one step down, at once
    Right, // one step up
    Take,  // Enter, A: the line taken (Resume, Controls, End game; a switch flips)
    Close, // P, Escape, B: the menu closes and the game goes on (the Controls page: back)
};

// The menu is up, at its first line (P, Pause, a controller's Start).
void OpenMenu();
void CloseMenu();
bool MenuUp();
MenuLine MenuAt();   // the line chosen
bool MenuKeysPage(); // the Controls page shows instead of the lines

// A page that shows a menu of its own asks the window not to draw this one (on by default);
// the window then pauses with "PAUSED" alone.
void SetMenuDrawn(bool drawn);
bool MenuDrawn();

MenuDoes MenuPress(MenuKey key);
// A click at canvas (x, y): a line chosen and taken, an arrow beside its value stepped; outside
// the menu nothing at all.
MenuDoes MenuClick(int x, int y);

// The line's value as the menu shows it ("6", "off", "2x"); "" for a line without one.
const char* MenuValue(MenuLine line);
// Draws the menu (or its Controls page) below the "PAUSED" the overlays draw.
void DrawMenu(Painter& p);

// Closed, at its first line, drawn: as a new window starts.
void ForgetMenu();
