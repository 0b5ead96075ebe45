// Compressing: equal keys merge whatever their IDs, each group at most once.
#include "CutlistFixtures.h"
#include "cutlist/PlacementManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace cutlisttest {
namespace {

using Cutlist::PlacementManager;
using Members = std::vector<std::vector<uint32_t>>;

// Returns a copy of piece with its guid set by the fixtures' Numbered, so members can be told
// apart after merging.
IronProperties Numbered(IronProperties piece, uint32_t n) {
    piece.guid = cutlisttest::Numbered(n);
    return piece;
}

// Groups 1 and 3 have the same data value, so group 3's member joins the first group and group 3
// is dropped, while the survivor keeps its own ID "5". Bar's listing columns hold 1 to 5. The
// expected values show columns 0, 3 and 4 summed (1+1, 4+4, 5+5), while columns 1 and 2 keep 2 and
// 3.
TEST(Compress, MergesEqualKeysSummingListingColumnsOneFourFive) {
    IronGroups groups;
    AddGroup(groups, Numbered(Bar({1}, 1), 1), "5");
    AddGroup(groups, Numbered(Bar({2}, 1), 2), "6");
    AddGroup(groups, Numbered(Bar({1}, 1), 3), "7");
    PlacementManager manager(1);
    EXPECT_TRUE(manager.Compress(groups));
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(MembersOf(groups), (Members{{1, 3}, {2}}));
    const auto& columns = groups[0]->key.listingColumns;
    EXPECT_EQ(columns[0][0], 2);
    EXPECT_EQ(columns[1][0], 2);
    EXPECT_EQ(columns[2][0], 3);
    EXPECT_EQ(columns[3][0], 8);
    EXPECT_EQ(columns[4][0], 10);
}

// Groups dropped between kept ones and at the end: each later group is
// removed, never a kept one, whatever order the removals would shift.
TEST(Compress, RemovesExactlyTheMergedGroupsBetweenAndAfterTheKeptOnes) {
    // Keys 1 2 1 3 2 1 3: the groups at positions 3, 5, 6 and 7 (from 1) go.
    IronGroups groups;
    const double keys[] = {1, 2, 1, 3, 2, 1, 3};
    for (uint32_t g = 0; g < 7; ++g)
        AddGroup(groups, Numbered(Bar({keys[g]}, 1), g + 1), std::to_string(g + 1).c_str());
    PlacementManager manager(1);
    // Traced: groups 3 and 6 join group 1, 5 joins 2, and 7 joins 4. Groups 1, 2 and 4 survive
    // with their own IDs.
    ASSERT_TRUE(manager.Compress(groups));
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(MembersOf(groups), (Members{{1, 3, 6}, {2, 5}, {4, 7}}));
}

TEST(Compress, AGroupMergedOnceIsNotMergedOrDroppedAgain) {
    // 1 and 2 differ on the filtered extra value; 3 has no extra rows and
    // equals both. 3 goes into 1 only.
    IronProperties first = Numbered(Bar({1}, 1), 1);
    first.filterLength = 1;
    first.extraRows = {{1}};
    IronProperties second = Numbered(Bar({1}, 1), 2);
    second.extraRows = {{2}};
    IronProperties third = Numbered(Bar({1}, 1), 3);
    third.extraRows.clear();
    // These lines check the premise that equality here is not transitive. Without them, a change
    // to IsEqual could let the test pass without exercising the once-only rule.
    ASSERT_FALSE(first.IsEqual(second));
    ASSERT_TRUE(first.IsEqual(third));
    ASSERT_TRUE(second.IsEqual(third));

    IronGroups groups;
    AddGroup(groups, first, "1");
    AddGroup(groups, second, "2");
    AddGroup(groups, third, "3");
    PlacementManager manager(1);
    // Group 3 joins group 1, the first group it equals, and is not merged again into group 2.
    // Group 2 stays separate because it differs from group 1.
    EXPECT_TRUE(manager.Compress(groups));
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(MembersOf(groups), (Members{{1, 3}, {2}}));
    // Group 1's listing column 0 becomes 1+1, while group 2's stays 1.
    EXPECT_EQ(groups[0]->key.listingColumns[0][0], 2);
    EXPECT_EQ(groups[1]->key.listingColumns[0][0], 1);
}

TEST(Compress, ALaterGroupWithMoreListingRowsAddsOnlyTheRowsTheKeyHas) {
    IronProperties one = Bar({1}, 1);
    // three keeps the same key but gets three listing rows of 1 in every column.
    IronProperties three = one;
    for (auto& column : three.listingColumns)
        column = {1, 1, 1};
    IronGroups groups;
    AddGroup(groups, one, "1");
    AddGroup(groups, three, "2");
    PlacementManager manager(1);
    manager.Compress(groups);
    ASSERT_EQ(groups.GetItemCount(), 1u);
    // Only the key's single listing row is added to (1+1 = 2), and the later group's extra rows
    // are not appended.
    EXPECT_EQ(groups[0]->key.listingColumns[0], (std::vector<double>{2}));
}

// An unlisted earlier group that takes in a listed one becomes listed, for
// pieces and complex elements alike.
TEST(Compress, ALaterListedGroupMakesTheSurvivingGroupListed) {
    // The test runs once with the later group listed and once unlisted. The surviving group's
    // isListing must follow the later group, first for pieces and then for complex groups.
    for (const bool laterListed : {true, false}) {
        IronProperties unlisted = Numbered(Bar({1}, 1), 1);
        unlisted.isListing = 0;
        IronProperties later = Numbered(Bar({1}, 1), 2);
        later.isListing = laterListed;
        IronGroups groups;
        AddGroup(groups, unlisted, "1");
        AddGroup(groups, later, "2");
        PlacementManager manager(1);
        ASSERT_TRUE(manager.Compress(groups));
        ASSERT_EQ(groups.GetItemCount(), 1u);
        EXPECT_EQ(groups[0]->key.isListing, laterListed ? 1 : 0);

        ComplexIronProperties beam;
        beam.rowCount = 1;
        beam.positions = std::vector<double>{0, 0, 0};
        ComplexIronProperties listed = beam;
        listed.isListing = laterListed;
        ComplexIronGroups complexGroups;
        AddComplexGroup(complexGroups, beam, "B1");
        AddComplexGroup(complexGroups, listed, "B2");
        // The same manager is reused for the complex groups.
        ASSERT_TRUE(manager.CompressComplex(complexGroups));
        ASSERT_EQ(complexGroups.GetItemCount(), 1u);
        EXPECT_EQ(complexGroups[0]->key->isListing, laterListed ? 1 : 0);
    }
}

TEST(Compress, OneGroupAndNoGroupsPassUnchanged) {
    PlacementManager manager(1);
    IronGroups none;
    // Zero groups and one group both succeed with nothing to merge.
    EXPECT_TRUE(manager.Compress(none));
    IronGroups one = GroupsWithIds({"4"});
    EXPECT_TRUE(manager.Compress(one));
    EXPECT_EQ(IdsOf(one), (std::vector<std::string>{"4"}));
}

TEST(Compress, StopsWhenCancelled) {
    IronGroups groups = GroupsWithIds({"1", "2", "3"});
    // Step returns false for the value 2, so Compress stops after the second step and returns
    // false.
    RecordingProgress progress(2);
    PlacementManager manager(1, &progress);
    EXPECT_FALSE(manager.Compress(groups));
    // One phase is started, with maximum 3 here, where there are three groups. Steps 1 and 2 are
    // recorded before the cancel.
    EXPECT_EQ(progress.phases, (std::vector<std::pair<int32_t, int32_t>>{{6, 3}}));
    EXPECT_EQ(progress.steps, (std::vector<int32_t>{1, 2}));
}

TEST(CompressComplex, MergesComplexGroupsWithEqualKeys) {
    ComplexIronProperties beam;
    beam.rowCount = 1;
    beam.positions = std::vector<double>{0, 0, 0};
    beam.listingRowCount = 1;
    for (auto& column : beam.listingColumns)
        column = std::vector<double>{1};
    ComplexIronProperties other = beam;
    (*other.positions)[0] = 1;
    // near differs from beam by 1e-6 in one position, which is within the tolerance, while other
    // differs by 1. So B3 merges into B1 and B2 stays apart.
    ComplexIronProperties near = beam;
    (*near.positions)[0] = 1e-6;

    ComplexIronGroups groups;
    AddComplexGroup(groups, beam, "B1");
    AddComplexGroup(groups, other, "B2");
    AddComplexGroup(groups, near, "B3");
    RecordingProgress progress;
    PlacementManager manager(1, &progress);
    EXPECT_TRUE(manager.CompressComplex(groups));
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(groups[0]->members.GetItemCount(), 2u);
    // Listing column 0 is summed (1+1), while column 2 keeps 1.
    EXPECT_EQ((*groups[0]->key->listingColumns[0])[0], 2);
    EXPECT_EQ((*groups[0]->key->listingColumns[2])[0], 1);
    EXPECT_EQ(progress.phases, (std::vector<std::pair<int32_t, int32_t>>{{9, 3}}));
}

// What Compress removes its dropped groups with.
TEST(SortIndicesDescending, OrdersFromTheHighestDown) {
    GS::VAArray<int32_t> indices;
    for (int32_t i : {3, 9, 1, 9, 4})
        indices.Push(i);
    // Duplicates are kept, so both 9s come first.
    EXPECT_TRUE(Cutlist::SortIndicesDescending(indices));
    EXPECT_EQ(std::vector<int32_t>(indices.begin(), indices.end()),
              (std::vector<int32_t>{9, 9, 4, 3, 1}));
}

TEST(RemoveDescending, RemovesThePositionsFromTheHighestDownOrRefusesOtherOrders) {
    IronGroups groups = GroupsWithIds({"a", "b", "c", "d", "e"});
    GS::VAArray<int32_t> ascending;
    for (int32_t i : {1, 3})
        ascending.Push(i);
    // An ascending list is refused with std::invalid_argument, and the groups are left as they
    // were.
    EXPECT_THROW(groups.RemoveDescending(ascending), std::invalid_argument);
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    GS::VAArray<int32_t> descending;
    for (int32_t i : {4, 3, 1})
        descending.Push(i);
    // Positions 4, 3 and 1 (counting from 0) hold e, d and b, so a and c remain.
    groups.RemoveDescending(descending);
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"a", "c"}));
}

} // namespace
} // namespace cutlisttest
