// The game's input as its queries read it (input.cpp): press counts, held buttons and the pointer,
// fed by the backends' events, and the window's hook that handles its events before a query.
#pragma once

struct InputState {
    int keyhits[512] = {}; // presses not yet collected by KeyPressed, by key code
    int mousehits[8] = {}; // presses not yet collected by MouseClicked, by button
    int mouseheld[8] = {}; // 1 from a press to its release or to ForgetMouseClicks
    int px = 0, py = 0;    // pointer, canvas pixels, inside the canvas
    bool looked = false;   // the game has asked after a mouse button since the last press
};
extern InputState gInput;
void InputReset(); // no press, nothing held, the pointer at the canvas's corner

void InputKeyDown(int key);
void InputMouseDown(int button);
void InputMouseUp(int button);
void InputPointer(int x, int y);
void InputFocusChanged(); // focus lost or regained: every state and count is cleared

// Handles pending window events before an input query (set by the window backend).
extern void (*gPumpEvents)();
