// Groups own their members; merging hands them over; nothing is freed twice.
#include "CutlistFixtures.h"
#include "cutlist/OwnedPointers.h"
#include "cutlist/PlacementManager.h"

#include <gtest/gtest.h>

namespace cutlisttest {
namespace {

// Counts its live instances through a shared int, so each test can check exactly when
// OwnedPointers destroys what it holds.
struct Counted {
    explicit Counted(int* alive) : alive(alive) { ++*alive; }
    ~Counted() { --*alive; }
    int* alive;
};

TEST(OwnedPointers, FreesOnRemoveClearAndDestructionAndHandsOverOnTakeAll) {
    int alive = 0;
    {
        Cutlist::OwnedPointers<Counted> a;
        Cutlist::OwnedPointers<Counted> b;
        for (int i = 0; i < 3; ++i) {
            a.Push(std::make_unique<Counted>(&alive));
            b.Push(std::make_unique<Counted>(&alive));
        }
        // Removing the middle of a's three items destroys it at once: the three in b plus the two
        // left in a give the five checked next.
        a.Remove(1);
        EXPECT_EQ(alive, 5);
        // TakeAll moves b's three items into a without creating or destroying any, so a holds 2 +
        // 3 = 5 and the alive count stays at five.
        a.TakeAll(b);
        EXPECT_EQ(a.GetItemCount(), 5u);
        EXPECT_TRUE(b.IsEmpty());
        // Moving the whole list empties the source without destroying items; the count is still
        // five after the extra Push into b is undone by Clear.
        Cutlist::OwnedPointers<Counted> moved(std::move(a));
        EXPECT_TRUE(a.IsEmpty());
        EXPECT_EQ(moved.GetItemCount(), 5u);
        b.Push(std::make_unique<Counted>(&alive));
        b.Clear();
        EXPECT_EQ(alive, 5);
    }
    // Leaving the scope destroys moved, a and b, and the count returns to exactly zero, so every
    // item was destroyed once and none twice.
    EXPECT_EQ(alive, 0);
}

// A list that takes many others in turn, starting empty, keeps every item
// once and in order.
TEST(OwnedPointers, TakeAllInTurnKeepsEveryItemInOrder) {
    int alive = 0;
    {
        // Starting from a capacity of 1 and taking 0, 1 or 2 items per round (k % 3) exercises
        // growth from a tiny list and TakeAll of empty lists.
        Cutlist::OwnedPointers<Counted> all(1);
        std::vector<const Counted*> expected;
        for (int k = 0; k < 200; ++k) {
            Cutlist::OwnedPointers<Counted> other;
            for (int i = 0; i < k % 3; ++i)
                expected.push_back(other.Push(std::make_unique<Counted>(&alive)));
            all.TakeAll(other);
            EXPECT_TRUE(other.IsEmpty());
        }
        // Push returns the stored pointer, so comparing addresses shows the items were handed over
        // rather than copied, in the order they were pushed.
        EXPECT_EQ(std::vector<const Counted*>(all.begin(), all.end()), expected);
        EXPECT_EQ(alive, static_cast<int>(expected.size()));
    }
    EXPECT_EQ(alive, 0);
}

TEST(IronArrayByProperty, KeyIsACopyAndTheIdIsCutToItsBuffer) {
    const IronProperties record = Bar({1}, 1);
    const std::string longId(2000, 'x');
    Cutlist::IronArrayByProperty group(record, longId.c_str());
    // The 2000-character ID keeps only its first 1023 characters.
    EXPECT_EQ(std::string(group.id), longId.substr(0, 1023));
    EXPECT_TRUE(group.members.IsEmpty());
    // A different address with equal content shows the group keeps its own copy of the record as
    // its key.
    EXPECT_NE(&group.key, &record);
    EXPECT_TRUE(group.key.IsEqual(record));
}

TEST(ComplexIronArrayByProperty, KeyIsTheFirstMemberAndMovesWithItOnMerge) {
    ComplexIronGroups groups;
    ComplexIronProperties record;
    record.listingRowCount = 1;
    for (auto& column : record.listingColumns)
        column = std::vector<double>{1};
    AddComplexGroup(groups, record, "C1");
    AddComplexGroup(groups, record, "C2");
    // For complex groups the key is a pointer to the first member, not a copy.
    EXPECT_EQ(groups[0]->key, groups[0]->members[0]);
    const ComplexIronProperties* movedKey = groups[1]->key;
    // Group 1's member moves into group 0 and group 1's key becomes null; group 0's key then reads
    // 2 in column 0 but still 1 in column 1, so only some columns are summed.
    Cutlist::MergeGroupInto(*groups[0], *groups[1]);
    EXPECT_EQ(groups[0]->members.GetItemCount(), 2u);
    EXPECT_EQ(groups[0]->members[1], movedKey);
    EXPECT_EQ(groups[1]->key, nullptr);
    EXPECT_EQ((*groups[0]->key->listingColumns[0])[0], 2);
    EXPECT_EQ((*groups[0]->key->listingColumns[1])[0], 1);
    groups.Remove(1); // frees nothing it no longer owns
    EXPECT_EQ(groups.GetItemCount(), 1u);
}

} // namespace
} // namespace cutlisttest
