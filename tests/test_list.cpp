// The entity list's walk rules: removal of the visited entry or any other during a walk,
// appends visited by the walk under way, nested walks, typed walks, and records that stay
// valid until the end of their visit.
#include "state/entitylist.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Rec {
    int id = 0;
    int slot = -1;
};
struct Kind1 {
    static constexpr uint8_t kind = 1;
    int id = 0;
    int slot = -1;
};
struct Kind2 {
    static constexpr uint8_t kind = 2;
    int id = 0;
    int slot = -1;
};

struct Fixture {
    EntityList<Rec> list;
    std::vector<Rec*> recs;
    explicit Fixture(int n) {
        for (int i = 0; i < n; i++) {
            recs.push_back(new Rec{i});
            list.append(recs.back());
        }
    }
    std::vector<int> ids() {
        std::vector<int> out;
        list.each([&](const Rec& r) { out.push_back(r.id); });
        return out;
    }
};

TEST(EntityList, RemovalsDuringAWalk) {
    struct Case {
        const char* what;
        int visitremoves;      // the visit of this id removes...
        int removed;           // ...this id
        std::vector<int> seen; // ids visited by the walk
        std::vector<int> left; // ids left in the list
    } cases[] = {
        {"itself", 2, 2, {0, 1, 2, 3, 4}, {0, 1, 3, 4}},
        {"a later entry", 1, 3, {0, 1, 2, 4}, {0, 1, 2, 4}},
        {"an earlier entry", 3, 0, {0, 1, 2, 3, 4}, {1, 2, 3, 4}},
        {"the next entry", 0, 1, {0, 2, 3, 4}, {0, 2, 3, 4}},
        {"the last entry from the first", 0, 4, {0, 1, 2, 3}, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        Fixture f(5);
        std::vector<int> seen;
        f.list.walk([&](Rec& r) {
            seen.push_back(r.id);
            if (r.id == c.visitremoves) f.list.remove(f.recs[c.removed]);
        });
        EXPECT_EQ(seen, c.seen) << c.what;
        EXPECT_EQ(f.ids(), c.left) << c.what;
        EXPECT_EQ(f.list.size(), 4) << c.what;
        f.list.reap();
    }
}

TEST(EntityList, RemovedEntryStaysValidUntilItsVisitEnds) {
    Fixture f(3);
    int after = -1;
    f.list.walk([&](Rec& r) {
        if (r.id != 1) return;
        f.list.remove(&r);
        f.list.remove(&r); // a second removal (the town check after the death check) is harmless
        after = r.id;      // still readable: freed only at the next reap
    });
    EXPECT_EQ(after, 1);
    EXPECT_EQ(f.ids(), (std::vector<int>{0, 2}));
    f.list.reap();
}

TEST(EntityList, AppendsDuringAWalkAreVisited) {
    Fixture f(2);
    std::vector<int> seen;
    f.list.walk([&](Rec& r) {
        seen.push_back(r.id);
        if (r.id < 4) f.list.append(new Rec{r.id + 10}); // many appends move the storage
        if (r.id == 0)
            for (int i = 0; i < 100; i++) f.list.append(new Rec{1000 + i});
    });
    EXPECT_EQ(seen.size(), 2u + 100u + 2u);
    EXPECT_EQ(seen[2], 10);
    EXPECT_EQ(f.list.size(), 104);
}

TEST(EntityList, NestedWalksAndRemovalInsideThem) {
    // An outer walk whose visit runs an inner walk of the same list that removes entries,
    // as the tower panel's walk does when an event blows up every tower.
    Fixture f(4);
    std::vector<int> outer;
    f.list.walk([&](Rec& r) {
        outer.push_back(r.id);
        if (r.id == 1) f.list.walk([&](Rec& q) { f.list.remove(&q); });
    });
    EXPECT_EQ(outer, (std::vector<int>{0, 1}));
    EXPECT_TRUE(f.list.empty());
    EXPECT_TRUE(f.ids().empty());
    f.list.append(new Rec{7});
    EXPECT_EQ(f.ids(), (std::vector<int>{7}));
}

TEST(EntityList, ClearAndRemoveOutsideWalks) {
    Fixture f(3);
    f.list.remove(f.recs[1]);
    EXPECT_EQ(f.ids(), (std::vector<int>{0, 2}));
    f.list.clear();
    f.list.clear(); // clearing an empty list does nothing
    EXPECT_EQ(f.list.size(), 0);
    f.list.reap();
    auto* r = new Rec{5};
    f.list.append(r);
    f.list.remove(r);
    f.list.remove(r);
    EXPECT_EQ(f.list.size(), 0);
}

TEST(EntityList, TypedWalksOfAMixedList) {
    MixedList list;
    list.append(new Kind1{0});
    list.append(new Kind2{1});
    list.append(new Kind1{2});
    auto* k2 = new Kind2{3};
    list.append(k2);
    std::vector<int> ones, twos;
    list.walk<Kind1>([&](Kind1& k) {
        ones.push_back(k.id);
        if (k.id == 0) list.remove(k2); // another kind, removed during the walk
    });
    list.walk<Kind2>([&](Kind2& k) { twos.push_back(k.id); });
    EXPECT_EQ(ones, (std::vector<int>{0, 2}));
    EXPECT_EQ(twos, (std::vector<int>{1}));
    EXPECT_EQ(list.size(), 3);
}

TEST(EntityList, ManyRemovalsKeepOrder) {
    // Removing every other entry from a large list, during one walk, keeps creation order and
    // leaves the survivors removable by identity.
    Fixture f(2000);
    f.list.walk([&](Rec& r) {
        if (r.id % 2) f.list.remove(&r);
    });
    auto ids = f.ids();
    ASSERT_EQ(ids.size(), 1000u);
    for (int i = 0; i < 1000; i++) ASSERT_EQ(ids[i], 2 * i);
    f.list.remove(f.recs[1000]);
    EXPECT_EQ(f.list.size(), 999);
    EXPECT_EQ(f.ids()[500], 1002);
}

} // namespace
