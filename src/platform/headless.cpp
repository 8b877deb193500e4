// The headless backends' controls: what the replay runner and the tests use to feed input,
// watch flips and read back the canvas, and the counters and logs they read, kept here.
#include "platform/headless.h"

#include "music/tune.h"
#include "platform/counters.h"
#include "platform/input.h"
#include "platform/run.h"
#include "platform/screen.h"

#include <SDL.h>

Counters gCounters;

void HeadlessReset() {
    for (auto& p : gCounters.plays) p.second = 0;
    gCounters.urls = 0;
    gCounters.lasturl.clear();
    gCounters.lost.clear();
}

void HeadlessSetFlipHook(std::function<void()> hook) { gFlipHook = std::move(hook); }
uint64_t HeadlessFlips() { return gFlips; }
int64_t HeadlessMillis() { return gVirtualMillis; }
void HeadlessDataFolderFirst(const std::string& folder) {
    std::string f = folder;
    if (!f.empty() && f.back() != '/') f += '/';
    gDataFolders.insert(gDataFolders.begin(), f);
}

void HeadlessMove(int x, int y) { InputPointer(x, y); }
void HeadlessDown() { InputMouseDown(1); }
void HeadlessUp() { InputMouseUp(1); }
void HeadlessKey(int key) { InputKeyDown(key); }
void HeadlessFocus() { InputFocusChanged(); }

uint32_t HeadlessPixel(int x, int y) {
    if (!gCanvas || x < 0 || y < 0 || x >= gCanvas->w || y >= gCanvas->h) return 0;
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(gCanvas->pixels) +
                                                  y * gCanvas->pitch);
    return row[x] & 0xFFFFFF;
}

bool HeadlessSaveBMP(const std::string& path) {
    return gCanvas && SDL_SaveBMP(gCanvas, path.c_str()) == 0;
}

const std::vector<std::pair<std::string, int>>& HeadlessPlays() { return gCounters.plays; }
int HeadlessPlaysOf(const std::string& file) {
    for (auto& p : gCounters.plays)
        if (p.first == file) return p.second;
    return 0;
}
int HeadlessUrls() { return gCounters.urls; }
std::string HeadlessLastUrl() { return gCounters.lasturl; }
const std::vector<std::pair<float, float>>& HeadlessLivesLost() { return gCounters.lost; }

DrawSettings HeadlessDrawSettings() {
    return {gDraw.r, gDraw.g, gDraw.b, gDraw.alpha, gDraw.angle, gDraw.sx, gDraw.sy};
}

namespace {
bool logtexts = false;
std::vector<DrawnText> texts;
} // namespace

void HeadlessLogTexts(bool on) {
    logtexts = on;
    texts.clear();
}
std::vector<DrawnText>& HeadlessTexts() { return texts; }

void LogText(const char* text, float x, float y) {
    if (logtexts) texts.push_back({text, x, y, gDraw.sx, gDraw.sy, gDraw.r, gDraw.g, gDraw.b});
}

namespace {
bool logplays = false;
std::vector<PlayedSound> plays;
std::vector<MusicCue> music;
} // namespace

void HeadlessLogPlays(bool on) {
    logplays = on;
    plays.clear();
    music.clear();
}
const std::vector<PlayedSound>& HeadlessPlayLog() { return plays; }
const std::vector<MusicCue>& HeadlessMusicLog() { return music; }

void LogPlay(const std::string& file) {
    if (logplays) plays.push_back({gFlips, file});
}

void LogMusic(Tune tune, int level) {
    if (!logplays) return;
    if (tune != Tune::Battle) level = 0;
    if (!music.empty() && music.back().tune == tune && music.back().level == level) return;
    music.push_back({gFlips, tune, level});
}
