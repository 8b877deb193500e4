// Key and mouse state as the game reads it: press counts that a query collects, a held
// button that forgetting silences until the next press, focus changes that clear everything,
// and a pointer that never leaves the canvas.
#include "frontend/controls.h"
#include "music/mixing.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/pacing.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "replay/replay.h"
#include "replay/session.h"
#include "state/checksum.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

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
    static void key(SDL_Keycode k, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(gWindow);
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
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

TEST_F(WindowInput, KeysReachTheGameButTheWindowKeepsItsOwn) {
    key(SDLK_SPACE);
    key(SDLK_SPACE);
    key(SDLK_ESCAPE);
    key(SDLK_RETURN); // Enter alone is the game's
    // Each of the window's keys twice (or four times), so that every setting ends as it began.
    for (SDL_Keycode k : {SDLK_F11, SDLK_p, SDLK_PAUSE, SDLK_m, SDLK_i})
        for (int i = 0; i < 2; i++) key(k);
    for (int i = 0; i < 3; i++) key(SDLK_f);
    key(SDLK_RETURN, KMOD_LALT);
    key(SDLK_RETURN, KMOD_LALT);
    for (SDL_Keycode k : {SDLK_MINUS, SDLK_EQUALS, SDLK_KP_MINUS, SDLK_KP_PLUS}) key(k);
    nextms();
    EXPECT_EQ(KeyPressed(32), 2);
    EXPECT_EQ(KeyPressed(27), 1);
    EXPECT_EQ(KeyPressed(13), 1);
    for (int k = 0; k < 512; k++) EXPECT_EQ(KeyPressed(k), 0) << "key " << k;
    EXPECT_FALSE(gControls.paused);
    EXPECT_EQ(gControls.speed, 1);
}

// What the window's keys do, one case a row: the key, how often, and what it leaves behind.
TEST_F(WindowInput, WindowKeysSetSpeedVolumeAndScaling) {
    struct Case {
        const char* what;
        std::vector<SDL_Keycode> keys;
        int speed, volume; // volume: the mixer's master volume, 0 to 128
        bool integerscale;
    } cases[] = {
        {"start", {}, 1, 128, false},
        {"F once", {SDLK_f}, 2, 128, false},
        {"F twice", {SDLK_f, SDLK_f}, 4, 128, false},
        {"F round", {SDLK_f, SDLK_f, SDLK_f}, 1, 128, false},
        {"mute", {SDLK_m}, 1, 0, false},
        {"mute and back", {SDLK_m, SDLK_m}, 1, 128, false},
        {"one down", {SDLK_MINUS}, 1, 112, false},
        {"keypad down, up", {SDLK_KP_MINUS, SDLK_KP_MINUS, SDLK_KP_PLUS}, 1, 112, false},
        {"up at the top", {SDLK_EQUALS}, 1, 128, false},
        {"never below an eighth", std::vector<SDL_Keycode>(12, SDLK_MINUS), 1, 16, false},
        {"a volume key unmutes", {SDLK_m, SDLK_MINUS}, 1, 112, false},
        {"whole-number scales", {SDLK_i}, 1, 128, true},
    };
    for (const Case& c : cases) {
        gControls = WindowControls{};
        ApplyVolume();
        for (SDL_Keycode k : c.keys) key(k);
        nextms();
        Flip(-1); // takes the keys
        Flip(-1); // shows the frame, which applies the scaling
        EXPECT_EQ(gControls.speed, c.speed) << c.what;
        EXPECT_EQ(Mix_MasterVolume(-1), c.volume) << c.what;
        EXPECT_EQ(bool(SDL_RenderGetIntegerScale(gScreen)), c.integerscale) << c.what;
    }
    gControls = WindowControls{};
    ApplyVolume();
}

// The music's keys, one case a row: its volume in eighths afterwards, the effects' master volume
// never moved by them, and M still silencing both.
TEST_F(WindowInput, MusicKeysSetTheMusicAloneAndMSilencesBoth) {
    struct Case {
        const char* what;
        std::vector<SDL_Keycode> keys;
        int music;  // eighths, as gControls holds it
        int volume; // the mixer's master volume, 0 to 128
    } cases[] = {
        {"start", {}, kMusicVolume, 128},
        {"one down", {SDLK_LEFTBRACKET}, kMusicVolume - 1, 128},
        {"one up", {SDLK_RIGHTBRACKET}, kMusicVolume + 1, 128},
        {"never above eight", std::vector<SDL_Keycode>(12, SDLK_RIGHTBRACKET), 8, 128},
        {"down to off", std::vector<SDL_Keycode>(12, SDLK_LEFTBRACKET), 0, 128},
        {"N off", {SDLK_n}, 0, 128},
        {"N off and on where it was", {SDLK_LEFTBRACKET, SDLK_n, SDLK_n}, kMusicVolume - 1, 128},
        {"the effects' keys leave it", {SDLK_MINUS, SDLK_MINUS}, kMusicVolume, 96},
        {"M mutes both", {SDLK_m}, kMusicVolume, 0},
        {"a music key unmutes", {SDLK_m, SDLK_RIGHTBRACKET}, kMusicVolume + 1, 128},
        {"N off and on leaves sound off", {SDLK_m, SDLK_n, SDLK_n}, kMusicVolume, 0},
    };
    for (const Case& c : cases) {
        gControls = WindowControls{};
        ApplyVolume();
        for (SDL_Keycode k : c.keys) key(k);
        nextms();
        Flip(-1);
        EXPECT_EQ(gControls.music, c.music) << c.what;
        EXPECT_EQ(Mix_MasterVolume(-1), c.volume) << c.what;
    }
    gControls = WindowControls{};
    ApplyVolume();
}

// Fast-forward shortens every frame's wait by its factor: sixty frames still take exactly one
// second of the game's time, and a half or a quarter of one of the pacer's.
TEST(Pacing, FastForwardDividesTheScheduleExactly) {
    for (int speed : {1, 2, 4}) {
        int64_t us = 0;
        for (uint64_t n = 7; n < 67; n++) us += FrameStepUs(n, speed);
        EXPECT_EQ(us, 1000000 / speed) << speed;
    }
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

// A tap whose press reaches the game in the middle of a frame, after the game looked at the
// button, is still seen held through the whole of the next frame, not lost with its release.
TEST_F(WindowInput, ATapHandedOverInTheMiddleOfAFrameIsStillSeenHeld) {
    nextms();
    EXPECT_EQ(MouseHeld(1), 0); // this frame's look at the button, before the tap arrives
    button(SDL_MOUSEBUTTONDOWN, 100, 200);
    button(SDL_MOUSEBUTTONUP, 100, 200);
    nextms();
    PointerX(); // a later query of the same frame hands the press over
    Flip(-1);
    nextms();
    EXPECT_EQ(MouseHeld(1), 1) << "the tap was lost";
    Flip(-1);
    nextms();
    EXPECT_EQ(MouseHeld(1), 0);
    EXPECT_EQ(MouseClicked(1), 1);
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

TEST_F(WindowInput, APressInTheLetterboxBarsIsNoPress) {
    struct Case {
        int x, y;
        bool press;
    } cases[] = {{-5, 100, false}, {845, 100, false}, {100, -1, false}, {100, 480, false},
                 {0, 0, true},     {839, 479, true},  {420, 240, true}};
    for (auto c : cases) {
        button(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        nextms();
        EXPECT_EQ(MouseHeld(1), int(c.press)) << c.x << "," << c.y;
        button(SDL_MOUSEBUTTONUP, c.x, c.y);
        Flip(-1);
        nextms();
        EXPECT_EQ(MouseClicked(1), int(c.press)) << c.x << "," << c.y;
        EXPECT_EQ(MouseHeld(1), 0);
        // The pointer still follows, clamped to the canvas.
        EXPECT_EQ(PointerX(), std::clamp(c.x, 0, 839));
        EXPECT_EQ(PointerY(), std::clamp(c.y, 0, 479));
    }
}

// P holds the game at its flip until P comes again, from another thread here; what is pressed
// meanwhile never reaches the game.
TEST_F(WindowInput, PauseHoldsTheFlipAndDropsWhatIsPressedMeanwhile) {
    key(SDLK_p);
    nextms();
    std::atomic<bool> resumed = false;
    std::thread player([&] {
        SDL_Delay(300);
        key(SDLK_SPACE);
        button(SDL_MOUSEBUTTONDOWN, 100, 100);
        button(SDL_MOUSEBUTTONUP, 100, 100);
        resumed = true;
        key(SDLK_p);
    });
    uint64_t before = HeadlessFlips();
    Flip(-1);
    bool heldtillresumed = resumed;
    player.join();
    EXPECT_TRUE(heldtillresumed) << "the flip came back before the second P";
    EXPECT_EQ(HeadlessFlips(), before + 1);
    EXPECT_FALSE(gControls.paused);
    nextms();
    EXPECT_EQ(KeyPressed(32), 0);
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(PointerX(), 0) << "the pointer stays where it was";
}

// While recording, input reaches the game only when a frame begins, and the recording says
// so with the tick of that frame; the end carries the checksum.
TEST_F(WindowInput, RecordingHandsInputOverAtFrameStartsAndWritesIt) {
    fs::path file = fs::temp_directory_path() / ("korbeth-rec-" + std::to_string(getpid()));
    std::string why;
    ASSERT_TRUE(RecordGame(file.string(), why)) << why;
    Flip(-1);
    key(SDLK_SPACE);
    button(SDL_MOUSEBUTTONDOWN, 30, 40);
    nextms();
    EXPECT_EQ(KeyPressed(32), 0) << "in the middle of a frame";
    EXPECT_EQ(MouseHeld(1), 0);
    Flip(-1);
    EXPECT_EQ(KeyPressed(32), 1);
    EXPECT_EQ(MouseHeld(1), 1);
    key(SDLK_p); // the window's keys are not recorded
    key(SDLK_p);
    Flip(-1);
    EXPECT_EQ(gDriver->end(HeadlessFlips(), true), 0);
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind(std::string(kRecordingHeader), 0), 0u) << text;
    EXPECT_NE(text.find("\n2 key space\n2 move 30 40\n2 down\n" +
                        checksumline(3, statechecksum(), true) + "\n"),
              std::string::npos)
        << text;
    fs::remove(file);
}

TEST_F(WindowInput, PausesLeaveInputQueuedForTheNextQuery) {
    EXPECT_EQ(KeyPressed(32), 0);
    key(SDLK_SPACE);
    Pause(30);
    EXPECT_EQ(gInput.keyhits[32], 0) << "nothing is read during a pause";
    EXPECT_EQ(KeyPressed(32), 1);
}

} // namespace
