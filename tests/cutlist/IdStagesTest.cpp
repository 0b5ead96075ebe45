// Free IDs, ID merging and ID sorting on the edge cases, with the process
// window's phases and cancelling.
#include "CutlistFixtures.h"
#include "cutlist/PlacementManager.h"

#include <gtest/gtest.h>

namespace cutlisttest {
namespace {

using Cutlist::PlacementManager;
using Ids = std::vector<std::string>;

// The free ID is the smallest number from 1 upward whose decimal text no group ID equals. With
// {"1", "3"} that is "2". With 1 to 9 taken it is "10". "01" and "A1" do not block "1".
TEST(NextFreeId, IsTheSmallestNumberNoGroupCarries) {
    struct Case {
        std::initializer_list<const char*> taken;
        const char* next;
    };
    const Case cases[] = {
        {{}, "1"},
        {{"1", "2", "3", "4", "5", "6", "7"}, "8"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "10"},
        {{"2", "01", "A1"}, "1"}, // byte for byte: 01 is not 1
        {{"1", "3"}, "2"},
    };
    for (const Case& c : cases) {
        const IronGroups groups = GroupsWithIds(c.taken);
        EXPECT_EQ(PlacementManager::NextFreeId(groups), c.next);
    }
    // The complex variant follows the same rule: with "1" taken, it gives "2".
    ComplexIronGroups complex;
    AddComplexGroup(complex, ComplexIronProperties(), "1");
    EXPECT_EQ(PlacementManager::NextFreeComplexId(complex), "2");
}

// Each case expects the first group with an ID to keep it and every later repeat to take the next
// free number. With {"B", "A", "B", "A", "1"}, "1" is taken, so B's repeat gets "2" and A's repeat
// gets "3". Empty IDs are repeated too: {"", ""} gives {"", "1"}.
TEST(MergeIds, TheFirstOfEachIdKeepsItAndRepeatsGetFreeNumbers) {
    struct Case {
        std::initializer_list<const char*> ids;
        Ids merged;
    };
    const Case cases[] = {
        {{}, {}},
        {{"A"}, {"A"}},
        {{"3", "3", "3"}, {"3", "1", "2"}},
        {{"B", "A", "B", "A", "1"}, {"B", "A", "2", "3", "1"}},
        // Repeats of the earlier ID are numbered first.
        {{"X", "Y", "Y", "X"}, {"X", "Y", "2", "1"}},
        {{"", ""}, {"", "1"}},
    };
    for (const Case& c : cases) {
        IronGroups groups = GroupsWithIds(c.ids);
        PlacementManager manager(1);
        EXPECT_TRUE(manager.MergeIds(groups));
        EXPECT_EQ(IdsOf(groups), c.merged);
    }
}

// The progress object is set to cancel at step 2, so MergeIds reports failure. One phase is shown,
// and its second value equals the group count of 4.
TEST(MergeIds, ShowsItsPhaseAndStopsWhenCancelled) {
    IronGroups groups = GroupsWithIds({"5", "5", "6", "6"});
    RecordingProgress progress(2);
    PlacementManager manager(1, &progress);
    EXPECT_FALSE(manager.MergeIds(groups));
    EXPECT_EQ(progress.phases, (std::vector<std::pair<int32_t, int32_t>>{{4, 4}}));
    EXPECT_EQ(progress.steps, (std::vector<int32_t>{1, 2}));
    // Step 1 renamed the second 5; the cancel came before step 3's rename.
    EXPECT_EQ(IdsOf(groups), (Ids{"5", "1", "6", "6"}));

    // The silent manager shows no phase and takes no steps, so the cancel set for step 1 never
    // fires. It finishes and leaves {"5", "1", "6", "6"} merged.
    RecordingProgress quiet(1);
    PlacementManager silentManager(0, &quiet);
    silentManager.silent = 1;
    EXPECT_TRUE(silentManager.MergeIds(groups));
    EXPECT_TRUE(quiet.phases.empty());
    EXPECT_TRUE(quiet.steps.empty());
}

// Each case expects the natural order, with numbers compared by value (A2 < A9 < A10). IDs that
// compare equal, such as A1 and A01, keep their order. Sets with no consistent order expect the
// result the reference passes give, so the result can depend on the input order.
TEST(SortById, NaturalOrderKeepingEqualIdsInPlace) {
    struct Case {
        std::initializer_list<const char*> ids;
        Ids sorted;
    };
    const Case cases[] = {
        {{}, {}},
        {{"A"}, {"A"}},
        {{"A10", "A9", "A2"}, {"A2", "A9", "A10"}},
        {{"10", "9"}, {"9", "10"}},
        {{"B1", "A10"}, {"A10", "B1"}},
        {{"A1", "A01", "A0"}, {"A0", "A1", "A01"}},
        // Not transitive: the passes' own order.
        {{"A9", "A10", "A5x1"}, {"A9", "A10", "A5x1"}},
        {{"A5x1", "A10", "A9"}, {"A10", "A5x1", "A9"}},
        {{"10", "10a", "9"}, {"10", "10a", "9"}},
        {{"9", "10a", "10"}, {"10a", "9", "10"}},
    };
    for (const Case& c : cases) {
        IronGroups groups = GroupsWithIds(c.ids);
        PlacementManager manager(1);
        EXPECT_TRUE(manager.SortById(groups));
        EXPECT_EQ(IdsOf(groups), c.sorted);
    }
}

// A01 and A1 compare equal, so group A01 (member 1) stays before group A1 (member 3), and B comes
// last.
TEST(SortById, EqualIdsKeepTheirMembersOrder) {
    IronGroups groups = GroupsWithIds({"A01", "B", "A1"});
    PlacementManager manager(1);
    manager.SortById(groups);
    EXPECT_EQ(MembersOf(groups), (std::vector<std::vector<uint32_t>>{{1}, {3}, {2}}));
}

// One set has a consistent order and the other does not. A cancel at step 1 must fail on both, and
// each must end with the phase pair {5, 3}.
TEST(SortById, StopsWhenCancelledOnEitherPath) {
    for (auto ids : {std::initializer_list<const char*>{"3", "2", "1"},
                     std::initializer_list<const char*>{"A9", "A10", "A5x1"}}) {
        IronGroups groups = GroupsWithIds(ids);
        RecordingProgress progress(1);
        PlacementManager manager(1, &progress);
        EXPECT_FALSE(manager.SortById(groups));
        ASSERT_FALSE(progress.phases.empty());
        EXPECT_EQ(progress.phases.back(), (std::pair<int32_t, int32_t>{5, 3}));
    }
}

// Merging and sorting each show their own phase, and both carry the count of 3. The expected order
// is B, C9, C10.
TEST(SortComplexById, SortsComplexGroupsUnderItsOwnPhase) {
    ComplexIronGroups groups;
    for (const char* id : {"C10", "C9", "B"})
        AddComplexGroup(groups, ComplexIronProperties(), id);
    RecordingProgress progress;
    PlacementManager manager(1, &progress);
    EXPECT_TRUE(manager.MergeComplexIds(groups));
    EXPECT_TRUE(manager.SortComplexById(groups));
    EXPECT_EQ(IdsOf(groups), (Ids{"B", "C9", "C10"}));
    EXPECT_EQ(progress.phases, (std::vector<std::pair<int32_t, int32_t>>{{7, 3}, {8, 3}}));
}

} // namespace
} // namespace cutlisttest
