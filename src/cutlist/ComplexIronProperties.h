// What one complex element (crowning, beam, column, area) says about its
// piece rows, as the cutting list reads it. Arrays are flat, row by row, and
// absent until their parameter is read.
#pragma once

#include "acapi/HostTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Cutlist {

template <typename T> using OptionalArray = std::optional<std::vector<T>>;

class ComplexIronProperties {
  public:
    ComplexIronProperties() = default;
    ComplexIronProperties(const ComplexIronProperties&) = default;
    ComplexIronProperties& operator=(const ComplexIronProperties&) = default;
    virtual ~ComplexIronProperties() = default;

    // Whether this element and other belong under one ID: the same row count,
    // mirror flags and row qualities (exact bytes), and positions, rotations,
    // type, data and extra values within Tolerance. An array only one of the
    // two has makes them unequal.
    bool IsEqual(const ComplexIronProperties& other) const;

    static constexpr double Tolerance = 1e-5;
    static constexpr int TypeValuesPerRow = 4;
    static constexpr int ExtraValuesPerRow = 10;

    API_Guid guid = APINULLGuid;
    int32_t rowCount = 0;
    OptionalArray<double> typeValues;
    OptionalArray<double> dataValues;
    OptionalArray<double> extraValues;
    OptionalArray<double> positions;
    OptionalArray<uint8_t> mirrorFlags;
    OptionalArray<double> rotations;
    int32_t listingRowCount = 0;
    std::array<OptionalArray<double>, 5> listingColumns;
    uint8_t isListing = 0;
    OptionalArray<std::string> rowIds;
    OptionalArray<std::string> rowQualities;
};

// Adds source's listing rows into target's columns 1, 4 and 5, row by row
// over source's listingRowCount; rows either lacks are left alone.
void AddListingTotals(ComplexIronProperties& target, const ComplexIronProperties& source);

} // namespace Cutlist
