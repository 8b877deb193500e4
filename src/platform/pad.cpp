// A game controller beside the mouse, the machine's side of it: SDL's controllers opened and let
// go as they are plugged in and out, their events turned into the buttons by position and their
// left sticks read, for what they mean (frontend/pad.h), which acts on the window through a sink.
#include "platform/pad.h"

#include "frontend/controls.h"
#include "frontend/offer.h"
#include "frontend/pad.h"
#include "platform/driver.h"
#include "platform/run.h"
#include "platform/window.h"

#include <SDL.h>

#include <vector>

namespace {

std::vector<SDL_GameController*> pads; // every controller open, in the order plugged in
Uint64 lasttick = 0;                   // SDL_GetTicks64 of the last PadTick, or 0
bool escaped = false;                  // the press in hand asked for Escape (the sink's escape)
std::vector<PadStick> readings;        // the sticks as last read, kept for their room

SDL_JoystickID idof(SDL_GameController* p) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p));
}

// A controller's left stick as it stands.
PadStick leftstick(SDL_GameController* p) {
    return {idof(p), SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX),
            SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTY)};
}

void readsticks(std::vector<PadStick>& into) {
    for (SDL_GameController* p : pads) into.push_back(leftstick(p));
}

const std::vector<PadStick>& sticksnow() {
    readings.clear();
    readsticks(readings);
    return readings;
}

// SDL's names of the buttons the meaning knows, by position (with the hint PadOpen gives).
struct Position {
    SDL_GameControllerButton sdl;
    PadButton button;
};
const Position kPositions[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::South},
    {SDL_CONTROLLER_BUTTON_B, PadButton::East},
    {SDL_CONTROLLER_BUTTON_X, PadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
};

PadButton buttonof(Uint8 sdl) {
    for (const Position& p : kPositions)
        if (p.sdl == sdl) return p.button;
    return PadButton::Other;
}

// What the controller means, carried out in the window: queued with the mouse's and the keys'
// input, so the game cannot tell them apart, and the window's own controls.
class WindowSink : public PadSink {
  public:
    void move(int x, int y) override {
        InputEvent m{InputEvent::Move};
        m.x = x, m.y = y;
        QueueInput(m);
    }
    void down() override { QueueInput({InputEvent::Down}); }
    void up() override { QueueInput({InputEvent::Up}); }
    void space() override {
        InputEvent k{InputEvent::Key};
        k.key = SDLK_SPACE;
        QueueInput(k);
    }
    // Carried out by PadEvent once the press is: see there.
    void escape() override { escaped = true; }
    void togglepause() override { WindowTogglePause(); }
    void slower() override { WindowSlower(); }
    void faster() override { WindowFaster(); }
    void seek(TimelineMove move) override { WindowTimeline(move); }
    void cursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
    bool paused() const override { return gControls.paused; }
    bool watching() const override { return CurrentFeed() == Feed::Driver; }
    void sticks(std::vector<PadStick>& into) const override { readsticks(into); }
};
WindowSink sink;

void added(int index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    for (SDL_GameController* p : pads)
        if (idof(p) == id) return;
    if (SDL_GameController* p = SDL_GameControllerOpen(index)) pads.push_back(p);
}

void removed(SDL_JoystickID id) {
    for (size_t i = 0; i < pads.size(); i++) {
        if (idof(pads[i]) != id) continue;
        SDL_GameControllerClose(pads[i]);
        pads.erase(pads.begin() + long(i));
        // The controller in hand is gone: the game waits for the player, as P would have it.
        if (PadLost(id, pads.empty())) gControls.paused = true;
        return;
    }
}

} // namespace

void PadOpen() {
    PadConnect(&sink);
    // By position: SDL would otherwise swap A with B and X with Y on Nintendo's pads.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // Without controllers the game plays on: the subsystem failing costs the controller alone.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    SDL_GameControllerEventState(SDL_ENABLE);
}

void PadClose() {
    for (SDL_GameController* p : pads) SDL_GameControllerClose(p);
    pads.clear();
    PadForget();
    PadReset();
}

void PadReset() {
    lasttick = 0;
    escaped = false;
}

bool PadEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: added(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: removed(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
        PadPress(e.cbutton.which, buttonof(e.cbutton.button), SDL_GetTicks64());
        // Escape ends a watched recording, and on a page the program then waits for good: the
        // wait is reached by a direct call from here, where the page's Asyncify sees it, not
        // through the sink's pointer (web/web.cmake). Nothing else happens in between.
        if (escaped) {
            escaped = false;
            EndByEscape();
        }
        return true;
    case SDL_CONTROLLERBUTTONUP:
        PadRelease(e.cbutton.which, buttonof(e.cbutton.button));
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            PadTilted(e.caxis.which, e.caxis.value);
        return true;
    default: return false;
    }
}

void PadTick() {
    Uint64 now = SDL_GetTicks64();
    Uint64 since = lasttick ? now - lasttick : 0;
    lasttick = now;
    PadAdvance(now, since, sticksnow());
}

bool PadMoving() { return PadMovesItself(sticksnow()); }

bool PadPresent() { return !pads.empty(); }

bool PadOfferPress(const SDL_Event& e, bool* take) {
    if (e.type != SDL_CONTROLLERBUTTONDOWN) return false;
    int x, y;
    PadPointer(&x, &y);
    return PadAnswersOffer(e.cbutton.which, buttonof(e.cbutton.button), OfferTakes(x, y), take);
}

bool PadMenuPress(const SDL_Event& e, MenuKey* key) {
    return e.type == SDL_CONTROLLERBUTTONDOWN && PadMenuKey(buttonof(e.cbutton.button), key);
}
