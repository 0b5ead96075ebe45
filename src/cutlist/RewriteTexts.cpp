/*
 * Builds the ID texts that the rewrite writes: a piece's text from an optional prefix and its
 * group's ID, and each complex row's text, which keeps the tail of its old ID from the last '-' on
 * or else numbers the row. RenumberRowIds applies RenumberedRowId to every listed row and writes
 * the new text back into the rows that had an ID.
 */
#include "cutlist/RewriteTexts.h"

#include "cutlist/IdText.h"

#include <algorithm>

namespace Cutlist {

namespace {

// Only this much of a row's ID is looked at for its last '-'.
constexpr std::size_t RowIdLookAhead = 1000;

} // namespace

std::string PieceIdText(const char* prefix, const char* groupId) {
    char text[IdTextSize];
    if (prefix != nullptr)
        FormatIdText(text, "%s - %s", prefix, groupId);
    else
        FormatIdText(text, "%s", groupId);
    return text;
}

std::string RenumberedRowId(const char* groupId, int32_t groupPosition, int32_t row,
                            const std::string* rowId) {
    char text[IdTextSize];
    if (rowId == nullptr) {
        // Without an old ID the row is named by position, e.g. groupPosition 2, row 3 gives "2 -
        // 3".
        FormatIdText(text, "%d - %d", groupPosition, row);
        return text;
    }
    // The search starts at index 999, so a '-' further on is not found. Example: groupId "G",
    // rowId "A - 3": dash 2, from 1, text "G - 3"; "x-5" has dash 1, so it falls back to "G -
    // <row>".
    const std::size_t dash = rowId->rfind('-', RowIdLookAhead - 1);
    // The text from one before the last '-' on, when something precedes that.
    const std::size_t from = dash == std::string::npos || dash < 2 ? 0 : dash - 1;
    if (from > 0)
        FormatIdText(text, "%s%s", groupId, rowId->c_str() + from);
    else
        FormatIdText(text, "%s - %d", groupId, row);
    return text;
}

std::vector<std::string> RenumberRowIds(ComplexIronProperties& member, const char* groupId,
                                        int32_t groupPosition) {
    // A negative count is taken as no rows.
    const int32_t rows = std::max(member.listingRowCount, 0);
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(rows));
    for (int32_t r = 0; r < rows; ++r) {
        // A row past the end of rowIds, or any row when rowIds is null, still gets a text but has
        // nothing to write back to.
        std::string* rowId = member.rowIds && static_cast<std::size_t>(r) < member.rowIds->size()
                                 ? &(*member.rowIds)[r]
                                 : nullptr;
        texts.push_back(RenumberedRowId(groupId, groupPosition, r + 1, rowId));
        if (rowId != nullptr)
            *rowId = texts.back();
    }
    return texts;
}

} // namespace Cutlist
