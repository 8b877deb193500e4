// The replay script and checksum readers, and the check of a run against a recorded game.
// Scripts come from files and from people, so every line is checked and a bad one is reported
// by its number rather than guessed at.
#include "platform/replay.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace {

// The words are views into `line`, not copies, so the text must outlive them. A carriage return
// counts as a blank, which lets files with CRLF line ends read the same.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
        // Blanks at the end of the line leave j equal to i; without this test they would add an
        // empty word, and callers read a word's first character unchecked.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be used up, so "12x" fails, as does "+5", which from_chars doesn't take. A
// number too big for 64 bits fails through r.ec. `v` may already be overwritten when the range
// test fails, so use it only after true.
bool number(std::string_view w, int64_t& v, int64_t lo, int64_t hi) {
    auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && v >= lo && v <= hi;
}

// A word as a message may quote it: a file that is no script at all (a picture, say) must not
// fill the terminal with its bytes.
std::string shown(std::string_view w) {
    std::string s;
    // The range test turns control characters and bytes above 126 into '?', whether char is signed
    // or not.
    for (char c : w.substr(0, 24)) s += c >= 32 && c < 127 ? c : '?';
    if (w.size() > 24) s += "...";
    return "'" + s + "'";
}

} // namespace

// Returns the events in tick order, or false with `events` empty and `error` naming the first bad
// line. Ticks may repeat from line to line but not go back. An empty script is valid and gives no
// events.
bool parsescript(std::string_view text, std::vector<ScriptEvent>& events, std::string& error) {
    events.clear();
    int64_t last = 0;
    int lineno = 0;
    size_t pos = 0;
    // Returns false so that a caller, the lambdas below included, can set the error and give up in
    // one expression.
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
        lineno++;
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) {
            // Blank and comment-only lines are skipped but have been counted, so reported numbers
            // match the file. The last line must leave the loop here as well as at the bottom.
            if (end == text.size()) break;
            continue;
        }
        int64_t tick;
        if (!number(w[0], tick, 0, std::numeric_limits<int32_t>::max()))
            return fail(shown(w[0]) + " is not a tick (a whole number from 0)");
        if (tick < last)
            return fail("tick " + std::to_string(tick) + " comes after tick " +
                        std::to_string(last));
        last = tick;
        if (w.size() < 2) return fail("a verb is missing after the tick");
        std::string_view verb = w[1];
        size_t args = w.size() - 2;
        // Must pass before w[2] or w[3] is read: it is what proves that those words exist.
        auto want = [&](size_t n) {
            return args == n
                       ? true
                       : fail("'" + std::string(verb) + "' takes " + std::to_string(n) +
                              " argument" + (n == 1 ? "" : "s") + ", not " + std::to_string(args));
        };
        auto point = [&](int& x, int& y) {
            int64_t a, b;
            if (!number(w[2], a, 0, 839) || !number(w[3], b, 0, 479))
                return fail("'" + std::string(w[2]) + " " + std::string(w[3]) +
                            "' is not a canvas pixel (x 0 to 839, y 0 to 479)");
            x = int(a), y = int(b);
            return true;
        };
        // Move is only the starting verb; the branches for the other verbs overwrite it.
        ScriptEvent e{tick, ScriptEvent::Move};
        if (verb == "move" || verb == "click") {
            if (!want(2) || !point(e.x, e.y)) return false;
            events.push_back(e);
            if (verb == "click") {
                events.push_back({tick, ScriptEvent::Down});
                // "10 click 5 5" becomes Move and Down at tick 10 and Up at tick 11. If "10 key
                // space" follows, its event is pushed after that Up, which is why the list is
                // sorted at the end.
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
            return fail("unknown verb " + shown(verb));
        }
        if (end == text.size()) break;
    }
    // A click's release may land after events of the next tick that were written earlier.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    return true;
}

// ---- Checksums ----

namespace {

// Walks the lines of a text: `each(number, line)` for every line, stopping when it says false.
template <class F> bool eachline(std::string_view text, F each) {
    int lineno = 0;
    for (size_t pos = 0; pos < text.size();) {
        // Without a final newline, find gives npos and the minimum cuts it to the text's end. A
        // final newline adds no extra empty line, and an empty text calls `each` not once.
        size_t end = std::min(text.find('\n', pos), text.size());
        if (!each(++lineno, text.substr(pos, end - pos))) return false;
        pos = end + 1;
    }
    return true;
}

bool hex16(std::string_view w, uint64_t& v) {
    // Exactly 16 digits fill 64 bits, so the value can't overflow, and a shortened checksum is
    // refused rather than read as a smaller number.
    if (w.size() != 16) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), v, 16);
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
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
    // Index of the tick word: 0 in "500 HEX", 1 in "end 500 HEX". The size test below must come
    // first, as it guards both reads.
    size_t at = end ? 1 : 0;
    int64_t tick;
    uint64_t sum;
    if (w.size() != at + 2 || !number(w[at], tick, 0, std::numeric_limits<int32_t>::max()) ||
        !hex16(w[at + 1], sum))
        return fail("a checksum is \"TICK HEX\" or \"end TICK HEX\", with 16 hex digits");
    // With no checksum yet, `last` is 0, so a plain checksum must be for tick 1 or later, while
    // "end 0 HEX" is accepted. The end may also share the last plain checksum's tick. Plain ticks
    // rise strictly, which atflip's single forward pass relies on.
    int64_t last = sums.every.empty() ? 0 : sums.every.back().tick;
    if (end ? tick < last : tick <= last)
        return fail("checksum of tick " + std::to_string(tick) + " comes after tick " +
                    std::to_string(last));
    (end ? sums.end : sums.every.emplace_back()) = {tick, sum, lineno};
    sums.hasend = end;
    return true;
}

} // namespace

