// A complex element's pieces: ordered by their geometry, then numbered.
#include "CutlistFixtures.h"
#include "cutlist/PlacementManager.h"

#include <gtest/gtest.h>

namespace cutlisttest {
namespace {

using Cutlist::PlacementManager;
using Members = std::vector<std::vector<uint32_t>>;

IronProperties Shaped(std::vector<double> data, int count, double extra, uint32_t n) {
    IronProperties piece = Bar(std::move(data), count);
    piece.extraRows[0][0] = extra;
    piece.guid = Numbered(n);
    return piece;
}

// Each case puts one piece per group, all under the ID "x", sorts them and expects the groups'
// member numbers in the listed order. For example, in "first value decides" the values 3, 1 and 2
// belong to pieces 1, 2 and 3, so the expected order is 2, 3, 1.
TEST(SortByGeometry, OrdersOnCountedDataValuesThenTheFirstExtraValue) {
    struct Case {
        const char* name;
        std::vector<IronProperties> pieces;
        std::vector<uint32_t> order;
    };
    // The piece has no type, data or extra rows. The case expects the order 1, 9, 2 to stay as
    // added, even though piece 1's value 5 is larger than piece 2's value 1.
    IronProperties bare;
    bare.guid = Numbered(9);
    const Case cases[] = {
        {"first value decides",
         {Shaped({3}, 1, 0, 1), Shaped({1}, 1, 0, 2), Shaped({2}, 1, 0, 3)},
         {2, 3, 1}},
        {"values beyond the count do not",
         {Shaped({1, 9}, 1, 0, 1), Shaped({1, 2}, 1, 0, 2)},
         {1, 2}},
        {"second value decides within the count",
         {Shaped({1, 9}, 2, 0, 1), Shaped({1, 2}, 2, 0, 2)},
         {2, 1}},
        {"differences below 1e-5 count as equal",
         {Shaped({1 + 5e-6, 9}, 2, 0, 1), Shaped({1, 2}, 2, 0, 2)},
         {2, 1}},
        {"equal data: the smaller extra value first",
         {Shaped({1}, 1, 5, 1), Shaped({1}, 1, 2, 2), Shaped({1}, 1, 2 + 1e-6, 3)},
         {2, 3, 1}},
        {"a group without rows stays",
         {Shaped({5}, 1, 0, 1), bare, Shaped({1}, 1, 0, 2)},
         {1, 9, 2}},
        {"short rows are read to their end",
         {Shaped({2}, 4, 0, 1), Shaped({1, 7}, 4, 0, 2)},
         {2, 1}},
    };
    for (const Case& c : cases) {
        IronGroups groups;
        for (const IronProperties& piece : c.pieces)
            AddGroup(groups, piece, "x");
        // The same manager setup is used in every case, with no progress object.
        PlacementManager manager(0);
        EXPECT_TRUE(manager.SortByGeometry(groups));
        Members expected;
        for (uint32_t n : c.order)
            expected.push_back({n});
        EXPECT_EQ(MembersOf(groups), expected) << c.name;
    }
}

// The second type row has a count of 1, so the only difference between the two pieces is the first
// value of the second data row: 8 for piece 1 and 4 for piece 2.
TEST(SortByGeometry, KeysWithSeveralRowsCompareRowByRow) {
    IronProperties a = Shaped({1}, 1, 0, 1);
    a.typeRows.push_back({1, 0, 1, 0});
    a.dataRows.push_back({8});
    // The copy shares every row with a and differs only in its number and its second data row.
    IronProperties b = a;
    b.guid = Numbered(2);
    b.dataRows[1][0] = 4;
    IronGroups groups;
    AddGroup(groups, a, "x");
    AddGroup(groups, b, "x");
    PlacementManager(0).SortByGeometry(groups);
    // Both pieces tie on the first row, so 4 < 8 in the second row puts piece 2 first.
    EXPECT_EQ(MembersOf(groups), (Members{{2}, {1}}));
}

// The expectation is that concrete groups get "0" whatever their old ID was ("7" or "0"), and the
// other groups are numbered 1, 2, 3 in group order, replacing "B", "" and "1".
TEST(RenumberIds, NumbersPiecesInOrderAndConcreteZero) {
    IronProperties block;
    block.isConcrete = 1;
    IronGroups groups;
    AddGroup(groups, block, "7");
    AddGroup(groups, Bar({1}, 1), "B");
    AddGroup(groups, block, "0");
    AddGroup(groups, Bar({2}, 1), "");
    IronProperties stirrup;
    stirrup.isStirrup = 1;
    AddGroup(groups, stirrup, "1");
    PlacementManager manager(0);
    EXPECT_TRUE(manager.RenumberIds(groups));
    EXPECT_EQ(IdsOf(groups), (std::vector<std::string>{"0", "1", "0", "2", "3"}));

    // An empty list still counts as success.
    IronGroups none;
    EXPECT_TRUE(manager.RenumberIds(none));
}

} // namespace
} // namespace cutlisttest
