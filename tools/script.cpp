// The replay script reader. Scripts come from files and from people, so every line is checked
// and a bad one is reported by its number rather than guessed at.
#include "script.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// The words are views into the caller's text, so they are good only while that text lives. A
// carriage return counts as a blank, which lets files with CRLF line ends parse.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
        // Blanks at the end of a line leave j equal to i, and without this test they would add an
        // empty word.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Succeeds only if from_chars used up the whole word, so "12x" fails, as does a value too large
// for 64 bits. Both bounds are allowed values. On false, v may be unset or out of range and must
// not be used.
bool number(std::string_view w, int64_t& v, int64_t lo, int64_t hi) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && v >= lo && v <= hi;
}

} // namespace

// On failure events is empty and error names the line, so a caller gets the whole script or
// nothing; on success error is left as it was. A text with no events is a valid script.
bool parsescript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
    events.clear();
    int64_t last = 0;
    int lineno = 0;
    size_t pos = 0;
    // Returns false every time, so that a check can report and leave in one statement.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineno) + ": " + why;
        events.clear();
        return false;
    };
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so that the number matches the line
        // in the file.
        lineno++;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) {
            if (end == text.size()) break;
            continue;
        }
        int64_t tick;
        if (!number(w[0], tick, 0, std::numeric_limits<int32_t>::max()))
            return fail("'" + std::string(w[0]) + "' is not a tick (a whole number from 0)");
        if (tick < last)
            return fail("tick " + std::to_string(tick) + " comes after tick " +
                        std::to_string(last));
        last = tick;
        if (w.size() < 2) return fail("a verb is missing after the tick");
        std::string_view verb = w[1];
        size_t args = w.size() - 2;
        auto want = [&](size_t n) {
            return args == n
                       ? true
                       : fail("'" + std::string(verb) + "' takes " + std::to_string(n) +
                              " argument" + (n == 1 ? "" : "s") + ", not " + std::to_string(args));
        };
        // Reads w[2] and w[3] without looking at the word count, so want(2) must have succeeded
        // first; the || at the call keeps that order.
        auto point = [&](int& x, int& y) {
            int64_t a, b;
            if (!number(w[2], a, 0, 839) || !number(w[3], b, 0, 479))
                return fail("'" + std::string(w[2]) + " " + std::string(w[3]) +
                            "' is not a canvas pixel (x 0 to 839, y 0 to 479)");
            x = int(a), y = int(b);
            return true;
        };
        ScriptEvent e{tick, ScriptEvent::Move};
        if (verb == "move" || verb == "click") {
            if (!want(2) || !point(e.x, e.y)) return false;
            events.push_back(e);
            if (verb == "click") {
                events.push_back({tick, ScriptEvent::Down});
                // For "10 click 5 6" followed by "10 key space" the ticks in the list run 10, 10,
                // 11, 10, and the sort at the end moves the release behind the key. Being stable,
                // it also keeps the move ahead of the press.
                events.push_back({tick + 1, ScriptEvent::Up});
            }
        } else if (verb == "down" || verb == "up" || verb == "blur" || verb == "focus") {
            if (!want(0)) return false;
            e.verb = verb == "down"   ? ScriptEvent::Down
                     : verb == "up"   ? ScriptEvent::Up
                     : verb == "blur" ? ScriptEvent::Blur
                                      : ScriptEvent::Focus;
            events.push_back(e);
        } else if (verb == "key") {
            if (!want(1)) return false;
            e.verb = ScriptEvent::Key;
            int64_t k;
            // The names are shorthand: "key 32" gives the same event as "key space".
            if (w[2] == "space")
                e.key = 32;
            else if (w[2] == "escape")
                e.key = 27;
            else if (number(w[2], k, 0, 511))
                e.key = int(k);
            else
                return fail("'" + std::string(w[2]) +
                            "' is not a key (space, escape or a code 0 to 511)");
            events.push_back(e);
        } else {
            return fail("unknown verb '" + std::string(verb) + "'");
        }
        if (end == text.size()) break;
    }
    // A click's release may land after events of the next tick that were written earlier.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    return true;
}
