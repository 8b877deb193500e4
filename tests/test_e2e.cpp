// The real game in a real window: started under a virtual X server and played with xdotool as
// a player would, its window grabbed with ImageMagick's import and its pixels checked against
// what the headless canvas draws; its recordings played back by the runner. Every step waits
// for what it expects to see, with a generous deadline. Skips, saying why, where no X server
// can be started.
#include "command.h"
#include "frontend/timeline.h"
#include "harness.h"
#include "mixdown.h"
#include "music/mixing.h"
#include "music/tune.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "recorded.h"
#include "replay/games.h"
#include "replay/recorder.h"
#include "waitfor.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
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

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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

bool titleshown(const Shot& s);

// Where the watched recording's timeline stands full (paused) at 840x480: the window's own,
// never the runner's frame.
const int kTimelineTop = int(timelinebar(1, true).band.y);

// A virtual X server, the game in it and the way to poke and grab it.
class RealWindow : public ::testing::Test {
  protected:
    fs::path dir;
    std::string display;
    pid_t xvfb = -1, game = -1;
    std::string win;
    fs::path audio; // where SDL's disk driver writes the game's sound, or empty: no sound
    fs::path state; // the user's state folder the game keeps its games in (dir/state if empty)
    // The user's settings folder (XDG_CONFIG_HOME); if empty, dir/config, holding the tests'
    // own settings afresh at every start.
    fs::path config;
    std::string screen = "1024x768x24"; // the virtual X server's screen

    void SetUp() override {
        if (sh("command -v Xvfb").empty() || sh("command -v xdotool").empty() ||
            sh("command -v import").empty())
            GTEST_SKIP() << "Xvfb, xdotool or ImageMagick's import is not installed";
        dir = fs::temp_directory_path() / ("korbeth-e2e-" + std::to_string(getpid()));
        fs::create_directories(dir);
        xvfb = startxvfb(screen, display);
        if (display.empty()) GTEST_SKIP() << "Xvfb could not start a virtual X server";
        bool up = waitfor([&] {
            int status = 1;
            x("xdotool getmouselocation", &status);
            return status == 0 || waitpid(xvfb, nullptr, WNOHANG) == xvfb;
        });
        int status = 1;
        if (up) x("xdotool getmouselocation", &status);
        if (status != 0) GTEST_SKIP() << "Xvfb could not start a virtual X server on " << display;
    }

    void TearDown() override {
        if (game > 0) kill(game, SIGKILL), waitpid(game, nullptr, 0);
        if (xvfb > 0) kill(xvfb, SIGTERM), waitpid(xvfb, nullptr, 0);
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Every X client is cut off after a while, well inside the patience of a wait: one that
    // hangs (import has waited for ever on a window that SDL had just replaced) then fails that
    // try and is tried again, instead of holding the whole test.
    std::string x(const std::string& args, int* status = nullptr) {
        return sh("DISPLAY=" + display + " timeout -k 5 20 " + args + " 2>/dev/null", status);
    }

    std::string stderrtext() { return slurp(dir / "stderr"); }

    // Starts the game with `args` and waits for its window and its first frame (the title's
    // white letters, wherever the canvas sits). A renderer named is the one SDL must use.
    void start(std::vector<std::string> args = {}, const std::string& renderer = "") {
        game = fork();
        if (game == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_AUDIODRIVER", audio.empty() ? "dummy" : "disk", 1);
            if (!audio.empty()) setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
            // Under the sanitizers: the window's system libraries (D-Bus, the GL driver they
            // unload) leave allocations behind at exit that are not the game's.
            std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
            setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(),
                   1);
            unsetenv("SDL_VIDEODRIVER");
            if (!renderer.empty()) setenv("SDL_RENDER_DRIVER", renderer.c_str(), 1);
            // The games the tests play are kept in the test's own folder, and a continued one
            // says where it went on.
            setenv("XDG_STATE_HOME", (state.empty() ? dir / "state" : state).c_str(), 1);
            if (config.empty()) seedsettings(dir / "config", kTestSettings);
            setenv("XDG_CONFIG_HOME", (config.empty() ? dir / "config" : config).c_str(), 1);
            setenv("KORBETH_TELL_CONTINUE", "1", 1);
            std::string err = (dir / "stderr").string();
            if (!std::freopen(err.c_str(), "w", stderr)) _exit(126);
            std::string exe = bin + "/korbeth-td";
            std::vector<char*> argv{exe.data()};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        waitfor([&] {
            win = findwin();
            return !win.empty() || waitpid(game, nullptr, WNOHANG) != 0;
        });
    }

    // The game's window as it is now. SDL may replace the first window it opens by another
    // when the renderer needs a different kind of window, and import given the replaced one
    // waits for ever; so the window is looked up again for every grab, newest first.
    std::string findwin() { return x("xdotool search --onlyvisible --name Korbeth | tail -1"); }

    Shot grab(const std::string& name) {
        if (std::string now = findwin(); !now.empty()) win = now;
        std::string path = (dir / (name + ".ppm")).string();
        x("import -window " + win + " -depth 8 '" + path + "'");
        return readppm(path);
    }

    // Grabs the window until `ready` holds for a grab; that grab, or the last one.
    Shot grabuntil(const std::function<bool(const Shot&)>& ready, double seconds = kPatience) {
        Shot s;
        waitfor([&] { return ready(s = grab("wait")); }, seconds, 100);
        return s;
    }

    void clickat(int cx, int cy) {
        x("xdotool mousemove --window " + win + " " + std::to_string(cx) + " " +
          std::to_string(cy) + " click 1");
    }

    // Keys go to the focused window, so the window is focused first and the key sent once the
    // server says it has the focus (or after a while, when the key may still land).
    void key(const std::string& k) {
        x("xdotool windowfocus " + win);
        waitfor([&] { return x("xdotool getwindowfocus") == win; }, 10);
        x("xdotool key " + k);
    }

    // Waits for the game to end; its exit status, or -1 if it did not end.
    int exitstatus(double seconds = kPatience) {
        int st = 0;
        if (!waitfor([&] { return waitpid(game, &st, WNOHANG) == game; }, seconds)) return -1;
        game = -1;
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }

    // Starts the game recording into `rec` and waits for its title screen.
    fs::path rec;
    void startrecording() {
        rec = dir / "game.txt";
        start({"--record", rec.string()});
        ASSERT_FALSE(win.empty()) << "no game window appeared; its stderr: " << stderrtext();
        ASSERT_TRUE(titleshown(grabuntil(titleshown)));
    }

    // From the title, as a player would: a click to begin, a gun bought and placed and Space;
    // then the wave, until the kept game's header stands `flips` past the Space. The kept game's
    // file, or an empty path (said) when it did not come to that.
    fs::path playawave(const fs::path& states, int64_t flips);

    // The recording's text once it holds `what` (a checksum line, say).
    std::string recordinghas(const fs::path& file, const std::string& what) {
        std::string text;
        waitfor([&] { return (text = slurp(file)).find(what) != std::string::npos; }, 180, 200);
        return text;
    }
};

// Where canvas pixel (x, y) lands in a window of w by h that letterboxes the canvas.
struct Letterbox {
    float scale, ox, oy;
    // `whole`: the window's whole-number scaling (I), the largest whole scale that fits.
    Letterbox(int w, int h, bool whole = false) {
        scale = std::min(w / 840.0f, h / 480.0f);
        if (whole) scale = std::max(1.0f, std::floor(scale));
        ox = (w - 840 * scale) / 2, oy = (h - 480 * scale) / 2;
    }
    int wx(int cx) const { return int(ox + (cx + 0.5f) * scale); }
    int wy(int cy) const { return int(oy + (cy + 0.5f) * scale); }
};

bool titleat(const Shot& s, const Letterbox& box) {
    if (s.w == 0) return false;
    int white = 0;
    for (int y = 200; y < 248; y += 2)
        for (int x = 150; x < 486; x += 2) white += near(s.at(box.wx(x), box.wy(y)), 0xFFFFFF, 40);
    return white > 125;
}

bool titleshown(const Shot& s) { return titleat(s, Letterbox(840, 480)); }

bool panelat(const Shot& s, const Letterbox& box) {
    return s.w > 0 && near(s.at(box.wx(830), box.wy(200)), 0xE4C71B, 2);
}
bool panelshown(const Shot& s) { return panelat(s, Letterbox(840, 480)); }

// The letters of "PAUSED", drawn at scale 4 about the middle of the canvas, over a game frame:
// the title's "Click to Begin" lights up the same box, so the side panel must show too.
bool pausedat(const Shot& s, const Letterbox& box) {
    if (!panelat(s, box)) return false;
    int white = 0;
    for (int y = 212; y < 268; y++)
        for (int x = 326; x < 514; x++) white += near(s.at(box.wx(x), box.wy(y)), 0xFFFFFF, 30);
    return white > 1500;
}
bool pausedshown(const Shot& s) { return pausedat(s, Letterbox(840, 480)); }

// The fast-forward tag "2x", drawn at scale 2 in the map's top right corner.
bool speedtagat(const Shot& s, const Letterbox& box) {
    int white = 0;
    for (int y = 8; y < 40; y++)
        for (int x = 608; x < 640; x++) white += near(s.at(box.wx(x), box.wy(y)), 0xFFFFFF, 30);
    return white > 100;
}

// The runner's verdict on a recording, and the state it reached, as JSON.
Outcome replay(const fs::path& file) {
    return runcommand("'" + bin + "/tdsim' '" + file.string() + "' 2>&1");
}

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

// A game played and recorded (title click, a gun bought and placed, Space, a wave long enough
// for a checksum, the tower's panel, Escape); then the runner plays the recording: every
// checksum matches, and it ends where and as the window game ended.
TEST_F(RealWindow, PlayedWithMouseAndKeysAsAPlayerWould) {
    ASSERT_NO_FATAL_FAILURE(startrecording());
    EXPECT_EQ(x("xdotool getwindowname " + win), "Korbeth's Tower Defense");
    std::string geometry = x("xdotool getwindowgeometry " + win);
    EXPECT_NE(geometry.find("840x480"), std::string::npos) << geometry;

    // The title screen is up: white letters of "Click to Begin" (scale 3 at (150, 200)) on
    // black, and no side panel yet.
    Shot title = grab("title");
    ASSERT_EQ(title.w, 840) << "could not grab the window";
    ASSERT_EQ(title.h, 480);
    ASSERT_TRUE(titleshown(title)) << "no title text";
    EXPECT_FALSE(panelshown(title)) << "the game started by itself";

    clickat(400, 300);
    Shot play1 = grabuntil(panelshown);
    ASSERT_TRUE(panelshown(play1)) << std::hex << play1.at(830, 200);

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
    auto moneychanged = [&](const Shot& s) {
        int changed = 0;
        for (int y = 450; y < 466; y++)
            for (int x = 660; x < 760; x++) changed += s.at(x, y) != play1.at(x, y);
        return changed > 10;
    };
    Shot built = grabuntil(moneychanged);
    EXPECT_TRUE(moneychanged(built)) << "the money line did not change";
    EXPECT_TRUE(panelshown(built));
    EXPECT_TRUE(near(built.at(835, 470), play1.at(835, 470), 2));
    int gun = 0;
    for (int y = 31; y < 59; y++)
        for (int x = 91; x < 119; x++) gun += built.at(x, y) != play1.at(x, y);
    EXPECT_GT(gun, 100) << "no tower drawn in cell (90, 30)";

    // Space starts level 1: enemies come up the road from the bottom right. Only the road's
    // steady pixels are watched, so the water's scrolling cannot pass for an enemy.
    key("space");
    auto entered = [&](const Shot& s) {
        int n = 0;
        for (auto [px, py] : places)
            if (px >= 600 && px < 630 && py >= 300) n += !near(s.at(px, py), built.at(px, py), 12);
        return n >= 3;
    };
    EXPECT_TRUE(entered(grabuntil(entered))) << "nothing moved on the road's entry";

    // On into the wave until the recording holds its first checksum, then the gun's panel.
    std::string text = recordinghas(rec, "# checksum 600 ");
    ASSERT_NE(text.find("# checksum 600 "), std::string::npos) << text;
    clickat(100, 40);
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << "Escape did not end the game cleanly: " << stderrtext();

    text = slurp(rec);
    EXPECT_NE(text.find("key space"), std::string::npos) << text;
    EXPECT_NE(text.find("key escape\n# checksum end "), std::string::npos) << text;
    Outcome r = replay(rec);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"towerlist\":1,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"ended\":\"escape\""), std::string::npos) << r.out;
}

