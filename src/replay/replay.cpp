// The replay script and checksum readers, and the check of a run against a recorded game.
// Scripts come from files and from people, so every line is checked and a bad one is reported
// by its number rather than guessed at.
#include "replay/replay.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <span>

namespace {

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

bool number(std::string_view w, int64_t& v, int64_t lo, int64_t hi) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && v >= lo && v <= hi;
}

// Walks the lines of a text: `each(number, line)` for every line, stopping when it says false.
template <class F> bool eachline(std::string_view text, F each) {
    int lineno = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = std::min(text.find('\n', pos), text.size());
        if (!each(++lineno, text.substr(pos, end - pos))) return false;
        pos = end + 1;
    }
    return true;
}

// How many bytes the character at the start of `s` takes when a terminal may be given it as it
// is: printable ASCII, or a printable character in well-formed UTF-8 (its shortest form, no
// surrogate, nothing past U+10FFFF, none of the C1 controls U+0080 to U+009F, which some
// terminals obey as escapes); 0 for anything else.
size_t plainchar(std::string_view s) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned lead = byte(0);
    if (lead >= 0x20 && lead < 0x7f) return 1;
    size_t n = lead >= 0xc2 && lead <= 0xdf   ? 2
               : lead >= 0xe0 && lead <= 0xef ? 3
               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                              : 0;
    if (n == 0 || s.size() < n) return 0;
    uint32_t code = lead & (0x7f >> n);
    for (size_t i = 1; i < n; i++) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3f);
    }
    // The least code each length may carry: a smaller one is overlong, or for two bytes a C1.
    constexpr uint32_t least[] = {0, 0, 0xa0, 0x800, 0x10000};
    bool surrogate = code >= 0xd800 && code <= 0xdfff;
    return code < least[n] || code > 0x10ffff || surrogate ? 0 : n;
}

// A word as a message may quote it. A file that is no script at all (a picture, say) must not
// fill the terminal with its bytes, and a crafted one must not reach the terminal's escapes: a
// control byte, or a byte of no well-formed character, is written as \xHH, and so is a
// backslash, so that \xHH in a message always stands for one byte.
std::string shown(std::string_view w) {
    std::string s;
    size_t i = 0;
    while (i < w.size() && i < 24) {
        size_t n = w[i] == '\\' ? 0 : plainchar(w.substr(i));
        if (n) {
            s += w.substr(i, n);
            i += n;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(w[i++]));
            s += hex;
        }
    }
    if (i < w.size()) s += "...";
    return "'" + s + "'";
}

// ---- Reading a script ----

// The words of a script line, less its comment.
std::vector<std::string_view> scriptwords(std::string_view line) {
    return words(line.substr(0, line.find('#')));
}

// The tick a line starts with, `w`, which may not come before `last`, the tick of the line
// before. False with `why` when it is no tick or goes back.
bool readtick(std::string_view w, int64_t last, int64_t& tick, std::string& why) {
    if (!number(w, tick, 0, std::numeric_limits<int32_t>::max())) {
        why = shown(w) + " is not a tick (a whole number from 0)";
        return false;
    }
    if (tick < last) {
        why = "tick " + std::to_string(tick) + " comes after tick " + std::to_string(last);
        return false;
    }
    return true;
}

using Words = std::span<const std::string_view>;

// Reads a verb's arguments, as many as it takes, into its event `e`: false with `why` when one
// is out of its range.
using ArgsReader = bool (*)(Words args, ScriptEvent& e, std::string& why);

bool noargs(Words, ScriptEvent&, std::string&) { return true; }

// "X Y", a pixel of the canvas.
bool pixel(Words args, ScriptEvent& e, std::string& why) {
    int64_t x, y;
    if (!number(args[0], x, 0, 839) || !number(args[1], y, 0, 479)) {
        why = shown(std::string(args[0]) + " " + std::string(args[1])) +
              " is not a canvas pixel (x 0 to 839, y 0 to 479)";
        return false;
    }
    e.x = int(x), e.y = int(y);
    return true;
}

// A key by its name, or by its code.
bool keycode(Words args, ScriptEvent& e, std::string& why) {
    int64_t k;
    if (args[0] == "space")
        e.key = 32;
    else if (args[0] == "escape")
        e.key = 27;
    else if (number(args[0], k, 0, 511))
        e.key = int(k);
    else {
        why = shown(args[0]) + " is not a key (space, escape or a code 0 to 511)";
        return false;
    }
    return true;
}

// The verbs a line may hold after its tick, one row each.
struct VerbRow {
    std::string_view name;
    ScriptEvent::Verb verb; // the event it makes
    size_t args;            // how many words follow it
    ArgsReader read;        // reads them into the event
    bool click;             // the event is followed by a press, and one flip later a release
};

