// What one reinforcement piece (bar, stirrup, concrete block or mesh) says
// about itself, as the cutting list reads it.
#pragma once

#include "acapi/HostTypes.h"
#include "cutlist/IdText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Cutlist {

using ValueRows = std::vector<std::vector<double>>;

// Listing columns 1, 4 and 5 (0-based 0, 3 and 4) hold sums when pieces are
// grouped; 2 and 3 are per piece.
constexpr std::array<int, 3> SummedListingColumns = {0, 3, 4};

// The third value of a type row counts the values of its data row.
constexpr std::size_t TypeCountIndex = 2;

class IronProperties {
  public:
    IronProperties() = default;
    IronProperties(const IronProperties&) = default;
    IronProperties& operator=(const IronProperties&) = default;
    virtual ~IronProperties() = default;

    // Whether this piece and other belong under one ID: type rows (first four
    // values), data rows (as many values as this piece's type row says),
    // quality ignoring case, and with a filter length the first extra values.
    // Numbers are compared exactly.
    bool IsEqual(const IronProperties& other) const;

    // The data rows the piece itself holds.
    const ValueRows& OwnDataRows() const { return ownDataRows ? *ownDataRows : dataRows; }

    API_Guid guid = APINULLGuid;
    uint8_t isBar = 0;
    uint8_t isStirrup = 0;
    uint8_t isConcrete = 0;
    uint8_t isListing = 0;
    uint8_t filterLength = 0;
    double symbolMin[3] = {};
    double symbolMax[3] = {};
    double position[2] = {};
    double level = 0.0;
    double boundsMin[2] = {};
    double boundsMax[2] = {};
    double angle = 0.0;
    ValueRows typeRows;
    ValueRows dataRows;
    // The piece's own data rows when dataRows were reduced for grouping (a
    // bar of a crowning); the piece keeps these.
    std::optional<ValueRows> ownDataRows;
    ValueRows extraRows;
    std::array<std::vector<double>, 5> listingColumns;
    char quality[IdTextSize] = {};
    uint8_t mirrored = 0;
};

// The whole part of a count given as a double: 0 for NaN and negatives, at
// most limit.
std::size_t WholeCount(double value, std::size_t limit);

// How many indices 0, 1, 2 ... lie below value, at most limit.
std::size_t IndicesBelow(double value, std::size_t limit);

// Adds source's listing rows into target's columns 1, 4 and 5, row by row
// over source's rows; rows target lacks are not written.
void AddListingTotals(std::array<std::vector<double>, 5>& target,
                      const std::array<std::vector<double>, 5>& source);

} // namespace Cutlist
