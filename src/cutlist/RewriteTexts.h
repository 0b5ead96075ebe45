// The ID texts that the rewrite writes on pieces and on complex rows.
#pragma once

#include "cutlist/ComplexIronProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Cutlist {

// "prefix - id" with a prefix, else id; at most 1023 bytes.
std::string PieceIdText(const char* prefix, const char* groupId);

// A complex row's ID under group groupId, the groupPosition-th complex group
// (from 1), for row number row (from 1). rowId null means the row has none.
// At most 1023 bytes.
std::string RenumberedRowId(const char* groupId, int32_t groupPosition, int32_t row,
                            const std::string* rowId);

// The new IDs of member's listingRowCount rows; the rows that had an ID
// keep the new one in rowIds.
std::vector<std::string> RenumberRowIds(ComplexIronProperties& member, const char* groupId,
                                        int32_t groupPosition);

} // namespace Cutlist
