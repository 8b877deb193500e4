// The snapshot file: each snapshot as its length (eight bytes) and its bytes, oldest first. A
// snapshot carries its own checksum, so the file needs none: a damaged one is refused alone.
#include "replay/snapfile.h"

#include "replay/replay.h"
#include "state/snapshot.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string snappath(const fs::path& recording) {
    return fs::path(recording).replace_extension(".snap").string();
}

uint64_t taginput(uint64_t tag, std::string_view line) {
    for (char c : line) tag = (tag ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return (tag ^ '\n') * 1099511628211ull;
}

uint64_t inputtag(const std::vector<ScriptEvent>& events, int64_t upto) {
    uint64_t tag = 1469598103934665603ull;
    for (const ScriptEvent& e : events)
        if (e.tick <= upto) tag = taginput(tag, scriptline(e));
    return tag;
}

std::vector<std::string> readsnaps(const std::string& path) {
    // Through stdio, as a recording is read: a file stream would bring the whole of the C++
    // locale into the page's WebAssembly, a tenth of it. A file cut short gives what it holds.
    std::string text;
    ReadRecordingFile(path, text);
    std::vector<std::string> snaps;
    for (size_t at = 0; text.size() - at >= sizeof(uint64_t);) {
        uint64_t n = 0;
        std::memcpy(&n, text.data() + at, sizeof n);
        at += sizeof n;
        if (n > text.size() - at) break;
        snaps.push_back(text.substr(at, size_t(n)));
        at += size_t(n);
    }
    return snaps;
}

bool writesnaps(const std::string& path, const std::vector<std::string>& snaps, std::string& why) {
    std::string text;
    for (const std::string& s : snaps) {
        uint64_t n = s.size();
        text.append(reinterpret_cast<const char*>(&n), sizeof n);
        text += s;
    }
    std::string part = path + ".part";
    std::error_code ec;
    std::FILE* out = std::fopen(part.c_str(), "wb");
    bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out && std::fclose(out) != 0) written = false;
    if (!written) {
        why = "cannot write " + part;
        fs::remove(part, ec);
        return false;
    }
    fs::rename(part, path, ec);
    if (ec) {
        why = "cannot write " + path + " (" + ec.message() + ")";
        fs::remove(part, ec);
        return false;
    }
    return true;
}

const std::string* vouched(const std::vector<std::string>& snaps, const Checksums& sums,
                           const std::vector<ScriptEvent>& events, int64_t upto, std::string& why) {
    for (size_t i = snaps.size(); i-- > 0;) {
        SnapshotInfo info;
        if (!readsnapshot(snaps[i], info, why)) continue;
        const Checksum* at = nullptr;
        for (const Checksum& c : sums.every)
            if (c.tick == info.flip) at = &c;
        if (info.flip < 1 || info.flip > upto)
            why = "a snapshot of flip " + std::to_string(info.flip) + ", past the recording's";
        else if (at && at->sum != info.sum)
            why = "a snapshot whose state is not the one the recording holds at flip " +
                  std::to_string(info.flip);
        else if (info.tag != inputtag(events, info.flip))
            why = "a snapshot of another recording's input";
        else
            return &snaps[i];
    }
    return nullptr;
}
