// What a game controller means: its pointer steps between the targets the game told of (d-pad)
// or moves freely (left stick), and its buttons become the very input the mouse and the keys
// give: a move, a press and release of the left button, Space, Escape. So the game, its
// recordings and their checksums cannot tell a controller's game from a mouse's.
#include "frontend/pad.h"

#include "frontend/frontend.h"
#include "frontend/padstep.h"
#include "frontend/spots.h"
#include "frontend/stick.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint64_t kRepeatAfterMs = 350, kRepeatEveryMs = 120; // a d-pad direction held

PadSink* out = nullptr;          // where the meaning goes
int used = -1;                   // the controller last used, or -1
bool inuse = false;              // the last input of the player's was a controller's
float fx = 330, fy = 240;        // the pointer, canvas pixels, kept finer for the stick
int px = 330, py = 240;          // the whole pixel the game was last given
bool adown = false;              // A's press reached the game: its release must too
bool asking = false;             // "End this game?" waits for its answer
int held = -1;                   // the d-pad direction held (a Way), or -1
uint64_t repeatat = 0;           // when that direction steps again, the caller's milliseconds
std::vector<StepTarget> middles; // the targets' middles, kept for their room
// Each open controller's left stick as it stood when the mouse last took the pointer over. A
// stick counts as used once it stands past the dead zone elsewhere: one resting askew never
// takes the pointer back from the mouse, and one tilted without an axis event still can (a
// browser's first reading of a pad reaches the platform as its state, not as a move).
std::vector<PadStick> rests;

void setinuse(bool on) {
    if (inuse == on) return;
    inuse = on;
    // The system's cursor would stand still somewhere on the picture, pointing at nothing.
    out->cursor(!on);
}

bool stopped() { return out->paused() || asking; }

// The pointer to (x, y), and the game told when its whole pixel changed.
void pointto(float x, float y) {
    fx = std::clamp(x, 0.0f, float(kCanvasW - 1));
    fy = std::clamp(y, 0.0f, float(kCanvasH - 1));
    int nx = int(fx), ny = int(fy);
    if (nx == px && ny == py) return;
    px = nx, py = ny;
    out->move(px, py);
}

void click(int x, int y) {
    out->move(x, y);
    out->down();
    // Given together, the release waits for the next frame (the window's quick-tap rule), so
    // the game sees the button held in one frame and the next click in the one after.
    out->up();
}

void middleof(const SpotTold& s, float& x, float& y) {
    x = float(s.x + s.w / 2), y = float(s.y + s.h / 2);
}

void step(Way way) {
    const std::vector<SpotTold>& targets = LastSpots().targets;
    middles.clear();
    for (const SpotTold& s : targets) middles.push_back({s.x + s.w / 2, s.y + s.h / 2});
    int i = steptarget(px, py, way, middles.data(), middles.size());
    if (i >= 0) pointto(float(middles[size_t(i)].x), float(middles[size_t(i)].y));
}

// The stick of controller `id` among `sticks`, or null when it is not open.
const PadStick* stickof(const std::vector<PadStick>& sticks, int id) {
    auto s =
        std::find_if(sticks.begin(), sticks.end(), [&](const PadStick& p) { return p.id == id; });
    return s == sticks.end() ? nullptr : &*s;
}

StickPull pullof(const PadStick& s) {
    return stickpull(s.x / kStickAxisFull, s.y / kStickAxisFull);
}

// While the mouse has the pointer, the first stick tilted away from its rest takes it back.
void sticktakesover(const std::vector<PadStick>& sticks) {
    for (const PadStick& s : sticks) {
        StickPull pull = pullof(s);
        if (pull.vx == 0 && pull.vy == 0) continue;
        const PadStick* rest = stickof(rests, s.id);
        if (rest && rest->x == s.x && rest->y == s.y) continue;
        used = s.id;
        setinuse(true);
        return;
    }
}

// ---- What each button does ----

void pressa(uint64_t) {
    if (asking) {
        asking = false;
        if (out->paused()) out->togglepause(); // the game must be running to take its Escape
        out->escape();
        return;
    }
    out->move(px, py);
    out->down();
    // Only a press that reaches the game needs its release: the window drops it while paused
    // or while a recording plays.
    adown = !out->paused() && !out->watching();
}

void releasea() {
    if (!adown) return;
    adown = false;
    out->up();
}

// Clicks what the game says cancels what is under way, one click a frame, then goes back.
void cancel(uint64_t) {
    if (asking) {
        asking = false;
        return;
    }
    if (stopped()) return;
    for (auto [x, y] : LastSpots().cancel) click(x, y);
    out->move(px, py);
}

// To the tower under the pointer, or else the nearest, and a click on it opens its panel.
void tower(uint64_t) {
    if (stopped()) return;
    const SpotTold* best = nullptr;
    double bestd = 0;
    for (const SpotTold& s : LastSpots().targets) {
        if (s.spot != Spot::Tower) continue;
        if (px >= s.x && px < s.x + s.w && py >= s.y && py < s.y + s.h) {
            best = &s;
            break;
        }
        double dx = s.x + s.w / 2 - px, dy = s.y + s.h / 2 - py, d = dx * dx + dy * dy;
        if (!best || d < bestd) best = &s, bestd = d;
    }
    if (!best) return;
    float x, y;
    middleof(*best, x, y);
    pointto(x, y);
    click(px, py);
}

void nextwave(uint64_t) {
    if (stopped()) return;
    out->space();
}

