/*
 * Turns the final piece and complex groups into a flat table of list rows, then writes that table
 * out row by row as the fixed-width arrays the list object holds. Piece groups take their rows
 * straight from their key's row vectors. Complex groups read flat arrays indexed by row times a
 * per-row width, skip marked rows and merge an ID that repeats the one just before it. Missing
 * values read as 0, so short or absent arrays never end a row early. dataColumns grows to the
 * widest count seen, and DataCells pads every row to it.
 */
#include "cutlist/ListRows.h"

#include <algorithm>
#include <cmath>

namespace Cutlist {

namespace {

// A complex row whose first type value lies within RowTolerance of this value is left out of the
// list.
constexpr double MarkedRow = 90.0;
constexpr double RowTolerance = 1e-5;
// Caps the data width taken from a count value, so a huge count cannot make each row allocate
// without bound.
constexpr std::size_t DataLimit = 1 << 16;

double ValueAt(const std::vector<double>& values, std::size_t i) {
    return i < values.size() ? values[i] : 0.0;
}

// Row r of rows, or an empty row.
const std::vector<double>& RowAt(const ValueRows& rows, std::size_t r) {
    // A static empty row lets a missing row be returned by reference.
    static const std::vector<double> none;
    return r < rows.size() ? rows[r] : none;
}

void AddPieceRows(const IronArrayByProperty& group, ListTable& table) {
    const IronProperties& key = group.key;
    if (key.isConcrete || !key.isListing)
        return;
    const std::vector<double>& firstType = RowAt(key.typeRows, 0);
    // The first type row's count sets the width for every row of the group. A count of 4.0 gives
    // k=4, and each data row is cut or padded to 4 values.
    const std::size_t k = WholeCount(ValueAt(firstType, TypeCountIndex), DataLimit);
    table.dataColumns = std::max(table.dataColumns, k);
    // A bar gives one row per entry of listing column 0, so a bar with an empty listing gives
    // none; any other piece gives exactly one.
    const std::size_t rows = key.isBar ? key.listingColumns[0].size() : 1;
    for (std::size_t r = 0; r < rows; ++r) {
        ListRow row;
        row.id = group.id;
        row.quality = key.quality;
        const std::vector<double>& type = RowAt(key.typeRows, r);
        for (std::size_t c = 0; c < row.type.size(); ++c)
            row.type[c] = ValueAt(type, c);
        const std::vector<double>& data = RowAt(key.dataRows, r);
        row.data.assign(k, 0.0);
        for (std::size_t c = 0; c < k && c < data.size(); ++c)
            row.data[c] = data[c];
        const std::vector<double>& extra = RowAt(key.extraRows, r);
        for (std::size_t c = 0; c < row.extra.size(); ++c)
            row.extra[c] = ValueAt(extra, c);
        for (std::size_t c = 0; c < row.listing.size(); ++c)
            row.listing[c] = ValueAt(key.listingColumns[c], r);
        table.rows.push_back(std::move(row));
    }
}

double Flat(const OptionalArray<double>& values, std::size_t i) {
    return values && i < values->size() ? (*values)[i] : 0.0;
}

const std::string* TextAt(const OptionalArray<std::string>& texts, std::size_t r) {
    return texts && r < texts->size() ? &(*texts)[r] : nullptr;
}

void AddComplexRows(const ComplexIronArrayByProperty& group, ListTable& table) {
    const ComplexIronProperties& key = *group.key;
    if (!key.isListing)
        return;
    // Negative counts are treated as 0.
    const std::size_t rowCount = static_cast<std::size_t>(std::max(key.rowCount, 0));
    const std::size_t rows = static_cast<std::size_t>(std::max(key.listingRowCount, 0));
    // stored is the number of data values per row in the flat array. For example, 12 values over 3
    // rows give 4; any remainder is dropped by the integer division.
    const std::size_t stored =
        key.dataValues && rowCount > 0 ? key.dataValues->size() / rowCount : 0;
    // Index of this element's last list row, if any.
    std::size_t ownLast = 0;
    // Both of these are reset for each group, so a repeated ID only ever adds into a row of the
    // same element. A repeat seen before any own row is dropped.
    bool hasOwnRow = false;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t t = r * ComplexIronProperties::TypeValuesPerRow;
        if (std::fabs(Flat(key.typeValues, t) - MarkedRow) < RowTolerance)
            continue;
        // Rows at or past rowCount have no type, data or extra values and list only their listing
        // values.
        const std::size_t m = r < rowCount ? stored : 0;
        table.dataColumns = std::max(
            table.dataColumns,
            WholeCount(r < rowCount ? Flat(key.typeValues, t + TypeCountIndex) : 0.0, DataLimit));
        const std::string* id = TextAt(key.rowIds, r);
        const std::string* before = r > 0 ? TextAt(key.rowIds, r - 1) : nullptr;
        std::array<double, 5> listing{};
        for (std::size_t c = 0; c < listing.size(); ++c)
            listing[c] = Flat(key.listingColumns[c], r);
        // A repeat of the previous ID sums columns 0, 3 and 4 into the last row and replaces 1 and
        // 2. For example, {2,5,6,10,1} followed by {3,7,8,4,2} becomes {5,7,8,14,3}.
        if (id != nullptr && before != nullptr && *id == *before) {
            if (hasOwnRow) {
                // The row is found by its stored index because a reference kept across push_back
                // could dangle after the vector reallocates.
                ListRow& last = table.rows[ownLast];
                for (int c : SummedListingColumns)
                    last.listing[c] += listing[c];
                last.listing[1] = listing[1];
                last.listing[2] = listing[2];
            }
            continue;
        }
        ListRow row;
        // A row with no ID text gets an empty ID.
        row.id = id != nullptr ? *id : std::string();
        if (const std::string* quality = TextAt(key.rowQualities, r))
            row.quality = *quality;
        for (std::size_t c = 0; c < row.type.size(); ++c)
            row.type[c] = r < rowCount ? Flat(key.typeValues, t + c) : 0.0;
        row.data.assign(m, 0.0);
        for (std::size_t c = 0; c < m; ++c)
            row.data[c] = Flat(key.dataValues, r * stored + c);
        for (std::size_t c = 0; c < row.extra.size(); ++c)
            row.extra[c] = r < rowCount ? Flat(key.extraValues,
                                               r * ComplexIronProperties::ExtraValuesPerRow + c)
                                        : 0.0;
        row.listing = listing;
        table.rows.push_back(std::move(row));
        ownLast = table.rows.size() - 1;
        hasOwnRow = true;
    }
}

template <std::size_t N>
void AppendFixed(std::vector<double>& out, const std::array<double, N>& values) {
    out.insert(out.end(), values.begin(), values.end());
}

} // namespace

