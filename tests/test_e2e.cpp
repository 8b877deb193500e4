// The real game in a real window: started under a virtual X server and played with xdotool as
// a player would, its window grabbed with ImageMagick's import and its pixels checked against
// what the headless canvas draws. Skips, saying why, where no X server can be started.
#include "command.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string bin = kBin;

std::string sh(const std::string& command, int* status = nullptr) {
    Outcome r = runcommand(command);
    if (status) *status = r.status;
    while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == ' ')) r.out.pop_back();
    return r.out;
}

void sleepms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A picture grabbed from the screen, as 0xRRGGBB.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Reads a binary PPM (P6, 8 bits), which is what import writes for a .ppm name.
Shot readppm(const std::string& path) {
    Shot s;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxv = 0;
    in >> magic >> s.w >> s.h >> maxv;
    in.get();
    if (magic != "P6" || maxv != 255 || s.w <= 0 || s.h <= 0) return Shot{};
    std::vector<unsigned char> raw(size_t(s.w) * s.h * 3);
    in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()));
    if (!in) return Shot{};
    s.px.resize(size_t(s.w) * s.h);
    for (size_t i = 0; i < s.px.size(); i++)
        s.px[i] = uint32_t(raw[3 * i]) << 16 | uint32_t(raw[3 * i + 1]) << 8 | raw[3 * i + 2];
    return s;
}

bool near(uint32_t a, uint32_t b, int tol) {
    for (int sh = 0; sh <= 16; sh += 8)
        if (std::abs(int(a >> sh & 255) - int(b >> sh & 255)) > tol) return false;
    return true;
}

// A virtual X server, the game in it and the way to poke and grab it.
class RealWindow : public ::testing::Test {
  protected:
    fs::path dir;
    std::string display;
    pid_t xvfb = -1, game = -1;
    std::string win;

    void SetUp() override {
        if (sh("command -v Xvfb").empty() || sh("command -v xdotool").empty() ||
            sh("command -v import").empty())
            GTEST_SKIP() << "Xvfb, xdotool or ImageMagick's import is not installed";
        dir = fs::temp_directory_path() / ("korbeth-e2e-" + std::to_string(getpid()));
        fs::create_directories(dir);
        // A display number no other server holds, then wait until the server answers.
        int n = 60 + getpid() % 200;
        while (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) n++;
        display = ":" + std::to_string(n);
        xvfb = fork();
        if (xvfb == 0) {
            if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", "-noreset", (char*)nullptr);
            _exit(127);
        }
        for (int i = 0; i < 100; i++) {
            int status = 1;
            x("xdotool getmouselocation", &status);
            if (status == 0) return;
            if (waitpid(xvfb, nullptr, WNOHANG) == xvfb) break;
            sleepms(100);
        }
        GTEST_SKIP() << "Xvfb could not start a virtual X server on " << display;
    }

    void TearDown() override {
        if (game > 0) kill(game, SIGKILL), waitpid(game, nullptr, 0);
        if (xvfb > 0) kill(xvfb, SIGTERM), waitpid(xvfb, nullptr, 0);
        if (!dir.empty()) fs::remove_all(dir);
    }

    std::string x(const std::string& args, int* status = nullptr) {
        return sh("DISPLAY=" + display + " " + args + " 2>/dev/null", status);
    }

    void start() {
        game = fork();
        if (game == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // Under the sanitizers: the window's system libraries (D-Bus, the GL driver they
            // unload) leave allocations behind at exit that are not the game's.
            std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
            setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(),
                   1);
            unsetenv("SDL_VIDEODRIVER");
            std::string err = (dir / "stderr").string();
            if (!std::freopen(err.c_str(), "w", stderr)) _exit(126);
            std::string exe = bin + "/korbeth-td";
            execl(exe.c_str(), exe.c_str(), (char*)nullptr);
            _exit(127);
        }
        for (int i = 0; i < 100 && win.empty(); i++) {
            sleepms(100);
            win = x("xdotool search --name Korbeth | head -1");
        }
    }

    Shot grab(const std::string& name) {
        std::string path = (dir / (name + ".ppm")).string();
        x("import -window " + win + " -depth 8 '" + path + "'");
        return readppm(path);
    }

    void clickat(int cx, int cy) {
        x("xdotool mousemove --window " + win + " " + std::to_string(cx) + " " +
          std::to_string(cy) + " sleep 0.1 click 1");
        sleepms(200);
    }

    void key(const std::string& k) {
        x("xdotool windowfocus --sync " + win);
        x("xdotool key " + k);
        sleepms(200);
    }

    // Waits for the game to end; its exit status, or -1 if it did not end.
    int exitstatus(int ms) {
        for (int t = 0; t < ms; t += 50) {
            int st = 0;
            if (waitpid(game, &st, WNOHANG) == game) {
                game = -1;
                return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            }
            sleepms(50);
        }
        return -1;
    }
};