void ask(uint64_t) { asking = !asking; }

// While a recording is watched the d-pad's left and right go 10 seconds back and on, as the
// keys do (and while paused too: the window lets the new flip's frame through); up and down
// still step the pointer, which has nothing to click.
bool seeks(Way way) { return out->watching() && (way == Way::Left || way == Way::Right); }

void go(Way way) {
    if (seeks(way))
        out->seek(way == Way::Left ? TimelineMove::Back : TimelineMove::On);
    else
        step(way);
}

void dpad(Way way, uint64_t ms) {
    if (stopped() && !seeks(way)) return;
    go(way);
    held = int(way);
    repeatat = ms + kRepeatAfterMs;
}

void letgo(Way way) {
    if (held == int(way)) held = -1;
}

struct Button {
    PadButton button;
    void (*press)(uint64_t ms); // ms: the caller's clock
    void (*release)();          // or nullptr
};

const Button kButtons[] = {
    {PadButton::South, pressa, releasea},
    {PadButton::East, cancel, nullptr},
    {PadButton::West, tower, nullptr},
    {PadButton::North, nextwave, nullptr},
    {PadButton::Start, [](uint64_t) { out->togglepause(); }, nullptr},
    {PadButton::LeftShoulder, [](uint64_t) { out->slower(); }, nullptr},
    {PadButton::RightShoulder, [](uint64_t) { out->faster(); }, nullptr},
    {PadButton::Back, ask, nullptr},
    {PadButton::Up, [](uint64_t ms) { dpad(Way::Up, ms); }, [] { letgo(Way::Up); }},
    {PadButton::Down, [](uint64_t ms) { dpad(Way::Down, ms); }, [] { letgo(Way::Down); }},
    {PadButton::Left, [](uint64_t ms) { dpad(Way::Left, ms); }, [] { letgo(Way::Left); }},
    {PadButton::Right, [](uint64_t ms) { dpad(Way::Right, ms); }, [] { letgo(Way::Right); }},
};

} // namespace

bool PadMenuKey(PadButton button, MenuKey* key) {
    struct Meaning {
        PadButton button;
        MenuKey key;
    };
    constexpr Meaning kMenu[] = {
        {PadButton::Up, MenuKey::Up},      {PadButton::Down, MenuKey::Down},
        {PadButton::Left, MenuKey::Left},  {PadButton::Right, MenuKey::Right},
        {PadButton::South, MenuKey::Take}, {PadButton::East, MenuKey::Close},
    };
    for (const Meaning& m : kMenu)
        if (m.button == button) {
            *key = m.key;
            return true;
        }
    return false;
}

void PadConnect(PadSink* sink) { out = sink; }

void PadForget() {
    rests.clear();
    used = -1, inuse = false, adown = false, asking = false, held = -1, repeatat = 0;
    fx = 330, fy = 240, px = 330, py = 240;
}

void PadPress(int id, PadButton button, uint64_t ms) {
    used = id;
    setinuse(true);
    for (const Button& b : kButtons)
        if (b.button == button) b.press(ms);
}

void PadRelease(int id, PadButton button) {
    used = id;
    setinuse(true);
    for (const Button& b : kButtons)
        if (b.button == button && b.release) b.release();
}

void PadTilted(int id, int value) {
    if (std::abs(value) <= kStickDeadZone * kStickAxisFull) return;
    used = id;
    setinuse(true);
}

bool PadLost(int id, bool last) {
    if (id != used) return false;
    releasea();
    held = -1;
    used = -1;
    if (last) setinuse(false);
    return true;
}

void PadAdvance(uint64_t ms, uint64_t stepms, const std::vector<PadStick>& sticks) {
    if (stopped()) return;
    if (!inuse) sticktakesover(sticks);
    if (!inuse) return;
    if (held >= 0 && ms >= repeatat) {
        go(Way(held));
        repeatat = ms + kRepeatEveryMs;
    }
    const PadStick* s = stickof(sticks, used);
    if (!s) return;
    StickPull pull = pullof(*s);
    if (pull.vx == 0 && pull.vy == 0) return;
    // A long gap (the window dragged, a slow frame) moves no further than a tenth of a second.
    float dt = float(std::min<uint64_t>(stepms, 100)) / 1000;
    pointto(fx + pull.vx * dt, fy + pull.vy * dt);
}

bool PadMovesItself(const std::vector<PadStick>& sticks) {
    if (held >= 0) return true;
    const PadStick* s = inuse ? stickof(sticks, used) : nullptr;
    if (!s) return false;
    StickPull pull = pullof(*s);
    return pull.vx != 0 || pull.vy != 0;
}

bool PadAnswersOffer(int id, PadButton button, bool onbutton, bool* take) {
    if (button != PadButton::South && button != PadButton::East) return false;
    used = id;
    setinuse(true);
    *take = button == PadButton::South && onbutton;
    return true;
}

void PadMouseSeen(int x, int y) {
    setinuse(false);
    rests.clear();
    out->sticks(rests);
    fx = float(std::clamp(x, 0, kCanvasW - 1)), fy = float(std::clamp(y, 0, kCanvasH - 1));
    px = int(fx), py = int(fy);
}

void PadPlace(int x, int y) {
    fx = float(x), fy = float(y), px = x, py = y;
    setinuse(true);
}

bool PadInUse() { return inuse; }
bool PadAsking() { return asking; }
bool PadPointer(int* x, int* y) {
    *x = px, *y = py;
    return inuse;
}
