// The pause menu: one table of its lines, each with its name and how its value steps, laid out
// in a panel below "PAUSED"; the keys, the controller's buttons and the mouse all come to the
// same steps, so a table of presses tests them alike.
#include "frontend/menu.h"

#include "frontend/controls.h"
#include "frontend/font.h"
#include "frontend/label.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Where the menu stands, canvas pixels: a panel below "PAUSED" (drawn at scale 4 about the
// picture's middle), clear of the side panel, one line of the font every 24 pixels.
constexpr float kPanelX = 250, kPanelW = 340, kPanelY = 276;
constexpr float kFirstY = 284, kPitch = 24;  // the first line's text, and from line to line
constexpr float kNameX = 270;                // the line's name
constexpr float kLeftX = 478, kRightX = 558; // the arrows' letters "<" and ">"
constexpr float kArrowW = 24;                // an arrow's clickable width, about its letter
constexpr float kValueX = 490, kValueW = 64; // the value, centred between the arrows

bool up = false;
int at = 0;         // the line chosen, a MenuLine
bool keys = false;  // the Controls page shows
bool drawn = true;  // the window draws the menu (a page may show its own)
std::string valued; // MenuValue's text, kept for its room

// One line: what it is called and what a step of its value does (nullptr: it has none).
struct Line {
    MenuLine line;
    const char* name;
    MenuDoes (*step)(int by); // by: -1 or +1
};

void effects(int by) {
    gControls.volume = std::clamp(gControls.volume + by, 0, 8);
    gControls.muted = false; // as the volume keys do
}

void music(int by) {
    gControls.music = std::clamp(gControls.music + by, 0, 8);
    if (gControls.music > 0) gControls.musicon = gControls.music;
    gControls.muted = false;
}

void speed(int by) {
    gControls.speed = by > 0 ? std::min(4, gControls.speed * 2) : std::max(1, gControls.speed / 2);
}

const Line kLines[kMenuLines] = {
    {MenuLine::Resume, "Resume", nullptr},
    {MenuLine::Effects, "Effects",
     [](int by) {
         effects(by);
         return MenuDoes::Volumes;
     }},
    {MenuLine::Music, "Music",
     [](int by) {
         music(by);
         return MenuDoes::Volumes;
     }},
    {MenuLine::Speed, "Speed",
     [](int by) {
         speed(by);
         return MenuDoes::Nothing;
     }},
    {MenuLine::FullScreen, "Full screen", [](int) { return MenuDoes::FullScreen; }},
    {MenuLine::Crisp, "Crisp pixels",
     [](int) {
         gControls.integerscale = !gControls.integerscale;
         return MenuDoes::Nothing;
     }},
    {MenuLine::Controls, "Controls", nullptr},
    {MenuLine::EndGame, "End game", nullptr},
};

// What the Controls page lists, the window's keys beside the controller's buttons.
constexpr const char* kKeyRows[][2] = {
    {"Keys", "Controller"},
    {"", ""},
    {"Space     next wave", "A         click"},
    {"P, Pause  this menu", "B         cancel"},
    {"Escape    end the game", "X         a tower's panel"},
    {"F         speed 1x 2x 4x", "Y         next wave"},
    {"M         sound off, on", "Start     this menu"},
    {"- =       effects volume", "LB RB     speed"},
    {"[ ]       music volume", "Back      end the game"},
    {"N         music off, on", "d-pad     step to a target"},
    {"F11       full screen", "stick     move the pointer"},
    {"I         crisp pixels", ""},
};

// Taking a line: Resume, Controls and End game do what they say; a value steps up and a switch
// flips, so that Enter alone reaches every setting.
MenuDoes take() {
    switch (MenuLine(at)) {
    case MenuLine::Resume: CloseMenu(); return MenuDoes::Resume;
    case MenuLine::Controls: keys = true; return MenuDoes::Nothing;
    case MenuLine::EndGame: CloseMenu(); return MenuDoes::AskEnd;
    default: return kLines[at].step(+1);
    }
}

float liney(int i) { return kFirstY + kPitch * float(i); }

bool inside(float x, float y, float left, float top, float w, float h) {
    return x >= left && x < left + w && y >= top && y < top + h;
}

} // namespace

void OpenMenu() { up = true, at = 0, keys = false; }
void CloseMenu() { up = false, keys = false; }
bool MenuUp() { return up; }
MenuLine MenuAt() { return MenuLine(at); }
bool MenuKeysPage() { return up && keys; }

