// libFuzzer entry for the replay script and checksum readers: any bytes must give either
// events and checksums or an error naming a line, never a crash. Built and run by
// bench/fuzz_script.sh.
#include "replay/replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ScriptEvent> events;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bool ok = parsescript(text, events, error);
    if (ok == !error.empty() && !ok) std::abort(); // a refusal always says why
    if (!ok && error.rfind("line ", 0) != 0) std::abort();
    for (size_t i = 1; i < events.size(); i++)
        if (events[i].tick < events[i - 1].tick) std::abort(); // delivered in tick order
    Checksums sums;
    for (auto* read : {parserecorded, parsegolden}) {
        error.clear();
        if (!read(text, sums, error) && error.rfind("line ", 0) != 0) std::abort();
        for (size_t i = 1; i < sums.every.size(); i++)
            if (sums.every[i].tick <= sums.every[i - 1].tick) std::abort();
    }
    return 0;
}
