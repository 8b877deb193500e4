// libFuzzer entry for the replay script reader: any bytes must give either events or an error
// naming a line, never a crash. Built and run by bench/fuzz_script.sh.
#include "script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ScriptEvent> events;
    std::string error;
    bool ok =
        parsescript(std::string_view(reinterpret_cast<const char*>(data), size), events, error);
    if (ok == !error.empty() && !ok) std::abort(); // a refusal always says why
    if (!ok && error.rfind("line ", 0) != 0) std::abort();
    for (size_t i = 1; i < events.size(); i++)
        if (events[i].tick < events[i - 1].tick) std::abort(); // delivered in tick order
    return 0;
}
