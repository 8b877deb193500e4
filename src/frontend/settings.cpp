// The settings' text, read and written from one table of its lines: a setting is a row, with its
// key, its range and where it lives in Settings.
#include "frontend/settings.h"

#include <cctype>
#include <charconv>
#include <iterator>

namespace {

struct Line {
    const char* key;
    int Settings::*number; // a whole number from lo to hi, or nullptr
    bool Settings::*flag;  // on or off, or nullptr
    int lo, hi;
};

constexpr Line kLines[] = {
    {"effects_volume", &Settings::effects, nullptr, 0, 8},
    {"music_volume", &Settings::music, nullptr, 1, 8},
    {"sound_off", nullptr, &Settings::soundoff, 0, 1},
    {"music_off", nullptr, &Settings::musicoff, 0, 1},
    {"full_screen", nullptr, &Settings::fullscreen, 0, 1},
    {"whole_number_scaling", nullptr, &Settings::integerscale, 0, 1},
    // Below half the canvas the side panel's text cannot be read (the window's minimum size).
    {"window_width", &Settings::windoww, nullptr, kCanvasW / 2, 16384},
    {"window_height", &Settings::windowh, nullptr, kCanvasH / 2, 16384},
    {"confirm_before_ending", nullptr, &Settings::confirmend, 0, 1},
    {"pause_when_unseen", nullptr, &Settings::pausehidden, 0, 1},
};
static_assert(std::size(kLines) <= sizeof(unsigned) * 8);

constexpr const char* kHeading = "# Korbeth's Tower Defense: the window's settings, kept as they "
                                 "were last set (a line that is wrong is left at its default)";

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "on" or "off" and their usual spellings, as 1 or 0; -1 for anything else.
int flagof(std::string_view v) {
    for (std::string_view on : {"on", "yes", "true", "1"})
        if (v == on) return 1;
    for (std::string_view off : {"off", "no", "false", "0"})
        if (v == off) return 0;
    return -1;
}

// The whole number `v` is, when it is one and nothing more.
bool numberof(std::string_view v, int* n) {
    auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), *n);
    return error == std::errc{} && end == v.data() + v.size();
}

// Line `number`'s complaint.
std::string at(int number, const std::string& what) {
    return "line " + std::to_string(number) + ": " + what;
}

// Reads one line into `s`: "" when it was read, else what was wrong with it.
std::string readline(std::string_view line, Settings& s) {
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "not \"key = value\"";
    // A comment may follow the value, as a person writes one beside a line.
    std::string_view value = line.substr(eq + 1);
    value = trim(value.substr(0, value.find('#')));
    std::string_view key = trim(line.substr(0, eq));
    for (const Line& l : kLines) {
        if (key != l.key) continue;
        std::string range = std::to_string(l.lo) + " to " + std::to_string(l.hi);
        if (l.flag) {
            int f = flagof(value);
            if (f < 0)
                return std::string(key) + " is on or off, not \"" + std::string(value) + "\"";
            s.*l.flag = f == 1;
            return "";
        }
        int n = 0;
        if (!numberof(value, &n) || n < l.lo || n > l.hi)
            return std::string(key) + " is " + range + ", not \"" + std::string(value) + "\"";
        s.*l.number = n;
        return "";
    }
    return "no setting is called \"" + std::string(key) + "\"";
}

} // namespace

Settings ReadSettings(std::string_view text, std::vector<std::string>* complaints) {
    Settings s;
    std::vector<std::string> wrong;
    int number = 0, read = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        number++;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        std::string why = readline(line, s);
        if (why.empty())
            read++;
        else
            wrong.push_back(at(number, why));
    }
    if (!complaints) return s;
    if (read == 0 && !wrong.empty())
        complaints->push_back("no line holds a setting (" + std::to_string(wrong.size()) +
                              " lines not read)");
    else
        complaints->insert(complaints->end(), wrong.begin(), wrong.end());
    return s;
}

std::string WriteSettings(const Settings& s) {
    std::string text = std::string(kHeading) + "\n";
    for (const Line& l : kLines) {
        text += std::string(l.key) + " = ";
        text += l.flag ? (s.*l.flag ? "on" : "off") : std::to_string(s.*l.number);
        text += "\n";
    }
    return text;
}

Settings KeepSettings(const Settings& kept, const Settings& start, const Settings& now,
                      unsigned* changed) {
    Settings out = kept;
    for (size_t i = 0; i < std::size(kLines); i++) {
        const Line& l = kLines[i];
        bool differs = l.flag ? start.*l.flag != now.*l.flag : start.*l.number != now.*l.number;
        if (differs) *changed |= 1u << i;
        if (!(*changed & 1u << i)) continue;
        if (l.flag)
            out.*l.flag = now.*l.flag;
        else
            out.*l.number = now.*l.number;
    }
    return out;
}
