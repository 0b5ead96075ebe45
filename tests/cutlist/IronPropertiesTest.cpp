// Piece equality: which pieces share an ID.
#include "CutlistFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace cutlisttest {
namespace {

// Each case changes two equal bars, then checks a.IsEqual(b) and b.IsEqual(a) separately, because
// at least one case expects different answers in the two directions.
struct EqualityCase {
    const char* name;
    std::function<void(IronProperties& a, IronProperties& b)> change;
    bool equal;
    bool equalReversed;
};

TEST(IronPropertiesIsEqual, DecidesOnTypeDataQualityAndFilteredExtraValues) {
    const EqualityCase cases[] = {
        {"same bar", [](IronProperties&, IronProperties&) {}, true, true},
        {"data beyond the count differs",
         [](IronProperties& a, IronProperties& b) {
             // Both bars count 3 data values, so the fourth value is ignored.
             a.dataRows[0].push_back(7.0);
             b.dataRows[0].push_back(8.0);
         },
         true, true},
        {"data within the count differs by 1e-9",
         [](IronProperties&, IronProperties& b) { b.dataRows[0][1] += 1e-9; }, false, false},
        {"fifth type value differs",
         [](IronProperties& a, IronProperties& b) {
             // Only the first four type values take part, so this fifth value is ignored.
             a.typeRows[0].push_back(1.0);
             b.typeRows[0].push_back(2.0);
         },
         true, true},
        {"second type value differs",
         [](IronProperties&, IronProperties& b) { b.typeRows[0][1] = 5; }, false, false},
        {"one type row more", [](IronProperties&, IronProperties& b) { b.typeRows.push_back({}); },
         false, false},
        {"quality differs in case only",
         [](IronProperties&, IronProperties& b) { Cutlist::CopyIdText(b.quality, "b500"); }, true,
         true},
        {"quality differs",
         [](IronProperties&, IronProperties& b) { Cutlist::CopyIdText(b.quality, "S235"); }, false,
         false},
        {"ids, positions, flags and listing take no part",
         [](IronProperties&, IronProperties& b) {
             // Guid, position, angle, flags and listing totals all change here, yet the bars stay
             // equal in both directions.
             b.guid = Numbered(9);
             b.position[0] = 4;
             b.angle = 1;
             b.isListing = 0;
             b.mirrored = 1;
             b.listingColumns[0][0] = 99;
         },
         true, true},
        {"extra values differ without a filter length",
         [](IronProperties&, IronProperties& b) { b.extraRows[0][0] = 3; }, true, true},
        {"extra values differ, one with a filter length",
         [](IronProperties& a, IronProperties& b) {
             // The filter length is set on a alone, and the first extra values then differ (the
             // base value against 3). Both directions report unequal.
             a.filterLength = 1;
             b.extraRows[0][0] = 3;
         },
         false, false},
        {"later extra values differ with a filter length",
         [](IronProperties& a, IronProperties& b) {
             // A filter length of 1 compares only the first extra value, so a difference in the
             // second is ignored.
             a.filterLength = 1;
             b.extraRows[0][1] = 3;
         },
         true, true},
        {"the asked piece lacks an extra row the other has",
         [](IronProperties& a, IronProperties&) {
             // Equality is not symmetric here: a, which has no extra rows, is unequal to b, but b
             // is equal to a.
             a.filterLength = 1;
             a.extraRows.clear();
         },
         false, true},
        {"a data row shorter than the count: the value only one holds differs",
         [](IronProperties& a, IronProperties& b) {
             // Both rows are read to their end within the count of 3, so the 3 that only b holds
             // makes the bars unequal.
             a.dataRows[0] = {1, 2};
             b.dataRows[0] = {1, 2, 3};
         },
         false, false},
        {"both data rows shorter than the count",
         [](IronProperties& a, IronProperties& b) {
             // Both rows stop at 2 values and match, so the count of 3 does not make them unequal.
             a.dataRows[0] = {1, 2};
             b.dataRows[0] = {1, 2};
         },
         true, true},
        {"the library's type row [1, 1, 3, 0] counts three data values, not the free fourth",
         [](IronProperties& a, IronProperties& b) {
             // The count is the third type value (3), so the third data values are compared: 2.5
             // against 3.0.
             a.typeRows[0] = b.typeRows[0] = {1, 1, 3, 0};
             a.dataRows[0] = {12, 4, 2.5};
             b.dataRows[0] = {12, 4, 3.0};
         },
         false, false},
        {"a count of 1.5 compares two values",
         [](IronProperties& a, IronProperties& b) {
             // The case expects a count of 1.5 to compare two values, so b's second value 9
             // against a's 20 makes the bars unequal.
             a.typeRows[0][2] = b.typeRows[0][2] = 1.5;
             b.dataRows[0][1] = 9;
         },
         false, false},
        {"a NaN count compares no values",
         [](IronProperties& a, IronProperties& b) {
             // Both directions are expected to be unequal, even though the NaN is the same in both
             // type rows.
             a.typeRows[0][2] = b.typeRows[0][2] = std::numeric_limits<double>::quiet_NaN();
         },
         false, false},
        {"a NaN data value equals nothing",
         [](IronProperties& a, IronProperties& b) {
             // NaN equals nothing, including itself, so identical NaN data makes the bars unequal.
             a.dataRows[0][0] = b.dataRows[0][0] = std::numeric_limits<double>::quiet_NaN();
         },
         false, false},
        {"data rows without a type row compare nothing",
         [](IronProperties& a, IronProperties& b) {
             // A second data row with no type row behind it is not compared, so 1 against 2 is
             // ignored.
             a.dataRows.push_back({1});
             b.dataRows.push_back({2});
         },
         true, true},
    };
    for (const EqualityCase& c : cases) {
        IronProperties a = Bar({10, 20, 30}, 3);
        IronProperties b = Bar({10, 20, 30}, 3);
        c.change(a, b);
        EXPECT_EQ(a.IsEqual(b), c.equal) << c.name;
        EXPECT_EQ(b.IsEqual(a), c.equalReversed) << c.name << " (reversed)";
    }
}

// A new record has a null guid, an empty quality and no type rows, and two such records are equal.
TEST(IronPropertiesIsEqual, NewRecordsAreAllZeroAndEqual) {
    IronProperties a;
    IronProperties b;
    EXPECT_EQ(a.guid, APINULLGuid);
    EXPECT_EQ(a.quality[0], '\0');
    EXPECT_TRUE(a.typeRows.empty());
    EXPECT_TRUE(a.IsEqual(b));
}

// Changing the copy's data, listing and quality must leave a's 1, 4 and 'B' untouched.
TEST(IronProperties, CopiesListsDeeply) {
    IronProperties a = Bar({1, 2}, 2);
    IronProperties b = a;
    b.dataRows[0][0] = 5;
    b.listingColumns[3][0] = 9;
    b.quality[0] = 'X';
    EXPECT_EQ(a.dataRows[0][0], 1);
    EXPECT_EQ(a.listingColumns[3][0], 4);
    EXPECT_EQ(a.quality[0], 'B');
}

// Columns 1, 4 and 5 add row by row, and columns 2 and 3 keep the key's values. The key has two
// rows, so only two are written: 1 + 10 = 11, 4 + 40 = 44 and 5 + 50 = 55.
TEST(ListingTotals, AddColumnsOneFourFiveWithinBothRows) {
    std::array<std::vector<double>, 5> key = {{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}};
    // Three rows into a key of two: the third is not written.
    std::array<std::vector<double>, 5> more = {
        {{10, 10, 10}, {20, 20, 20}, {30, 30, 30}, {40, 40, 40}, {50, 50}}};
    Cutlist::AddListingTotals(key, more);
    EXPECT_EQ(key[0], (std::vector<double>{11, 11}));
    EXPECT_EQ(key[1], (std::vector<double>{2, 2}));
    EXPECT_EQ(key[2], (std::vector<double>{3, 3}));
    EXPECT_EQ(key[3], (std::vector<double>{44, 44}));
    EXPECT_EQ(key[4], (std::vector<double>{55, 55}));

    // Column 1 sets the row count; a shorter other column is read to its end.
    std::array<std::vector<double>, 5> wide = {{{1, 1, 1}, {}, {}, {1}, {}}};
    // Column 4 of wide holds one value, so only target's first row gains it (0 + 1). Column 5 of
    // wide is empty, so target keeps its zeros.
    std::array<std::vector<double>, 5> target = {{{0, 0, 0}, {}, {}, {0, 0, 0}, {0, 0, 0}}};
    Cutlist::AddListingTotals(target, wide);
    EXPECT_EQ(target[0], (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(target[3], (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(target[4], (std::vector<double>{0, 0, 0}));
}

} // namespace
} // namespace cutlisttest
