// A controller in the real window, on SDL's dummy video driver with SDL's virtual joystick: its
// buttons become the mouse's and the keys' input, its pointer steps between the targets the
// game told of and moves with the stick, it is drawn over the frame on screen and hidden by the
// mouse, plugging it in works at once and pulling it out pauses, and the offer at start takes it.
#include "frontend/controls.h"
#include "frontend/menu.h"
#include "frontend/offer.h"
#include "frontend/overlay.h"
#include "frontend/pad.h"
#include "music/mixing.h"
#include "frontend/spots.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "virtualpad.h"
#include "waitfor.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

class WindowPad : public ::testing::Test {
  protected:
    VirtualPad pad;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy window never has the focus, without which SDL drops a controller's events.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        PlatformInit(Backend::Window);
        PlatformReset();
        OpenScreen(840, 480, 0, 60, 0);
        ASSERT_NE(gWindow, nullptr);
        ASSERT_TRUE(pad.attach()) << SDL_GetError();
        ASSERT_TRUE(waitfor([] { return pumped() && PadPresent(); })) << "the pad was not opened";
    }
    void TearDown() override {
        pad.detach();
        WindowClose();
    }
    // The window handles its events at most once a millisecond, at the game's next query.
    static bool pumped() {
        SDL_Delay(2);
        PointerX();
        return true;
    }
    static void tap_key_p() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(gWindow);
        e.key.keysym.sym = SDLK_p;
        SDL_PushEvent(&e);
        pumped();
    }
    static void mousemove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(gWindow);
        e.motion.x = x, e.motion.y = y;
        SDL_PushEvent(&e);
        pumped();
    }
    // A pixel of the picture on screen, as 0xRRGGBB: the frame with the window's overlays.
    static uint32_t screenpixel(int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        uint32_t p = 0;
        SDL_RenderReadPixels(gScreen, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p & 0xFFFFFF;
    }
    static bool pointerat(int x, int y) {
        int px, py;
        PadPointer(&px, &py);
        return px == x && py == y;
    }
    // A press and a release, each handled by the window.
    void tap(SDL_GameControllerButton b) {
        pad.set(b, true);
        pumped();
        pad.set(b, false);
        pumped();
    }
};

TEST_F(WindowPad, ButtonsBecomeTheMouseAndKeysAndTheWindowsOwnControls) {
    EXPECT_FALSE(PadInUse()) << "plugged in, not yet used";
    tap(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(PadInUse());
    EXPECT_EQ(KeyPressed(32), 1) << "Y is the game's Space";

    int x, y;
    PadPointer(&x, &y);
    pad.set(SDL_CONTROLLER_BUTTON_A, true);
    pumped();
    EXPECT_EQ(MouseHeld(1), 1) << "A is the left button";
    EXPECT_EQ(PointerX(), x);
    EXPECT_EQ(PointerY(), y);
    pad.set(SDL_CONTROLLER_BUTTON_A, false);
    pumped();
    EXPECT_EQ(MouseHeld(1), 1) << "a quick press is held for its frame";
    Flip(-1);
    pumped();
    EXPECT_EQ(MouseHeld(1), 0);
    EXPECT_EQ(MouseClicked(1), 1);

    // The window's own controls, never seen by the game.
    struct Case {
        SDL_GameControllerButton button;
        bool paused;
        int speed;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_START, true, 1},
        {SDL_CONTROLLER_BUTTON_START, false, 1},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false, 2},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false, 4},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false, 4},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, 2},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, 1},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false, 1},
    };
    for (const Case& c : cases) {
        tap(c.button);
        EXPECT_EQ(gControls.paused, c.paused) << c.button;
        EXPECT_EQ(gControls.speed, c.speed) << c.button;
    }
    for (int k = 0; k < 512; k++) EXPECT_EQ(KeyPressed(k), 0) << "key " << k;

    // Back asks first; B goes on, A ends the game with the game's own Escape.
    tap(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_TRUE(PadAsking());
    EXPECT_TRUE(OverlaysShown(SDL_GetTicks64()));
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(PadAsking());
    EXPECT_EQ(KeyPressed(27), 0);
    tap(SDL_CONTROLLER_BUTTON_BACK);
    tap(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_FALSE(PadAsking()) << "Back again goes on";
    tap(SDL_CONTROLLER_BUTTON_BACK);
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(PadAsking());
    EXPECT_EQ(KeyPressed(27), 1);
    EXPECT_EQ(MouseHeld(1), 0) << "the A that answered clicks nothing";
}

// Start opens the pause menu, where the d-pad moves between its lines and changes a value at
// once, A takes a line and B goes on; the pointer stays where it was and the game sees nothing.
TEST_F(WindowPad, StartOpensTheMenuWhereTheDpadAndItsButtonsChangeTheSettings) {
    int x0, y0, x, y;
    PadPointer(&x0, &y0);
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(gControls.paused);
    EXPECT_TRUE(MenuUp());
    struct Case {
        SDL_GameControllerButton button;
        MenuLine at;
        int music, speed;
        bool up;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, MenuLine::Effects, kMusicVolume, 1, true},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, MenuLine::Music, kMusicVolume, 1, true},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, MenuLine::Music, kMusicVolume + 1, 1, true},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, MenuLine::Speed, kMusicVolume + 1, 1, true},
        {SDL_CONTROLLER_BUTTON_A, MenuLine::Speed, kMusicVolume + 1, 2, true},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, MenuLine::Speed, kMusicVolume + 1, 1, true},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, MenuLine::Music, kMusicVolume + 1, 1, true},
        {SDL_CONTROLLER_BUTTON_B, MenuLine::Music, kMusicVolume + 1, 1, false},
    };
    for (const Case& c : cases) {
        tap(c.button);
        SCOPED_TRACE(int(&c - cases));
        EXPECT_EQ(MenuAt(), c.at);
        EXPECT_EQ(gControls.music, c.music);
        EXPECT_EQ(gControls.speed, c.speed);
        EXPECT_EQ(MenuUp(), c.up);
        EXPECT_EQ(gControls.paused, c.up) << "B goes on";
    }
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(MenuUp()) << "Start again opens it again";
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(MenuUp() || gControls.paused) << "and Start closes it";
    PadPointer(&x, &y);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
    for (int k = 0; k < 512; k++) EXPECT_EQ(KeyPressed(k), 0) << "key " << k;
    EXPECT_EQ(MouseHeld(1), 0);
    EXPECT_EQ(MouseClicked(1), 0) << "the menu's A clicked for the game";
    gControls = WindowControls{};
}

