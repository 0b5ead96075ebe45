/*
 * Compares two complex elements' piece rows and adds one element's listing totals into another's.
 * IsEqual takes each array's compared length from rowCount, the data values' length also from the
 * type rows' counts. ArraysAgree then checks presence, the items and the length up to that count.
 */
#include "cutlist/ComplexIronProperties.h"

#include "cutlist/IronProperties.h"

#include <algorithm>
#include <cmath>

namespace Cutlist {

namespace {

std::size_t RowsOf(int32_t count) {
    // A negative count means no rows.
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

// Both absent passes, one absent fails; then the first count items agree,
// an item that only one array holds failing.
template <typename T, typename Agree>
bool ArraysAgree(const OptionalArray<T>& a, const OptionalArray<T>& b, std::size_t count,
                 Agree agree) {
    // One array absent and the other present gives false; both absent gives true.
    if (!a || !b)
        return !a && !b;
    const std::size_t common = std::min({count, a->size(), b->size()});
    for (std::size_t i = 0; i < common; ++i)
        if (!agree((*a)[i], (*b)[i]))
            return false;
    // With count 6, where a has 4 items and b has 6, the 4 shared items may agree, but 4 differs
    // from 6, so the result is false.
    return std::min(count, a->size()) == std::min(count, b->size());
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= ComplexIronProperties::Tolerance;
}

template <typename T> bool Same(const T& a, const T& b) {
    return a == b;
}

// The largest count (third value) of the type rows, rounded to the nearest whole number.
std::size_t DataValuesPerRow(const ComplexIronProperties& b, std::size_t rows, std::size_t limit) {
    if (!b.typeValues)
        return 0;
    std::size_t m = 0;
    const std::vector<double>& type = *b.typeValues;
    for (std::size_t r = 0; r < rows; ++r) {
        // Stops at the first row whose count lies past the type array's end.
        const std::size_t i = r * ComplexIronProperties::TypeValuesPerRow + TypeCountIndex;
        if (i >= type.size())
            break;
        // Adding 0.5 before floor rounds, so a count of 2.6 becomes 3.
        m = std::max(m, WholeCount(std::floor(type[i] + 0.5), limit));
    }
    return m;
}

} // namespace

bool ComplexIronProperties::IsEqual(const ComplexIronProperties& other) const {
    const ComplexIronProperties& a = *this;
    const ComplexIronProperties& b = other;
    // Row counts must match exactly before any array is compared.
    if (a.rowCount != b.rowCount)
        return false;
    const std::size_t rows = RowsOf(a.rowCount);

    if (!ArraysAgree(a.mirrorFlags, b.mirrorFlags, rows, Same<uint8_t>))
        return false;
    if (!ArraysAgree(a.positions, b.positions, 3 * rows, Near))
        return false;
    if (!ArraysAgree(a.rotations, b.rotations, rows, Near))
        return false;
    if (!ArraysAgree(a.typeValues, b.typeValues, TypeValuesPerRow * rows, Near))
        return false;

    // Past either array's end nothing more is compared, so m need not exceed it.
    std::size_t longest = 0;
    if (a.dataValues && b.dataValues)
        longest = std::max(a.dataValues->size(), b.dataValues->size());
    // b's counts are used; the type values already agreed within Tolerance. With 2 rows, counts 3
    // and 5, and the longer array at 12, m is 5 and dataCount is min(12, 10) = 10.
    const std::size_t m = DataValuesPerRow(b, rows, longest);
    const std::size_t dataCount = rows == 0 ? 0 : std::min(longest, rows * m);
    if (!ArraysAgree(a.dataValues, b.dataValues, dataCount, Near))
        return false;

    if (!ArraysAgree(a.extraValues, b.extraValues, ExtraValuesPerRow * rows, Near))
        return false;
    return ArraysAgree(a.rowQualities, b.rowQualities, rows, Same<std::string>);
}

void AddListingTotals(ComplexIronProperties& target, const ComplexIronProperties& source) {
    const std::size_t rows = RowsOf(source.listingRowCount);
    for (int c : SummedListingColumns) {
        // A column missing on either side is left as it is.
        if (!target.listingColumns[c] || !source.listingColumns[c])
            continue;
        std::vector<double>& to = *target.listingColumns[c];
        const std::vector<double>& from = *source.listingColumns[c];
        // With source rows 3, from holding 5 and to holding 2, only 2 rows are added.
        const std::size_t n = std::min({rows, from.size(), to.size()});
        for (std::size_t r = 0; r < n; ++r)
            to[r] += from[r];
    }
}

} // namespace Cutlist
