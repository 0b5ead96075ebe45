// Complex equality: tolerant numbers, exact flags and texts, absent arrays.
#include "CutlistFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace cutlisttest {
namespace {

// Two rows, every array present.
ComplexIronProperties Beam() {
    // Two rows whose type rows hold 2 and 3 as their third values, so m is 3 and six data values
    // cover rowCount × m. The extra values give ten per row, the positions three per row, and the
    // flags, rotations, qualities and IDs one per row.
    ComplexIronProperties beam;
    beam.rowCount = 2;
    beam.typeValues = std::vector<double>{1, 0, 2, 0, 1, 0, 3, 0};
    beam.dataValues = std::vector<double>{10, 20, 0, 11, 21, 31};
    beam.extraValues = std::vector<double>(20, 0.5);
    beam.positions = std::vector<double>{0, 0, 0, 1, 1, 1};
    beam.mirrorFlags = std::vector<uint8_t>{0, 1};
    beam.rotations = std::vector<double>{0, 90};
    beam.rowQualities = std::vector<std::string>{"B500", "B500"};
    beam.rowIds = std::vector<std::string>{"B1 - 1", "B1 - 2"};
    beam.listingRowCount = 2;
    return beam;
}

// One table entry: change edits either or both copies of Beam, and equal is the result IsEqual
// must give in both directions.
struct ComplexCase {
    const char* name;
    std::function<void(ComplexIronProperties& a, ComplexIronProperties& b)> change;
    bool equal;
};

TEST(ComplexIronPropertiesIsEqual, TolerantNumbersExactTextsAndAbsentArrays) {
    const ComplexCase cases[] = {
        {"same", [](auto&, auto&) {}, true},
        {"position differs by 1e-6", [](auto&, auto& b) { (*b.positions)[4] += 1e-6; }, true},
        {"position differs by 1e-4", [](auto&, auto& b) { (*b.positions)[4] += 1e-4; }, false},
        {"rotation differs by 1e-4", [](auto&, auto& b) { (*b.rotations)[1] += 1e-4; }, false},
        {"type value differs by 1e-4", [](auto&, auto& b) { (*b.typeValues)[5] += 1e-4; }, false},
        {"data value within m differs", [](auto&, auto& b) { (*b.dataValues)[2] = 5; }, false},
        {"data beyond rowCount x m differs",
         [](auto& a, auto& b) {
             // Index 6 lies past the six values that rowCount 2 × m 3 covers, so a difference
             // there leaves the records equal.
             a.dataValues->push_back(1);
             b.dataValues->push_back(2);
         },
         true},
        {"extra value differs", [](auto&, auto& b) { (*b.extraValues)[19] = 0.6; }, false},
        {"extra value past 10 per row differs",
         [](auto& a, auto& b) {
             // Index 20 lies past ten extra values for each of the two rows.
             a.extraValues->push_back(1);
             b.extraValues->push_back(2);
         },
         true},
        {"mirror flag differs", [](auto&, auto& b) { (*b.mirrorFlags)[0] = 1; }, false},
        {"quality differs in case", [](auto&, auto& b) { (*b.rowQualities)[1] = "b500"; }, false},
        {"quality past rowCount differs",
         [](auto& a, auto& b) {
             // A third quality lies past rowCount 2.
             a.rowQualities->push_back("x");
             b.rowQualities->push_back("y");
         },
         true},
        {"row count differs", [](auto&, auto& b) { b.rowCount = 1; }, false},
        {"only one has rotations", [](auto&, auto& b) { b.rotations.reset(); }, false},
        {"both lack rotations",
         [](auto& a, auto& b) {
             // An array absent from both records counts as equal, while one absent from only one
             // record counts as different.
             a.rotations.reset();
             b.rotations.reset();
         },
         true},
        {"row ids, guid, listing take no part",
         [](auto&, auto& b) {
             (*b.rowIds)[0] = "X";
             // The guid, isListing, listingColumns and a row ID all change together, and the
             // records must still compare equal.
             b.guid = Numbered(4);
             b.isListing = 1;
             b.listingColumns[0] = std::vector<double>{5};
         },
         true},
        {"data array shorter than rowCount x m: the value only one holds differs",
         [](auto& a, auto&) { a.dataValues->resize(5); }, false},
        {"both data arrays shorter than rowCount x m",
         [](auto& a, auto& b) {
             // Both records lose index 5, so the values they both hold still match.
             a.dataValues->resize(5);
             b.dataValues->resize(5);
         },
         true},
        {"a huge count in the type values reads no further than the data",
         [](auto& a, auto& b) { (*a.typeValues)[7] = (*b.typeValues)[7] = 1e300; }, true},
        {"a quality array shorter than rowCount", [](auto& a, auto&) { a.rowQualities->resize(1); },
         false},
    };
    // Each case starts from two fresh Beams, so no change carries over to the next case.
    for (const ComplexCase& c : cases) {
        ComplexIronProperties a = Beam();
        ComplexIronProperties b = Beam();
        c.change(a, b);
        // Each case is checked from both sides because IsEqual takes the data count from the
        // record passed in. Every case in the table expects the same answer both ways.
        EXPECT_EQ(a.IsEqual(b), c.equal) << c.name;
        EXPECT_EQ(b.IsEqual(a), c.equal) << c.name << " (reversed)";
    }
}

TEST(ComplexIronPropertiesIsEqual, NoRowsAndNoArraysAreEqual) {
    // Default records have no rows and no arrays.
    EXPECT_TRUE(ComplexIronProperties().IsEqual(ComplexIronProperties()));
}

// The two records' type values agree within the tolerance but round to
// different counts: the record asked compares as many data values as the
// other's count says.
TEST(ComplexIronPropertiesIsEqual, DataCountIsTheOtherRecordsRoundedCount) {
    ComplexIronProperties a;
    a.rowCount = 1;
    // The two third values differ by 4e-6, which b.IsEqual(a) below shows is within the tolerance,
    // yet they round to different counts.
    a.typeValues = std::vector<double>{1, 0, 2.5 - 4e-6, 0}; // rounds to 2
    a.dataValues = std::vector<double>{1, 2, 3, 4};
    ComplexIronProperties b = a;
    (*b.typeValues)[2] = 2.5; // rounds to 3
    (*b.dataValues)[2] = 9;
    // a asks with b's count of 3, so index 2 (3 against 9) is compared and differs.
    EXPECT_FALSE(a.IsEqual(b)); // 3 values compared
    // b asks with a's count of 2, so only indexes 0 and 1 are compared, and they match.
    EXPECT_TRUE(b.IsEqual(a));  // 2 values compared
}

TEST(ComplexIronPropertiesIsEqual, DataCountFollowsTheOtherRecordsTypeValuesRounded) {
    // m is the largest value 3 of the other's type rows, rounded: 2.5 -> 3.
    ComplexIronProperties a;
    a.rowCount = 1;
    a.typeValues = std::vector<double>{1, 0, 2.5, 0};
    a.dataValues = std::vector<double>{1, 2, 3, 4};
    ComplexIronProperties b = a;
    (*b.dataValues)[3] = 9; // beyond m
    // With rowCount 1 and m 3, only indexes 0 to 2 are compared, so the difference at index 3 is
    // ignored.
    EXPECT_TRUE(a.IsEqual(b));
    (*b.dataValues)[2] = 9;
    // Index 2 lies within m and now differs.
    EXPECT_FALSE(a.IsEqual(b));
}

} // namespace
} // namespace cutlisttest