// clang-format off
constexpr VerbRow kVerbs[] = {
    // name    verb                args  read     click
    {"move",   ScriptEvent::Move,  2,    pixel,   false},
    {"click",  ScriptEvent::Move,  2,    pixel,   true},
    {"down",   ScriptEvent::Down,  0,    noargs,  false},
    {"up",     ScriptEvent::Up,    0,    noargs,  false},
    {"blur",   ScriptEvent::Blur,  0,    noargs,  false},
    {"focus",  ScriptEvent::Focus, 0,    noargs,  false},
    {"key",    ScriptEvent::Key,   1,    keycode, false},
};
// clang-format on

// The events of a line's words after its tick, `w`: its verb and the verb's arguments, delivered
// after flip `tick`. False with `why` when they make no event.
bool readevents(Words w, int64_t tick, std::vector<ScriptEvent>& events, std::string& why) {
    if (w.empty()) {
        why = "a verb is missing after the tick";
        return false;
    }
    auto row = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                            [&](const VerbRow& r) { return r.name == w[0]; });
    if (row == std::end(kVerbs)) {
        why = "unknown verb " + shown(w[0]);
        return false;
    }
    Words args = w.subspan(1);
    if (args.size() != row->args) {
        why = shown(w[0]) + " takes " + std::to_string(row->args) + " argument" +
              (row->args == 1 ? "" : "s") + ", not " + std::to_string(args.size());
        return false;
    }
    ScriptEvent e{tick, row->verb};
    if (!row->read(args, e, why)) return false;
    events.push_back(e);
    if (row->click) {
        events.push_back({tick, ScriptEvent::Down});
        events.push_back({tick + 1, ScriptEvent::Up});
    }
    return true;
}

} // namespace

bool parsescript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
    events.clear();
    int64_t last = 0;
    bool ok = eachline(text, [&](int lineno, std::string_view line) {
        auto w = scriptwords(line);
        if (w.empty()) return true;
        std::string why;
        int64_t tick;
        if (readtick(w[0], last, tick, why) && readevents(Words(w).subspan(1), tick, events, why)) {
            last = tick;
            return true;
        }
        error = "line " + std::to_string(lineno) + ": " + why;
        return false;
    });
    if (!ok) {
        events.clear();
        return false;
    }
    // A click's release may land after events of the next tick that were written earlier.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    return true;
}

std::string scriptline(const ScriptEvent& e) {
    std::string t = std::to_string(e.tick) + " ";
    switch (e.verb) {
    case ScriptEvent::Move: return t + "move " + std::to_string(e.x) + " " + std::to_string(e.y);
    case ScriptEvent::Down: return t + "down";
    case ScriptEvent::Up: return t + "up";
    case ScriptEvent::Blur: return t + "blur";
    case ScriptEvent::Focus: return t + "focus";
    case ScriptEvent::Key:
        return t + "key " +
               (e.key == 32   ? "space"
                : e.key == 27 ? "escape"
                              : std::to_string(e.key));
    }
    return t;
}

// ---- Checksums ----

namespace {

bool hex16(std::string_view w, uint64_t& v) {
    if (w.size() != 16) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), v, 16);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// The version a recording's first line names: ", version X" after the mark; "" if none.
// Printable ASCII alone, as messages quote it.
std::string headerversion(std::string_view line) {
    constexpr std::string_view mark = ", version ";
    line = line.substr(kRecordingHeader.size());
    if (line.substr(0, mark.size()) != mark) return "";
    line = line.substr(mark.size());
    size_t end = 0;
    while (end < line.size() && end < 40 && line[end] != ':' && line[end] > ' ' && line[end] < 127)
        end++;
    return std::string(line.substr(0, end));
}

// Reads "TICK HEX" or "end TICK HEX" from `w` (the words after any prefix) into `sums`.
bool addsum(const std::vector<std::string_view>& w, int lineno, Checksums& sums,
            std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineno) + ": " + why;
        return false;
    };
    if (sums.hasend) return fail("a checksum after the end");
    bool end = !w.empty() && w[0] == "end";
    size_t at = end ? 1 : 0;
    int64_t tick;
    uint64_t sum;
    if (w.size() != at + 2 || !number(w[at], tick, 0, std::numeric_limits<int32_t>::max()) ||
        !hex16(w[at + 1], sum))
        return fail("a checksum is \"TICK HEX\" or \"end TICK HEX\", with 16 hex digits");
    int64_t last = sums.every.empty() ? 0 : sums.every.back().tick;
    if (end ? tick < last : tick <= last)
        return fail("checksum of tick " + std::to_string(tick) + " comes after tick " +
                    std::to_string(last));
    (end ? sums.end : sums.every.emplace_back()) = {tick, sum, lineno};
    sums.hasend = end;
    return true;
}

} // namespace