// P holds the picture still (with "PAUSED" over it) and drops what is clicked meanwhile; after
// P again the game goes on, and the recording, which knows nothing of the pause, replays.
TEST_F(RealWindow, PauseHoldsTheGameStillAndDropsItsInput) {
    ASSERT_NO_FATAL_FAILURE(startrecording());
    clickat(400, 300);
    ASSERT_TRUE(panelshown(grabuntil(panelshown)));
    clickat(685, 85); // a gun bought: build mode

    key("p");
    auto paused = pausedshown;
    Shot held = grabuntil(paused);
    ASSERT_TRUE(paused(held)) << "no PAUSED";
    clickat(95, 35); // would place the gun
    // Held still for a whole second of wall time: the water would have moved in a tenth.
    auto since = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - since < std::chrono::seconds(1)) {
        Shot s = grab("held");
        ASSERT_EQ(s.px, held.px) << "the picture moved while paused";
    }
    key("p");
    Shot moving = grabuntil([&](const Shot& s) { return !paused(s) && s.px != held.px; });
    EXPECT_FALSE(paused(moving));
    EXPECT_NE(moving.px, held.px) << "the game did not go on";
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();

    Outcome r = replay(rec);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"towerlist\":0,"), std::string::npos) << "built while paused";
    EXPECT_NE(r.out.find("\"buildtype\":1,"), std::string::npos) << r.out;
}

// Full screen on a bare X server (no window manager) shows the whole canvas letterboxed; a
// press in the bars builds nothing; Alt+Enter brings the window back as it was.
TEST_F(RealWindow, FullScreenLetterboxBarsTakeNoPress) {
    ASSERT_NO_FATAL_FAILURE(startrecording());
    key("F11");
    ASSERT_TRUE(waitfor([&] {
        return x("xdotool getwindowgeometry " + win).find("1024x768") != std::string::npos;
    })) << x("xdotool getwindowgeometry " + win);
    Letterbox box(1024, 768);
    Shot full = grabuntil([&](const Shot& s) { return s.w == 1024 && titleat(s, box); });
    ASSERT_TRUE(titleat(full, box)) << "the title is not where the letterbox puts it";
    EXPECT_TRUE(near(full.at(500, 20), 0, 0)) << "the bar above the canvas is not black";

    clickat(box.wx(400), box.wy(300));
    ASSERT_TRUE(panelat(grabuntil([&](const Shot& s) { return panelat(s, box); }), box));
    clickat(box.wx(685), box.wy(85)); // a gun bought
    clickat(box.wx(95), 20);          // in the bar above cell (90, 0)
    clickat(box.wx(95), 760);         // in the bar below the map
    key("alt+Return");
    ASSERT_TRUE(waitfor([&] {
        return x("xdotool getwindowgeometry " + win).find("840x480") != std::string::npos;
    })) << x("xdotool getwindowgeometry " + win);
    Shot back = grabuntil([](const Shot& s) { return s.w == 840 && panelshown(s); });
    EXPECT_TRUE(panelshown(back)) << "the picture is not right after full screen";
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();

    std::string text = slurp(rec);
    size_t downs = 0; // the title's click and the gun's, none from the bars
    for (size_t at = text.find(" down\n"); at != std::string::npos;
         at = text.find(" down\n", at + 1))
        downs++;
    EXPECT_EQ(downs, 2u) << text;
    Outcome r = replay(rec);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"towerlist\":0,"), std::string::npos) << text;
    EXPECT_NE(r.out.find("\"money\":250,"), std::string::npos) << text;
}

// A handheld PC's screen, 1280x800: wider than the picture's shape, and no mouse to make the
// window larger with.
class HandheldScreen : public RealWindow {
  public:
    HandheldScreen() { screen = "1280x800x24"; }
};

// Full screen there, the picture is as large as the scaling the player chose allows: the whole
// width at any scale, or once (the largest whole number that fits) with I, in the middle. The
// window's overlay is drawn on the picture's scale, so "PAUSED" and the speed tag stand whole
// inside it either way.
TEST_F(HandheldScreen, FullScreenFillsItAtEitherScalingAndCutsNoOverlay) {
    ASSERT_NO_FATAL_FAILURE(startrecording());
    key("F11");
    ASSERT_TRUE(waitfor([&] {
        return x("xdotool getwindowgeometry " + win).find("1280x800") != std::string::npos;
    })) << x("xdotool getwindowgeometry " + win);
    Letterbox free(1280, 800), whole(1280, 800, true);
    ASSERT_TRUE(titleat(grabuntil([&](const Shot& s) { return titleat(s, free); }), free));
    clickat(free.wx(400), free.wy(300));
    ASSERT_TRUE(panelat(grabuntil([&](const Shot& s) { return panelat(s, free); }), free));
    key("f");
    key("p");

    struct Case {
        const char* name;
        const Letterbox& box;
        int left, right, top, bottom; // the picture's edges on screen, pixels
    };
    const Case cases[] = {
        {"any scale", free, 0, 1280, 34, 766},
        {"whole scales", whole, 220, 1060, 160, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c.box == &whole) key("i");
        Shot s = grabuntil([&](const Shot& g) {
            return g.w == 1280 && pausedat(g, c.box) && speedtagat(g, c.box) &&
                   near(g.at(c.right - 2, c.box.wy(200)), 0xE4C71B, 2);
        });
        ASSERT_EQ(s.w, 1280);
        EXPECT_TRUE(pausedat(s, c.box)) << "\"PAUSED\" is not whole over the picture";
        EXPECT_TRUE(speedtagat(s, c.box)) << "the speed tag is not whole over the picture";
        // The panel's yellow reaches the picture's right edge, and black lies beyond each edge.
        EXPECT_TRUE(near(s.at(c.right - 2, c.box.wy(200)), 0xE4C71B, 2));
        EXPECT_TRUE(near(s.at(640, c.top - 3), 0, 0)) << "above the picture";
        EXPECT_TRUE(near(s.at(640, c.bottom + 2), 0, 0)) << "below the picture";
        if (c.left > 0) {
            EXPECT_TRUE(near(s.at(c.left - 3, 400), 0, 0)) << "left of the picture";
        }
        EXPECT_FALSE(near(s.at(c.left + 3, 400), 0, 0)) << "the picture's left edge";
    }
    key("p");
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();
}

