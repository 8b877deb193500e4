// The recording's file: lines gathered through a flip and written as the next frame begins,
// and the header's last flip stamped in place after them.
#include "replay/recorder.h"

#include "platform/driver.h"
#include "platform/files.h"
#include "replay/snapfile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string why(const std::string& path) { return path + " (" + std::strerror(errno) + ")"; }

} // namespace

std::FILE* takerecording(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    if (!f && errno == ENOENT) f = std::fopen(path.c_str(), "w+b");
    if (!f) {
        error = "cannot write the recording " + why(path);
        return nullptr;
    }
    if (!LockFile(f, true)) {
        std::fclose(f);
        error = "cannot write the recording " + path + ": another game is writing it";
        return nullptr;
    }
    std::error_code ec;
    fs::resize_file(path, 0, ec);
    if (ec) {
        std::fclose(f);
        error = "cannot write the recording " + path + " (" + ec.message() + ")";
        return nullptr;
    }
    return f;
}

std::string recordingheader() {
    return headerline() + "\n" + lastflipline(0) + "\n" +
           "# Watch it with  korbeth-td --play FILE,  play on with  korbeth-td --continue FILE,  "
           "check it with  tdsim FILE\n";
}

long recordingflipat() { return long(headerline().size() + 1 + kLastFlip.size()); }

void Recorder::start(std::FILE* file, const std::string& path, const std::string& text, long at,
                     int64_t tick, int level) {
    out = file;
    outpath = path;
    flipat = at;
    lines = text;
    lastx = lasty = 0;
    lastlevel = level;
    lastwave = false;
    tag = inputtag({}, 0);
    syncsoon = true; // a file new, or cut back, reaches the disk at once
    movestart = std::string::npos;
    if (std::fseek(out, 0, SEEK_END) != 0) lost();
    flushlines(tick);
}

void Recorder::write(const std::string& line, bool ismove) {
    movestart = ismove ? lines.size() : std::string::npos;
    lines += line;
    lines += '\n';
}

void Recorder::took(const ScriptEvent& e) {
    if (!out) return;
    if (e.verb == ScriptEvent::Move) {
        if (e.x == lastx && e.y == lasty) return;
        lastx = e.x, lasty = e.y;
        // Moves of one frame start reach the game together: only the last one counts.
        if (movestart != std::string::npos) lines.resize(movestart);
    }
    write(scriptline(e), e.verb == ScriptEvent::Move);
}

void Recorder::flipped(int64_t tick, uint64_t sum, int level, bool wave) {
    if (!out) return;
    if (wantsum(tick)) write(checksumline(tick, sum, false));
    if (level != lastlevel) {
        write(levelline(tick, level));
        lastlevel = level;
        syncsoon = true;
    }
    if (wave != lastwave) syncsoon = true;
    lastwave = wave;
    flushlines(tick);
}

void Recorder::end(int64_t tick, uint64_t sum) {
    if (!out) return;
    write(checksumline(tick, sum, true));
    flushlines(tick);
}

void Recorder::close(bool remove) {
    if (!out) return;
    // What the game came to reaches the disk before the program ends.
    SyncFileDone(out);
    if (!remove && SyncFile(out)) SyncFileDone(out);
    std::fclose(out);
    out = nullptr;
    lines.clear();
    std::error_code ec;
    if (remove) fs::remove(outpath, ec);
}

void Recorder::lost() {
    std::string error = std::strerror(errno);
    std::fprintf(stderr, "korbeth-td: cannot write the recording %s: the game goes on unrecorded\n",
                 why(outpath).c_str());
    ShowNote("This game is not being kept: " + error);
    SyncFileDone(out);
    std::fclose(out);
    out = nullptr;
    lines.clear();
}

// Writes the lines so far at the end of the file and, with a `stamp` of 0 or more, the flip the
// game stands at into the header: the lines first, so that a file cut between the two still
// holds every input up to the flip it names.
void Recorder::flushlines(int64_t stamp) {
    if (!out) return;
    for (size_t at = 0; at < lines.size();) {
        size_t end = lines.find('\n', at);
        if (lines[at] != '#') tag = taginput(tag, std::string_view(lines).substr(at, end - at));
        at = end + 1;
    }
    bool ok = lines.empty() || std::fwrite(lines.data(), 1, lines.size(), out) == lines.size();
    lines.clear();
    movestart = std::string::npos;
    if (ok && stamp >= 0 && flipat >= 0) {
        std::string digits = lastflipline(stamp).substr(kLastFlip.size());
        ok = std::fseek(out, flipat, SEEK_SET) == 0 &&
             std::fwrite(digits.data(), 1, digits.size(), out) == digits.size() &&
             std::fseek(out, 0, SEEK_END) == 0;
    }
    if (!ok || std::fflush(out) != 0) return lost();
    // Synced seldom: every flip would wait on the disk sixty times a second. A file whose
    // folder was removed takes every write and keeps none of it.
    auto now = std::chrono::steady_clock::now();
    if (stamp >= 0 && (syncsoon || now - synced >= kSyncEvery)) {
        syncsoon = false;
        synced = now;
        std::error_code ec;
        bool gone = !fs::exists(outpath, ec) && !ec;
        if (gone) errno = ENOENT;
        if (gone || !SyncFile(out)) lost();
    }
}
