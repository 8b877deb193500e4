// The state checksum: every member and every entity field, in a fixed order.
#include "shell/checksum.h"

#include "shell/state.h"

#include <cstring>

namespace {

struct Hash {
    uint64_t h = 1469598103934665603ull;
    template <class T> void add(const T& v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    }
    template <class T> void entity(const T& e) {
        e.fields([&](const char*, auto v) { add(v); });
    }
};

} // namespace

uint64_t statechecksum() {
    Hash h;
    statemembers([&](const char*, auto v) { h.add(v); });
    auto list = [&](const auto& l) {
        h.add(int32_t(l.size()));
        l.each([&](const auto& e) { h.entity(e); });
    };
    list(tenwlist), list(tenblist), list(tenglist), list(tenrlist), list(tenylist);
    h.add(int32_t(towerlist.size()));
    for (const auto& e : towerlist.raw()) {
        if (!e.p) continue;
        h.add(e.kind);
        if (e.kind == tgun::kind)
            h.entity(*static_cast<const tgun*>(e.p));
        else if (e.kind == tcan::kind)
            h.entity(*static_cast<const tcan*>(e.p));
        else
            h.entity(*static_cast<const trad*>(e.p));
    }
    list(bulletlist), list(shelllist), list(boomlist);
    return h.h;
}
