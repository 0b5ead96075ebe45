// Reading placed objects into property records through the stand-in host:
// the crowning's reduction of bar rows, listing columns of any width, and
// complex row counts decided by the last array in record order.
#include "AddonHost.h"

#include "cutlist/PieceReaders.h"
#include "host/HostHandle.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using hostsim::Param;
using hostsim::ParamList;

// The base setup runs before the library is loaded, so every test starts with the library parts
// that Place names already available.
class PieceReadersTest : public AddonTest {
  protected:
    void SetUp() override {
        AddonTest::SetUp();
        LoadLibrary();
    }

    // An object whose named parameters are replaced by params, appended in
    // their order.
    API_Guid Place(const char* part, const ParamList& params) {
        // Each given parameter first removes every same-named one from the object's list and is
        // then appended, so names never repeat and the given parameters end up last, in their
        // order; the row-count test depends on this order.
        const API_Guid guid = project().AddObject(part, {2.0, 3.0}, {}, 1);
        hostsim::ParamList& own = project().Find(guid)->params;
        for (const Param& p : params) {
            own.erase(std::remove_if(own.begin(), own.end(),
                                     [&](const Param& o) { return o.name == p.name; }),
                      own.end());
            own.push_back(p);
        }
        return guid;
    }

    // The element and its memo are fetched from the host, and both calls are expected to succeed,
    // before the reader fills record; the kind value chooses how rows are treated (1 for the
    // crowning cases, 2 for the beam, 0 in the listing test).
    bool ReadPiece(const API_Guid& guid, int32_t kind, Cutlist::IronProperties& record) {
        HostElementRecord elem{};
        elem.header.guid = guid;
        EXPECT_EQ(HostGetElement(&elem), NoError);
        HostMemo memo;
        EXPECT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_All), NoError);
        char id[Cutlist::IdTextSize] = {};
        return Cutlist::ReadIronProperties(elem, *memo, true, false, false, kind, id, record);
    }

    bool ReadComplex(const API_Guid& guid, Cutlist::ComplexIronProperties& record) {
        HostElementRecord elem{};
        elem.header.guid = guid;
        EXPECT_EQ(HostGetElement(&elem), NoError);
        HostMemo memo;
        EXPECT_EQ(HostGetElementMemo(&guid, memo.Get(), APIMemoMask_All), NoError);
        char id[Cutlist::IdTextSize] = {};
        return Cutlist::ReadComplexIronProperties(elem, *memo, id, record);
    }
};

// One parameterised bar case: its name is used as the test name, kind goes to ReadPiece, params
// replace the part's defaults, and dataRows is the ironData table the reader must return.
struct BarCase {
    const char* name;
    int32_t kind;
    ParamList params;
    Cutlist::ValueRows dataRows;
};

class BarRowsTest : public PieceReadersTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarRowsTest, KeepsOrReducesTheRows) {
    ParamList params = GetParam().params;
    // The case's own parameters come first, and this flag is appended after them in every case.
    params.push_back(Param::Number("bIronPlacedManual", 1));
    const API_Guid bar = Place("rf_rebar", params);
    Cutlist::IronProperties record;
    ASSERT_TRUE(ReadPiece(bar, GetParam().kind, record));
    EXPECT_EQ(record.dataRows, GetParam().dataRows);
    // For kind 1 both the symbol box and the bounds collapse onto the position on x and y; for
    // other kinds the x extent must stay open.
    if (GetParam().kind == 1) {
        // A crowning's bar shrinks to its placement point.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(record.symbolMin[i], record.position[i]);
            EXPECT_EQ(record.symbolMax[i], record.position[i]);
            EXPECT_EQ(record.boundsMin[i], record.position[i]);
            EXPECT_EQ(record.boundsMax[i], record.position[i]);
        }
    } else {
        EXPECT_LT(record.symbolMin[0], record.symbolMax[0]);
        EXPECT_LT(record.boundsMin[0], record.boundsMax[0]);
    }
}

// In the crowning case the third ironType value of each row is 5 and 3: row {12,4,3,1,2} becomes
// {12,1,1,0,0}, all five being counted, while row {16,2,5,7,9} becomes {16,1,1,7,9}, keeping 7 and
// 9. The beam case keeps both rows as given.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BarRowsTest,
    ::testing::Values(
        // Counted values past the first become 0, the second and third 1,
        // values beyond the count stay.
        BarCase{"Crowning",
                1,
                {Param::Numbers("ironType", 2, 4, {1, 0, 5, 0, 1, 0, 3, 0}),
                 Param::Numbers("ironData", 2, 5, {12, 4, 3, 1, 2, 16, 2, 5, 7, 9})},
                {{12, 1, 1, 0, 0}, {16, 1, 1, 7, 9}}},
        // A row shorter than its count is not written past its end.
        BarCase{"CrowningShortRow",
                1,
                {Param::Numbers("ironType", 1, 4, {1, 0, 5, 0}),
                 Param::Numbers("ironData", 1, 2, {12, 4})},
                {{12, 1}}},
        BarCase{"Beam",
                2,
                {Param::Numbers("ironType", 2, 4, {1, 0, 5, 0, 1, 0, 3, 0}),
                 Param::Numbers("ironData", 2, 5, {12, 4, 3, 1, 2, 16, 2, 5, 7, 9})},
                {{12, 4, 3, 1, 2}, {16, 2, 5, 7, 9}}}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// The array has two rows of three values, yet five columns are read at a stride of 5: column 0
// takes flat items 0 and 5, giving 1 and 6, while column 1's second item would be index 6, past
// the six values, so it reads 0.
TEST_F(PieceReadersTest, ListingColumnsOfANarrowArrayReadOnlyWhatIsThere) {
    const API_Guid bar =
        Place("rf_rebar", {Param::Numbers("ironListingData", 2, 3, {1, 2, 3, 4, 5, 6})});
    Cutlist::IronProperties record;
    ASSERT_TRUE(ReadPiece(bar, 0, record));
    // Row r of column c is value 5r + c; what lies past the end is 0.
    const std::array<std::vector<double>, 5> want = {{{1, 6}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}};
    EXPECT_EQ(record.listingColumns, want);
}

// The ID array has three rows and the listing array two, and whichever of them was appended last
// sets listingRowCount: 2 when listing follows ids, 3 when ids follow listing. The ID count and
// listing column 4 ({5, 10}) are the same in both orders.
TEST_F(PieceReadersTest, TheLastArrayInRecordOrderDecidesTheListingRowCount) {
    const Param ids = Param::Texts("ironID", 3, 1, {"C1 - 1", "C1 - 2", "C1 - 3"});
    const Param listing = Param::Numbers("ironListingData", 2, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    struct Case {
        ParamList order;
        int32_t rows;
    };
    for (const Case& c : {Case{{ids, listing}, 2}, Case{{listing, ids}, 3}}) {
        const API_Guid beam = Place("rf_beam", c.order);
        Cutlist::ComplexIronProperties record;
        ASSERT_TRUE(ReadComplex(beam, record));
        EXPECT_EQ(record.listingRowCount, c.rows);
        ASSERT_TRUE(record.rowIds.has_value());
        EXPECT_EQ(record.rowIds->size(), 3u);
        ASSERT_TRUE(record.listingColumns[4].has_value());
        EXPECT_EQ(*record.listingColumns[4], (std::vector<double>{5, 10}));
    }
}

} // namespace