bool parserecorded(std::string_view text, Checksums& sums, std::string& error) {
    sums = Checksums{};
    sums.recording = text.substr(0, kRecordingHeader.size()) == kRecordingHeader;
    constexpr std::string_view checksum = "checksum", levelmark = "level";
    size_t linestart = 0;
    bool ok = eachline(text, [&](int lineno, std::string_view line) {
        size_t at = linestart;
        linestart += line.size() + 1;
        if (lineno == 1 && sums.recording) sums.version = headerversion(line);
        if (lineno == 2 && sums.recording && line.substr(0, kLastFlip.size()) == kLastFlip) {
            // Only a whole number counts: a field torn by a crash is no flip to trust.
            auto digits = words(line.substr(kLastFlip.size()));
            int64_t flip;
            if (digits.size() == 1 && digits[0].size() == 10 &&
                number(digits[0], flip, 0, std::numeric_limits<int32_t>::max()))
                sums.lastflip = flip, sums.lastflipat = at + kLastFlip.size();
        }
        auto w = words(line);
        if (w.empty()) return true;
        sums.lastline = lineno;
        if (w[0] == "#" && w.size() == 4 && w[1] == levelmark) {
            int64_t tick, level;
            if (number(w[2], tick, 0, std::numeric_limits<int32_t>::max()) &&
                number(w[3], level, 0, 1000))
                sums.level = int(level);
            return true;
        }
        if (w[0] != "#" || w.size() < 2 || w[1] != checksum) {
            if (w[0][0] == '#') return true; // any other comment
            if (!sums.hasend) return true;
            error = "line " + std::to_string(lineno) + ": an event after the end checksum";
            return false;
        }
        return addsum({w.begin() + 2, w.end()}, lineno, sums, error);
    });
    if (!ok) sums = Checksums{};
    return ok;
}

bool parsegolden(std::string_view text, Checksums& sums, std::string& error) {
    sums = Checksums{};
    bool ok = eachline(text, [&](int lineno, std::string_view line) {
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) return true;
        sums.lastline = lineno;
        return addsum(w, lineno, sums, error);
    });
    if (ok && !sums.hasend) {
        error = "line " + std::to_string(sums.lastline) + ": no \"end TICK HEX\" line";
        ok = false;
    }
    if (!ok) sums = Checksums{};
    return ok;
}

std::string checksumline(int64_t tick, uint64_t sum, bool end) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "# checksum %s%" PRId64 " %016" PRIx64, end ? "end " : "", tick,
                  sum);
    return buf;
}

#ifndef KORBETH_VERSION
#define KORBETH_VERSION "unknown"
#endif
const char* const kGameVersion = KORBETH_VERSION;

std::string headerline() {
    return std::string(kRecordingHeader) + ", version " + kGameVersion +
           ": a game played in the window, ticks counted in flips";
}

std::string lastflipline(int64_t tick) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%010" PRId64, tick);
    return std::string(kLastFlip) + buf;
}

std::string levelline(int64_t tick, int level) {
    return "# level " + std::to_string(tick) + " " + std::to_string(level);
}

namespace {
std::string hex(uint64_t v) {
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}
} // namespace

// Says which of two things a file that plays differently most likely is: another version's
// game, whose rules may differ, or a damaged one.
void ReplayCheck::fail(const std::string& why, bool rules) {
    if (!ok()) return;
    verdict = why;
    if (!rules || !want.recording) return;
    if (want.version.empty())
        verdict += "; it was recorded by an earlier version of the game, which did not name "
                   "itself, and this is version " +
                   std::string(kGameVersion);
    else if (want.version != kGameVersion)
        verdict += "; it was recorded by version " + want.version +
                   " of the game and this is version " + kGameVersion + ", whose rules may differ";
    else
        verdict += "; it was recorded by this version of the game, so the file has been changed "
                   "or damaged";
}

void ReplayCheck::atflip(int64_t tick, uint64_t sum) {
    while (next < want.every.size() && want.every[next].tick < tick) next++;
    if (next == want.every.size() || want.every[next].tick != tick) return;
    const Checksum& c = want.every[next++];
    if (ok() && c.sum != sum)
        fail("the game differs by tick " + std::to_string(tick) + " (checksum of line " +
                 std::to_string(c.line) + ": " + hex(c.sum) + ", played: " + hex(sum) + ")",
             true);
}

