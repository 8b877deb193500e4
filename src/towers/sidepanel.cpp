// The side panel right of the map: build buttons with their prices, money, lives and level,
// and the placement of a tower on the 30-pixel grid off the road.
#include "towers/sidepanel.h"

#include "enemies/road.h"
#include "platform/platform.h"
#include "state/state.h"
#include "towers/figures.h"
#include "towers/panel.h"
#include "towers/towers.h"

#include <algorithm>
#include <string>

namespace {

// The build buttons: kind, pointer x strictly between, where its picture and texts go. The
// radar's press area starts at 750 although its picture is drawn at 760.
struct button {
    TowerKind kind;
    int x0, x1; // pointer x strictly between, pixels (y strictly between 70 and 100)
    int drawx;  // left of its picture and texts, pixels
};
const button kButtons[] = {
    {kGun, 670, 700, 670},
    {kCannon, 710, 740, 710},
    {kRadar, 750, 780, 760},
};

void (*const kCreate[4])(int32_t, int32_t) = {nullptr, creategun, createcannon, createradar};

void text(const std::string& s, float x, float y) { DrawTextAt(s.c_str(), x, y); }

// Where the heading "Towers" is: a click there presses nothing, and so ends a build mode.
constexpr int kHeadingX = 750, kHeadingY = 30;

template <class T> void taketowers(bool (&taken)[16][22]) {
    towerlist.walk<T>([&](T& t) {
        PointAt(Spot::Tower, t.X + 1, t.Y + 1, 29, 29); // a press strictly inside selects it
        int col = t.X / 30, row = t.Y / 30;
        if (t.X >= 0 && t.Y >= 0 && col < 22 && row < 16) taken[row][col] = true;
    });
}

// Tells a controller's pointer what this frame offers: the build buttons, every tower, and in
// build mode every free cell a tower may stand on; and what a cancel clicks. It reads the state
// as the frame leaves it and changes nothing.
void tellspots(bool panelshown) {
    for (const button& b : kButtons) PointAt(Spot::BuildButton, b.x0 + 1, 71, b.x1 - b.x0 - 1, 29);
    bool taken[16][22] = {};
    taketowers<tgun>(taken);
    taketowers<tcan>(taken);
    taketowers<trad>(taken);
    if (buildtype != 0) {
        // A cell is free where a click on its middle would build: off the road, and empty.
        for (int row = 0; row < 16; row++)
            for (int col = 0; col < 22; col++)
                if (!taken[row][col] && !roadzone(col * 30 + 15, row * 30 + 15))
                    PointAt(Spot::Cell, col * 30, row * 30, 30, 30);
        CancelBy(kHeadingX, kHeadingY);
    } else if (panelshown) {
        // Only a press on a build button closes the panel. If the money pays for a gun, that
        // press begins building one, which a click on the heading a frame later ends.
        const button& gun = kButtons[0];
        CancelBy((gun.x0 + gun.x1) / 2, 85);
        CancelBy(kHeadingX, kHeadingY);
    }
}

} // namespace

// Nothing is built where the pointer itself (not its cell) is on a road rectangle or on its
// border. The one exception is the window's top row, where the road leaves into the town: a
// click there builds.
bool roadzone(int px, int py) {
    for (const RoadRect& r : roadarea)
        if (r.x0 <= px && px <= r.x1 && std::max(r.y0, 1) <= py && py <= r.y1) return true;
    return false;
}

void placetower() {
    if (buildtype >= kGun && buildtype <= kRadar) {
        TowerKind kind = TowerKind(buildtype);
        int px = PointerX(), py = PointerY();
        int cx = px / 30 * 30, cy = py / 30 * 30;
        int32_t price = kindfigures(kind).price;
        if (MouseClicked(1)) {
            // A click on the side panel or on the road ends the build mode.
            if (px >= 660 || roadzone(px, py)) {
                buildtype = 0;
            } else {
                // The money was checked when the mode began; the mode ends once it cannot pay
                // for another. Nothing stops two towers sharing a cell.
                kCreate[kind](cx, cy);
                money = money - price;
                if (money < price) buildtype = 0;
            }
        }
        // The ghost shows in the frame of a click even when that click ended the mode.
        int32_t r = figures(kind, 1).rng;
        DrawImageAt(towerimage(kind, 1), cx, cy, 0);
        SetAlpha(0.5f);
        DrawOval(cx - (r - 15), cy - (r - 15), 2 * r, 2 * r);
        SetAlpha(1.0f);
    }

    // A press on a build button always closes the tower panel; one the money cannot pay for
    // also ends any build mode in force.
    if (MouseHeld(1) && 70 < PointerY() && PointerY() < 100) {
        int px = PointerX();
        for (const button& b : kButtons) {
            if (b.x0 < px && px < b.x1) {
                buildtype = money >= kindfigures(b.kind).price ? b.kind : 0;
                seltype = 0;
            }
        }
    }
}

void sidepanel() {
    placetower(); // its ghost goes under the panel

    SetColor(228, 199, 27);
    DrawRect(660, 0, 180, 480);
    SetColor(255, 255, 255);
    SetDrawScale(3, 3);
    text("Towers", 660, 10);
    SetDrawScale(1.1f, 1.1f);
    text("Regular Towers", 660, 50);
    text("Money " + std::to_string(money), 660, 450);
    text("Lives " + std::to_string(lives), 750, 450);
    text("Level" + std::to_string(level), 660, 465);
    SetDrawScale(1, 1);
    for (const button& b : kButtons) DrawImageAt(towerimage(b.kind, 1), b.drawx, 70, 0);
    SetDrawScale(0.9f, 0.9f);
    for (const button& b : kButtons) {
        const towerkind& k = kindfigures(b.kind);
        text(k.name, b.drawx, 100);
        text("$" + std::to_string(k.price), b.drawx, 110);
    }
    SetDrawScale(1, 1);
    bool panelshown = towerpanel();
    if (SpotsWanted()) tellspots(panelshown);

    // Every press is seen in one frame only.
    ForgetMouseClicks();
}
