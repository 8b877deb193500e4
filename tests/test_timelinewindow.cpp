// The watched recording's timeline in the real window, on SDL's dummy video driver, with a
// driver whose timeline is a fixture and whose seeks are written down: what each key, click and
// drag and a controller's d-pad asks for, that none reaches the game, that a paused window lets
// the sought flip's frame through and pauses again, and the bar's pixels on screen.
#include "frontend/controls.h"
#include "frontend/timeline.h"
#include "frontend/pad.h"
#include "platform/driver.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "platform/screen.h"
#include "platform/window.h"
#include "virtualpad.h"
#include "waitfor.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Watching a recording whose timeline is the win demo's shape; every seek is written down, and
// is asked for until the next frame begins, when a driver would make it.
struct FakeWatch : Driver {
    Timeline line{84789, {300, 2000, 5000, 84000}};
    std::vector<int64_t> seeks;
    bool asked = false;
    Feed feed() const override { return Feed::Driver; }
    bool screenheld(uint64_t) const override { return false; }
    void took(const InputEvent&, uint64_t) override {}
    Next flipped(uint64_t) override { return Next::GoOn; }
    void framestart(uint64_t) override { asked = false; }
    int end(uint64_t, bool) override { return 0; }
    void close(uint64_t) override {}
    std::string outcome() const override { return ""; }
    const Timeline* timeline() const override { return &line; }
    void seek(int64_t flip) override {
        seeks.push_back(flip);
        asked = true;
    }
    bool seekasked() const override { return asked; }
};

class WindowTimeline : public ::testing::Test {
  protected:
    FakeWatch watch;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy window never has the focus, without which SDL drops a controller's events.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        PlatformInit(Backend::Window);
        PlatformReset();
        OpenScreen(840, 480, 0, 60, 0);
        ASSERT_NE(gWindow, nullptr);
        SetDriver(&watch);
    }
    void TearDown() override {
        SetDriver(nullptr);
        WindowClose();
        PlatformReset();
    }
    // The window handles its events at most once a millisecond, at the game's next query.
    static void pumped() {
        SDL_Delay(2);
        PointerX();
    }
    static void key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(gWindow);
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(gWindow);
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(gWindow);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // A pixel of the picture on screen, as 0xRRGGBB: the frame with the window's overlays.
    static uint32_t screenpixel(int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        uint32_t p = 0;
        SDL_RenderReadPixels(gScreen, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p & 0xFFFFFF;
    }
};

TEST_F(WindowTimeline, EachKeyAsksTheDriverForItsFlipAndNoneReachesTheGame) {
    struct Case {
        SDL_Keycode sym;
        bool paused;
        std::vector<int64_t> want; // from flip 3000
    } cases[] = {
        {SDLK_LEFT, false, {2400}},     {SDLK_RIGHT, false, {3600}}, {SDLK_PAGEUP, false, {2000}},
        {SDLK_PAGEDOWN, false, {5000}}, {SDLK_HOME, false, {0}},     {SDLK_END, false, {84789}},
        {SDLK_COMMA, true, {2999}},     {SDLK_PERIOD, true, {3001}}, {SDLK_COMMA, false, {}},
        {SDLK_PERIOD, false, {}},       {SDLK_LEFT, true, {2400}},   {SDLK_a, false, {}},
    };
    for (const Case& c : cases) {
        watch.seeks.clear();
        gFlips = 3000;
        gControls.paused = c.paused;
        key(c.sym);
        pumped();
        EXPECT_EQ(watch.seeks, c.want) << SDL_GetKeyName(c.sym) << (c.paused ? " paused" : "");
        EXPECT_EQ(KeyPressed(int(c.sym & 511)), 0) << SDL_GetKeyName(c.sym) << " reached the game";
    }
    gControls.paused = false;
    // A timeline with no flips (a driver that cannot seek) is none: nothing is asked of it.
    watch.seeks.clear();
    watch.line.last = 0;
    key(SDLK_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 470);
    mouse(SDL_MOUSEBUTTONUP, 100, 470);
    pumped();
    EXPECT_TRUE(watch.seeks.empty());
    watch.line.last = 84789;
    // Not watching: the same keys ask nothing.
    SetDriver(nullptr);
    watch.seeks.clear();
    key(SDLK_RIGHT);
    pumped();
    EXPECT_TRUE(watch.seeks.empty());
}

// A controller's d-pad left and right go 10 seconds back and on, as Left and Right do.
TEST_F(WindowTimeline, TheDpadsLeftAndRightSeekTenSeconds) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attach()) << SDL_GetError();
    ASSERT_TRUE(waitfor([] {
        pumped();
        return PadPresent();
    })) << "the pad was not opened";
    gFlips = 3000;
    for (auto b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}) {
        pad.set(b, true);
        pumped();
        pad.set(b, false);
        pumped();
    }
    EXPECT_EQ(watch.seeks, (std::vector<int64_t>{2400, 3600}));
    pad.detach();
}

