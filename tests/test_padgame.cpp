// A whole short game by controller alone, in the real window on a virtual X server (on SDL's
// dummy video driver where no Xvfb can start) with
// SDL's virtual joystick plugged in after the start: start, buy and place a gun with the d-pad
// and A, cancel, send a wave with Y, open the gun's panel with X and upgrade it, pause with Start
// and find the game held, end with Back and A. The game runs in a child process, since ending
// it ends the process; its recording then plays in the runner with every checksum matching.
#include "command.h"
#include "frontend/controls.h"
#include "frontend/pad.h"
#include "frontend/spots.h"
#include "platform/driver.h"
#include "platform/headless.h"
#include "platform/pad.h"
#include "platform/platform.h"
#include "platform/run.h"
#include "platform/screen.h"
#include "replay/session.h"
#include "shell/game.h"
#include "state/state.h"
#include "towers/figures.h"
#include "virtualpad.h"
#include "waitfor.h"
#include "xvfb.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One step of the player's: what it waits for in the game, then what it presses. `act` returns
// false to be called again at a later frame (a step that takes several presses).
struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<bool()> act;
};

// Plays the steps from the window's flips, one press or release a frame, around the recording
// session it leaves everything else to.
class PadPlayer : public Driver {
  public:
    PadPlayer(Driver* inner, std::vector<Step> steps) : inner(inner), steps(std::move(steps)) {}
    VirtualPad pad;
    SDL_GameControllerButton down = SDL_CONTROLLER_BUTTON_INVALID;

    void press(SDL_GameControllerButton b) {
        pad.set(b, true);
        down = b;
    }

    Feed feed() const override { return inner->feed(); }
    bool screenheld(uint64_t f) const override { return inner->screenheld(f); }
    void took(const InputEvent& e, uint64_t f) override { inner->took(e, f); }
    void framestart(uint64_t f) override { inner->framestart(f); }
    int end(uint64_t f, bool bygame) override {
        int status = inner->end(f, bygame);
        if (next != steps.size() || !bygame) fail("the game ended otherwise");
        return status;
    }
    void close(uint64_t f) override { inner->close(f); }
    std::string outcome() const override { return inner->outcome(); }

    Next flipped(uint64_t flips) override {
        if (down != SDL_CONTROLLER_BUTTON_INVALID) {
            pad.set(down, false);
            down = SDL_CONTROLLER_BUTTON_INVALID;
        } else if (next < steps.size()) {
            if (started == 0) started = flips;
            if (steps[next].ready()) {
                if (steps[next].act()) {
                    std::fprintf(stderr, "pad game: step %zu done at flip %llu\n", next,
                                 static_cast<unsigned long long>(flips));
                    next++, started = 0;
                }
            } else if (flips - started > 3000) {
                fail("waited too long");
            }
        }
        return inner->flipped(flips);
    }

    [[noreturn]] void fail(const char* why) {
        std::fprintf(stderr, "pad game: %s at step %zu: %s\n", why, next,
                     next < steps.size() ? steps[next].what : "-");
        std::fflush(stderr);
        std::_Exit(3);
    }

  private:
    Driver* inner;
    std::vector<Step> steps;
    size_t next = 0;
    uint64_t started = 0;
};

int count(Spot s) {
    int n = 0;
    for (const SpotTold& t : LastSpots().targets) n += t.spot == s;
    return n;
}

bool pointerat(int x, int y) {
    int px, py;
    PadPointer(&px, &py);
    return px == x && py == y;
}

int towers() {
    int n = 0;
    towerlist.walk<tgun>([&](tgun&) { n++; });
    return n;
}

int gunlevel() {
    int level = 0;
    towerlist.walk<tgun>([&](tgun& t) { level = t.upgrd; });
    return level;
}

uint32_t screenpixel(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    uint32_t p = 0;
    SDL_RenderReadPixels(gScreen, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
    return p & 0xFFFFFF;
}

} // namespace

// Only under the sanitizers (weak: absent from other builds): stops the leak check from counting
// what is allocated from now on.
extern "C" void __lsan_disable() __attribute__((weak));

