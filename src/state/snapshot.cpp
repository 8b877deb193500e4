// The snapshot's bytes: a heading (what it is, its layout, its flip, the state's checksum and its
// tag), every member and list as the checksum walks them, the random generator, the platform's
// own bytes, then an FNV-1a checksum of everything before it. Records are written field by field
// through the same `fields` the checksum reads, so what the checksum sees is what is saved.
#include "state/snapshot.h"

#include "platform/platform.h"
#include "state/bomb.h"
#include "state/boom.h"
#include "state/bullet.h"
#include "state/checksum.h"
#include "state/enemies.h"
#include "state/random.h"
#include "state/state.h"
#include "state/towers.h"

#include <cstring>
#include <type_traits>
#include <vector>

namespace {

constexpr char kMagic[8] = {'K', 'T', 'D', 'S', 'N', 'A', 'P', 0};

bool loopflip = false;
bool rewindasked = false;
std::string rewindto; // the snapshot a rewind asked for, "" for the program's start

uint64_t fnv(const char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < n; i++) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
}

struct Out {
    std::string s;
    template <class T> void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        s.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    template <class T> void record(const T& e) {
        e.fields([&](const char*, const auto& v) { put(v); });
    }
    template <class T> void list(const EntityList<T>& l) {
        put(int32_t(l.size()));
        l.each([&](const T& e) { record(e); });
    }
    void list(const MixedList& l) {
        put(int32_t(l.size()));
        for (const auto& e : l.raw()) {
            if (!e.p) continue;
            put(e.kind);
            if (e.kind == tgun::kind)
                record(*static_cast<const tgun*>(e.p));
            else if (e.kind == tcan::kind)
                record(*static_cast<const tcan*>(e.p));
            else
                record(*static_cast<const trad*>(e.p));
        }
    }
};

// Reads into records that are not yet in any list, so a snapshot refused half-way changes
// nothing; `fields` hands out its members as const, and the records themselves are not.
struct In {
    const std::string& s;
    size_t at = 0;
    bool ok = true;
    template <class T> void get(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!ok || s.size() - at < sizeof v) {
            ok = false;
            return;
        }
        std::memcpy(&v, s.data() + at, sizeof v);
        at += sizeof v;
    }
    template <class T> void record(T& e) {
        e.fields([&](const char*, const auto& v) {
            get(const_cast<std::remove_const_t<std::remove_reference_t<decltype(v)>>&>(v));
        });
    }
    int32_t count() {
        int32_t n = -1;
        get(n);
        // Each record takes a byte at least: a count past the bytes left is damage.
        if (n < 0 || size_t(n) > s.size() - at) ok = false;
        return ok ? n : 0;
    }
};

// A list's records read ahead of restoring them, owned until they are handed to their list.
template <class T> struct Read {
    std::vector<T*> items;
    ~Read() {
        for (T* p : items) delete p;
    }
    void from(In& in) {
        for (int32_t n = in.count(); n > 0 && in.ok; n--) {
            items.push_back(new T);
            in.record(*items.back());
        }
    }
    void into(EntityList<T>& l) {
        for (T* p : items) l.append(p);
        items.clear();
    }
};

struct ReadTowers {
    Read<tgun> guns;
    Read<tcan> cans;
    Read<trad> rads;
    std::vector<uint8_t> kinds; // the building order
    void from(In& in) {
        for (int32_t n = in.count(); n > 0 && in.ok; n--) {
            uint8_t kind = 0;
            in.get(kind);
            kinds.push_back(kind);
            if (kind == tgun::kind)
                guns.items.push_back(new tgun), in.record(*guns.items.back());
            else if (kind == tcan::kind)
                cans.items.push_back(new tcan), in.record(*cans.items.back());
            else if (kind == trad::kind)
                rads.items.push_back(new trad), in.record(*rads.items.back());
            else
                in.ok = false;
        }
    }
    void into(MixedList& l) {
        size_t g = 0, c = 0, r = 0;
        for (uint8_t kind : kinds) {
            if (kind == tgun::kind) l.append(guns.items[g++]);
            if (kind == tcan::kind) l.append(cans.items[c++]);
            if (kind == trad::kind) l.append(rads.items[r++]);
        }
        guns.items.clear(), cans.items.clear(), rads.items.clear();
    }
};

template <class L> struct ReadOf;
template <class T> struct ReadOf<EntityList<T>> { using type = Read<T>; };
template <> struct ReadOf<MixedList> { using type = ReadTowers; };