// Watching a replay shows, at a given tick, the very frame the runner draws there: through the
// window's own renderer (GL, where there is one) nearly so, drawn in software exactly so.
TEST_F(RealWindow, WatchingAReplayShowsTheRunnersFrame) {
    fs::path script = dir / "game.txt";
    std::ofstream(script) << "2 click 400 300\n10 click 685 85\n12 click 95 35\n20 key space\n"
                             "400 key escape\n";
    std::string bmp = (dir / "at300.bmp").string(), ppm = (dir / "at300.ppm").string();
    ASSERT_EQ(runcommand("'" + bin + "/tdsim' --shot 300:'" + bmp + "' '" + script.string() +
                         "' >/dev/null && convert '" + bmp + "' -depth 8 '" + ppm + "'")
                  .status,
              0);
    Shot want = readppm(ppm);
    ASSERT_EQ(want.w, 840);

    struct Case {
        const char* renderer;
        int tolerance;  // per channel
        size_t percent; // of the pixels within it
    } cases[] = {{"", 12, 98}, {"software", 0, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.renderer ? c.renderer : "the default renderer");
        start({"--play", script.string(), "--pause-at", "300"}, c.renderer);
        ASSERT_FALSE(win.empty()) << stderrtext();
        // 300 frames, on a machine that may be busy. A paused window stands still: the frame
        // is compared once two grabs in a row show it alike, never one caught while the
        // window was still being drawn.
        Shot shown, before;
        waitfor(
            [&] {
                before = shown;
                shown = grab("wait");
                return pausedshown(shown) && shown.px == before.px;
            },
            180, 100);
        ASSERT_TRUE(pausedshown(shown)) << "the replay did not pause at tick 300";
        ASSERT_EQ(shown.px, before.px) << "the paused window does not stand still";
        size_t same = 0, all = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 840; x++) {
                if (x >= 310 && x < 530 && y >= 196 && y < 284) continue; // under "PAUSED"
                if (y >= kTimelineTop) continue;                          // the timeline's
                all++;
                same += near(shown.at(x, y), want.at(x, y), c.tolerance);
            }
        EXPECT_GE(same * 100, all * c.percent) << same << " of " << all;
        key("p");
        EXPECT_EQ(exitstatus(), 0) << "the replay did not end by itself: " << stderrtext();
    }
}

// The runner's frames after the flips given, of the script `script`, as 840x480 shots.
std::vector<Shot> runnerframes(const fs::path& dir, const std::string& script,
                               const std::vector<int64_t>& flips) {
    std::string args;
    for (int64_t f : flips)
        args += " --shot " + std::to_string(f) + ":'" +
                (dir / (std::to_string(f) + ".bmp")).string() + "'";
    std::vector<Shot> shots;
    if (runcommand("'" + bin + "/tdsim' --render soft" + args + " '" + script + "' >/dev/null")
            .status != 0)
        return shots;
    for (int64_t f : flips) {
        std::string bmp = (dir / (std::to_string(f) + ".bmp")).string();
        std::string ppm = (dir / (std::to_string(f) + ".ppm")).string();
        runcommand("convert '" + bmp + "' -depth 8 '" + ppm + "'");
        shots.push_back(readppm(ppm));
    }
    return shots;
}

// How much of the paused window (all but "PAUSED" and the timeline) is the runner's frame.
size_t samepercent(const Shot& shown, const Shot& want) {
    size_t same = 0, all = 0;
    for (int y = 0; y < kTimelineTop; y++)
        for (int x = 0; x < 840; x++) {
            if (x >= 310 && x < 530 && y >= 196 && y < 284) continue;
            all++;
            same += near(shown.at(x, y), want.at(x, y), 0);
        }
    return all ? same * 100 / all : 0;
}

// The win demo opened at flip 80000 shows the runner's frame there; Left, paused, shows the
// frame ten seconds before; a click on the timeline the frame of the flip under the click. In
// software, exactly. It needs the engine's seeking (the driver's seek and --from) and skips,
// saying so, while the program has no --from.
TEST_F(RealWindow, TheTimelineOpensSeeksAndClicksToTheRunnersFrame) {
    if (sh("'" + bin + "/korbeth-td' --help").find("--from") == std::string::npos)
        GTEST_SKIP() << "the program cannot seek yet (no --from in its --help)";
    std::string demo = std::string(KORBETH_SOURCE_DIR) + "/demos/win.txt";
    // The click lands on the track at three quarters of its width, at 840x480.
    TimelineBar bar = timelinebar(1, true);
    int cx = int(bar.track.x + bar.track.w * 3 / 4), cy = int(bar.track.y + bar.track.h / 2);
    // The demo's last flip, its last line's tick, is the timeline's length.
    std::string text = slurp(demo);
    size_t lastline = text.find_last_of('\n', text.size() - 2);
    Timeline line{std::stoll(text.substr(lastline + 1)), {}};
    ASSERT_EQ(line.last, 84789);
    int64_t clicked = timelineflipat(bar, line, float(cx));
    std::vector<Shot> want = runnerframes(dir, demo, {80000, 79400, clicked});
    ASSERT_EQ(want.size(), 3u);

    start({"--play", demo, "--from", "80000", "--pause-at", "80000"}, "software");
    ASSERT_FALSE(win.empty()) << stderrtext();
    // Each frame is compared once two grabs in a row show the same paused picture.
    auto steadyshot = [&](const Shot& like) {
        Shot shown, before;
        waitfor(
            [&] {
                before = shown;
                shown = grab("wait");
                return pausedshown(shown) && shown.px == before.px &&
                       samepercent(shown, like) == 100;
            },
            180, 100);
        return shown;
    };
    EXPECT_EQ(samepercent(steadyshot(want[0]), want[0]), 100u) << "opened at 80000";
    key("Left");
    EXPECT_EQ(samepercent(steadyshot(want[1]), want[1]), 100u) << "Left: 79400";
    clickat(cx, cy);
    EXPECT_EQ(samepercent(steadyshot(want[2]), want[2]), 100u) << "clicked: " << clicked;
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();
}

// The sound as the device gets it, through SDL's disk driver, while a replay's one gun shoots
// every second or so: every shot comes out exactly as loud as the renderer's lone shot (the
// channels' headroom undone, the limiter passing it untouched), the same on both sides; M
// silences it for as long as it is muted, M again brings it back at that level.
TEST_F(RealWindow, SoundReachesTheDeviceAsRenderedAndMuteSilencesIt) {
    fs::path script = dir / "game.txt";
    std::ofstream(script) << "11 click 400 300\n21 click 685 85\n24 click 315 405\n"
                             "27 click 750 430\n30 click 750 430\n33 key space\n"
                             "944 key space\n2485 key space\n3711 key space\n4000 key escape\n";
    Samples gun = readwav(bin + "/gun shot2.wav");
    ASSERT_FALSE(gun.empty());
    const int shot = peak(mixdown({{0, &gun}}).out);
    audio = dir / "sound.raw";
    // The effects alone: the music is asked to be silent, and its keys must leave them be.
    start({"--play", script.string(), "--music-volume", "0"});
    ASSERT_FALSE(win.empty()) << stderrtext();

    // The device's frames so far, left side; both sides must agree.
    std::vector<int16_t> left;
    size_t unequal = 0;
    auto heard = [&] {
        std::string raw = slurp(audio);
        size_t frames = raw.size() / 4;
        for (size_t f = left.size(); f < frames; f++) {
            int16_t l, r;
            std::memcpy(&l, raw.data() + 4 * f, 2);
            std::memcpy(&r, raw.data() + 4 * f + 2, 2);
            left.push_back(l);
            unequal += l != r;
        }
        return left.size();
    };
    auto firstsound = [&](size_t from) {
        for (size_t f = from; f < left.size(); f++)
            if (left[f] != 0) return f;
        return SIZE_MAX;
    };
    const size_t second = 44100;

    // Three seconds from the first shot: several shots, none overlapping another.
    size_t first = SIZE_MAX;
    ASSERT_TRUE(waitfor(
        [&] {
            heard();
            first = firstsound(0);
            return first != SIZE_MAX && left.size() > first + 3 * second;
        },
        180))
        << "no sound reached the device: " << stderrtext();
    EXPECT_EQ(peak(left), shot) << "a lone gun shot at " << dbfs(shot) << " dBFS";
    EXPECT_EQ(unequal, 0u);

    // Muted: three seconds without a sample, where a shot came at least every two.
    key("m");
    size_t quiet = 0;
    EXPECT_TRUE(waitfor([&] {
        for (size_t f = quiet, n = heard(); f < n; f++)
            if (left[f] != 0) quiet = f + 1;
        return left.size() > quiet + 3 * second;
    })) << "still heard after M";

    // Heard again, and as loud as before: a shot playing while muted may end under M, softly.
    key("m");
    size_t back = left.size();
    EXPECT_TRUE(waitfor([&] {
        heard();
        return peak(left, back) >= shot;
    })) << "not as loud after M again: "
        << dbfs(peak(left, back)) << " dBFS";
    EXPECT_EQ(peak(left, back), shot);

    // The music's keys, up and back down to off, leave the effects as loud as they were.
    key("bracketright");
    key("bracketleft");
    size_t after = left.size();
    EXPECT_TRUE(waitfor([&] {
        heard();
        return peak(left, after) >= shot;
    })) << "not as loud after the music's keys: "
        << dbfs(peak(left, after)) << " dBFS";
    EXPECT_EQ(peak(left, after), shot);
    EXPECT_EQ(unequal, 0u) << "the two sides differ";
}