// The d-pad steps to what the game told of in the last frame, X goes to a tower and clicks it,
// and B plays the game's cancel, one click a frame, then puts the pointer back.
TEST_F(WindowPad, DpadStepsXClicksATowerAndBPlaysTheCancel) {
    PointAt(Spot::BuildButton, 671, 71, 29, 29);
    PointAt(Spot::Tower, 301, 151, 29, 29);
    PointAt(Spot::Cell, 390, 240, 30, 30);
    CancelBy(685, 85);
    CancelBy(750, 30);
    Flip(-1); // the frame's news becomes the last frame's

    struct Step {
        SDL_GameControllerButton button;
        int x, y; // where the pointer is then
    } steps[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 405, 255}, // the cell
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 685, 85},  // the build button, up and to the right
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 685, 85},  // nothing further: it stays
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 315, 165},  // the tower: nearer the axis than the cell
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 405, 255},  // the cell, at 45 degrees
    };
    for (const Step& s : steps) {
        tap(s.button);
        EXPECT_EQ(PointerX(), s.x) << s.button;
        EXPECT_EQ(PointerY(), s.y) << s.button;
    }
    // From the cell, X goes to the tower, the nearest, and clicks it.
    tap(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(PointerX(), 315);
    EXPECT_EQ(PointerY(), 165);
    EXPECT_EQ(MouseClicked(1), 1);
    Flip(-1);
    pumped();
    EXPECT_EQ(MouseHeld(1), 0);

    PointAt(Spot::Tower, 301, 151, 29, 29);
    CancelBy(685, 85);
    CancelBy(750, 30);
    Flip(-1);
    pumped();
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(MouseHeld(1), 1) << "the first click of the cancel";
    EXPECT_EQ(PointerX(), 685);
    EXPECT_EQ(PointerY(), 85);
    ForgetMouseClicks();
    Flip(-1);
    pumped();
    EXPECT_EQ(MouseClicked(1), 1) << "the second, a frame later";
    EXPECT_EQ(MouseHeld(1), 1);
    EXPECT_EQ(PointerX(), 750);
    EXPECT_EQ(PointerY(), 30);
    ForgetMouseClicks();
    Flip(-1);
    pumped();
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(PointerX(), 315) << "back where it was";
    EXPECT_EQ(PointerY(), 165);
}

// A d-pad direction held steps again and again, a cell at a time, until it is let go.
TEST_F(WindowPad, HoldingTheDpadRepeatsItsStep) {
    for (int col = 12; col < 20; col++) PointAt(Spot::Cell, col * 30, 240, 30, 30);
    Flip(-1);
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    ASSERT_TRUE(waitfor([] { return pumped() && PointerX() == 19 * 30 + 15; }));
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    pumped();
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pumped();
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    for (int i = 0; i < 300; i++) pumped(); // longer than the wait before a repeat
    EXPECT_EQ(PointerX(), 18 * 30 + 15) << "a tap steps once";
}

// The stick moves the pointer in real time, the way it leans, and not while paused.
TEST_F(WindowPad, TheStickMovesThePointerButNotWhilePaused) {
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP); // in use, nothing to step to
    int x0, y0;
    PadPointer(&x0, &y0);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    ASSERT_TRUE(waitfor([&] { return pumped() && PointerX() > x0 + 100; }));
    EXPECT_EQ(PointerY(), y0) << "straight right, the game told of every move";
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    ASSERT_TRUE(waitfor([&] { return pumped() && PointerY() < y0 - 50; }));
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pumped();
    // A resting stick's drift moves nothing.
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 3000);
    int x1 = PointerX(), y1 = PointerY();
    for (int i = 0; i < 50; i++) pumped();
    EXPECT_EQ(PointerX(), x1);
    EXPECT_EQ(PointerY(), y1);
    // Paused, a full tilt moves nothing either.
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(gControls.paused);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    for (int i = 0; i < 50; i++) pumped();
    int px, py;
    PadPointer(&px, &py);
    EXPECT_EQ(px, x1);
    EXPECT_EQ(py, y1);
}

