// Reading's grouping: first matching group only, free IDs, listing totals.
#include "cutlist/Grouping.h"
#include "CutlistFixtures.h"

#include <gtest/gtest.h>

namespace cutlisttest {
namespace {

using Members = std::vector<std::vector<uint32_t>>;

// Gives the copy a numbered guid so that MembersOf can tell the pieces apart, and wraps it in the
// unique_ptr that Add takes.
std::unique_ptr<IronProperties> Piece(IronProperties piece, uint32_t n) {
    piece.guid = Numbered(n);
    return std::make_unique<IronProperties>(piece);
}

// Pieces 1 and 3 are equal and share "A", so they join one group. Piece 2 has another ID and piece
// 4 another shape, so each starts its own group, placed in order of first appearance. Column 1
// sums to 1 + 1 = 2, while column 2 keeps the single piece's 2.
TEST(PieceGrouping, EqualPiecesWithOneIdShareAGroupOthersStartTheirOwn) {
    IronGroups groups;
    Cutlist::PieceGrouping grouping(groups);
    grouping.Add(Piece(Bar({1}, 1), 1), "A", false);
    grouping.Add(Piece(Bar({1}, 1), 2), "B", false); // other ID
    grouping.Add(Piece(Bar({1}, 1), 3), "A", false);
    grouping.Add(Piece(Bar({2}, 1), 4), "A", false); // other shape, same ID
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(MembersOf(groups), (Members{{1, 3}, {2}, {4}}));
    EXPECT_EQ(groups[0]->key.listingColumns[0][0], 2);
    EXPECT_EQ(groups[0]->key.listingColumns[1][0], 2); // column 2 is not summed
}

// With "1" and "3" taken, the first empty ID gets "2". The second piece is equal to the first but
// is not matched to it, so it gets the next free number, "4".
TEST(PieceGrouping, EmptyIdsGetFreeNumbersAndNeverMatchAgain) {
    IronGroups groups = GroupsWithIds({"1", "3"});
    Cutlist::PieceGrouping grouping(groups);
    grouping.Add(Piece(Bar({7}, 1), 10), "", false);
    grouping.Add(Piece(Bar({7}, 1), 11), "", false);
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"1", "3", "2", "4"}));
}

// The empty ID becomes "0", and the text "0" joins that group. A concrete piece with "5" still
// starts a second group, and that group also carries "0".
TEST(PieceGrouping, ConcreteGroupsCarryZeroAndJoinOnlyByTheTextZero) {
    IronProperties block;
    block.isConcrete = 1;
    block.isListing = 1;
    IronGroups groups;
    Cutlist::PieceGrouping grouping(groups);
    grouping.Add(Piece(block, 1), "", false);
    grouping.Add(Piece(block, 2), "0", false);
    grouping.Add(Piece(block, 3), "5", false);
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(MembersOf(groups), (Members{{1, 2}, {3}}));
}

// When not silent, only the listed third piece adds to the totals (column 1 is 1, column 4 is 4).
// When silent, all three add (3 and 12). Column 3 stays at the single piece's 3 in both runs, and
// the key ends up listed either way.
TEST(PieceGrouping, OnlyListedPiecesAddUnlessSilent) {
    IronProperties unlisted = Bar({1}, 1);
    unlisted.isListing = 0;
    for (bool silent : {false, true}) {
        IronGroups groups;
        Cutlist::PieceGrouping grouping(groups);
        grouping.Add(Piece(unlisted, 1), "A", silent);
        grouping.Add(Piece(unlisted, 2), "A", silent);
        grouping.Add(Piece(Bar({1}, 1), 3), "A", silent);
        const IronProperties& key = groups[0]->key;
        EXPECT_EQ(key.listingColumns[0][0], silent ? 3 : 1) << silent;
        EXPECT_EQ(key.listingColumns[3][0], silent ? 12 : 4) << silent;
        EXPECT_EQ(key.listingColumns[2][0], 3) << silent; // per piece, never zeroed
        EXPECT_EQ(key.isListing, 1) << silent;
    }
}

TEST(PieceGrouping, ARecordEqualToSeveralGroupsJoinsOnlyTheFirst) {
    // Groups 1 and 2 differ on the filtered extra value; the record has no
    // extra rows and equals both.
    IronProperties first = Bar({1}, 1);
    // With a filter length, the first extra value takes part in equality, so first (1) and second
    // (2) differ from each other.
    first.filterLength = 1;
    first.extraRows = {{1}};
    IronProperties second = Bar({1}, 1);
    second.extraRows = {{2}};
    IronProperties record = Bar({1}, 1);
    record.extraRows.clear();
    IronGroups groups;
    AddGroup(groups, first, "A");
    AddGroup(groups, second, "A");
    Cutlist::PieceGrouping grouping(groups);
    // Add returns the group it joined, and this is compared by address with the stored group
    // pointer.
    Cutlist::IronArrayByProperty& joined = grouping.Add(Piece(record, 9), "A", false);
    EXPECT_EQ(&joined, groups[0]);
    EXPECT_EQ(groups[0]->members.GetItemCount(), 2u);
    EXPECT_EQ(groups[1]->members.GetItemCount(), 1u);
    // The second group's column 1 still holds only its own piece's 1, which shows the record was
    // added to one group only.
    EXPECT_EQ(groups[1]->key.listingColumns[0][0], 1);
}

TEST(PieceGrouping, ALongIdIsCutAsItsGroupsIdIs) {
    // A 1500-character ID used twice must still match itself, so both pieces end up in one group.
    const std::string longId(1500, 'q');
    IronGroups groups;
    Cutlist::PieceGrouping grouping(groups);
    grouping.Add(Piece(Bar({1}, 1), 1), longId.c_str(), false);
    grouping.Add(Piece(Bar({1}, 1), 2), longId.c_str(), false);
    EXPECT_EQ(groups.GetItemCount(), 1u);
}

// The two elements differ by 1e-6 in one position and share "B", so they join. The third element
// is equal to them, but it has an empty ID, so it gets a free number and starts group "1".
TEST(ComplexGrouping, JoinsTolerantlyEqualElementsWithTheSameId) {
    ComplexIronProperties beam;
    beam.rowCount = 1;
    beam.positions = std::vector<double>{0, 0, 0};
    beam.listingRowCount = 1;
    for (auto& column : beam.listingColumns)
        column = std::vector<double>{1};
    ComplexIronProperties near = beam;
    (*near.positions)[0] = 1e-6;
    near.isListing = 1;

    ComplexIronGroups groups;
    Cutlist::ComplexGrouping grouping(groups);
    grouping.Add(std::make_unique<ComplexIronProperties>(beam), "B", false);
    grouping.Add(std::make_unique<ComplexIronProperties>(near), "B", false);
    grouping.Add(std::make_unique<ComplexIronProperties>(near), "", false);
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"B", "1"}));
    EXPECT_EQ(groups[0]->members.GetItemCount(), 2u);
    // The unlisted first element started at 0; the listed one added 1.
    EXPECT_EQ((*groups[0]->key->listingColumns[0])[0], 1);
    // Column 2 is not summed, so it holds one element's 1. The key becomes listed once a listed
    // element joins.
    EXPECT_EQ((*groups[0]->key->listingColumns[1])[0], 1);
    EXPECT_EQ(groups[0]->key->isListing, 1);
}

} // namespace
} // namespace cutlisttest