// A click on the bar seeks there, and a drag seeks as it goes; the game sees none of it.
TEST_F(WindowTimeline, AClickAndADragOnTheBarSeek) {
    gFlips = 3000;
    Flip(-1); // the bar is on screen from the first frame
    TimelineBar bar = timelinebar(1, true);
    const Box& k = bar.track;
    int y = int(k.y) + 2, left = int(k.x), mid = int(k.x + k.w / 2), right = int(k.x + k.w);
    mouse(SDL_MOUSEMOTION, mid, y);
    mouse(SDL_MOUSEBUTTONDOWN, left, y);
    mouse(SDL_MOUSEMOTION, mid, y);
    mouse(SDL_MOUSEMOTION, mid, 100); // off the bar, still held: the same flip, no new seek
    mouse(SDL_MOUSEMOTION, right + 40, 100);
    mouse(SDL_MOUSEBUTTONUP, right + 40, 100);
    mouse(SDL_MOUSEMOTION, left, y); // let go: a move is no seek
    pumped();
    int64_t atmid = timelineflipat(bar, watch.line, float(mid));
    EXPECT_EQ(watch.seeks, (std::vector<int64_t>{0, atmid, 84789}));
    EXPECT_EQ(MouseClicked(1), 0);
    EXPECT_EQ(MouseHeld(1), 0);
    // A press above the bar is nobody's while watching.
    watch.seeks.clear();
    mouse(SDL_MOUSEBUTTONDOWN, mid, 200);
    mouse(SDL_MOUSEBUTTONUP, mid, 200);
    pumped();
    EXPECT_TRUE(watch.seeks.empty());
}

// Paused, a seek lets one frame through, for the flip sought to show, and the window holds
// again. A watchdog goes on with P when the window holds, after a while, so that the test sees
// a hold without waiting for ever.
TEST_F(WindowTimeline, APausedWindowShowsTheFlipSoughtAndHoldsAgain) {
    auto held = [](std::chrono::milliseconds patience) {
        std::atomic<bool> done{false}, barked{false};
        std::thread watchdog([&] {
            auto until = std::chrono::steady_clock::now() + patience;
            while (!done && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (done) return;
            barked = true;
            key(SDLK_p);
        });
        Flip(-1);
        done = true;
        watchdog.join();
        return bool(barked);
    };
    gFlips = 2999;
    gControls.paused = true;
    key(SDLK_PERIOD); // handled after flip 3000, in the hold
    EXPECT_FALSE(held(std::chrono::seconds(20))) << "the paused window held the frame sought";
    EXPECT_EQ(watch.seeks, (std::vector<int64_t>{3001}));
    EXPECT_TRUE(gControls.paused) << "still paused";
    EXPECT_TRUE(held(std::chrono::milliseconds(300))) << "the next flip did not hold";
    EXPECT_EQ(watch.seeks, (std::vector<int64_t>{3001}));
}

// On screen: thin, a line along the foot, played in amber up to where the recording stands;
// with the pointer near, full, with the white knob there and the dark band above the track.
TEST_F(WindowTimeline, TheBarIsOnTheScreenThinThenFullNeverInTheCanvas) {
    SetColor(0, 0, 120);
    DrawRect(0, 0, 840, 480); // the game's frame: dark blue all over
    gFlips = 42394;           // flip 42395, the middle, once flipped
    Flip(-1);
    EXPECT_EQ(screenpixel(200, 478), 0xE8C060u) << "played";
    EXPECT_EQ(screenpixel(600, 478), 0x606070u) << "ahead";
    EXPECT_EQ(screenpixel(700, 478), 0x000078u) << "the side panel's foot";
    EXPECT_EQ(screenpixel(400, 460), 0x000078u) << "the frame above the thin bar";
    mouse(SDL_MOUSEMOTION, 400, 300);
    mouse(SDL_MOUSEMOTION, 400, 440);
    pumped();
    SetColor(0, 0, 120);
    DrawRect(0, 0, 840, 480);
    Flip(-1);
    TimelineBar bar = timelinebar(1, true);
    int knob = int(bar.track.x + bar.track.w * 42395 / 84789);
    EXPECT_EQ(screenpixel(knob, int(bar.track.y) + 2), 0xFFFFFFu) << "the knob";
    EXPECT_EQ(screenpixel(int(bar.track.x) + 20, int(bar.track.y) + 2), 0xE8C060u);
    uint32_t band = screenpixel(400, int(bar.band.y) + 1);
    EXPECT_LT(band & 0xFF, 0x78u) << "the band darkens the frame";
    EXPECT_EQ(screenpixel(400, int(bar.band.y) - 2), 0x000078u) << "above the band";
    // The canvas holds the game's frame alone.
    uint32_t canvas = 0;
    SDL_Rect r{knob, int(bar.track.y) + 2, 1, 1};
    SDL_RenderReadPixels(gRenderer, &r, SDL_PIXELFORMAT_ARGB8888, &canvas, 4);
    EXPECT_EQ(canvas & 0xFFFFFF, 0x000078u);
}

} // namespace