// The mouse takes the pointer from a stick held tilted: the stick, still where it was, leaves
// the pointer to the mouse however long it stays there; tilted anew, it takes it back.
TEST_F(WindowPad, AStickHeldWhileTheMouseMovesLeavesItThePointer) {
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    ASSERT_TRUE(waitfor([] { return pumped() && PadInUse(); }));
    mousemove(200, 200);
    ASSERT_FALSE(PadInUse());
    for (int i = 0; i < 50; i++) pumped();
    EXPECT_FALSE(PadInUse()) << "the stick resting where it was took the pointer back";
    EXPECT_EQ(PointerX(), 200);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_TRUE(waitfor([] { return pumped() && PadInUse() && PointerX() > 200; }));
}

// Pulled out, the controller in use leaves the game paused; plugged in again, it works at once.
TEST_F(WindowPad, UnpluggedThePadInUsePausesAndPluggedInItWorksAtOnce) {
    tap(SDL_CONTROLLER_BUTTON_Y);
    ASSERT_EQ(KeyPressed(32), 1);
    pad.detach();
    ASSERT_TRUE(waitfor([] { return pumped() && !PadPresent(); }));
    EXPECT_TRUE(gControls.paused);
    EXPECT_FALSE(PadInUse()) << "no controller left: the mouse's cursor and the keys' hints";
    tap_key_p();
    EXPECT_FALSE(gControls.paused) << "the keys still work";
    ASSERT_TRUE(pad.attach());
    ASSERT_TRUE(waitfor([] { return pumped() && PadPresent(); }));
    tap(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(KeyPressed(32), 1);
}

// The pointer is the window's, drawn over the frame on screen and never into the game's canvas,
// and the first move of the mouse hides it.
TEST_F(WindowPad, ThePointerIsDrawnOnScreenUntilTheMouseMoves) {
    SetColor(0, 0, 120);
    DrawRect(0, 0, 840, 480); // the game's frame: dark blue all over
    SetColor(255, 255, 255);
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_TRUE(PadInUse());
    int x, y;
    PadPointer(&x, &y);
    Flip(-1);
    // The arrow's tip is dark and white lies inside it.
    EXPECT_EQ(screenpixel(x, y + 1), 0x101010u);
    EXPECT_EQ(screenpixel(x + 1, y + 3), 0xFFFFFFu);
    EXPECT_EQ(screenpixel(x + 30, y + 3), 0x000078u) << "the frame beside it";
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the system's cursor hides meanwhile";
    mousemove(100, 100);
    EXPECT_FALSE(PadInUse());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    SetColor(0, 0, 120);
    DrawRect(0, 0, 840, 480);
    Flip(-1);
    EXPECT_EQ(screenpixel(x + 1, y + 3), 0x000078u) << "gone after the mouse moved";
}

// The offer at start: the pointer waits on its button, which A takes; A elsewhere declines and
// clicks for the game, as the mouse does; B declines alone, as Escape does.
TEST_F(WindowPad, TheOfferTakesAOnItsButtonAndBDeclines) {
    struct Case {
        const char* what;
        bool stick; // the stick moves the pointer off the button first
        SDL_GameControllerButton press;
        bool took;
        int clicks; // the game's clicks afterwards
    } cases[] = {
        {"A on the button", false, SDL_CONTROLLER_BUTTON_A, true, 0},
        {"B", false, SDL_CONTROLLER_BUTTON_B, false, 0},
        {"A elsewhere", true, SDL_CONTROLLER_BUTTON_A, false, 1},
    };
    for (const Case& c : cases) {
        int answers = 0;
        bool took = false;
        WindowOffer offer{"Continue level 3 (Enter)",
                          "",
                          "New game (click)",
                          true,
                          [&](bool t) { answers++, took = t; },
                          "Continue level 3 (A)",
                          "New game (B)"};
        OfferInWindow(offer);
        int bx, by;
        OfferButtonMiddle(&bx, &by);
        // The offer holds the flip below until it is answered: the player acts from beside it.
        std::thread player([&] {
            if (c.stick) {
                waitfor([&] { return pointerat(bx, by); });
                pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 32767);
                waitfor([&] {
                    int x, y;
                    PadPointer(&x, &y);
                    return y > by + 60;
                });
                pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
            }
            pad.set(c.press, true);
        });
        Flip(-1);
        player.join();
        pad.set(c.press, false);
        pumped();
        EXPECT_EQ(answers, 1) << c.what;
        EXPECT_EQ(took, c.took) << c.what;
        EXPECT_TRUE(PadInUse()) << c.what;
        Flip(-1);
        pumped();
        EXPECT_EQ(MouseClicked(1), c.clicks) << c.what;
    }
}

} // namespace
