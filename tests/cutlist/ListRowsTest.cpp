// The cutting list's rows: which groups and complex rows are listed, how bar
// groups repeat their row, how repeated complex row IDs fold into one row,
// and the width of the data block.
#include "cutlist/ListRows.h"
#include "CutlistFixtures.h"

#include <gtest/gtest.h>

using namespace cutlisttest;
using Cutlist::BuildListRows;
using Cutlist::ListTable;

namespace {

// A complex element's rows: type row (marker, 0, count, 0), data values
// 'count' wide, an ID and listing values (c1..c5) per row.
struct ComplexRow {
    // The first type value. The tests expect rows whose marker is 90, 90.000001 or 89.999999 to be
    // left out, while 90.0001 and 0 are listed.
    double marker;
    // The third type value, which tells how many data values the row has.
    double count;
    const char* id; // null: no ID
    std::array<double, 5> listing;
};

// Builds a listed element with one flat entry per row in each list. Every row gets the type row
// (marker, 0, count, 0), `stored` data values numbered on from the previous row, ten extra values
// and the quality "Q" plus the row's index. Because `stored` is used for every row, the count can
// differ from the number of values stored.
ComplexIronProperties Complex(const std::vector<ComplexRow>& rows, std::size_t stored) {
    ComplexIronProperties key;
    key.isListing = 1;
    key.rowCount = static_cast<int32_t>(rows.size());
    key.listingRowCount = key.rowCount;
    key.typeValues.emplace();
    key.dataValues.emplace();
    key.extraValues.emplace();
    key.rowIds.emplace();
    key.rowQualities.emplace();
    for (auto& column : key.listingColumns)
        column.emplace();
    // n runs across all rows, and each row's extra values come from its last data number. With
    // stored 2, row 0 holds data 1, 2 and extras 200 to 209, and row 1 holds data 3, 4 and extras
    // 400 to 409. With stored 0, every row gets extras 0 to 9.
    double n = 0;
    for (const ComplexRow& r : rows) {
        key.typeValues->insert(key.typeValues->end(), {r.marker, 0, r.count, 0});
        for (std::size_t c = 0; c < stored; ++c)
            key.dataValues->push_back(++n);
        for (int c = 0; c < 10; ++c)
            key.extraValues->push_back(n * 100 + c);
        key.rowIds->push_back(r.id != nullptr ? r.id : "");
        key.rowQualities->push_back("Q" + std::to_string(key.rowQualities->size()));
        for (int c = 0; c < 5; ++c)
            key.listingColumns[c]->push_back(r.listing[c]);
    }
    return key;
}

// Collects the rows' IDs in table order, for comparing with expected lists.
std::vector<std::string> Ids(const ListTable& t) {
    std::vector<std::string> ids;
    for (const auto& row : t.rows)
        ids.push_back(row.id);
    return ids;
}

// The expectations are three rows for the bar, one for each of its three listing entries, and one
// row for the stirrup. The concrete and unlisted groups give no row.
TEST(BuildListRows, ListedPieceGroupsGiveOneRowPerBarListingEntryOrOne) {
    IronGroups groups;
    IronProperties bar = Bar({12, 4, 3.0}, 3, "B500");
    for (int c = 0; c < 5; ++c)
        bar.listingColumns[c] = {1.0 + c, 11.0 + c, 21.0 + c};
    bar.typeRows = {{1, 0, 3, 0}, {1, 0, 3, 0}, {1, 0, 3, 0}};
    bar.dataRows = {{12, 4, 3.0}, {12, 4, 2.0}, {12, 4, 1.0}};
    bar.extraRows = {std::vector<double>(10, 1), std::vector<double>(10, 2),
                     std::vector<double>(10, 3)};
    AddGroup(groups, bar, "A1");
    IronProperties stirrup = Bar({8, 12, 0.25, 0.45, 0.1}, 5, "S235");
    stirrup.isBar = 0;
    stirrup.listingColumns = {{{9}, {8}, {7}, {6}, {5}}};
    AddGroup(groups, stirrup, "S1");
    IronProperties concrete = Bar({1, 2, 3}, 3);
    concrete.isBar = 0;
    concrete.isConcrete = 1;
    AddGroup(groups, concrete, "0");
    IronProperties unlisted = Bar({20, 1, 6.0}, 3);
    unlisted.isListing = 0;
    AddGroup(groups, unlisted, "A2");

    // No complex groups are passed in, so only piece groups can give rows.
    const ListTable t = BuildListRows(groups, nullptr);
    EXPECT_EQ(Ids(t), (std::vector<std::string>{"A1", "A1", "A1", "S1"}));
    EXPECT_EQ(t.StringCells(),
              (std::vector<std::string>{"A1", "B500", "A1", "B500", "A1", "B500", "S1", "S235"}));
    // Five data columns: the stirrup's count; the bar's rows padded with 0.
    EXPECT_EQ(t.dataColumns, 5u);
    EXPECT_EQ(t.DataCells(), (std::vector<double>{12, 4, 3, 0, 0, 12, 4,  2,    0,    0,
                                                  12, 4, 1, 0, 0, 8,  12, 0.25, 0.45, 0.1}));
    EXPECT_EQ(t.ListingCells(), (std::vector<double>{1,  2,  3,  4,  5,  11, 12, 13, 14, 15,
                                                     21, 22, 23, 24, 25, 9,  8,  7,  6,  5}));
    // The third bar row takes its extra values from the third extra row, which is filled with 3.
    EXPECT_EQ(t.rows[2].extra[0], 3);
}

// The second row is the widest (7 values). When that row is left out, the data block is only 2
// wide, from the first row.
TEST(BuildListRows, ComplexRowsMarked90AreLeftOutAndCountForNothing) {
    struct Case {
        double marker;
        bool listed;
    };
    for (const Case& c : {Case{90.0, false}, Case{90.000001, false}, Case{89.999999, false},
                          Case{90.0001, true}, Case{0.0, true}}) {
        ComplexIronGroups complex;
        // The marked row is the widest: it must not widen the data block.
        AddComplexGroup(
            complex,
            Complex({{0, 2, "C1 - 1", {1, 1, 1, 1, 1}}, {c.marker, 7, "C1 - 2", {2, 2, 2, 2, 2}}},
                    7),
            "C1");
        const ListTable t = BuildListRows(IronGroups(), &complex);
        SCOPED_TRACE(c.marker);
        EXPECT_EQ(t.rows.size(), c.listed ? 2u : 1u);
        EXPECT_EQ(t.dataColumns, c.listed ? 7u : 2u);
    }
}

// The first two rows share "C1 - 1" and fold into one row. Columns 1, 4 and 5 add (1 + 10, 4 + 40,
// 5 + 50), and columns 2 and 3 take 20 and 30. The third row carries the same ID but has the
// marker 90, so it adds nothing.
TEST(BuildListRows, ARepeatedComplexRowIdFoldsIntoTheRowBefore) {
    ComplexIronGroups complex;
    AddComplexGroup(complex,
                    Complex({{0, 2, "C1 - 1", {1, 2, 3, 4, 5}},
                             {0, 2, "C1 - 1", {10, 20, 30, 40, 50}},
                             {90, 2, "C1 - 1", {100, 200, 300, 400, 500}},
                             {0, 2, "C1 - 2", {7, 7, 7, 7, 7}}},
                            2),
                    "C1");
    const ListTable t = BuildListRows(IronGroups(), &complex);
    ASSERT_EQ(Ids(t), (std::vector<std::string>{"C1 - 1", "C1 - 2"}));
    // Columns 1, 4 and 5 summed, 2 and 3 the later row's; the marked row's
    // ID repeats but it adds nothing.
    EXPECT_EQ(t.rows[0].listing, (std::array<double, 5>{11, 20, 30, 44, 55}));
    // Everything else is the first row's.
    EXPECT_EQ(t.rows[0].quality, "Q0");
    EXPECT_EQ(t.rows[0].data, (std::vector<double>{1, 2}));
    // The first row's data is 1, 2, so its extra values start at 200.
    EXPECT_EQ(t.rows[0].extra[0], 200);
    EXPECT_EQ(t.rows[1].listing, (std::array<double, 5>{7, 7, 7, 7, 7}));
}

// The marked row gives no row of its own. The next row repeats its ID and also gives no row, and
// it does not fold into the piece row A1, whose listing stays 1 to 5.
TEST(BuildListRows, ARepeatOfAMarkedFirstRowChangesNoOtherElementsRow) {
    IronGroups pieces;
    AddGroup(pieces, Bar({12, 1, 2.0}, 3), "A1");
    ComplexIronGroups complex;
    AddComplexGroup(
        complex,
        Complex({{90, 2, "C1 - 1", {1, 1, 1, 1, 1}}, {0, 2, "C1 - 1", {5, 5, 5, 5, 5}}}, 2), "C1");
    const ListTable t = BuildListRows(pieces, &complex);
    EXPECT_EQ(Ids(t), (std::vector<std::string>{"A1"}));
    EXPECT_EQ(t.rows[0].listing, (std::array<double, 5>{1, 2, 3, 4, 5}));
}

// The stirrup has no data values. The complex element's only row with data (4 values) is marked
// and left out, and its other row counts 0. The two listed rows therefore give a data block 0
// wide.
TEST(BuildListRows, NoDataValuesAnywhereGivesZeroColumns) {
    IronGroups pieces;
    IronProperties stirrup = Bar({}, 0);
    stirrup.isBar = 0;
    AddGroup(pieces, stirrup, "S1");
    ComplexIronGroups complex;
    AddComplexGroup(
        complex,
        Complex({{90, 4, "C1 - 1", {1, 1, 1, 1, 1}}, {0, 0, "C1 - 2", {1, 1, 1, 1, 1}}}, 4), "C1");
    const ListTable t = BuildListRows(pieces, &complex);
    EXPECT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.dataColumns, 0u);
    EXPECT_TRUE(t.DataCells().empty());
}

} // namespace
