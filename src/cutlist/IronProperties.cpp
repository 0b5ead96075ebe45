/*
 * Decides whether two piece records belong in one group, and sums listing totals. Equality
 * compares, in order: the first four values of each type row, exactly; as many leading values of
 * each data row as its type row's count asks for; the quality text, ignoring case; and, when
 * either record filters by length, the first value of each extra row. The two count helpers turn a
 * double into a whole count within a limit.
 */
#include "cutlist/IronProperties.h"

#include "GS/CharCompare.h"

#include <algorithm>
#include <cmath>

namespace Cutlist {

namespace {

// The first count values of both rows, exactly; a value that only one row
// holds differs, one that neither holds passes.
bool SameLeadingValues(const std::vector<double>& a, const std::vector<double>& b,
                       std::size_t count) {
    const std::size_t common = std::min({count, a.size(), b.size()});
    for (std::size_t i = 0; i < common; ++i)
        if (!(a[i] == b[i]))
            return false;
    // Example: with count 3, a holding 2 values and b holding 5 gives 2 against 3, so the rows
    // differ.
    return std::min(count, a.size()) == std::min(count, b.size());
}

} // namespace

// Rounds down: 2.7 with limit 10 gives 2. Below 1, or NaN, gives 0; at or above the limit gives
// the limit.
std::size_t WholeCount(double value, std::size_t limit) {
    if (!(value >= 1.0))
        return 0;
    if (value >= static_cast<double>(limit))
        return limit;
    return static_cast<std::size_t>(value);
}

// Rounds up: 2.3 gives 3 and 0.5 gives 1. A value that is not positive, or NaN, gives 0.
std::size_t IndicesBelow(double value, std::size_t limit) {
    if (!(value > 0.0))
        return 0;
    if (value >= static_cast<double>(limit))
        return limit;
    return static_cast<std::size_t>(std::ceil(value));
}

bool IronProperties::IsEqual(const IronProperties& other) const {
    const IronProperties& a = *this;
    const IronProperties& b = other;

    if (a.typeRows.size() != b.typeRows.size())
        return false;
    for (std::size_t k = 0; k < a.typeRows.size(); ++k)
        if (!SameLeadingValues(a.typeRows[k], b.typeRows[k], 4))
            return false;

    if (a.dataRows.size() != b.dataRows.size())
        return false;
    for (std::size_t k = 0; k < a.dataRows.size(); ++k) {
        // Rows beyond the type rows have no count and compare nothing.
        const double count = k < a.typeRows.size() && a.typeRows[k].size() > TypeCountIndex
                                 ? a.typeRows[k][TypeCountIndex]
                                 : 0.0;
        // Clamping to the longer row means a value missing from the shorter row makes the rows
        // differ.
        const std::size_t longest = std::max(a.dataRows[k].size(), b.dataRows[k].size());
        if (!SameLeadingValues(a.dataRows[k], b.dataRows[k], IndicesBelow(count, longest)))
            return false;
    }

    if (!CHEqualCStrings(a.quality, b.quality, GS::CaseInsensitive))
        return false;

    // Only b's extra rows bound the loop, so extra rows that a holds beyond them pass.
    if (a.filterLength || b.filterLength) {
        for (std::size_t k = 0; k < b.extraRows.size(); ++k) {
            if (k >= a.extraRows.size())
                return false;
            if (!SameLeadingValues(a.extraRows[k], b.extraRows[k], 1))
                return false;
        }
    }
    return true;
}

void AddListingTotals(std::array<std::vector<double>, 5>& target,
                      const std::array<std::vector<double>, 5>& source) {
    // Column 0's row count bounds every summed column; rows beyond either side's length are left
    // unchanged.
    const std::size_t rows = source[0].size();
    for (int c : SummedListingColumns) {
        const std::size_t n = std::min({rows, source[c].size(), target[c].size()});
        for (std::size_t r = 0; r < n; ++r)
            target[c][r] += source[c][r];
    }
}

} // namespace Cutlist
