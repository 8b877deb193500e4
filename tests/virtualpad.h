// A game controller for tests: SDL's virtual joystick, with every button and axis of SDL's
// controller in their order, pressed and tilted from the test. SDL turns its state into the
// controller's events as the window handles its events, as it does a real pad's.
#pragma once

#include <SDL.h>

class VirtualPad {
  public:
    // Plugs it in; the window (and SDL's controller subsystem with it) must be open.
    bool attach() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        d.name = "Test Pad";
        index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return false;
        joy = SDL_JoystickOpen(index);
        return joy != nullptr;
    }
    // Pulls it out.
    void detach() {
        if (joy) SDL_JoystickClose(joy);
        joy = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        index = -1;
    }
    void set(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joy, b, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // An axis, -32768 to 32767.
    void tilt(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joy, a, Sint16(value));
    }
    bool attached() const { return joy != nullptr; }

  private:
    int index = -1;
    SDL_Joystick* joy = nullptr;
};
