/*
 * Builds the number and text arrays that the complex object and its cutting list store from the
 * grouped reinforcement pieces. It can also shift those pieces to a common origin. Every array
 * gains one row per listing entry, and at least one, so row r of each array describes the same
 * entry. Short rows are padded with zeros and missing rows become all zeros. The data table is as
 * wide as the largest count any group key announces, and each piece fills only as many values as
 * its own type row allows. The builders only read the groups; ShiftPiecesToOrigin is the one that
 * changes them.
 */
#include "complex/ComplexParameters.h"

#include "cutlist/IronProperties.h"

#include <algorithm>
#include <limits>

namespace Complex {

using Cutlist::IronArrayByProperty;
using Cutlist::IronGroups;
using Cutlist::IronProperties;
using Cutlist::ValueRows;

namespace {

// This is the limit passed to WholeCount along with a type row's announced data count.
constexpr std::size_t MaxDataValues = 1 << 16;

// The first n values of row, padded with 0.
std::vector<double> Padded(const std::vector<double>& row, std::size_t n) {
    std::vector<double> out(n, 0.0);
    std::copy_n(row.begin(), std::min(n, row.size()), out.begin());
    return out;
}

// How many data values type row k announces (0 without that row).
std::size_t DataCount(const ValueRows& typeRows, std::size_t k) {
    // A type row too short to hold the count entry is taken as announcing nothing.
    if (k >= typeRows.size() || typeRows[k].size() <= Cutlist::TypeCountIndex)
        return 0;
    return Cutlist::WholeCount(typeRows[k][Cutlist::TypeCountIndex], MaxDataValues);
}

std::size_t GroupDataWidth(const IronProperties& key) {
    return DataCount(key.typeRows, 0);
}

// Data row k holds value j while j lies below its type row's count; the rest
// (and whatever the row lacks, or a missing row) is 0.
std::vector<double> DataRow(const IronProperties& piece, std::size_t k, std::size_t columns) {
    std::vector<double> out(columns, 0.0);
    const ValueRows& rows = piece.OwnDataRows();
    if (k >= rows.size())
        return out;
    // The piece's own announced count limits the copy as well as the table width. With a width of
    // 5 and a count of 3, the data row [a, b, c, d] becomes [a, b, c, 0, 0].
    const std::size_t used = std::min(DataCount(piece.typeRows, k), columns);
    const std::vector<double>& row = rows[k];
    std::copy_n(row.begin(), std::min(used, row.size()), out.begin());
    return out;
}

// Row k of rows, first n values padded with 0; a missing row is all 0.
std::vector<double> RowOf(const ValueRows& rows, std::size_t k, std::size_t n) {
    return k < rows.size() ? Padded(rows[k], n) : std::vector<double>(n, 0.0);
}

// A piece has one row per listing entry, and at least one.
std::size_t PieceRows(const IronProperties& piece) {
    std::size_t n = 1;
    // The count starts at 1 so a piece without listing entries still gets a row. Otherwise the
    // longest listing column sets it: column sizes 2, 3 and 1 give 3 rows.
    for (const auto& column : piece.listingColumns)
        n = std::max(n, column.size());
    return n;
}

// Listing entry e of the piece, 5 values; what a column lacks is 0.
std::vector<double> ListingRow(const IronProperties& piece, std::size_t e) {
    std::vector<double> row(5, 0.0);
    // listingColumns[0] to [4] are indexed directly, so a piece is expected to have at least five
    // listing columns.
    for (std::size_t c = 0; c < 5; ++c)
        if (e < piece.listingColumns[c].size())
            row[c] = piece.listingColumns[c][e];
    return row;
}

NumberTable Table(int32_t columns) {
    NumberTable t;
    t.columns = columns;
    return t;
}

} // namespace

void NumberTable::AddRow(const std::vector<double>& row) {
    cells.insert(cells.end(), row.begin(), row.end());
    ++rows;
}

std::string JoinedId(const char* id, const char* groupId) {
    std::string text = std::string(id) + " - " + groupId;
    if (text.size() > 1023)
        text.resize(1023); // the 1024-byte text field with its terminator
    return text;
}

ComplexObjectValues BuildComplexObjectValues(const IronGroups& groups, const char* id,
                                             bool withListing) {
    // The width comes from the group keys only. A member whose own count is larger is cut to this
    // width by DataRow.
    std::size_t width = 0;
    for (const IronArrayByProperty* group : groups)
        width = std::max(width, GroupDataWidth(group->key));

    ComplexObjectValues v;
    v.type = Table(4);
    v.data = Table(static_cast<int32_t>(width));
    v.listing = Table(5);
    v.extra = Table(10);
    v.position = Table(3);
    v.minMax = Table(6);
    v.rotate = Table(1);
    v.mirrored = Table(1);
    // The box starts inverted so the first piece's symbol extents replace it.
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> box = {inf, inf, inf, -inf, -inf, -inf};
    for (const IronArrayByProperty* group : groups) {
        const std::string joined = JoinedId(id, group->id);
        for (const IronProperties* piece : group->members) {
            for (int c = 0; c < 3; ++c) {
                box[c] = std::min(box[c], piece->symbolMin[c]);
                box[3 + c] = std::max(box[3 + c], piece->symbolMax[c]);
            }
            // Every per-row array holds the same rows: one per listing entry.
            for (std::size_t r = 0, n = PieceRows(*piece); r < n; ++r) {
                v.type.AddRow(RowOf(piece->typeRows, r, 4));
                v.data.AddRow(DataRow(*piece, r, width));
                if (withListing)
                    v.listing.AddRow(ListingRow(*piece, r));
                v.extra.AddRow(RowOf(piece->extraRows, r, 10));
                v.position.AddRow({piece->position[0], piece->position[1], piece->level});
                v.rotate.AddRow({piece->angle});
                v.mirrored.AddRow({piece->mirrored ? -1.0 : 1.0});
                v.ironIds.push_back(joined);
                v.qualities.push_back(group->key.quality);
            }
        }
    }
    // With no pieces the box would still hold infinities, so zeros are written instead. minMax
    // always gets exactly one row.
    if (v.position.rows == 0)
        box.assign(6, 0.0);
    v.minMax.AddRow(box);
    return v;
}

ComplexListValues BuildComplexListValues(const IronGroups& groups, const char* id) {
    std::size_t width = 0;
    // Concrete groups are skipped both for the width and for the rows, so they never appear in the
    // list.
    for (const IronArrayByProperty* group : groups)
        if (!group->key.isConcrete)
            width = std::max(width, GroupDataWidth(group->key));
    ComplexListValues v;
    v.type = Table(4);
    v.data = Table(static_cast<int32_t>(width));
    v.extra = Table(10);
    v.listing = Table(5);
    for (const IronArrayByProperty* group : groups) {
        const IronProperties& key = group->key;
        if (key.isConcrete)
            continue;
        const std::string joined = JoinedId(id, group->id);
        // One row per listing entry of the group in every array.
        for (std::size_t r = 0, n = PieceRows(key); r < n; ++r) {
            v.strings.push_back(joined);
            v.strings.push_back(key.quality);
            v.type.AddRow(RowOf(key.typeRows, r, 4));
            v.data.AddRow(DataRow(key, r, width));
            v.extra.AddRow(RowOf(key.extraRows, r, 10));
            v.listing.AddRow(ListingRow(key, r));
        }
    }
    return v;
}

void ShiftPiecesToOrigin(IronGroups& groups) {
    const double inf = std::numeric_limits<double>::infinity();
    double origin[3] = {inf, inf, inf};
    // The origin is found over all pieces before any is moved, so every piece shifts by the same
    // amount. For example, positions (2, 5) at level 1 and (4, 3) at level 0 give the origin (2,
    // 3, 0).
    for (IronArrayByProperty* group : groups)
        for (const IronProperties* piece : group->members) {
            origin[0] = std::min(origin[0], piece->position[0]);
            origin[1] = std::min(origin[1], piece->position[1]);
            origin[2] = std::min(origin[2], piece->level);
        }
    // With no pieces the origin stays infinite, but there is nothing to shift.
    for (IronArrayByProperty* group : groups)
        for (IronProperties* piece : group->members) {
            for (int c = 0; c < 3; ++c) {
                piece->symbolMin[c] -= origin[c];
                piece->symbolMax[c] -= origin[c];
            }
            piece->position[0] -= origin[0];
            piece->position[1] -= origin[1];
            piece->level -= origin[2];
        }
}

} // namespace Complex