// The title theme as the device gets it: not silent, a tune and not a drone, and sample for
// sample what the renderer makes of it at the starting volume. [ takes it down a step, exactly;
// N turns it off and on; M silences it within a second; pause silences it, and it goes on after.
TEST_F(RealWindow, TheTitleThemeIsHeardAndItsVolumeKeysMuteAndPauseAct) {
    audio = dir / "sound.raw";
    start();
    ASSERT_FALSE(win.empty()) << stderrtext();
    ASSERT_TRUE(titleshown(grabuntil(titleshown)));
    const size_t second = 44100;
    // What the renderer plays of the title theme, a minute of it, before any volume.
    Samples theme = musictrack({{0, Tune::Title, 0}}, 60 * second, 8);
    std::vector<int16_t> left;
    auto heard = [&] {
        std::string raw = slurp(audio);
        for (size_t f = left.size(); f < raw.size() / 4; f++) {
            int16_t l;
            std::memcpy(&l, raw.data() + 4 * f, 2);
            left.push_back(l);
        }
        return left.size();
    };
    // The last quarter second is the theme at `eighths` of full volume, from somewhere in it.
    auto playsat = [&](int eighths) {
        const size_t n = second / 4;
        if (heard() < n) return false;
        size_t from = left.size() - n;
        for (size_t o = 0; o + n <= theme.size(); o++) {
            size_t i = 0;
            while (i < n && left[from + i] == Limit(int16_t(theme[o + i] * eighths / 8))) i++;
            if (i == n) return true;
        }
        return false;
    };
    auto silentfor = [&](size_t n) {
        if (heard() < n) return false;
        return peak(left, left.size() - n) == 0;
    };

    // Three seconds from the first sound.
    size_t first = SIZE_MAX;
    ASSERT_TRUE(waitfor([&] {
        heard();
        for (size_t f = 0; f < left.size() && first == SIZE_MAX; f++)
            if (left[f] != 0) first = f;
        return first != SIZE_MAX && left.size() > first + 3 * second;
    })) << "the title is silent: "
        << stderrtext();
    double level = dbfs(rms(left, first, first + 3 * second));
    EXPECT_GE(level, -30);
    EXPECT_LE(level, -16);
    // A tune: the loudest of the notes, a quarter second at a time, changes again and again.
    std::set<int> notes;
    for (size_t at = first; at + second / 4 <= first + 3 * second; at += second / 4) {
        int best = 0;
        double most = 0;
        for (int key = 40; key < 90; key++) {
            double hz = 440 * std::pow(2, (key - 69) / 12.0), c = 0, s = 0;
            for (size_t i = 0; i < second / 4; i++) {
                double ph = 2 * 3.14159265358979 * hz * double(i) / double(second);
                c += left[at + i] * std::cos(ph), s += left[at + i] * std::sin(ph);
            }
            if (c * c + s * s > most) most = c * c + s * s, best = key;
        }
        notes.insert(best);
    }
    EXPECT_GE(notes.size(), 3u) << "a drone, not a tune";
    ASSERT_TRUE(waitfor([&] { return playsat(kMusicVolume); }))
        << "the title theme is not what the renderer plays";

    key("bracketleft");
    EXPECT_TRUE(waitfor([&] { return playsat(kMusicVolume - 1); })) << "[ did not take a step";
    key("n");
    EXPECT_TRUE(waitfor([&] { return silentfor(second); })) << "still heard after N";
    key("n");
    EXPECT_TRUE(waitfor([&] { return playsat(kMusicVolume - 1); })) << "N did not bring it back";

    key("m");
    size_t pressed = heard();
    EXPECT_TRUE(waitfor([&] { return silentfor(second); })) << "still heard after M";
    size_t last = pressed;
    for (size_t f = pressed; f < left.size(); f++)
        if (left[f] != 0) last = f;
    EXPECT_LT(last, pressed + second) << "M took more than a second";
    key("m");
    EXPECT_TRUE(waitfor([&] { return playsat(kMusicVolume - 1); })) << "M again did not";

    key("p");
    EXPECT_TRUE(waitfor([&] { return silentfor(second); })) << "still heard while paused";
    key("p");
    EXPECT_TRUE(waitfor([&] { return playsat(kMusicVolume - 1); })) << "not heard after pause";
}

// ---- Continuing a game ----

// The flip a recording's header says its game last stood at.
int64_t lastflipof(const fs::path& file) {
    Checksums sums;
    std::string error;
    parserecorded(slurp(file), sums, error);
    return sums.lastflip;
}

// The state checksum in the runner's final object.
std::string checksumof(const Outcome& r) {
    size_t at = r.out.find("\"checksum\":\"");
    return at == std::string::npos ? "" : r.out.substr(at + 12, 16);
}

// What a continued game says of where it went on (under KORBETH_TELL_CONTINUE): tick, state.
std::pair<int64_t, std::string> wenton(const std::string& said) {
    const std::string mark = "continued at tick ";
    size_t at = said.find(mark);
    if (at == std::string::npos) return {-1, ""};
    size_t comma = said.find(", state ", at);
    return {std::stoll(said.substr(at + mark.size())), said.substr(comma + 8, 16)};
}

std::vector<fs::path> keptgames(const fs::path& state) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The snapshots kept beside a game's recording are no games of their own.
    for (fs::directory_iterator it(state / "korbeth-td" / "games", ec), end; !ec && it != end;
         it.increment(ec))
        if (it->path().extension() == ".txt") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

fs::path RealWindow::playawave(const fs::path& states, int64_t flips) {
    clickat(400, 300);
    if (!panelshown(grabuntil(panelshown))) {
        ADD_FAILURE() << "the title's click started no game: " << stderrtext();
        return {};
    }
    clickat(685, 85);
    clickat(95, 35);
    key("space");
    std::vector<fs::path> kept;
    if (!waitfor([&] {
            kept = keptgames(states);
            return kept.size() == 1 && slurp(kept[0]).find(" key space\n") != std::string::npos;
        })) {
        ADD_FAILURE() << "the game is not kept with its Space";
        return {};
    }
    int64_t sent = lastflipof(kept[0]);
    if (!waitfor([&] { return lastflipof(kept[0]) > sent + flips; }, 180)) {
        ADD_FAILURE() << "the wave did not go on";
        return {};
    }
    return kept[0];
}

// Played as a player would, with nothing asked for: a gun bought and placed, a wave sent, and
// the program killed in the middle of it. Continued, the window shows the game where it stood
// (the state the runner reaches on the same file there), takes a further click into the same
// file and ends on Escape; the runner plays the whole file with every checksum matching.
TEST_F(RealWindow, AGameKilledInTheMiddleOfAWaveGoesOnWhereItStood) {
    start();
    ASSERT_FALSE(win.empty()) << "no game window appeared; its stderr: " << stderrtext();
    ASSERT_TRUE(titleshown(grabuntil(titleshown)));
    // Well into the wave: enemies on the road, the gun firing.
    fs::path file = playawave(dir / "state", 300);
    ASSERT_FALSE(file.empty());
    std::vector<fs::path> kept = {file};
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    game = -1;
    fs::copy_file(file, dir / "killed.txt");
    int64_t last = lastflipof(file);
    Outcome there = replay(dir / "killed.txt");
    ASSERT_EQ(there.status, 0) << there.out;
    ASSERT_NE(there.out.find("\"waveon\":1,"), std::string::npos) << "not killed in a wave";
    ASSERT_NE(there.out.find("\"towerlist\":1,"), std::string::npos) << there.out;

    start({"--continue"});
    ASSERT_FALSE(win.empty()) << "no window for the continued game: " << stderrtext();
    Shot shown = grabuntil(panelshown);
    EXPECT_TRUE(panelshown(shown)) << "the continued game does not show";
    // The window shows the last frame replayed just before the game goes live and says so.
    waitfor([&] { return wenton(stderrtext()).first >= 0; });
    auto [tick, sum] = wenton(stderrtext());
    EXPECT_EQ(tick, last) << stderrtext();
    EXPECT_EQ(sum, checksumof(there)) << stderrtext();
    EXPECT_EQ(keptgames(dir / "state"), kept) << "continued into another file";

    // A second gun, bought and placed in the continued game, is recorded on.
    size_t downs = 0;
    std::string text = slurp(file);
    for (size_t at = text.find(" down\n"); at != std::string::npos;
         at = text.find(" down\n", at + 1))
        downs++;
    clickat(685, 85);
    clickat(315, 405);
    EXPECT_TRUE(waitfor([&] {
        size_t n = 0;
        std::string now = slurp(file);
        for (size_t at = now.find(" down\n"); at != std::string::npos;
             at = now.find(" down\n", at + 1))
            n++;
        return n >= downs + 2;
    })) << "the clicks are not recorded";
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();

    text = slurp(file);
    EXPECT_EQ(text.find("# continued at tick " + std::to_string(last)),
              slurp(dir / "killed.txt").size());
    Outcome whole = replay(file);
    EXPECT_EQ(whole.status, 0) << whole.out;
    EXPECT_NE(whole.out.find("\"ended\":\"escape\""), std::string::npos) << whole.out;
    EXPECT_NE(whole.out.find("\"towerlist\":2,"), std::string::npos) << whole.out;
}