// Piece rows always come before complex rows. A null complex adds nothing.
ListTable BuildListRows(const IronGroups& pieces, const ComplexIronGroups* complex) {
    ListTable table;
    for (const IronArrayByProperty* group : pieces)
        AddPieceRows(*group, table);
    if (complex != nullptr)
        for (const ComplexIronArrayByProperty* group : *complex)
            AddComplexRows(*group, table);
    return table;
}

std::vector<std::string> ListTable::StringCells() const {
    std::vector<std::string> cells;
    cells.reserve(rows.size() * 2);
    for (const ListRow& row : rows) {
        // Two strings per row, ID then quality.
        cells.push_back(row.id);
        cells.push_back(row.quality);
    }
    return cells;
}

std::vector<double> ListTable::TypeCells() const {
    std::vector<double> cells;
    cells.reserve(rows.size() * 4);
    for (const ListRow& row : rows)
        AppendFixed(cells, row.type);
    return cells;
}

std::vector<double> ListTable::DataCells() const {
    // Starting from zeros pads rows shorter than dataColumns. Cell (r, c) lies at r * dataColumns
    // + c.
    std::vector<double> cells(rows.size() * dataColumns, 0.0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < dataColumns && c < rows[r].data.size(); ++c)
            cells[r * dataColumns + c] = rows[r].data[c];
    return cells;
}

std::vector<double> ListTable::ExtraCells() const {
    std::vector<double> cells;
    // The widths are fixed by the array sizes of ListRow.
    cells.reserve(rows.size() * 10);
    for (const ListRow& row : rows)
        AppendFixed(cells, row.extra);
    return cells;
}

std::vector<double> ListTable::ListingCells() const {
    std::vector<double> cells;
    cells.reserve(rows.size() * 5);
    for (const ListRow& row : rows)
        AppendFixed(cells, row.listing);
    return cells;
}

} // namespace Cutlist
