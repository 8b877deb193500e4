// Key and mouse state as the game reads it: press counts that a query collects, a held
// button that forgetting silences until the next press, focus changes that clear everything,
// and a pointer that never leaves the canvas.
#include "platform/pinternal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformInit(Backend::HeadlessNone);
        PlatformReset();
    }
};

TEST_F(Input, QueriesCollectPressCounts) {
    for (int i = 0; i < 3; i++) HeadlessKey(32);
    HeadlessKey(27);
    EXPECT_EQ(KeyPressed(32), 3);
    EXPECT_EQ(KeyPressed(32), 0) << "a query collects the presses";
    EXPECT_EQ(KeyPressed(27), 1);
    // Key codes the table cannot hold are ignored, not stored out of bounds.
    HeadlessKey(600);
    HeadlessKey(-1);
    EXPECT_EQ(KeyPressed(600), 0);
    EXPECT_EQ(KeyPressed(-1), 0);

    HeadlessDown();
    HeadlessUp();
    HeadlessDown();
    EXPECT_EQ(MouseClicked(1), 2);
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(MouseHeld(1), 1) << "the second press is still down";
    EXPECT_EQ(MouseClicked(2), 0);
}

TEST_F(Input, ForgettingClearsOnlyItsOwnKind) {
    HeadlessKey(32);
    HeadlessDown();
    ForgetMouseClicks();
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(MouseHeld(1), 0) << "held stays 0 after forgetting, though the button is down";
    EXPECT_EQ(KeyPressed(32), 1) << "forgetting the mouse keeps the keys";
    HeadlessUp();
    EXPECT_EQ(MouseHeld(1), 0);
    HeadlessDown();
    EXPECT_EQ(MouseHeld(1), 1) << "the next press is held again";

    HeadlessKey(27);
    ForgetKeys();
    EXPECT_EQ(KeyPressed(27), 0);
    EXPECT_EQ(MouseHeld(1), 1) << "forgetting the keys keeps the mouse";
    EXPECT_EQ(MouseClicked(1), 1);
}

TEST_F(Input, FocusChangeClearsEveryStateAndCount) {
    HeadlessKey(32);
    HeadlessKey(27);
    HeadlessDown();
    HeadlessFocus();
    EXPECT_EQ(KeyPressed(32), 0);
    EXPECT_EQ(KeyPressed(27), 0);
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(MouseHeld(1), 0);
    // Input after the change counts as usual.
    HeadlessKey(32);
    HeadlessDown();
    EXPECT_EQ(KeyPressed(32), 1);
    EXPECT_EQ(MouseHeld(1), 1);
}

TEST_F(Input, PointerStaysInsideTheCanvas) {
    struct Case {
        int x, y, wantx, wanty;
    } cases[] = {
        {420, 240, 420, 240}, {0, 0, 0, 0},         {839, 479, 839, 479}, {-5, 10, 0, 10},
        {900, 500, 839, 479}, {840, 480, 839, 479}, {100, -300, 100, 0},
    };
    for (auto c : cases) {
        HeadlessMove(c.x, c.y);
        EXPECT_EQ(PointerX(), c.wantx) << c.x << "," << c.y;
        EXPECT_EQ(PointerY(), c.wanty) << c.x << "," << c.y;
    }
}

// The real window's events, on SDL's dummy video driver: no screen is needed.
class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        PlatformInit(Backend::Window);
        PlatformReset();
        OpenScreen(840, 480, 0, 60, 0);
        ASSERT_NE(gWindow, nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { WindowClose(); }
    static void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(gWindow);
        e.key.keysym.sym = k;
        push(e);
    }
    static void button(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(gWindow);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
        push(e);
    }
    static void focus(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(gWindow);
        e.window.event = what;
        push(e);
    }
    // The queries handle events at most once a millisecond.
    static void nextms() { SDL_Delay(2); }
};

TEST_F(WindowInput, KeysReachTheGameButF11StaysWithTheWindow) {
    key(SDLK_SPACE);
    key(SDLK_SPACE);
    key(SDLK_ESCAPE);
    key(SDLK_F11);
    nextms();
    EXPECT_EQ(KeyPressed(32), 2);
    EXPECT_EQ(KeyPressed(27), 1);
    for (int k = 0; k < 512; k++) EXPECT_EQ(KeyPressed(k), 0) << "key " << k;
}

TEST_F(WindowInput, QuickTapIsHeldForOneFrame) {
    // Press and release in one batch, as a touchpad tap arrives.
    button(SDL_MOUSEBUTTONDOWN, 100, 200);
    button(SDL_MOUSEBUTTONUP, 100, 200);
    key(SDLK_SPACE); // behind the release, so it waits with it
    nextms();
    EXPECT_EQ(MouseHeld(1), 1);
    // Window pixels come back as canvas pixels, wherever the letterboxed canvas sits.
    int ww, wh;
    SDL_GetWindowSize(gWindow, &ww, &wh);
    float scale = std::min(ww / 840.0f, wh / 480.0f);
    EXPECT_NEAR(PointerX(), (100 - (ww - 840 * scale) / 2) / scale, 1);
    EXPECT_NEAR(PointerY(), (200 - (wh - 480 * scale) / 2) / scale, 1);
    nextms();
    EXPECT_EQ(MouseHeld(1), 1) << "the release waits for the next frame";
    EXPECT_EQ(KeyPressed(32), 0);
    Flip(-1);
    nextms();
    EXPECT_EQ(MouseHeld(1), 0);
    EXPECT_EQ(MouseClicked(1), 1);
    EXPECT_EQ(KeyPressed(32), 1) << "events keep their order";
}

TEST_F(WindowInput, FocusChangesClearAndPointerIsClamped) {
    key(SDLK_SPACE);
    button(SDL_MOUSEBUTTONDOWN, -30, 900);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    nextms();
    EXPECT_EQ(KeyPressed(32), 0);
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(MouseHeld(1), 0);
    EXPECT_EQ(PointerX(), 0);
    EXPECT_EQ(PointerY(), 479);
}

TEST_F(WindowInput, PausesLeaveInputQueuedForTheNextQuery) {
    EXPECT_EQ(KeyPressed(32), 0);
    key(SDLK_SPACE);
    Pause(30);
    EXPECT_EQ(gInput.keyhits[32], 0) << "nothing is read during a pause";
    EXPECT_EQ(KeyPressed(32), 1);
}

} // namespace