// The whole state as it is read, before any of it is put in place.
struct State {
#define SNAP_MEMBER(type, name, start) type name = start;
    STATE_MEMBERS(SNAP_MEMBER)
#undef SNAP_MEMBER
#define SNAP_LIST(list, name) ReadOf<list>::type name;
    STATE_LISTS(SNAP_LIST)
#undef SNAP_LIST
    uint8_t phase = 0;
    int32_t random = 0;
    std::string platform;
};

constexpr size_t kHeading =
    sizeof kMagic + sizeof(uint32_t) + sizeof(int64_t) + 2 * sizeof(uint64_t);

} // namespace

std::string takesnapshot(int64_t flip, uint64_t tag) {
    Out o;
    o.s.append(kMagic, sizeof kMagic);
    o.put(kSnapshotVersion);
    o.put(flip);
    o.put(statechecksum());
    o.put(tag);
    statemembers([&](const char*, const auto& v) { o.put(v); });
    statelists([&](const char*, const auto& l) { o.list(l); });
    o.put(uint8_t(phase));
    o.put(int32_t(CurrentSeed()));
    std::string platform = PlatformSnapshot();
    o.put(uint32_t(platform.size()));
    o.s += platform;
    o.put(fnv(o.s.data(), o.s.size()));
    return o.s;
}

bool readsnapshot(const std::string& bytes, SnapshotInfo& info, std::string& why) {
    if (bytes.size() < kHeading + sizeof(uint64_t) ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "no snapshot";
        return false;
    }
    In in{bytes, sizeof kMagic};
    uint32_t version = 0;
    in.get(version);
    if (version != kSnapshotVersion) {
        why = "a snapshot of layout " + std::to_string(version) + ", not " +
              std::to_string(kSnapshotVersion);
        return false;
    }
    uint64_t want = 0;
    std::memcpy(&want, bytes.data() + bytes.size() - sizeof want, sizeof want);
    if (fnv(bytes.data(), bytes.size() - sizeof want) != want) {
        why = "a damaged snapshot (its checksum does not match)";
        return false;
    }
    in.get(info.flip), in.get(info.sum), in.get(info.tag);
    return true;
}

bool restoresnapshot(const std::string& bytes, std::string& why) {
    SnapshotInfo info;
    if (!readsnapshot(bytes, info, why)) return false;
    std::string body = bytes.substr(kHeading, bytes.size() - kHeading - sizeof(uint64_t));
    In in{body};
    State st;
#define SNAP_GET(type, name, start) in.get(st.name);
    STATE_MEMBERS(SNAP_GET)
#undef SNAP_GET
#define SNAP_GET(type, name) st.name.from(in);
    STATE_LISTS(SNAP_GET)
#undef SNAP_GET
    in.get(st.phase), in.get(st.random);
    uint32_t n = 0;
    in.get(n);
    if (in.ok && n == body.size() - in.at) st.platform = body.substr(in.at), in.at += n;
    if (!in.ok || in.at != body.size() || st.phase > uint8_t(Phase::victory)) {
        why = "a snapshot whose state does not read";
        return false;
    }
    if (!PlatformRestore(st.platform)) {
        why = "a snapshot of another program's sounds";
        return false;
    }
    // The lists are refilled from nothing: a walk abandoned on the way here is forgotten, and
    // what it removed is freed.
    statelists([](const char*, auto& list) {
        list.forcewalkdone();
        list.clear();
        list.reap();
    });
#define SNAP_PUT(type, name, start) name = st.name;
    STATE_MEMBERS(SNAP_PUT)
#undef SNAP_PUT
#define SNAP_PUT(type, name) st.name.into(name);
    STATE_LISTS(SNAP_PUT)
#undef SNAP_PUT
    phase = Phase(st.phase);
    SeedRandom(st.random);
    if (statechecksum() != info.sum) {
        // Written in this layout and whole, yet not the state it was taken in: a fault of the
        // program that wrote it, whose state is not to be played on from.
        why = "a snapshot whose state is not the one it names";
        return false;
    }
    return true;
}

bool atloopflip() { return loopflip; }
void setloopflip(bool on) { loopflip = on; }

void askrewind(std::string snapshot) {
    rewindto = std::move(snapshot);
    rewindasked = true;
    SetUnwinding(true);
}

bool rewinding() { return rewindasked; }

std::string takerewind() {
    rewindasked = false;
    SetUnwinding(false);
    return std::move(rewindto);
}
