// The values a new complex object and its cutting list hold: pure builders
// over the groups of a complex-element run.
#pragma once

#include "cutlist/IronArrayByProperty.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Complex {

// A numbers array as a parameter holds it, row by row. Every array is sized
// by the rows actually written.
struct NumberTable {
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<double> cells;

    void AddRow(const std::vector<double>& row); // row.size() == columns
};

// Every per-row array holds one row per listing entry of each piece (at least
// one per piece); row r of a piece takes its type, data and extra row r, or 0
// where the piece lacks that row.
struct ComplexObjectValues {
    NumberTable type;                   // 4 values
    NumberTable data;                   // the piece's own rows, padded to the widest group count
    NumberTable listing;                // 5 values (not for a crowning)
    NumberTable extra;                  // first 10 values
    NumberTable position;               // per piece x, y, level
    NumberTable minMax;                 // 1 x 6: smallest symbolMin, largest symbolMax
    NumberTable rotate;                 // per piece angle
    NumberTable mirrored;               // per piece -1 or 1
    std::vector<std::string> ironIds;   // per piece "<id> - <group id>"
    std::vector<std::string> qualities; // per piece its group's quality
};

// The complex object's arrays over the pieces in piece order (group by
// group, member by member).
ComplexObjectValues BuildComplexObjectValues(const Cutlist::IronGroups& groups, const char* id,
                                             bool withListing);

struct ComplexListValues {
    std::vector<std::string> strings; // rows x 2: "<id> - <group id>", quality
    NumberTable type;
    NumberTable data;
    NumberTable extra;
    NumberTable listing;
    int32_t Rows() const { return type.rows; }
};

// The cutting list's arrays: for every group that is not concrete, in group
// order, one row per listing entry of its key (at least one) in every array.
ComplexListValues BuildComplexListValues(const Cutlist::IronGroups& groups, const char* id);

// "<id> - <groupId>", cut to fit 1024 bytes.
std::string JoinedId(const char* id, const char* groupId);

// Moves the pieces so that the smallest position x, position y and level
// (each taken on its own) become 0: symbolMin, symbolMax, position, level.
void ShiftPiecesToOrigin(Cutlist::IronGroups& groups);

} // namespace Complex
