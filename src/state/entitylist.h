// The entity list: entities in creation order, with walks that survive any removal or append
// made during them, nested walks of the same list, and removal without a scan.
//
// Removal during a walk only blanks the entry; the list is closed up when no walk of it is
// under way. A removed entity is not freed at once but at the next Reap (the start of every
// frame's entity pass), so an entity removed during its own visit, or during the visit of an
// entity that holds it, stays valid until that visit ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Every record carries its place in its list as `slot` (-1 while in no list).
struct ListEntry {
    void* p;             // the record
    int* slot;           // the record's `slot` field
    uint8_t kind;        // which record type (only towerlist mixes types)
    void (*free)(void*); // frees the record
};

class SlotList {
  public:
    ~SlotList() { clear(), reap(); }

    int size() const { return live; }
    bool empty() const { return live == 0; }

    void appendraw(ListEntry e) {
        *e.slot = int(items.size());
        items.push_back(e);
        live++;
    }

    void removeraw(int* slot) {
        int s = *slot;
        if (s < 0 || s >= int(items.size()) || items[s].p == nullptr) return;
        dead.push_back(items[s]);
        items[s].p = nullptr;
        *slot = -1;
        live--;
        holes = true;
        if (walking == 0) closeup();
    }

    void clear() {
        for (auto& e : items)
            if (e.p) {
                dead.push_back(e);
                *e.slot = -1;
                e.p = nullptr;
            }
        live = 0;
        holes = true;
        if (walking == 0) closeup();
    }

    // Frees what was removed. Only safe where no visit of a removed entity can still be running.
    void reap() {
        for (auto& e : dead) e.free(e.p);
        dead.clear();
    }

    // Visits every entry (of one kind, if kind >= 0) from first to last, including entries
    // appended meanwhile and skipping those removed before they are reached.
    template <class F> void walkraw(int kind, F&& f) {
        walking++;
        for (size_t i = 0; i < items.size(); i++) {
            ListEntry e = items[i]; // a copy: appends during the visit may move the vector
            if (e.p && (kind < 0 || e.kind == kind)) f(e);
        }
        if (--walking == 0 && holes) closeup();
    }

    // For a test or runner that abandoned a run in the middle of a walk.
    void forcewalkdone() {
        walking = 0;
        if (holes) closeup();
    }

    const std::vector<ListEntry>& raw() const { return items; }

  private:
    void closeup() {
        size_t n = 0;
        for (auto& e : items)
            if (e.p) {
                *e.slot = int(n);
                items[n++] = e;
            }
        items.resize(n);
        holes = false;
    }

    std::vector<ListEntry> items;
    std::vector<ListEntry> dead;
    int live = 0;
    int walking = 0;
    bool holes = false;
};

// A list of one record type.
template <class T> class EntityList {
  public:
    int size() const { return list.size(); }
    bool empty() const { return list.empty(); }
    void append(T* e) { list.appendraw({e, &e->slot, 0, &freeit}); }
    void remove(T* e) { list.removeraw(&e->slot); }
    void clear() { list.clear(); }
    void reap() { list.reap(); }
    void forcewalkdone() { list.forcewalkdone(); }
    template <class F> void walk(F&& f) {
        list.walkraw(-1, [&](const ListEntry& e) { f(*static_cast<T*>(e.p)); });
    }
    // Entries in order, for the runner's traces and checksums.
    template <class F> void each(F&& f) const {
        for (auto& e : list.raw())
            if (e.p) f(*static_cast<const T*>(e.p));
    }

  private:
    static void freeit(void* p) { delete static_cast<T*>(p); }
    SlotList list;
};

// A list that holds several record types, each with a static `kind` number; a typed walk
// visits only the entries of one type.
class MixedList {
  public:
    int size() const { return list.size(); }
    bool empty() const { return list.empty(); }
    template <class T> void append(T* e) { list.appendraw({e, &e->slot, T::kind, &freeit<T>}); }
    template <class T> void remove(T* e) { list.removeraw(&e->slot); }
    void clear() { list.clear(); }
    void reap() { list.reap(); }
    void forcewalkdone() { list.forcewalkdone(); }
    template <class T, class F> void walk(F&& f) {
        list.walkraw(T::kind, [&](const ListEntry& e) { f(*static_cast<T*>(e.p)); });
    }
    const std::vector<ListEntry>& raw() const { return list.raw(); }

  private:
    template <class T> static void freeit(void* p) { delete static_cast<T*>(p); }
    SlotList list;
};
