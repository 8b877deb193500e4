// Key and mouse state as the game queries it: press counts that a query collects, a held state
// that forgetting clears until the next press, and the pointer in canvas pixels.
#include "platform/input.h"

#include "frontend/frontend.h"
#include "platform/driver.h"
#include "platform/platform.h"

#include <algorithm>

InputState gInput;
void (*gPumpEvents)() = nullptr;

namespace {
void pump() {
    if (gPumpEvents) gPumpEvents();
}
bool validkey(int k) { return k >= 0 && k < 512; }
bool validbutton(int b) { return b >= 0 && b < 8; }
} // namespace

void InputReset() { gInput = InputState{}; }

void InputKeyDown(int key) {
    if (validkey(key)) gInput.keyhits[key]++;
}
void InputMouseDown(int button) {
    if (!validbutton(button)) return;
    gInput.mousehits[button]++;
    gInput.mouseheld[button] = 1;
}
void InputMouseUp(int button) {
    if (validbutton(button)) gInput.mouseheld[button] = 0;
}
void InputPointer(int x, int y) {
    // The game's grid arithmetic assumes a pointer inside the canvas.
    gInput.px = std::clamp(x, 0, kCanvasW - 1);
    gInput.py = std::clamp(y, 0, kCanvasH - 1);
}
void InputFocusChanged() {
    std::fill(std::begin(gInput.keyhits), std::end(gInput.keyhits), 0);
    std::fill(std::begin(gInput.mousehits), std::end(gInput.mousehits), 0);
    std::fill(std::begin(gInput.mouseheld), std::end(gInput.mouseheld), 0);
}

int KeyPressed(int key) {
    pump();
    if (!validkey(key)) return 0;
    int n = gInput.keyhits[key];
    gInput.keyhits[key] = 0;
    return n;
}

int MouseClicked(int button) {
    pump();
    gInput.looked = true;
    if (!validbutton(button)) return 0;
    int n = gInput.mousehits[button];
    gInput.mousehits[button] = 0;
    return n;
}

int MouseHeld(int button) {
    pump();
    gInput.looked = true;
    return validbutton(button) ? gInput.mouseheld[button] : 0;
}

int PointerX() {
    pump();
    return gInput.px;
}

int PointerY() {
    pump();
    return gInput.py;
}

void ForgetMouseClicks() {
    pump();
    std::fill(std::begin(gInput.mousehits), std::end(gInput.mousehits), 0);
    std::fill(std::begin(gInput.mouseheld), std::end(gInput.mouseheld), 0);
}

void ForgetKeys() {
    pump();
    std::fill(std::begin(gInput.keyhits), std::end(gInput.keyhits), 0);
}

void GiveInput(const InputEvent& e) {
    switch (e.verb) {
    case InputEvent::Move: InputPointer(e.x, e.y); break;
    case InputEvent::Down: InputMouseDown(1); break;
    case InputEvent::Up: InputMouseUp(1); break;
    case InputEvent::Key: InputKeyDown(e.key); break;
    case InputEvent::Blur:
    case InputEvent::Focus: InputFocusChanged(); break;
    }
}
