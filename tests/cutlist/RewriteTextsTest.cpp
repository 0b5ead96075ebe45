// The IDs written on pieces and complex rows, cut safely at 1023 bytes.
#include "cutlist/RewriteTexts.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Cutlist::RenumberedRowId;

TEST(PieceIdText, PrefixAndIdOrTheIdAlone) {
    // A prefix and the ID are joined with " - "; a null prefix gives the ID alone.
    EXPECT_EQ(Cutlist::PieceIdText("C1", "5"), "C1 - 5");
    EXPECT_EQ(Cutlist::PieceIdText(nullptr, "5"), "5");
    const std::string longPrefix(1020, 'p');
    // The 1020-character prefix plus " - " reaches the 1023-character limit, so the ID "55" is
    // dropped entirely.
    EXPECT_EQ(Cutlist::PieceIdText(longPrefix.c_str(), "55"), longPrefix + " - ");
    const std::string longId(3000, 'i');
    EXPECT_EQ(Cutlist::PieceIdText(nullptr, longId.c_str()).size(), 1023u);
}

TEST(RenumberedRowId, KeepsTheTextFromBeforeTheLastDashOrNumbersTheRow) {
    struct Case {
        std::optional<std::string> rowId;
        const char* renumbered;
    };
    // Group "C2", number 3 and row 4: "C1 - 7" becomes "C2 - 7" and "C1-7" becomes "C21-7"; "-7",
    // "x-7", "7" and "" fall back to "C2 - 4"; an absent row ID gives "3 - 4".
    const Case cases[] = {
        {std::string("C1 - 7"), "C2 - 7"},  {std::string("C1-7"), "C21-7"},
        {std::string("-7"), "C2 - 4"},      {std::string("x-7"), "C2 - 4"},
        {std::string("7"), "C2 - 4"},       {std::string(""), "C2 - 4"},
        {std::string("A-B - 3"), "C2 - 3"}, {std::nullopt, "3 - 4"},
    };
    for (const Case& c : cases) {
        const std::string* rowId = c.rowId ? &*c.rowId : nullptr;
        EXPECT_EQ(RenumberedRowId("C2", 3, 4, rowId), c.renumbered) << (rowId ? *rowId : "absent");
    }
}

TEST(RenumberedRowId, LooksForTheDashInTheFirstThousandCharactersOnly) {
    const std::string late = std::string(1200, 'a') + "-9";
    // The only dash lies past the first thousand characters, so it is not found and the row is
    // numbered "G - 2".
    EXPECT_EQ(RenumberedRowId("G", 1, 2, &late), "G - 2");
    const std::string early = "ab-" + std::string(1200, 'z');
    const std::string renumbered = RenumberedRowId("G", 1, 2, &early);
    // The rewritten ID is cut to 1023 characters, and below a 1100-character group name alone is
    // cut the same way.
    EXPECT_EQ(renumbered.size(), 1023u);
    EXPECT_EQ(renumbered.substr(0, 4), "Gb-z");
    const std::string longGroup(1100, 'g');
    const std::string rowId = "C1 - 7";
    EXPECT_EQ(RenumberedRowId(longGroup.c_str(), 1, 1, &rowId), longGroup.substr(0, 1023));
}

TEST(RenumberRowIds, RewritesTheIdsThatExistAndNumbersTheRest) {
    Cutlist::ComplexIronProperties member;
    member.listingRowCount = 3;
    member.rowIds = std::vector<std::string>{"B1 - 1", "B1-2"};
    // Rows with a stored ID are rewritten and those IDs updated in place; the third row, which has
    // none, is numbered "2 - 3".
    const std::vector<std::string> texts = Cutlist::RenumberRowIds(member, "B7", 2);
    EXPECT_EQ(texts, (std::vector<std::string>{"B7 - 1", "B71-2", "2 - 3"}));
    EXPECT_EQ(*member.rowIds, (std::vector<std::string>{"B7 - 1", "B71-2"}));

    Cutlist::ComplexIronProperties none;
    none.listingRowCount = 1;
    // Without stored IDs every row is numbered, and rowIds stays absent rather than being created.
    EXPECT_EQ(Cutlist::RenumberRowIds(none, "B7", 5), (std::vector<std::string>{"5 - 1"}));
    EXPECT_FALSE(none.rowIds.has_value());
}

} // namespace