// Picks the "# checksum" lines out of a script and leaves event lines unjudged, except that none
// may follow the end checksum. A missing end is not an error here; atend decides what it means. On
// failure `sums` is reset and only `error` tells why.
bool parserecorded(std::string_view text, Checksums& sums, std::string& error) {
    sums = Checksums{};
    sums.recording = text.substr(0, kRecordingHeader.size()) == kRecordingHeader;
    constexpr std::string_view mark = "checksum";
    bool ok = eachline(text, [&](int lineno, std::string_view line) {
        auto w = words(line);
        if (w.empty()) return true;
        sums.lastline = lineno;
        if (w[0] != "#" || w.size() < 2 || w[1] != mark) {
            if (w[0][0] == '#') return true; // any other comment
            if (!sums.hasend) return true;
            error = "line " + std::to_string(lineno) + ": an event after the end checksum";
            return false;
        }
        // Dropping "#" and "checksum" leaves the same words a golden file's line has, so both
        // readers share addsum.
        return addsum({w.begin() + 2, w.end()}, lineno, sums, error);
    });
    if (!ok) sums = Checksums{};
    return ok;
}

// Here '#' only starts a comment and every other line must be a checksum. Unlike in a recording,
// the end line is required.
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

// The line parserecorded reads back: tick 500 with sum 0xab gives "# checksum 500
// 00000000000000ab". The zero padding matters, because hex16 takes 16 digits only.
std::string checksumline(int64_t tick, uint64_t sum, bool end) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "# checksum %s%" PRId64 " %016" PRIx64, end ? "end " : "", tick,
                  sum);
    return buf;
}

namespace {
std::string hex(uint64_t v) {
    char b[20];
    std::snprintf(b, sizeof b, "%016" PRIx64, v);
    return b;
}
} // namespace

// Call with ticks that never go down: `next` only moves forward, past checksums whose ticks had no
// flip. A tick without a checksum is ignored, and a second flip at the same tick is not compared
// again.
void ReplayCheck::atflip(int64_t tick, uint64_t sum) {
    while (next < want.every.size() && want.every[next].tick < tick) next++;
    if (next == want.every.size() || want.every[next].tick != tick) return;
    const Checksum& c = want.every[next++];
    // Only the first difference is kept, since later ones would hide where the game went astray.
    if (ok() && c.sum != sum)
        verdict = "the game differs by tick " + std::to_string(tick) + " (checksum of line " +
                  std::to_string(c.line) + ": " + hex(c.sum) + ", played: " + hex(sum) + ")";
}

// A verdict from atflip stands. `ended` tells whether the game itself ended, as opposed to the run
// merely stopping; a run stopped before the recorded end tick gets no verdict.
void ReplayCheck::atend(int64_t tick, uint64_t sum, bool ended) {
    if (!ok()) return;
    const Checksum& e = want.end;
    if (!want.hasend) {
        // Without an end checksum, only a text that began with the recording header counts as cut
        // short; any other script passes.
        if (want.recording)
            verdict = "line " + std::to_string(want.lastline) +
                      ": the recording stops there, without its end checksum (cut short?)";
    } else if (!ended && tick >= e.tick) {
        // With the end recorded at tick 900, a run that reaches 900 and is still going lands here.
        verdict = "the game went on past tick " + std::to_string(e.tick) +
                  ", where it ended when recorded (line " + std::to_string(e.line) + ")";
    } else if (ended && tick != e.tick) {
        verdict = "the game ended at tick " + std::to_string(tick) + ", not at tick " +
                  std::to_string(e.tick) + " as recorded (line " + std::to_string(e.line) + ")";
    } else if (ended && sum != e.sum) {
        // The ticks agree by now, so the two sums describe the same moment and can be compared.
        verdict = "the game ended in another state (checksum of line " + std::to_string(e.line) +
                  ": " + hex(e.sum) + ", played: " + hex(sum) + ")";
    }
}

// The last tick the check needs. A recorded end wins even over later events; otherwise it is the
// later of the last event and last checksum, so events up to 120 and a checksum at 300 give 300.
// `events` must be in tick order, as parsescript leaves them.
int64_t ReplayCheck::lasttick(const std::vector<ScriptEvent>& events) const {
    if (want.hasend) return want.end.tick;
    int64_t last = events.empty() ? 0 : events.back().tick;
    if (!want.every.empty()) last = std::max(last, want.every.back().tick);
    return last;
}
