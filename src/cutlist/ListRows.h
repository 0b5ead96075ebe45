// The rows of a cutting list, made from the final groups: listed piece
// groups first, then the listed rows of complex groups.
#pragma once

#include "cutlist/ComplexIronArrayByProperty.h"
#include "cutlist/IronArrayByProperty.h"

#include <array>
#include <string>
#include <vector>

namespace Cutlist {

struct ListRow {
    std::string id;
    std::string quality;
    std::array<double, 4> type{};
    std::vector<double> data; // as many values as the group holds, padded later
    std::array<double, 10> extra{};
    std::array<double, 5> listing{};
};

struct ListTable {
    std::vector<ListRow> rows;
    // Values per ironData row: the largest count of a listed row; 0 means
    // no listed row has any.
    std::size_t dataColumns = 0;

    // The arrays as the list object holds them, row by row.
    std::vector<std::string> StringCells() const; // rows x 2
    std::vector<double> TypeCells() const;        // rows x 4
    std::vector<double> DataCells() const;        // rows x dataColumns, padded with 0
    std::vector<double> ExtraCells() const;       // rows x 10
    std::vector<double> ListingCells() const;     // rows x 5
};

// A piece group is listed when it is not concrete and is listed; a bar group
// gives one row per listing entry, any other one row. A complex group is
// listed when its key is; its rows whose first type value is 90 are left
// out, and a row whose ID repeats the one just before adds its listing
// totals to the last row of the same element (columns 2 and 3 replaced).
// complex may be null.
ListTable BuildListRows(const IronGroups& pieces, const ComplexIronGroups* complex);

} // namespace Cutlist
