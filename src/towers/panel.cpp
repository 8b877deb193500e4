// The tower panel in the lower side panel: the selected tower's figures, its upgrade and sale,
// and at the top level a button that answers each press with a taunt until the fifteenth sets
// off a random event.
#include "towers/panel.h"

#include "platform/platform.h"
#include "state/state.h"
#include "towers/buttonevent.h"
#include "towers/figures.h"
#include "towers/towers.h"

#include <string>

namespace {

const char* const kTaunts[15] = {
    "CLICK THE BUTTON",
    "Don't Click Me",
    "Stop Clicking Me!",
    "I Said Stop!",
    "What Part of Stop Do",
    "You Not Undrestand?!",
    "What If I Clicked You?",
    "How Would You Like It?",
    "Well?!",
    "Be Careful!",
    "I Can Blow You Up",
    "I'm Serious",
    "Don't Push It!",
    "Click = BOOM!!!",
    "BOOM!",
};

// Press areas, pointer strictly inside.
bool inupgrade(int px, int py) { return 670 < px && px < 825 && 420 < py && py < 440; }
bool insell(int px, int py) { return 670 < px && px < 825 && 330 < py && py < 350; }

void text(const std::string& s, float x, float y) { DrawTextAt(s.c_str(), x, y); }

template <class T> void setlevel(T& t, int level) {
    const towerlevel& f = figures(T::kind, level);
    t.upgrd = level;
    t.rng = f.rng;
    t.spd = f.spd;
    if constexpr (requires { t.b; }) t.b = f.b;
}

// The tower leaves towerlist at once; the panel's walk goes on past it.
template <class T> void sell(T& t) {
    money = money + figures(T::kind, t.upgrd).refund;
    towerlist.remove(&t);
    ForgetMouseClicks();
}

template <class T> void drawpanel(const T& t) {
    SetColor(100, 100, 100);
    SetAlpha(0.6f);
    DrawRect(669, 329, 165, 120);
    if (T::kind == kGun) {
        // The gun shows its range only while its panel shows.
        SetColor(255, 255, 255);
        DrawOval(t.X - t.rng + 15, t.Y - t.rng + 15, 2 * t.rng, 2 * t.rng);
    }
    SetAlpha(1.0f);
    SetColor(0, 0, 0);
    DrawRect(664, 324, 167, 122);
    SetColor(200, 200, 200);
    DrawRect(665, 325, 165, 120);
    SetColor(0, 0, 0);
    text("Current Range: " + std::to_string(t.rng), 670, 350);
    text("Current Speed: " + std::to_string(t.spd), 670, 365);
    SetColor(100, 100, 100);
    SetAlpha(0.6f);
    DrawRect(673, 423, 155, 20);
    SetAlpha(1.0f);
    SetColor(0, 0, 0);
    DrawRect(669 + btnpush, 419 + btnpush, 157, 22);
    SetColor(200, 200, 200);
    DrawRect(670 + btnpush, 420 + btnpush, 155, 20);
    SetColor(0, 0, 0);
    DrawRect(669, 329, 157, 22);
    SetColor(200, 200, 200);
    DrawRect(670, 330, 155, 20);
    SetColor(0, 0, 0);
}

template <class T> void panel(T& t) {
    // Its two buttons, for a controller's pointer; a press strictly inside acts.
    PointAt(Spot::PanelButton, 671, 421, 154, 19);
    PointAt(Spot::PanelButton, 671, 331, 154, 19);
    int px = PointerX(), py = PointerY();
    // Counted before any upgrade below, so the press that buys the top level moves no taunt.
    if (MouseHeld(1) && inupgrade(px, py)) {
        btnpush = 3;
        btntimer = 10;
        if (t.upgrd == 3) clicks = clicks + 1;
    }
    drawpanel(t);

    paneltext words = paneltexts(T::kind, t.upgrd);
    if (t.upgrd != 3) {
        text(words.range, 670, 390);
        text(words.speed, 670, 405);
        text(words.button, 675 + btnpush, 425 + btnpush);
        text(words.sell, 675, 330);
        if (MouseHeld(1) && 670 < px && px < 825) {
            int32_t price = figures(T::kind, t.upgrd).upcost;
            // Money short of the price buys nothing: the button only shows pushed in.
            if (inupgrade(px, py) && money >= price) {
                setlevel(t, t.upgrd + 1);
                money = money - price;
                ForgetMouseClicks();
            }
            if (insell(px, py)) sell(t);
        }
    } else {
        text(words.range, 670, 390);
        text(words.sell, 675, 330);
        if (MouseHeld(1) && insell(px, py)) sell(t);
        text(taunt(clicks), 675 + btnpush, 425 + btnpush);
        if (clicks == 15) {
            buttonevent();
            clicks = 1;
        }
    }
    SetColor(255, 255, 255);
}

template <class T> bool panels() {
    bool shown = false;
    towerlist.walk<T>([&](T& t) {
        if (t.supgrades == 1) panel(t), shown = true;
    });
    return shown;
}

} // namespace

paneltext paneltexts(TowerKind kind, int level) {
    const towerlevel& now = figures(kind, level);
    paneltext words;
    words.sell = "Sell for $" + std::to_string(now.refund);
    if (level >= 3) {
        words.range = "No More Upgrades";
        return words;
    }
    const towerlevel& next = figures(kind, level + 1);
    words.range = "Upgraded Range: " + std::to_string(next.rng);
    words.speed = "Upgraded Speed: " + std::to_string(next.spd);
    words.button = "UPGRADE FOR " + std::string(now.upsign) + std::to_string(now.upcost);
    return words;
}

// The series never passes 15 in play (the fifteenth press sets it back to 1); a stray value
// shows the nearest end rather than reading past the table.
const char* taunt(int32_t clicks) {
    if (clicks < 1) clicks = 1;
    if (clicks > 15) clicks = 15;
    return kTaunts[clicks - 1];
}

bool towerpanel() {
    bool shown = false;
    if (seltype == kGun) shown = panels<tgun>() || shown;
    if (seltype == kCannon) shown = panels<tcan>() || shown;
    if (seltype == kRadar) shown = panels<trad>() || shown;
    return shown;
}
