// The window's offer of the last unfinished game. Opened with no option, the game offers what
// `--continue` would pick, with its level and when it was last played; the answer decides how
// this run is recorded: on in that game's file, or in a new kept one as every new game is.
#include "shell/lastgame.h"

#include "platform/platform.h"
#include "replay/games.h"
#include "replay/replay.h"
#include "replay/session.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* kNewGame = "New game (click)";
const char* kPadNewGame = "New game (B)"; // what a controller's player reads instead

// A new game, kept as every game is; a folder that cannot take it costs the recording only.
void startnew() {
    std::string why;
    if (!KeepNewGame(why))
        std::fprintf(stderr, "korbeth-td: %s: the game goes on unrecorded\n", why.c_str());
}

// On with the game in its own file, exactly as `--continue` goes on with it.
void continuefrom(const std::string& file) {
    std::string why;
    if (ContinueGame(file, file, why) == 0) return;
    std::fprintf(stderr, "korbeth-td: %s: a new game starts\n", why.c_str());
    startnew();
}

// When the file was last written, as a player reads it: "today at 14:05", "yesterday at
// 09:30", "on 16 Dec 2026 at 21:10", in local time.
std::string lastplayed(const std::string& file) {
    std::error_code ec;
    auto written = fs::last_write_time(file, ec);
    if (ec) return "";
    auto ago = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        fs::file_time_type::clock::now() - written);
    auto at = std::chrono::system_clock::now();
    std::time_t now = std::chrono::system_clock::to_time_t(at);
    std::time_t then = std::chrono::system_clock::to_time_t(at - ago);
    std::tm today = *std::localtime(&now);
    std::tm when = *std::localtime(&then);
    std::time_t before = now - 24 * 60 * 60;
    std::tm yesterday = *std::localtime(&before);
    auto sameday = [](const std::tm& a, const std::tm& b) {
        return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
    };
    const char* format = sameday(when, today)       ? "today at %H:%M"
                         : sameday(when, yesterday) ? "yesterday at %H:%M"
                                                    : "on %d %b %Y at %H:%M";
    char text[64];
    std::strftime(text, sizeof text, format, &when);
    return std::string("last played ") + text;
}

// The newest game cannot be continued: said once on stderr and in one line over the title,
// which a click leaves as ever.
bool cannotcontinue(const std::string& reason) {
    std::fprintf(stderr, "korbeth-td: the last game cannot be continued: %s\n", reason.c_str());
    std::string detail = reason.size() > 100 ? reason.substr(0, 97) + "..." : reason;
    OfferInWindow({"The last game cannot be continued", detail, kNewGame, false,
                   [](bool) { startnew(); }, "", kPadNewGame});
    return true;
}

} // namespace

bool OfferLastGame() {
    std::string why, cannot;
    std::string file = LastUnfinishedGame(why, &cannot);
    if (file.empty()) return !cannot.empty() && cannotcontinue(cannot);
    // Read as continuing will read it, so that a game offered is one that can be taken up.
    std::string text;
    bool in = ReadRecordingFile(file, text);
    ContinuePoint point;
    std::string error;
    if (!in || !continuepoint(text, point, error))
        return cannotcontinue(in ? "it cannot be read (" + error + ")" : "it cannot be read");
    std::string head = "Continue level " + std::to_string(point.sums.level);
    auto answer = [file](bool take) {
        if (take)
            continuefrom(file);
        else
            startnew();
    };
    OfferInWindow(
        {head + " (Enter)", lastplayed(file), kNewGame, true, answer, head + " (A)", kPadNewGame});
    return true;
}