// A recording whose last line was cut short (a full disk, a power cut) goes on from its last
// whole line in a new kept file, saying so; the cut file is left as it was.
TEST_F(RealWindow, ARecordingCutInALineGoesOnInANewFileAndStaysAsItWas) {
    fs::path cut = dir / "cut.txt";
    std::string text =
        recorded("2 click 400 300\n10 click 685 85\n12 click 95 35\n20 key space\n", 700) +
        "702 mo";
    std::ofstream(cut, std::ios::binary) << text;
    start({"--continue", cut.string()});
    ASSERT_FALSE(win.empty()) << stderrtext();
    ASSERT_TRUE(panelshown(grabuntil(panelshown))) << stderrtext();
    waitfor([&] { return wenton(stderrtext()).first >= 0; });
    EXPECT_EQ(wenton(stderrtext()).first, 700) << stderrtext();
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();
    std::string said = stderrtext();
    int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    EXPECT_NE(said.find(cut.string() + ": its last line (line " + std::to_string(lines) +
                        ") was cut short"),
              std::string::npos)
        << said;
    EXPECT_EQ(slurp(cut), text) << "the cut file was changed";
    std::vector<fs::path> kept = keptgames(dir / "state");
    ASSERT_EQ(kept.size(), 1u) << said;
    EXPECT_NE(said.find("the game goes on in " + kept[0].string()), std::string::npos) << said;
    Outcome whole = replay(kept[0]);
    EXPECT_EQ(whole.status, 0) << whole.out;
    EXPECT_NE(whole.out.find("\"ended\":\"escape\""), std::string::npos) << whole.out;
}

// A state folder that can be neither read nor written costs the continuing and the recording,
// one line each, never the game: a new one starts and plays, and Escape ends it cleanly.
TEST_F(RealWindow, AFolderThatCannotBeUsedNeverStopsTheGame) {
    state = dir / "not-a-folder";
    std::ofstream(state) << "a file where the state folder should be\n";
    start({"--continue"});
    ASSERT_FALSE(win.empty()) << stderrtext();
    ASSERT_TRUE(titleshown(grabuntil(titleshown)));
    clickat(400, 300);
    ASSERT_TRUE(panelshown(grabuntil(panelshown)));
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();
    std::string said = stderrtext();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("cannot look for a game to continue in " + state.string()),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("the game goes on unrecorded"), std::string::npos) << said;
    EXPECT_EQ(slurp(state), "a file where the state folder should be\n");
}

// ---- Faults of the machine ----

// What a power cut leaves of a kept game, made from a game killed in the middle of its wave:
// the header's block written and not the last lines', a last line cut short, the last lines
// lost and the file grown by 4 KB never written (zeros). Each goes on from the last flip the
// file proves, says what was lost, and the file it goes on in plays in the runner with every
// checksum matching, to the Escape that ended it.
TEST_F(RealWindow, ATornGameGoesOnFromWhatItsFileProves) {
    start();
    ASSERT_FALSE(win.empty()) << "no game window appeared; its stderr: " << stderrtext();
    ASSERT_TRUE(titleshown(grabuntil(titleshown)));
    clickat(400, 300);
    ASSERT_TRUE(panelshown(grabuntil(panelshown)));
    clickat(685, 85);
    clickat(95, 35);
    key("space");
    std::vector<fs::path> kept;
    ASSERT_TRUE(waitfor([&] {
        kept = keptgames(dir / "state");
        return kept.size() == 1 && slurp(kept[0]).find(" key space\n") != std::string::npos;
    })) << "the game is not kept with its Space";
    int64_t sent = lastflipof(kept[0]);
    ASSERT_TRUE(waitfor([&] { return lastflipof(kept[0]) > sent + 700; }, 180));
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    game = -1;
    // Its whole lines: a kill may land in the middle of a write.
    std::string killed = slurp(kept[0]);
    killed.erase(killed.rfind('\n') + 1);
    fs::remove(kept[0]);
    // The flip the header names, and the last one the whole lines prove: the last line with a
    // tick, or a checksum's. A header past a checksum the lines lack (they come every 600
    // flips) names flips that were lost.
    auto named = [](const std::string& text) {
        Checksums sums;
        std::string error;
        parserecorded(text.substr(0, text.rfind('\n') + 1), sums, error);
        return sums.lastflip;
    };
    auto proven = [&](const std::string& text) {
        std::string whole = text.substr(0, text.rfind('\n') + 1);
        std::vector<ScriptEvent> events;
        Checksums sums;
        std::string error;
        EXPECT_TRUE(parsescript(whole, events, error) && parserecorded(whole, sums, error));
        int64_t lastsum = sums.every.empty() ? 0 : sums.every.back().tick;
        int64_t upto = std::max(lastsum, events.empty() ? 0 : events.back().tick);
        return sums.lastflip >= lastsum + kChecksumEvery ? upto : std::max(upto, sums.lastflip);
    };
    int64_t last = named(killed);
    std::string lastline = killed.substr(killed.rfind('\n', killed.size() - 2) + 1);
    std::string ahead = killed;
    ahead.replace(ahead.find(lastflipline(last)), lastflipline(last).size(),
                  lastflipline(last + 600));
    struct Tear {
        const char* what;
        std::string text;
        bool elsewhere; // it goes on in a new kept file, the torn one left as it is
    } tears[] = {
        {"the header 600 flips ahead", ahead, false},
        {"its last line cut", killed.substr(0, killed.size() - 3), true},
        {"its last line lost to 4 KB of zeros",
         killed.substr(0, killed.size() - lastline.size()) + std::string(4096, '\0'), true},
    };
    ASSERT_LT(proven(ahead), last) << "no flip lost";
    for (const Tear& t : tears) {
        SCOPED_TRACE(t.what);
        fs::path torn = dir / "torn.txt";
        { std::ofstream(torn, std::ios::binary) << t.text; }
        start({"--continue", torn.string()});
        ASSERT_FALSE(win.empty()) << stderrtext();
        ASSERT_TRUE(panelshown(grabuntil(panelshown))) << stderrtext();
        waitfor([&] { return wenton(stderrtext()).first >= 0; });
        int64_t from = proven(t.text);
        EXPECT_EQ(wenton(stderrtext()).first, from) << stderrtext();
        key("Escape");
        ASSERT_EQ(exitstatus(), 0) << stderrtext();
        std::string said = stderrtext();
        if (named(t.text) > from) {
            EXPECT_NE(said.find(": " + std::to_string(named(t.text) - from) + " flips were lost"),
                      std::string::npos)
                << said;
        }
        fs::path goeson = torn;
        if (t.elsewhere) {
            EXPECT_NE(said.find("was cut short"), std::string::npos) << said;
            EXPECT_EQ(slurp(torn), t.text) << "the torn file was changed";
            std::vector<fs::path> now = keptgames(dir / "state");
            ASSERT_EQ(now.size(), 1u) << said;
            goeson = now[0];
        }
        Outcome whole = replay(goeson);
        EXPECT_EQ(whole.status, 0) << whole.out;
        EXPECT_NE(whole.out.find("\"ended\":\"escape\""), std::string::npos) << whole.out;
        for (const fs::path& k : keptgames(dir / "state")) fs::remove(k);
    }
}

// The note over the window's frame that says the game is not being kept: white letters on a
// dark box at the bottom left of the canvas, on the title as over the game.
bool noteshown(const Shot& s) {
    if (s.w < 840 || s.h < 480) return false;
    int white = 0, dark = 0;
    for (int y = 452; y < 472; y++)
        for (int x = 6; x < 200; x++) {
            uint32_t p = s.at(x, y);
            white += near(p, 0xFFFFFF, 30);
            dark += (p >> 16 & 255) + (p >> 8 & 255) + (p & 255) < 120;
        }
    return white > 300 && dark > 1000;
}

// A small memory-backed folder mounted for a test, unmounted after it; none where this machine
// lets the test mount nothing (not root, no sudo without a password).
struct SmallDisk {
    fs::path at;
    bool mounted = false;
    SmallDisk(const fs::path& where, const std::string& options) : at(where) {
        fs::create_directories(at);
        for (const char* how : {"", "sudo -n "}) {
            int status = 1;
            sh(std::string(how) + "mount -t tmpfs -o " + options + " korbeth-test '" + at.string() +
                   "' 2>/dev/null",
               &status);
            if (status == 0) {
                mounted = true;
                sudo = how;
                break;
            }
        }
    }
    void remount(const std::string& options) {
        sh(sudo + "mount -o remount," + options + " '" + at.string() + "'");
    }
    ~SmallDisk() {
        if (mounted) sh(sudo + "umount -l '" + at.string() + "'");
    }
    std::string sudo;
};

