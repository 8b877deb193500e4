// The folder of kept games: each file a game named by the time it started, the newest twenty
// kept, and none removed while a program still holds it.
#include "replay/games.h"

#include "replay/snapfile.h"

#include "platform/files.h"
#include "replay/replay.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A kept game's name is its start in UTC, as "2026-12-16-121847.txt", with a letter after the
// seconds for another run in the same second: "...847a.txt" sorts after "...847.txt".
constexpr std::string_view kStamp = "dddd-dd-dd-dddddd"; // d: a digit

bool keptname(const std::string& name) {
    if (name.size() < kStamp.size()) return false;
    for (size_t i = 0; i < kStamp.size(); i++)
        if (kStamp[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i]))
                             : name[i] != kStamp[i])
            return false;
    std::string rest = name.substr(kStamp.size());
    if (rest.size() == 5 && rest[0] >= 'a' && rest[0] <= 'z') rest.erase(0, 1);
    return rest == ".txt";
}

struct Kept {
    fs::path path;
    fs::file_time_type written; // when the game was last written
};

// The kept games of `folder`, the last written first (a game continued last is the last game),
// then by name. Anything else in the folder is none of ours and is left alone.
std::vector<Kept> keptgames(const std::string& folder, std::error_code& ec) {
    std::vector<Kept> games;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code one;
        if (!keptname(it->path().filename().string()) || !it->is_regular_file(one)) continue;
        auto written = it->last_write_time(one);
        if (!one) games.push_back({it->path(), written});
    }
    std::sort(games.begin(), games.end(), [](const Kept& a, const Kept& b) {
        return a.written != b.written ? a.written > b.written : a.path > b.path;
    });
    return games;
}

// A game that a running program is still writing holds its file alone, and one it is reading to
// continue holds it shared: either keeps it from being taken alone.
bool inplay(const fs::path& path) {
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return false;
    bool free = LockFile(f, true);
    std::fclose(f);
    return !free;
}

// The lines a file holds whole: a last line cut short when its game stopped is no line yet.
std::string wholelines(const fs::path& path) {
    std::string text;
    ReadRecordingFile(path.string(), text); // one that cannot be read holds no lines
    text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return text;
}

} // namespace

std::string GamesFolder() {
    std::string state = StateFolder();
    return state.empty() ? "" : state + "games/";
}

std::string GamesFolderNamed() { return StateFolderNamed("games"); }

std::string NewGameFile(std::string& why) {
    std::string folder = GamesFolder();
    if (folder.empty()) {
        why = "no folder to keep games in";
        return "";
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        why = "cannot keep games in " + folder + " (" + ec.message() + ")";
        return "";
    }
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", std::gmtime(&now));
    // Made only if the name is free: another run started in the same second takes the next.
    std::string path;
    int error = 0;
    for (int n = 0; n <= 26 && path.empty() && !error; n++) {
        std::string name = stamp + (n ? std::string(1, char('a' + n - 1)) : "") + ".txt";
        if (MakeNewFile(folder + name))
            path = folder + name;
        else if (errno != EEXIST)
            error = errno;
    }
    if (path.empty()) {
        why = "cannot keep games in " + folder + " (" +
              (error ? std::strerror(error) : "too many games started this second") + ")";
        return "";
    }
    return path;
}

void DropOldGames() {
    std::string folder = GamesFolder();
    if (folder.empty()) return;
    std::error_code ec;
    int kept = 0;
    for (const Kept& g : keptgames(folder, ec))
        if (++kept > kKeptGames && !inplay(g.path)) {
            fs::remove(g.path, ec);
            fs::remove(snappath(g.path), ec); // its snapshots go with it
        }
}

std::string LastUnfinishedGame(std::string& why, std::string* cannot) {
    std::string folder = GamesFolder();
    if (folder.empty()) {
        why = "no folder of kept games to continue one from";
        return "";
    }
    std::error_code ec;
    std::vector<Kept> games = keptgames(folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        why = "cannot look for a game to continue in " + folder + " (" + ec.message() + ")";
        return "";
    }
    // Another version's game would most likely play differently: it is only named.
    std::string other, newest;
    bool first = true;
    for (const Kept& g : games) {
        if (inplay(g.path)) continue;
        Checksums sums;
        std::string error;
        bool read = parserecorded(wholelines(g.path), sums, error);
        if (std::exchange(first, false) && (!read || sums.level != 0))
            newest =
                !read ? "it cannot be read (" + error + ")"
                      : "it was recorded by " + (sums.version.empty() ? "an earlier version"
                                                                      : "version " + sums.version);
        if (!read || sums.level == 0) continue;
        if (sums.version == kGameVersion) return g.path.string();
        if (other.empty())
            other = "; the last, " + g.path.string() + ", was recorded by " +
                    (sums.version.empty() ? "an earlier version" : "version " + sums.version) +
                    " of the game: korbeth-td --continue FILE tries it";
    }
    why = "no unfinished game to continue in " + folder + other;
    if (cannot) *cannot = newest;
    return "";
}