// Pixels of the first game frame that stay the same from frame to frame (the road, the town,
// the side panel), as the headless canvas draws them: a real window must show the same.
std::vector<std::pair<int, int>> steadyplaces(Shot& frame) {
    Shot a, b;
    auto grabat = [&](Shot& s) {
        s.w = 840, s.h = 480, s.px.resize(840 * 480);
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 840; x++) s.px[size_t(y) * 840 + x] = HeadlessPixel(x, y);
    };
    play(kStartGame, 40, Backend::HeadlessSoft, [&](uint64_t tick) {
        if (tick == 10) grabat(a);
        if (tick == 37) grabat(b);
    });
    std::vector<std::pair<int, int>> places;
    for (int y = 2; y < 478; y += 6)
        for (int x = 2; x < 838; x += 6)
            if (a.at(x, y) == b.at(x, y)) places.push_back({x, y});
    frame = a;
    return places;
}

TEST_F(RealWindow, PlayedWithMouseAndKeysAsAPlayerWould) {
    start();
    ASSERT_FALSE(win.empty()) << "no game window appeared; its stderr: "
                              << sh("cat '" + (dir / "stderr").string() + "'");
    EXPECT_EQ(x("xdotool getwindowname " + win), "Korbeth's Tower Defense");
    std::string geometry = x("xdotool getwindowgeometry " + win);
    EXPECT_NE(geometry.find("840x480"), std::string::npos) << geometry;
    sleepms(500);

    // The title screen is up: white letters of "Click to Begin" (scale 3 at (150, 200)) on
    // black, and no side panel yet.
    Shot title = grab("title");
    ASSERT_EQ(title.w, 840) << "could not grab the window";
    ASSERT_EQ(title.h, 480);
    int white = 0;
    for (int y = 200; y < 248; y++)
        for (int x = 150; x < 486; x++) white += near(title.at(x, y), 0xFFFFFF, 40);
    EXPECT_GT(white, 500) << "no title text";
    EXPECT_FALSE(near(title.at(830, 200), 0xE4C71B, 2)) << "the game started by itself";

    clickat(400, 300);
    sleepms(300);
    Shot play1 = grab("play");
    EXPECT_TRUE(near(play1.at(830, 200), 0xE4C71B, 2)) << std::hex << play1.at(830, 200);

    // Road, town and panel are where the headless canvas draws them.
    Shot expected;
    auto places = steadyplaces(expected);
    ASSERT_GT(places.size(), 3000u);
    size_t same = 0;
    for (auto [px, py] : places) same += near(play1.at(px, py), expected.at(px, py), 12);
    EXPECT_GT(same, places.size() * 95 / 100) << same << " of " << places.size();
    EXPECT_TRUE(near(play1.at(20, 30), expected.at(20, 30), 12)) << "the town's corner";

    // A gun bought and placed: "Money 250" becomes "Money 150"; the rest of the panel stays.
    clickat(685, 85);
    clickat(95, 35);
    sleepms(300);
    Shot built = grab("built");
    int changed = 0;
    for (int y = 450; y < 466; y++)
        for (int x = 660; x < 760; x++) changed += built.at(x, y) != play1.at(x, y);
    EXPECT_GT(changed, 10) << "the money line did not change";
    EXPECT_TRUE(near(built.at(830, 200), 0xE4C71B, 2));
    EXPECT_TRUE(near(built.at(835, 470), play1.at(835, 470), 2));
    int gun = 0;
    for (int y = 31; y < 59; y++)
        for (int x = 91; x < 119; x++) gun += built.at(x, y) != play1.at(x, y);
    EXPECT_GT(gun, 100) << "no tower drawn in cell (90, 30)";

    // Space starts level 1: enemies come up the road from the bottom right. Only the road's
    // steady pixels are watched, so the water's scrolling cannot pass for an enemy.
    key("space");
    int entered = 0;
    for (int i = 0; i < 10 && entered < 3; i++) {
        sleepms(500);
        Shot wave = grab("wave" + std::to_string(i));
        entered = 0;
        for (auto [px, py] : places)
            if (px >= 600 && px < 630 && py >= 300)
                entered += !near(wave.at(px, py), built.at(px, py), 12);
    }
    EXPECT_GE(entered, 3) << "nothing moved on the road's entry";

    key("Escape");
    EXPECT_EQ(exitstatus(15000), 0) << "Escape did not end the game cleanly";
}

} // namespace