void ReplayCheck::atend(int64_t tick, uint64_t sum, bool ended) {
    if (!ok()) return;
    const Checksum& e = want.end;
    if (!want.hasend) {
        if (want.recording && !(want.lastflip >= 0 && tick >= want.lastflip && !ended))
            fail("line " + std::to_string(want.lastline) +
                     ": the recording stops there, without its end checksum (cut short?)",
                 false);
    } else if (!ended && tick >= e.tick) {
        fail("the game went on past tick " + std::to_string(e.tick) +
                 ", where it ended when recorded (line " + std::to_string(e.line) + ")",
             true);
    } else if (ended && tick != e.tick) {
        fail("the game ended at tick " + std::to_string(tick) + ", not at tick " +
                 std::to_string(e.tick) + " as recorded (line " + std::to_string(e.line) + ")",
             true);
    } else if (ended && sum != e.sum) {
        fail("the game ended in another state (checksum of line " + std::to_string(e.line) + ": " +
                 hex(e.sum) + ", played: " + hex(sum) + ")",
             true);
    }
}

int64_t ReplayCheck::lasttick(const std::vector<ScriptEvent>& events) const {
    if (want.hasend) return want.end.tick;
    int64_t last = events.empty() ? 0 : events.back().tick;
    if (!want.every.empty()) last = std::max(last, want.every.back().tick);
    return std::max(last, want.lastflip);
}

// ---- Continuing a recorded game ----

bool continuepoint(std::string_view text, ContinuePoint& point, std::string& error) {
    point = ContinuePoint{};
    // Every line is written whole with its newline, so a last line without one was cut short
    // by the end of the program: nothing in it can be trusted, even if it reads well.
    size_t whole = text.rfind('\n');
    whole = whole == std::string_view::npos ? 0 : whole + 1;
    if (whole < text.size()) point.cutline = int(std::count(text.begin(), text.end(), '\n')) + 1;
    std::string_view body = text.substr(0, whole);
    std::vector<ScriptEvent> events;
    if (!parsescript(body, events, error) || !parserecorded(body, point.sums, error)) return false;
    const Checksums& sums = point.sums;
    ReplayCheck check;
    check.want = sums;
    int64_t last = check.lasttick(events);
    // A power cut may leave the header naming a later flip than the lines hold: the system
    // wrote the header's block to the disk and not those of the last lines. Every 600th flip's
    // checksum is written before the header names that flip, so a header past a checksum the
    // lines lack names flips whose input is gone: the game goes on from the last flip its lines
    // name, the last one the file proves.
    if (sums.lastflip >= 0 && !sums.hasend) {
        int64_t lastsum = sums.every.empty() ? 0 : sums.every.back().tick;
        int64_t proven = std::max(lastsum, events.empty() ? 0 : events.back().tick);
        if (sums.lastflip >= lastsum + kChecksumEvery && sums.lastflip > proven) {
            point.lost = sums.lastflip - proven;
            last = proven;
        }
    }
    point.lastflip = last;

    // The Escape that ended the program is not played again, nor is its end kept: the lines
    // from the first of them on are cut off, and those of the last tick's other input written
    // again after them.
    auto dropped = [&](std::string_view line) {
        auto all = words(line);
        if (all.size() >= 3 && all[0] == "#" && all[1] == "checksum" && all[2] == "end")
            return true;
        auto w = words(line.substr(0, line.find('#')));
        int64_t tick;
        return w.size() == 3 && number(w[0], tick, 0, std::numeric_limits<int32_t>::max()) &&
               tick == last && w[1] == "key" && (w[2] == "escape" || w[2] == "27");
    };
    point.keep = body.size();
    bool cutting = false;
    int lineno = 0;
    for (size_t pos = 0; pos < body.size();) {
        size_t end = body.find('\n', pos);
        std::string_view line = body.substr(pos, end - pos);
        lineno++;
        if (lineno == 1 && sums.recording) point.headerend = end + 1;
        if (lineno == 2 && sums.lastflip >= 0) point.headerend = end + 1;
        if (dropped(line)) {
            if (!cutting) point.keep = pos;
            cutting = true;
        } else if (cutting) {
            point.again += std::string(line) + "\n";
        }
        pos = end + 1;
    }
    for (const ScriptEvent& e : events) {
        if (e.tick > last) {
            error = "input after tick " + std::to_string(last) + ", where the game ended";
            return false;
        }
        if (!(e.tick == last && e.verb == ScriptEvent::Key && e.key == 27))
            point.events.push_back(e);
    }
    return true;
}

bool ReadRecordingFile(const std::string& path, std::string& text) {
    text.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    bool whole = !std::ferror(f);
    std::fclose(f);
    return whole;
}