// A disk that fills up, or a folder that cannot be written, costs the keeping of the new game,
// never the game: it opens and plays, the window and stderr say once that it is not being
// kept, Escape ends it with status 0, and the games kept before are as they were, none removed
// to make room. Once there is room again, the next game is kept.
TEST_F(RealWindow, AFullOrReadOnlyDiskCostsTheKeepingNeverTheGameNorAGameKeptBefore) {
    SmallDisk disk(dir / "disk", "size=256k,mode=0755");
    if (!disk.mounted)
        GTEST_SKIP() << "cannot mount a small disk here (mount -t tmpfs needs root, or sudo "
                        "without a password): the full disk is not tried";
    state = disk.at / "state";
    fs::path games = state / "korbeth-td" / "games";
    fs::create_directories(games);
    // Twenty kept games: a twenty-first kept would remove the oldest.
    std::map<fs::path, std::string> before;
    for (int n = 0; n < kKeptGames; n++) {
        fs::path g = games / ("2026-01-01-1000" + std::string(n < 10 ? "0" : "") +
                              std::to_string(n) + ".txt");
        std::ofstream(g, std::ios::binary)
            << recordingheader() << "2 click 400 300\n# game " << n << "\n";
        before[g] = slurp(g);
    }
    struct Fault {
        const char* what;
        std::function<void()> make, undo;
    } faults[] = {
        {"a full disk",
         [&] {
             sh("dd if=/dev/zero of='" + (disk.at / "filler").string() + "' bs=4k 2>/dev/null");
         },
         [&] { fs::remove(disk.at / "filler"); }},
        {"a read-only folder", [&] { disk.remount("ro"); }, [&] { disk.remount("rw"); }},
    };
    auto kept = [&] { return keptgames(state); };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.what);
        f.make();
        start();
        ASSERT_FALSE(win.empty()) << stderrtext();
        EXPECT_TRUE(noteshown(grabuntil(noteshown)))
            << "the window does not say it: " << stderrtext();
        clickat(400, 300);
        ASSERT_TRUE(panelshown(grabuntil(panelshown))) << stderrtext();
        key("space");
        key("Escape");
        EXPECT_EQ(exitstatus(), 0) << stderrtext();
        std::string said = stderrtext();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("the game goes on unrecorded"), std::string::npos) << said;
        for (auto& [g, text] : before) EXPECT_EQ(slurp(g), text) << g << " changed or removed";
        EXPECT_EQ(kept().size(), before.size()) << "a file was left, or a game removed";
        f.undo();

        // Room again: the next game is kept, and the oldest makes room for it.
        start();
        ASSERT_FALSE(win.empty()) << stderrtext();
        ASSERT_TRUE(titleshown(grabuntil(titleshown))) << stderrtext();
        clickat(400, 300);
        ASSERT_TRUE(panelshown(grabuntil(panelshown))) << stderrtext();
        key("Escape");
        EXPECT_EQ(exitstatus(), 0) << stderrtext();
        EXPECT_EQ(stderrtext(), "");
        std::vector<fs::path> now = kept();
        ASSERT_EQ(now.size(), before.size()) << "not kept";
        EXPECT_NE(slurp(now.back()).find("# checksum end"), std::string::npos);
        fs::remove(now.back());
        for (auto& [g, text] : before)
            if (!fs::exists(g)) std::ofstream(g, std::ios::binary) << text;
    }
}

// The kept games' folder removed while a game is played: the game plays on, and within a few
// seconds the window and stderr say once that it is not being kept; Escape ends it cleanly.
TEST_F(RealWindow, AKeptGamesFolderRemovedMidGameIsToldOnce) {
    start();
    ASSERT_FALSE(win.empty()) << stderrtext();
    ASSERT_TRUE(titleshown(grabuntil(titleshown)));
    clickat(400, 300);
    ASSERT_TRUE(panelshown(grabuntil(panelshown)));
    ASSERT_EQ(keptgames(dir / "state").size(), 1u);
    fs::remove_all(dir / "state");
    EXPECT_TRUE(noteshown(grabuntil(noteshown))) << "the window does not say it: " << stderrtext();
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();
    std::string said = stderrtext();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("the game goes on unrecorded"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir / "state")) << "the folder came back";
}

// The window's offer of the last unfinished game, over the title: its button's green fill, left
// of its letters, and any white letters in the line that says why none is offered.
bool offershown(const Shot& s) { return s.w > 0 && near(s.at(220, 292), 0x185428, 6); }
bool whynotshown(const Shot& s) {
    if (s.w == 0 || offershown(s)) return false;
    int white = 0;
    for (int y = 268; y < 300; y++)
        for (int x = 150; x < 690; x += 2) white += near(s.at(x, y), 0xFFFFFF, 40);
    return white > 100;
}

// A game the player left, kept where the window game keeps it.
fs::path keep(const fs::path& state, const std::string& name, const std::string& text) {
    fs::path folder = state / "korbeth-td" / "games";
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << text;
    return folder / name;
}

// Played as a player would, killed in the middle of a wave, and opened again with no option:
// the window offers the game over the title, and Enter continues it exactly as --continue
// does, in its own file, at the state the runner reaches on the same file.
TEST_F(RealWindow, OpenedPlainlyTheWindowOffersTheKilledGameAndEnterContinuesIt) {
    start();
    ASSERT_FALSE(win.empty()) << "no game window appeared; its stderr: " << stderrtext();
    ASSERT_TRUE(titleshown(grabuntil(titleshown)));
    EXPECT_FALSE(offershown(grab("fresh"))) << "a game offered with none kept";
    clickat(400, 220);
    ASSERT_TRUE(panelshown(grabuntil(panelshown)));
    clickat(685, 85);
    clickat(95, 35);
    key("space");
    std::vector<fs::path> kept;
    ASSERT_TRUE(waitfor([&] {
        kept = keptgames(dir / "state");
        return kept.size() == 1 && slurp(kept[0]).find(" key space\n") != std::string::npos;
    })) << "the game is not kept with its Space";
    fs::path file = kept[0];
    int64_t sent = lastflipof(file);
    ASSERT_TRUE(waitfor([&] { return lastflipof(file) > sent + 300; }, 180));
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    game = -1;
    fs::copy_file(file, dir / "killed.txt");
    int64_t last = lastflipof(file);
    Outcome there = replay(dir / "killed.txt");
    ASSERT_EQ(there.status, 0) << there.out;
    ASSERT_NE(there.out.find("\"waveon\":1,"), std::string::npos) << "not killed in a wave";

    start();
    ASSERT_FALSE(win.empty()) << stderrtext();
    // The offer comes up with the title's first frame, never over the black of the loading
    // window: the first grab that shows it has the title under it.
    Shot offered = grabuntil(offershown);
    ASSERT_TRUE(offershown(offered)) << "no offer over the title: " << stderrtext();
    EXPECT_TRUE(titleshown(offered)) << "the title is not under the offer";
    EXPECT_EQ(slurp(file), slurp(dir / "killed.txt")) << "the offer changed the game's file";
    key("Return");
    EXPECT_TRUE(panelshown(grabuntil(panelshown))) << "Enter did not continue: " << stderrtext();
    auto [tick, sum] = wenton(stderrtext());
    EXPECT_EQ(tick, last) << stderrtext();
    EXPECT_EQ(sum, checksumof(there)) << stderrtext();
    EXPECT_EQ(keptgames(dir / "state"), kept) << "continued into another file";
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();
    std::string text = slurp(file);
    EXPECT_EQ(text.find("# continued at tick " + std::to_string(last)),
              slurp(dir / "killed.txt").size());
    // The Enter that took the offer is the window's: the game went on with no key of it.
    EXPECT_EQ(text.find(" key 13\n"), std::string::npos) << text;
    Outcome whole = replay(file);
    EXPECT_EQ(whole.status, 0) << whole.out;
    EXPECT_NE(whole.out.find("\"ended\":\"escape\""), std::string::npos) << whole.out;
}

// A click anywhere but on the offer starts a new game as the title's click does, recorded in a
// new kept file that begins with that click; the game offered is left as it was. A click on
// the offer's button continues it, as Enter does.
TEST_F(RealWindow, TheOfferIsAnsweredByAClick) {
    struct Case {
        const char* what;
        int x, y;   // where the click lands, canvas pixels
        bool takes; // it takes the offer
    } cases[] = {{"a click elsewhere", 700, 120, false}, {"a click on Continue", 420, 292, true}};
    std::string left =
        recorded("2 click 400 300\n10 click 685 85\n12 click 95 35\n20 key space\n", 700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "state");
        fs::path old = keep(dir / "state", "2026-12-16-121847.txt", left);
        start();
        ASSERT_FALSE(win.empty()) << stderrtext();
        ASSERT_TRUE(offershown(grabuntil(offershown))) << stderrtext();
        clickat(c.x, c.y);
        ASSERT_TRUE(panelshown(grabuntil(panelshown))) << stderrtext();
        std::vector<fs::path> kept = keptgames(dir / "state");
        if (c.takes) {
            EXPECT_EQ(wenton(stderrtext()).first, 700) << stderrtext();
            EXPECT_EQ(kept, std::vector<fs::path>{old});
            EXPECT_TRUE(waitfor([&] {
                return fs::exists(fs::path(old).replace_extension(".snap"));
            })) << "no snapshot kept beside the game continued";
        } else {
            EXPECT_EQ(wenton(stderrtext()).first, -1) << stderrtext();
            ASSERT_EQ(kept.size(), 2u);
            EXPECT_EQ(slurp(old), left) << "the game offered was changed";
        }
        key("Escape");
        EXPECT_EQ(exitstatus(), 0) << stderrtext();
        fs::path played = c.takes ? old : keptgames(dir / "state").back();
        Outcome whole = replay(played);
        EXPECT_EQ(whole.status, 0) << whole.out;
        EXPECT_NE(whole.out.find("\"ended\":\"escape\""), std::string::npos) << whole.out;
        std::string text = slurp(played);
        if (!c.takes) {
            // Held at the title until answered: the click is the new game's first input, and
            // nothing before it reached the game.
            std::string click =
                "1 move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n1 down\n";
            size_t first = 0;
            while (first < text.size() && text[first] == '#') first = text.find('\n', first) + 1;
            EXPECT_EQ(text.substr(first, click.size()), click) << text;
            EXPECT_EQ(slurp(old), left) << "the game offered was changed";
        }
    }
}