namespace {

// The child: the game as the window plays it, recorded into `file`, by the steps alone.
[[noreturn]] void playgame(const std::string& file, const std::string& display) {
    if (display.empty()) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    } else {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", display.c_str(), 1);
        // Drawn in software, the picture on screen can be read back after it is shown.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // The X server's client libraries (D-Bus among them) leave allocations behind at exit
        // that are not the game's: this child's leaks go unchecked, as those of the window
        // tests' games do.
        if (__lsan_disable) __lsan_disable();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // With no window manager (and on the dummy driver) the window never has the focus, without
    // which SDL drops a controller's events.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    PlatformInit(Backend::Window);
    // The test program's other tests may have played a game in this process before the fork.
    resetprogram();
    std::string why;
    if (!RecordGame(file, why)) {
        std::fprintf(stderr, "pad game: %s\n", why.c_str());
        std::_Exit(2);
    }
    SetWindowOptions(4, false); // every frame played, four times as fast
    PadPlayer* player = nullptr;
    std::atomic<bool> paused = false, held = false, resumed = false;
    std::thread pauser;
    auto press = [&](SDL_GameControllerButton b) {
        return [&, b] {
            player->press(b);
            return true;
        };
    };
    auto always = [] { return true; };
    std::vector<Step> steps = {
        {"plug the controller in", [] { return gFlips >= 2; },
         [&] { return player->pad.attach(); }},
        {"A leaves the title", [] { return PadPresent(); }, press(SDL_CONTROLLER_BUTTON_A)},
        {"the d-pad to the gun's button", [] { return count(Spot::BuildButton) == 3; },
         press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
        {"A buys a gun", [] { return pointerat(685, 85); }, press(SDL_CONTROLLER_BUTTON_A)},
        {"the d-pad to a free cell", [] { return buildtype == kGun && count(Spot::Cell) > 0; },
         press(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
        {"the pointer shows on screen, not in the canvas",
         [] {
             int x, y;
             PadPointer(&x, &y);
             return x < 660;
         },
         [&] {
             int x, y;
             PadPointer(&x, &y);
             if (screenpixel(x + 1, y + 3) != 0xFFFFFF) player->fail("no pointer on screen");
             if (HeadlessPixel(x + 1, y + 3) == 0xFFFFFF) player->fail("a pointer in the canvas");
             return true;
         }},
        {"A places it", always, press(SDL_CONTROLLER_BUTTON_A)},
        {"B closes its panel", [] { return towers() == 1 && seltype == kGun; },
         press(SDL_CONTROLLER_BUTTON_B)},
        {"Y sends the wave", [] { return seltype == 0 && buildtype == 0; },
         press(SDL_CONTROLLER_BUTTON_Y)},
        {"X opens the gun's panel", [] { return waveon == 1; }, press(SDL_CONTROLLER_BUTTON_X)},
        {"the d-pad down to the upgrade button", [] { return seltype == kGun; },
         [&] {
             if (pointerat(748, 430)) return true;
             player->press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
             return false;
         }},
        {"A upgrades it", always, press(SDL_CONTROLLER_BUTTON_A)},
        {"Start pauses, and the game holds", [] { return gunlevel() == 2; },
         [&] {
             player->pad.set(SDL_CONTROLLER_BUTTON_START, true);
             // Paused, the game makes no flip: the steps go on from here alone.
             pauser = std::thread([&] {
                 if (!waitfor([] { return gControls.paused; })) return;
                 paused = true;
                 uint64_t at = gFlips;
                 player->pad.set(SDL_CONTROLLER_BUTTON_START, false);
                 SDL_Delay(300);
                 held = gFlips == at && gControls.paused;
                 player->pad.set(SDL_CONTROLLER_BUTTON_START, true);
                 waitfor([] { return !gControls.paused; });
                 player->pad.set(SDL_CONTROLLER_BUTTON_START, false);
                 resumed = true;
             });
             return true;
         }},
        {"Start again goes on", [&] { return bool(resumed); },
         [&] {
             pauser.join();
             if (!paused || !held) player->fail("the game did not hold while paused");
             return true;
         }},
        {"Back asks, and A ends the game", always,
         [&] {
             player->pad.set(SDL_CONTROLLER_BUTTON_BACK, true);
             // Asked, the game holds as if paused: the answer comes from here alone.
             pauser = std::thread([&] {
                 if (!waitfor([] { return PadAsking(); })) player->fail("Back asked nothing");
                 player->pad.set(SDL_CONTROLLER_BUTTON_BACK, false);
                 player->pad.set(SDL_CONTROLLER_BUTTON_A, true);
             });
             pauser.detach(); // the game's end ends the process
             return true;
         }},
    };
    player = new PadPlayer(gDriver, std::move(steps));
    SetDriver(player);
    gamemain(); // ends the process
    std::_Exit(4);
}

TEST(PadGame, AWholeGameByControllerAloneRecordsAGameThatPlaysBack) {
    fs::path dir = fs::temp_directory_path() / ("korbeth-padgame-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "game.txt";
    std::string display;
    pid_t xvfb = runcommand("command -v Xvfb").out.empty() ? -1 : startxvfb("1024x768x24", display);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) playgame(file.string(), display);
    int status = -1;
    bool ended = waitfor([&] { return waitpid(child, &status, WNOHANG) == child; }, 300);
    if (!ended) kill(child, SIGKILL), waitpid(child, &status, 0);
    if (xvfb > 0) kill(xvfb, SIGTERM), waitpid(xvfb, nullptr, 0);
    ASSERT_TRUE(ended) << "the game never ended";
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child says why on stderr";
    Outcome r = runcommand("'" + kBin + "/tdsim' '" + file.string() + "' 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"ended\":\"escape\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"towerlist\":1,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"waveon\":1,"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

} // namespace
