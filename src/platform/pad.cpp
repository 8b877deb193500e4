// A game controller beside the mouse. Its pointer steps between the targets the game tells of
// (d-pad) or moves freely (left stick), and its buttons become the very input the mouse and the
// keys give: a move, a press and release of the left button, Space, Escape. So the game, its
// recordings and their checksums cannot tell a controller's game from a mouse's. Buttons go by
// position (south, east, ...), so that pads labelled otherwise play alike.
#include "platform/padstep.h"
#include "platform/pinternal.h"
#include "platform/stick.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr Uint64 kRepeatAfterMs = 350, kRepeatEveryMs = 120; // a d-pad direction held

std::vector<SDL_GameController*> pads; // every controller open, in the order plugged in
SDL_JoystickID used = -1;              // the controller last used
bool inuse = false;                    // the last input of the player's was a controller's
float fx = 330, fy = 240;              // the pointer, canvas pixels, kept finer for the stick
int px = 330, py = 240;                // the whole pixel the game was last given
bool adown = false;                    // A's press reached the game: its release must too
bool asking = false;                   // "End this game?" waits for its answer
Uint64 lasttick = 0;                   // SDL_GetTicks64 of the stick's last move
int held = -1;                         // the d-pad direction held (a Way), or -1
Uint64 repeatat = 0;                   // when that direction steps again
std::vector<StepTarget> middles;       // the targets' middles, kept for their room
// Each open controller's left stick as it stood when the mouse last took the pointer over. A
// stick counts as used once it stands past the dead zone elsewhere: one resting askew never
// takes the pointer back from the mouse, and one tilted without an axis event still can (a
// browser's first reading of a pad reaches SDL as its state, not as a move).
struct Rest {
    SDL_JoystickID id;
    Sint16 x, y;
};
std::vector<Rest> rests;

void setinuse(bool on) {
    if (inuse == on) return;
    inuse = on;
    // The system's cursor would stand still somewhere on the picture, pointing at nothing.
    SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
}

bool stopped() { return gControls.paused || asking; }

// The pointer to (x, y), and the game told when its whole pixel changed.
void pointto(float x, float y) {
    fx = std::clamp(x, 0.0f, float(kCanvasW - 1));
    fy = std::clamp(y, 0.0f, float(kCanvasH - 1));
    int nx = int(fx), ny = int(fy);
    if (nx == px && ny == py) return;
    px = nx, py = ny;
    InputEvent m{InputEvent::Move};
    m.x = px, m.y = py;
    QueueInput(m);
}

void click(int x, int y) {
    InputEvent m{InputEvent::Move};
    m.x = x, m.y = y;
    QueueInput(m);
    QueueInput({InputEvent::Down});
    // Queued together, the release waits for the next frame (the window's quick-tap rule), so
    // the game sees the button held in one frame and the next click in the one after.
    QueueInput({InputEvent::Up});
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

// ---- What each button does ----

void pressa() {
    if (asking) {
        asking = false;
        gControls.paused = false; // the game must be running to take its Escape
        EndByEscape();
        return;
    }
    InputEvent m{InputEvent::Move};
    m.x = px, m.y = py;
    QueueInput(m);
    QueueInput({InputEvent::Down});
    adown = !gControls.paused && CurrentFeed() != Feed::Driver;
}

void releasea() {
    if (!adown) return;
    adown = false;
    QueueInput({InputEvent::Up});
}

// Clicks what the game says cancels what is under way, one click a frame, then goes back.
void cancel() {
    if (asking) {
        asking = false;
        return;
    }
    if (stopped()) return;
    for (auto [x, y] : LastSpots().cancel) click(x, y);
    InputEvent m{InputEvent::Move};
    m.x = px, m.y = py;
    QueueInput(m);
}

// To the tower under the pointer, or else the nearest, and a click on it opens its panel.
void tower() {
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

void nextwave() {
    if (stopped()) return;
    InputEvent k{InputEvent::Key};
    k.key = 32; // Space
    QueueInput(k);
}

void ask() { asking = !asking; }

void dpad(Way way) {
    if (stopped()) return;
    step(way);
    held = int(way);
    repeatat = SDL_GetTicks64() + kRepeatAfterMs;
}

struct Button {
    SDL_GameControllerButton button;
    void (*press)();
    void (*release)(); // or nullptr
};

const Button kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, pressa, releasea},
    {SDL_CONTROLLER_BUTTON_B, cancel, nullptr},
    {SDL_CONTROLLER_BUTTON_X, tower, nullptr},
    {SDL_CONTROLLER_BUTTON_Y, nextwave, nullptr},
    {SDL_CONTROLLER_BUTTON_START, WindowTogglePause, nullptr},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, WindowSlower, nullptr},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, WindowFaster, nullptr},
    {SDL_CONTROLLER_BUTTON_BACK, ask, nullptr},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, [] { dpad(Way::Up); }, nullptr},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, [] { dpad(Way::Down); }, nullptr},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, [] { dpad(Way::Left); }, nullptr},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, [] { dpad(Way::Right); }, nullptr},
};