// A newest kept game that cannot be read, or that another version recorded, is not offered:
// one line over the title and one on stderr say why, and a click starts a new game as ever.
TEST_F(RealWindow, AGameThatCannotBeContinuedIsNotOffered) {
    std::string good =
        recorded("2 click 400 300\n10 click 685 85\n12 click 95 35\n20 key space\n", 700);
    std::string damaged = good;
    damaged.replace(damaged.find("# checksum 600 ") + 15, 4, "zzzz");
    std::string other = good;
    other.replace(other.find("version ") + 8, std::string(kGameVersion).size(), "0.9.0");
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    } cases[] = {{"damaged", damaged, "it cannot be read"},
                 {"another version's", other, "it was recorded by version 0.9.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "state");
        fs::path old = keep(dir / "state", "2026-12-16-121847.txt", c.text);
        start();
        ASSERT_FALSE(win.empty()) << stderrtext();
        Shot shown = grabuntil(whynotshown);
        EXPECT_TRUE(whynotshown(shown)) << stderrtext();
        EXPECT_TRUE(titleshown(shown));
        clickat(700, 120);
        ASSERT_TRUE(panelshown(grabuntil(panelshown))) << stderrtext();
        key("Escape");
        EXPECT_EQ(exitstatus(), 0) << stderrtext();
        std::string said = stderrtext();
        EXPECT_NE(
            said.find("korbeth-td: the last game cannot be continued: " + std::string(c.said)),
            std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(slurp(old), c.text);
        EXPECT_EQ(keptgames(dir / "state").size(), 2u);
    }
}

// ---- The window closed, or the program asked to end by the system ----

// "GAME OVER" at scale 8 once its fade has come to pure red, where the game pauses for ten
// seconds before the title.
bool lostshown(const Shot& s) {
    if (s.w == 0) return false;
    int red = 0;
    for (int y = 172; y < 296; y += 2)
        for (int x = 32; x < 600; x += 2) red += near(s.at(x, y), 0xFF0000, 8);
    return red > 1000;
}

// The cyan letters of "You Win!!", drawn at scale 12 across the middle of the canvas.
bool victoryshown(const Shot& s) {
    if (s.w == 0) return false;
    int cyan = 0;
    for (int y = 130; y < 310; y += 4)
        for (int x = 4; x < 836; x += 4) cyan += near(s.at(x, y), 0x00FFFF, 40);
    return cyan > 400;
}

// The close button (a window manager's WM_DELETE_WINDOW, as the title bar's X, Alt+F4 and a
// taskbar's Close send it), a logout's SIGHUP, `kill` and Ctrl+C in the terminal: each ends the
// program from every screen, with status 0. A game in play ends as Escape ends it: its kept
// recording replays with every checksum matching, ends by Escape and is offered at the next
// start, where closing the window leaves it as it was; one that never left the title is not
// kept. Watching stops as Escape stops it, a paused game still closes, and so does a lost one,
// in its fade and in the pause after it.
TEST_F(RealWindow, ClosingTheWindowOrAskingTheProgramToEndEndsItFromEveryScreen) {
    if (!fs::exists(bin + "/korbeth-xclose")) GTEST_SKIP() << "korbeth-xclose was not built";
    // A demo up to a screen it reaches, continued unrecorded to stand there at once: the win
    // demo's victory; the events demo's first lost game in the middle of its fade, and just
    // before the fade ends in the pause.
    auto upto = [&](const char* demo, int64_t tick) {
        std::string text = slurp(fs::path(KORBETH_SOURCE_DIR) / "demos" / demo), kept;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            if (line.empty() || line[0] == '#' || std::stoll(line) <= tick) kept += line + "\n";
            at = end + 1;
        }
        // A script goes live one flip after its last input: this one's is at `tick`.
        kept += std::to_string(tick - 1) + " focus\n";
        fs::path file = dir / (std::string(demo) + "." + std::to_string(tick));
        std::ofstream(file) << kept;
        return file.string();
    };
    std::map<std::string, std::string> continued = {{"victory", upto("win.txt", 84700)},
                                                    {"fading", upto("events.txt", 4620)},
                                                    {"lost", upto("events.txt", 4800)}};

    enum Ask { Close, Term, Int, Hup };
    struct Case {
        const char* screen; // title, wave, paused, victory or watching
        Ask ask;
    } cases[] = {
        {"title", Close},   {"title", Hup},    {"wave", Close},     {"paused", Term},
        {"victory", Close}, {"victory", Term}, {"watching", Close}, {"watching", Int},
        {"fading", Close},  {"lost", Term},
    };
    auto askend = [&](Ask how) {
        if (how == Close) {
            int status = 1;
            x(bin + "/korbeth-xclose " + findwin(), &status);
            EXPECT_EQ(status, 0) << "the close request was not sent";
        } else {
            kill(game, how == Term ? SIGTERM : how == Int ? SIGINT : SIGHUP);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.ask == Close  ? " closed"
                                              : c.ask == Term ? " sent SIGTERM"
                                              : c.ask == Int  ? " sent SIGINT"
                                                              : " sent SIGHUP"));
        state = dir / ("state-" + std::string(c.screen) + std::to_string(int(c.ask)));
        std::string screen = c.screen;
        if (continued.count(screen)) {
            start({"--continue", continued[screen], "--no-record"});
            auto ready = screen == "victory" ? victoryshown
                         : screen == "lost"  ? lostshown
                                             : panelshown;
            ASSERT_TRUE(ready(grabuntil(ready))) << stderrtext();
        } else if (screen == "watching") {
            start({"--play", std::string(KORBETH_SOURCE_DIR) + "/demos/events.txt"});
            ASSERT_TRUE(panelshown(grabuntil(panelshown))) << stderrtext();
        } else {
            start();
            ASSERT_TRUE(titleshown(grabuntil(titleshown))) << stderrtext();
        }
        fs::path file;
        if (screen == "wave" || screen == "paused") {
            file = playawave(state, 120);
            ASSERT_FALSE(file.empty());
            if (screen == "paused") {
                key("p");
                ASSERT_TRUE(pausedshown(grabuntil(pausedshown)));
            }
        }
        askend(c.ask);
        EXPECT_EQ(exitstatus(), 0) << stderrtext();
        if (screen == "title") {
            EXPECT_TRUE(keptgames(state).empty()) << "a game never begun is kept";
        }
        if (file.empty()) continue;

        std::string left = slurp(file);
        Outcome whole = replay(file);
        EXPECT_EQ(whole.status, 0) << whole.out;
        EXPECT_NE(whole.out.find("\"ended\":\"escape\""), std::string::npos) << whole.out;
        EXPECT_NE(whole.out.find("\"waveon\":1,"), std::string::npos) << "not ended in a wave";
        start();
        EXPECT_TRUE(offershown(grabuntil(offershown))) << "not offered: " << stderrtext();
        askend(c.ask);
        EXPECT_EQ(exitstatus(), 0) << stderrtext();
        EXPECT_EQ(slurp(file), left) << "closing at the offer changed the game's file";
        EXPECT_EQ(keptgames(state).size(), 1u);
    }
}

// ---- The settings, the pause menu and the question before ending ----

// The first start's hint, "P: pause and settings", white on its dark box in the top-left corner.
bool hintshown(const Shot& s) {
    if (s.w < 840 || s.h < 480) return false;
    int white = 0;
    for (int y = 8; y < 24; y++)
        for (int x = 8; x < 176; x++) white += near(s.at(x, y), 0xFFFFFF, 30);
    return white > 150;
}

// The question before ending, "End this game?" or "Quit the game?", white at scale 4 above the
// picture's middle, over the map's road or the title's black.
bool questionshown(const Shot& s) {
    if (s.w < 840 || s.h < 480) return false;
    int white = 0;
    for (int y = 124; y < 180; y++)
        for (int x = 300; x < 540; x++) white += near(s.at(x, y), 0xFFFFFF, 30);
    return white > 1500;
}

// The pause menu's panel below "PAUSED": dark, with its lines' letters in it.
bool menushown(const Shot& s) {
    if (!pausedshown(s)) return false;
    int dark = 0, light = 0;
    for (int y = 280; y < 470; y++)
        for (int x = 256; x < 584; x++) {
            uint32_t p = s.at(x, y);
            int sum = (p >> 16 & 255) + (p >> 8 & 255) + (p & 255);
            dark += sum<200, light += sum> 500;
        }
    return dark > 30000 && light > 500;
}

// The left side of what the device was sent, as SDL's disk driver writes it (16-bit stereo).
struct Heard {
    fs::path file;
    std::vector<int16_t> left;
    size_t more() {
        std::string raw = slurp(file);
        for (size_t f = left.size(); f < raw.size() / 4; f++) {
            int16_t l;
            std::memcpy(&l, raw.data() + 4 * f, 2);
            left.push_back(l);
        }
        return left.size();
    }
    // The last quarter second is `theme` at `eighths` of full volume, from somewhere in it.
    bool playsat(const Samples& theme, int eighths) {
        const size_t n = 44100 / 4;
        if (more() < n) return false;
        size_t from = left.size() - n;
        for (size_t o = 0; o + n <= theme.size(); o++) {
            size_t i = 0;
            while (i < n && left[from + i] == Limit(int16_t(theme[o + i] * eighths / 8))) i++;
            if (i == n) return true;
        }
        return false;
    }
    // The last `n` samples are silent.
    bool silentfor(size_t n) { return more() >= n && peak(left, left.size() - n) == 0; }
};