void SetMenuDrawn(bool d) { drawn = d; }
bool MenuDrawn() { return drawn; }

MenuDoes MenuPress(MenuKey key) {
    if (!up) return MenuDoes::Nothing;
    if (keys) {
        // The page goes back to the lines; P, Escape and B close the menu from it as well.
        keys = false;
        if (key != MenuKey::Close) return MenuDoes::Nothing;
    }
    switch (key) {
    case MenuKey::Up: at = (at + kMenuLines - 1) % kMenuLines; return MenuDoes::Nothing;
    case MenuKey::Down: at = (at + 1) % kMenuLines; return MenuDoes::Nothing;
    case MenuKey::Left:
    case MenuKey::Right:
        return kLines[at].step ? kLines[at].step(key == MenuKey::Left ? -1 : 1) : MenuDoes::Nothing;
    case MenuKey::Take: return take();
    case MenuKey::Close: CloseMenu(); return MenuDoes::Resume;
    }
    return MenuDoes::Nothing;
}

MenuDoes MenuClick(int cx, int cy) {
    if (!up) return MenuDoes::Nothing;
    if (keys) {
        keys = false;
        return MenuDoes::Nothing;
    }
    float x = float(cx), y = float(cy);
    for (int i = 0; i < kMenuLines; i++) {
        float top = liney(i) - (kPitch - 16) / 2;
        if (!inside(x, y, kPanelX, top, kPanelW, kPitch)) continue;
        at = i;
        const Line& l = kLines[i];
        if (l.step && inside(x, y, kLeftX + 4 - kArrowW / 2, top, kArrowW, kPitch))
            return l.step(-1);
        if (l.step && inside(x, y, kRightX + 4 - kArrowW / 2, top, kArrowW, kPitch))
            return l.step(+1);
        return take();
    }
    return MenuDoes::Nothing;
}

const char* MenuValue(MenuLine line) {
    auto onoff = [](bool on) { return on ? "on" : "off"; };
    switch (line) {
    case MenuLine::Effects:
        valued = gControls.volume == 0 ? "off" : std::to_string(gControls.volume);
        break;
    case MenuLine::Music:
        valued = gControls.music == 0 ? "off" : std::to_string(gControls.music);
        break;
    case MenuLine::Speed: valued = std::to_string(gControls.speed) + "x"; break;
    case MenuLine::FullScreen: valued = onoff(gControls.fullscreen); break;
    case MenuLine::Crisp: valued = onoff(gControls.integerscale); break;
    default: valued.clear();
    }
    return valued.c_str();
}

void DrawMenu(Painter& p) {
    if (!up || !drawn) return;
    if (keys) {
        p.fill({40, 40, kCanvasW - 80, kCanvasH - 80}, {0, 0, 0, 215}, true);
        centred(p, "Controls", 52, 2, 255);
        for (int r = 0; r < int(std::size(kKeyRows)); r++)
            for (int c = 0; c < 2; c++)
                drawtext(p, kKeyRows[r][c], c == 0 ? 80.f : 440.f, 100 + 22 * float(r), 1, 255);
        centred(p, "Any key or click: back", kCanvasH - 70, 1, 200);
        return;
    }
    p.fill({kPanelX, kPanelY, kPanelW, kPitch * kMenuLines + 8}, {0, 0, 0, 235}, true);
    for (int i = 0; i < kMenuLines; i++) {
        float y = liney(i);
        bool chosen = i == at;
        if (chosen) p.fill({kPanelX + 4, y - 4, kPanelW - 8, kPitch}, {255, 255, 255, 60}, true);
        uint8_t grey = chosen ? 255 : 190;
        std::string name = std::string(chosen ? "> " : "  ") + kLines[i].name;
        drawtext(p, name, kNameX - 16, y, 1, grey);
        std::string value = MenuValue(kLines[i].line);
        if (value.empty()) continue;
        drawtext(p, "<", kLeftX, y, 1, grey);
        drawtext(p, value, kValueX + (kValueW - textwidth(value, 1)) / 2, y, 1, grey);
        drawtext(p, ">", kRightX, y, 1, grey);
    }
}

void ForgetMenu() {
    up = false, at = 0, keys = false, drawn = true;
    valued.clear();
}