bool isdpad(int button) {
    return button >= SDL_CONTROLLER_BUTTON_DPAD_UP && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

void added(int index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    for (SDL_GameController* p : pads)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;
    if (SDL_GameController* p = SDL_GameControllerOpen(index)) pads.push_back(p);
}

void removed(SDL_JoystickID id) {
    for (size_t i = 0; i < pads.size(); i++) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) != id) continue;
        SDL_GameControllerClose(pads[i]);
        pads.erase(pads.begin() + long(i));
        if (id != used) return;
        // The controller in hand is gone: the game waits for the player, as P would have it.
        releasea();
        held = -1;
        gControls.paused = true;
        used = -1;
        if (pads.empty()) setinuse(false);
        return;
    }
}

SDL_GameController* usedpad() {
    for (SDL_GameController* p : pads)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == used) return p;
    return nullptr;
}

SDL_JoystickID idof(SDL_GameController* p) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p));
}

void sticktakesover() {
    for (SDL_GameController* p : pads) {
        Sint16 x = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX);
        Sint16 y = SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY);
        StickPull pull = stickpull(x / kStickAxisFull, y / kStickAxisFull);
        if (pull.vx == 0 && pull.vy == 0) continue;
        auto rest = std::find_if(rests.begin(), rests.end(),
                                 [&](const Rest& r) { return r.id == idof(p); });
        if (rest != rests.end() && rest->x == x && rest->y == y) continue;
        used = idof(p);
        setinuse(true);
        return;
    }
}

} // namespace

void PadOpen() {
    // By position: SDL would otherwise swap A with B and X with Y on Nintendo's pads.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // Without controllers the game plays on: the subsystem failing costs the controller alone.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    SDL_GameControllerEventState(SDL_ENABLE);
}

void PadClose() {
    for (SDL_GameController* p : pads) SDL_GameControllerClose(p);
    pads.clear();
    rests.clear();
    used = -1, inuse = false, adown = false, asking = false, held = -1, lasttick = 0;
    fx = 330, fy = 240, px = 330, py = 240;
}

bool PadEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: added(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: removed(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        used = e.cbutton.which;
        setinuse(true);
        if (!down && isdpad(e.cbutton.button) &&
            held == e.cbutton.button - SDL_CONTROLLER_BUTTON_DPAD_UP)
            held = -1;
        for (const Button& b : kButtons)
            if (b.button == e.cbutton.button) {
                if (down)
                    b.press();
                else if (b.release)
                    b.release();
            }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (std::abs(e.caxis.value) > kStickDeadZone * kStickAxisFull &&
            (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
             e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)) {
            used = e.caxis.which;
            setinuse(true);
        }
        return true;
    default: return false;
    }
}

void PadTick() {
    Uint64 now = SDL_GetTicks64();
    Uint64 since = lasttick ? now - lasttick : 0;
    lasttick = now;
    if (stopped()) return;
    if (!inuse) sticktakesover();
    if (!inuse) return;
    if (held >= 0 && now >= repeatat) {
        step(Way(held));
        repeatat = now + kRepeatEveryMs;
    }
    SDL_GameController* p = usedpad();
    if (!p) return;
    StickPull pull =
        stickpull(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX) / kStickAxisFull,
                  SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY) / kStickAxisFull);
    if (pull.vx == 0 && pull.vy == 0) return;
    // A long gap (the window dragged, a slow frame) moves no further than a tenth of a second.
    float dt = float(std::min<Uint64>(since, 100)) / 1000;
    pointto(fx + pull.vx * dt, fy + pull.vy * dt);
}

bool PadMoving() {
    SDL_GameController* p = inuse ? usedpad() : nullptr;
    if (held >= 0) return true;
    if (!p) return false;
    StickPull pull =
        stickpull(SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX) / kStickAxisFull,
                  SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY) / kStickAxisFull);
    return pull.vx != 0 || pull.vy != 0;
}

void PadMouseSeen(int x, int y) {
    setinuse(false);
    rests.clear();
    for (SDL_GameController* p : pads)
        rests.push_back({idof(p), SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX),
                         SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY)});
    fx = float(std::clamp(x, 0, kCanvasW - 1)), fy = float(std::clamp(y, 0, kCanvasH - 1));
    px = int(fx), py = int(fy);
}

void PadPlace(int x, int y) {
    fx = float(x), fy = float(y), px = x, py = y;
    setinuse(true);
}

bool PadPresent() { return !pads.empty(); }
bool PadInUse() { return inuse; }
bool PadAsking() { return asking; }
bool PadPointer(int* x, int* y) {
    *x = px, *y = py;
    return inuse;
}
bool PadOfferPress(const SDL_Event& e, bool* take) {
    if (e.type != SDL_CONTROLLERBUTTONDOWN) return false;
    if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
        used = e.cbutton.which;
        setinuse(true);
        *take = false;
        return true;
    }
    if (e.cbutton.button != SDL_CONTROLLER_BUTTON_A) return false;
    used = e.cbutton.which;
    setinuse(true);
    *take = OfferTakes(px, py);
    return true;
}