// A first start shows the hint and leaves the settings file; the music lowered in the pause
// menu is heard at its new level as soon as the game goes on, and at the next start, which shows
// no hint. On the title Escape asks "Quit the game?", and a second Escape ends the program.
TEST_F(RealWindow, TheMusicLoweredInTheMenuIsHeardSoAndAtTheNextStart) {
    audio = dir / "sound.raw";
    config = dir / "fresh";
    fs::path file = config / "korbeth-td" / "settings.ini";
    Samples theme = musictrack({{0, Tune::Title, 0}}, 60 * 44100, 8);
    start();
    ASSERT_FALSE(win.empty()) << stderrtext();
    EXPECT_TRUE(hintshown(grabuntil(hintshown))) << "no hint at the first start";
    EXPECT_TRUE(waitfor([&] { return fs::exists(file); })) << "no settings file left";
    Heard heard{audio, {}};
    ASSERT_TRUE(waitfor([&] { return heard.playsat(theme, kMusicVolume); })) << stderrtext();

    key("p"); // the menu, over the title
    key("Down");
    key("Down");
    for (int i = 0; i < 3; i++) key("Left");
    EXPECT_TRUE(waitfor([&] { return heard.silentfor(44100 / 4); })) << "heard while paused";
    key("p");
    EXPECT_TRUE(waitfor([&] { return heard.playsat(theme, kMusicVolume - 3); }))
        << "the menu's music is not heard";
    EXPECT_TRUE(waitfor([&] {
        return slurp(file).find("music_volume = 3\n") != std::string::npos;
    })) << slurp(file);

    key("Escape");
    EXPECT_TRUE(questionshown(grabuntil(questionshown))) << "Escape on the title asked nothing";
    EXPECT_EQ(exitstatus(2), -1) << "the first Escape ended the program";
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();

    start();
    ASSERT_FALSE(win.empty()) << stderrtext();
    heard = Heard{audio, {}};
    EXPECT_TRUE(waitfor([&] { return heard.playsat(theme, kMusicVolume - 3); }))
        << "the next start forgot the music's volume";
    Shot again = grabuntil(titleshown);
    EXPECT_TRUE(titleshown(again));
    EXPECT_FALSE(hintshown(again)) << "the hint again at the second start";
    key("Escape");
    key("Return");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();
}

// A settings file of garbage, and a settings folder that cannot be written: the game plays at
// its defaults either way, and stderr says so once.
TEST_F(RealWindow, SettingsThatCannotBeReadOrKeptNeverStopTheGame) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* said;
    };
    std::unique_ptr<SmallDisk> disk;
    const Case cases[] = {
        {"garbage",
         [&] {
             config = dir / "garbage";
             std::string junk = "\x7f"
                                "ELF\x02\x01\x01\n\xff\xfe\x01\x02\n<html><body>\n";
             seedsettings(config, junk);
         },
         "no line holds a setting"},
        {"a folder that cannot be written",
         [&] {
             disk = std::make_unique<SmallDisk>(dir / "disk", "size=64k,mode=0755");
             config = disk->at;
             if (disk->mounted) disk->remount("ro");
         },
         "settings cannot be kept in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        if (disk && !disk->mounted) GTEST_SKIP() << "cannot mount a read-only disk here";
        start({"--no-record"});
        ASSERT_FALSE(win.empty()) << stderrtext();
        ASSERT_TRUE(titleshown(grabuntil(titleshown))) << stderrtext();
        clickat(400, 300);
        ASSERT_TRUE(panelshown(grabuntil(panelshown))) << stderrtext();
        key("minus"); // a setting changed: kept, or said once that it cannot be
        key("minus");
        std::string said;
        EXPECT_TRUE(waitfor([&] {
            return (said = stderrtext()).find(c.said) != std::string::npos;
        })) << said;
        key("Escape");
        key("Escape");
        EXPECT_EQ(exitstatus(), 0) << stderrtext();
        said = stderrtext();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// One Escape in play asks, and the game holds with the question over it; any other key goes
// on, and none reaches the game; a second Escape ends it with status 0, its recording ending by
// that Escape and replaying with every checksum matching. With --no-confirm Escape ends at once.
TEST_F(RealWindow, EscapeInPlayAsksAndASecondEndsTheGame) {
    config = dir / "asks";
    seedsettings(config, "# asks\nconfirm_before_ending = on\n");
    ASSERT_NO_FATAL_FAILURE(startrecording());
    clickat(400, 300);
    ASSERT_TRUE(panelshown(grabuntil(panelshown)));
    clickat(685, 85); // a gun bought: build mode, which a player may try to leave by Escape
    key("Escape");
    Shot asked = grabuntil(questionshown);
    ASSERT_TRUE(questionshown(asked)) << "Escape asked nothing";
    EXPECT_EQ(exitstatus(1), -1) << "one Escape ended the game";
    key("x");
    EXPECT_TRUE(waitfor([&] { return !questionshown(grab("goes on")); })) << "x did not go on";
    clickat(95, 35); // the gun placed: build mode was never left
    key("Escape");
    ASSERT_TRUE(questionshown(grabuntil(questionshown)));
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();
    std::string text = slurp(rec);
    EXPECT_EQ(text.find(" key 120\n"), std::string::npos)
        << "the key that went on reached the game";
    Outcome r = replay(rec);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"ended\":\"escape\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"towerlist\":1,"), std::string::npos) << "the gun was not placed";

    start({"--no-confirm", "--no-record"});
    ASSERT_FALSE(win.empty()) << stderrtext();
    ASSERT_TRUE(titleshown(grabuntil(titleshown)));
    clickat(400, 300);
    ASSERT_TRUE(panelshown(grabuntil(panelshown)));
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << "--no-confirm: Escape did not end at once";
}

// The menu by mouse and keys in the middle of a wave: the effects lowered by a click on an
// arrow, the speed raised by the keys, the Controls page and back; the game holds meanwhile,
// and its recording holds none of it and replays with every checksum matching.
TEST_F(RealWindow, TheMenuByMouseAndKeysMidWaveLeavesTheRecordingAsItWas) {
    config = dir / "menu";
    seedsettings(config, "# asks\nconfirm_before_ending = on\n");
    fs::path file = config / "korbeth-td" / "settings.ini";
    ASSERT_NO_FATAL_FAILURE(startrecording());
    clickat(400, 300);
    ASSERT_TRUE(panelshown(grabuntil(panelshown)));
    clickat(685, 85);
    clickat(95, 35);
    key("space");
    ASSERT_FALSE(recordinghas(rec, " key space\n").empty());
    key("p");
    Shot menu = grabuntil(menushown);
    ASSERT_TRUE(menushown(menu)) << "no menu on P";
    // The effects' left arrow, on the menu's second line: 8 to 7, then 6.
    clickat(482, 316);
    clickat(482, 316);
    EXPECT_TRUE(waitfor([&] {
        return slurp(file).find("effects_volume = 6\n") != std::string::npos;
    })) << slurp(file);
    key("Down"); // from Effects, which the click chose, to Music, then Speed
    key("Down");
    key("Right");
    key("Down");
    key("Down");
    key("Down");
    key("Return"); // Controls
    Shot keys = grabuntil([&](const Shot& s) { return !pausedshown(s) && s.px != menu.px; });
    EXPECT_FALSE(pausedshown(keys)) << "the Controls page did not show";
    key("Return"); // back to the lines
    EXPECT_TRUE(menushown(grabuntil(menushown)));
    key("Escape"); // closes the menu, and the game goes on at 2x
    EXPECT_TRUE(waitfor([&] { return !pausedshown(grab("on")); })) << "Escape did not close it";
    EXPECT_TRUE(
        speedtagat(grabuntil([&](const Shot& s) { return speedtagat(s, Letterbox(840, 480)); }),
                   Letterbox(840, 480)))
        << "the speed the menu set is not shown";
    key("Escape");
    ASSERT_TRUE(questionshown(grabuntil(questionshown)));
    key("Return");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();

    std::string text = slurp(rec);
    for (const char* menukey : {" key 13\n", " key 112\n", " key 19\n"})
        EXPECT_EQ(text.find(menukey), std::string::npos) << menukey << " reached the recording";
    EXPECT_NE(text.find(" key escape\n"), std::string::npos) << text;
    Outcome r = replay(rec);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\"towerlist\":1,"), std::string::npos) << r.out;
}

// Sound off, then music off, then music on, in a wave with a gun firing: the device hears
// nothing throughout; sound on again, and it does.
TEST_F(RealWindow, MusicOffAndOnNeverTurnsTheSoundBackOn) {
    audio = dir / "sound.raw";
    start();
    ASSERT_FALSE(win.empty()) << stderrtext();
    ASSERT_TRUE(titleshown(grabuntil(titleshown)));
    ASSERT_FALSE(playawave(dir / "state", 120).empty());
    Heard heard{audio, {}};
    ASSERT_TRUE(waitfor([&] { return heard.more() > 44100 && !heard.silentfor(44100 / 2); }))
        << "nothing heard in the wave";
    key("m");
    ASSERT_TRUE(waitfor([&] { return heard.silentfor(44100); })) << "heard after M";
    size_t from = heard.more();
    key("n");
    key("n");
    ASSERT_TRUE(waitfor([&] { return heard.more() > from + 2 * 44100; }));
    EXPECT_EQ(peak(heard.left, from), 0) << "music off and on brought the sound back";
    key("m");
    EXPECT_TRUE(waitfor([&] { return !heard.silentfor(44100 / 4); })) << "M did not bring it back";
    key("Escape");
    EXPECT_EQ(exitstatus(), 0) << stderrtext();
}

} // namespace
