// The state checksum: every member and every entity field, in a fixed order.
#include "state/checksum.h"

#include "state/bomb.h"
#include "state/boom.h"
#include "state/bullet.h"
#include "state/enemies.h"
#include "state/state.h"
#include "state/towers.h"

#include <cstring>

namespace {

struct Hash {
    uint64_t h = 1469598103934665603ull;
    // Raw bytes are hashed, so width and bit pattern count: an int32_t feeds four bytes, a double
    // eight, and 0.0 differs from -0.0.
    template <class T> void add(const T& v) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    }
    template <class T> void entity(const T& e) {
        e.fields([&](const char*, auto v) { add(v); });
    }
    // The count marks where each list begins; size() and each() both leave out removed entries, so
    // holes change nothing.
    template <class T> void list(const EntityList<T>& l) {
        add(int32_t(l.size()));
        l.each([&](const T& e) { entity(e); });
    }
    // Each tower goes with its kind, since the list mixes them.
    void list(const MixedList& l) {
        add(int32_t(l.size()));
        for (const auto& e : l.raw()) {
            if (!e.p) continue;
            add(e.kind);
            // p is a void pointer, so kind alone picks the cast; a further tower type needs its
            // own branch, or it is read as a trad.
            if (e.kind == tgun::kind)
                entity(*static_cast<const tgun*>(e.p));
            else if (e.kind == tcan::kind)
                entity(*static_cast<const tcan*>(e.p));
            else
                entity(*static_cast<const trad*>(e.p));
        }
    }
};

} // namespace

// The order of the two walks is part of the result: swapping them changes the checksums.
uint64_t statechecksum() {
    Hash h;
    statemembers([&](const char*, auto v) { h.add(v); });
    statelists([&](const char*, const auto& l) { h.list(l); });
    return h.h;
}
